/* A tiny-model .COM program: code, data and stack in one 64 KiB segment,
   loaded at offset 100h behind the PSP.  The start-up code comes first,
   after the program's own start-up guard if it has one (VIDPROBE.COM's). */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    /* The on-demand part: cold code (ON_DEMAND in machine/program.h, and
       what the compiler finds only cold code calls) and ON_DEMAND_DATA.
       Named first so that it claims the cold sections before .text does;
       it lies after the image, and in a program that links an unpacker
       (VIDPROBE.COM: packer/unpack.asm, which defines
       __on_demand_packed) after room for its packed form, which the
       program file holds there and the unpacker reads. */
    .on_demand (__on_demand_start) : {
        *(.text.unlikely .text.unlikely.*)
        *(.on_demand .on_demand.*)
    }
    .text 0x100 : {
        KEEP(*(.startup.guard))
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* The static constructors, which the start-up code runs in this order
       before program_main (runtime/dos/crt0.asm). */
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    /* The end of the stored image, where a packed part begins. */
    __packed_start = .;
    __on_demand_start = ALIGN(__packed_start + (DEFINED(__on_demand_packed) ? SIZEOF(.on_demand) + __packing_slack : 0), 4);
    __on_demand_end = __on_demand_start + SIZEOF(.on_demand);
    .bss ALIGN(__on_demand_end, 4) (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
        /* Memory that the start-up code leaves as DOS gave it: an 8086
           path's, which clears what it needs itself and runs instead. */
        *(.noinit .noinit.*)
        __block_data_end = .;
    }
    /* Each object's evidence of its calling convention
       (machine/calling_convention.h): checked below, not loaded. */
    .program_dos (INFO) : { KEEP(*(.program_dos)) }
    .program_not_dos (INFO) : { KEEP(*(.program_not_dos)) }
    .program_probe (INFO) : { KEEP(*(.program_probe)) }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

/* What a packed form may take beyond the bytes it packs (compack's
   MOST_BYTES_OVER, packer/compack.h; cmake/dos.cmake checks that the
   packed part fits). */
__packing_slack = 16;

ASSERT(SIZEOF(.program_not_dos) == 0,
       "an object was compiled without -DVIDPROBE_DOS: compile every object with the DOS_CXXFLAGS of flags.mk")
ASSERT(SIZEOF(.program_probe) == 5 * (SIZEOF(.program_dos) + SIZEOF(.program_not_dos)),
       "an object was compiled without -mregparm=3: compile every object with the DOS_CXXFLAGS of flags.mk")
/* Code, data, BSS and a stack of at least 4 KiB in the segment: the
   least memory block, in paragraphs, that the start-up guard (and
   VIDPROBE.COM's own) accepts of DOS (runtime/dos/guard.inc). */
__stack_bytes = 0x1000;
__paragraphs_needed = (__block_data_end + __stack_bytes + 15) / 16;
ASSERT(__block_data_end <= 0x10000 - __stack_bytes, "the program does not fit in its segment")
