/* A tiny-model .COM program: code, data and stack in one 64 KiB segment,
   loaded at offset 100h behind the PSP.  The start-up code comes first. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

/* Nothing runs before main: every static is initialised at build time. */
ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")
/* Code, data, BSS and a stack of at least 4 KiB in the segment. */
ASSERT(__bss_end <= 0xF000, "the program does not fit in its segment")
