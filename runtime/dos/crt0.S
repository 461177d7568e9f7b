# Start-up code of a tiny-model .COM program (CS = DS = ES = SS = PSP,
# loaded at 100h).  The processor check comes first and uses only 8086
# instructions: the rest of the program is 386 code.  On an older processor
# the program says so, unless its first argument is "nomsg", and ends with
# exit status 0.  On a 386 it clears BSS, makes ESP a clean 32-bit value,
# runs the static constructors and hands over to dos_start.

        .code16
        .section .startup, "ax"
        .globl _start
_start:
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
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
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

        .section .note.GNU-stack, "", @progbits
