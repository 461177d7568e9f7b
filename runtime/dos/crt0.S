# Start-up code of a tiny-model .COM program (CS = DS = ES = SS = PSP,
# loaded at 100h).  The memory check comes first, then the processor check;
# both use only 8086 instructions: the rest of the program is 386 code.
#
# DOS gives a .COM program the largest free block, which a resident program
# can leave smaller than a segment, and sets SP to FFFEh whatever its size.
# So before anything is pushed the program looks at the top of its block
# (PSP:0002) and moves the stack inside it; a block too small for the BSS
# and the stack (com.ld's __paragraphs_needed) gets one line and the exit
# status EXIT_NO_MEMORY of runtime/sysexits.h.  VIDPROBE.COM's unpacking
# stub makes that check for its program, which is assembled without it
# (-DMEMORY_CHECKED_BY_STUB).
#
# On an older processor the program says so, unless its first argument is
# "nomsg", and ends with exit status 0.  On a 386 it clears BSS, makes ESP a
# clean 32-bit value, runs the static constructors and hands over to
# dos_start.

        .code16
        .section .startup, "ax"
        .globl _start
_start:
#ifndef MEMORY_CHECKED_BY_STUB
        .equ    EXIT_NO_MEMORY, 71      # runtime/sysexits.h
        # No interrupt may push onto the stack while it may lie outside.
        cli
        mov     0x0002, %ax             # the segment after the program's block
        mov     %cs, %dx
        sub     %dx, %ax                # its size in paragraphs
        cmp     $0x1000, %ax
        jae     memory_checked          # a whole segment: SP = FFFEh lies in it
        mov     %ax, %dx
        mov     $4, %cl
        shl     %cl, %dx
        mov     %dx, %sp                # the stack from the block's top down
        sti
        cmp     $__paragraphs_needed, %ax
        jae     memory_checked
        mov     $0x4000, %ax            # on standard error, as the programs' own errors
        mov     $2, %bx
        mov     $no_memory_message_end - no_memory_message, %cx
        mov     $no_memory_message, %dx
        int     $0x21
        mov     $0x4C00 + EXIT_NO_MEMORY, %ax
        int     $0x21
memory_checked:
        sti
#endif
        # An 8086 or 80186 keeps FLAGS bits 12-15 set, an 80286 in real
        # mode keeps them clear; a 386 lets them change.
        pushf
        pop     %ax
        mov     %ax, %cx                # the flags as they were
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      old_processor
        mov     %cx, %ax
        or      $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %cx
        popf
        test    $0x7000, %ax
        jz      old_processor

        # A 386 or later.
        cld
        # BSS cleared a word at a time (half the iterations), then its
        # odd byte, if any.
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %ax, %ax
        shr     $1, %cx
        rep stosw
        adc     %cx, %cx
        rep stosb
        movzwl  %sp, %esp
        andl    $0xFFFC, %esp
        # The static constructors, as C++ runtimes run them before main,
        # in the order com.ld placed them.  SI is kept across calls.
        mov     $__init_array_start, %si
next_constructor:
        cmp     $__init_array_end, %si
        je      constructors_done
        calll   *(%si)
        add     $4, %si
        jmp     next_constructor
constructors_done:
        calll   dos_start
        # dos_start does not return; should it, end with status 0.
        mov     $0x4C00, %ax
        int     $0x21

old_processor:
        # Is the first word of the command tail "nomsg", in any case?
        mov     $0x81, %si
skip_blanks:
        mov     (%si), %al
        cmp     $' ', %al
        je      next_blank
        cmp     $'\t', %al
        jne     compare_word
next_blank:
        inc     %si
        jmp     skip_blanks
compare_word:
        mov     $option_word, %di
compare_next:
        mov     (%di), %ah
        test    %ah, %ah
        jz      word_ended
        mov     (%si), %al
        or      $0x20, %al              # lower case (letters only are compared)
        cmp     %ah, %al
        jne     say_old
        inc     %si
        inc     %di
        jmp     compare_next
word_ended:
        mov     (%si), %al
        cmp     $' ', %al
        je      quiet_exit
        cmp     $'\t', %al
        je      quiet_exit
        cmp     $'\r', %al
        je      quiet_exit
say_old:
        mov     $old_processor_message, %dx
        mov     $0x09, %ah
        int     $0x21
quiet_exit:
        mov     $0x4C00, %ax
        int     $0x21

option_word:
        .asciz  "nomsg"
old_processor_message:
        .ascii  "This program needs a 386 or later processor.\r\n$"
#ifndef MEMORY_CHECKED_BY_STUB
no_memory_message:
        .ascii  "This program needs more memory.\r\n"
no_memory_message_end:
#endif

        .section .note.GNU-stack, "", @progbits
