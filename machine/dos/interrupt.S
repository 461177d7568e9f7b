# Software interrupts with a RegisterSet, for 16-bit code that follows the
# 32-bit C calling convention of g++ -m16 -mregparm=3: the return address
# is 32 bits (calll / retl), the one argument (the RegisterSet's address)
# comes in EAX, and EBX, ESI, EDI, EBP, DS and ES must come back unchanged.
#
# RegisterSet: ax 0, bx 2, cx 4, dx 6, si 8, di 10, bp 12, es 14, ds 16,
# carry 18.  BP and ES go in like any other register; DS goes in last.
# The record lies in the stack segment (tiny model: SS = DS), so the
# results are stored through SS, whatever the interrupt left in DS and ES.

        .code16
        .text

.macro INTERRUPT_CALL name, vector
        .globl \name
        .type \name, @function
\name:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        movl    %eax, %ebx              # the RegisterSet
        pushw   %bx                     # kept for the way back
        movw    0(%bx), %ax
        movw    4(%bx), %cx
        movw    6(%bx), %dx
        movw    8(%bx), %si
        movw    10(%bx), %di
        movw    12(%bx), %bp
        movw    14(%bx), %es
        pushw   16(%bx)
        movw    2(%bx), %bx
        popw    %ds
        int     $\vector
        # The results go into the record in its order with stosw, through
        # ES = SS; DI, ES, DS and the flags wait on the stack until their turn.
        pushfw
        pushw   %ds
        pushw   %es
        pushw   %di
        pushw   %ss
        popw    %es
        movw    %sp, %di
        movw    %ss:8(%di), %di         # the RegisterSet again
        cld
        stosw                           # ax
        movw    %bx, %ax
        stosw
        movw    %cx, %ax
        stosw
        movw    %dx, %ax
        stosw
        movw    %si, %ax
        stosw
        popw    %ax                     # di
        stosw
        movw    %bp, %ax
        stosw
        popw    %ax                     # es
        stosw
        popw    %ax                     # ds
        stosw
        popw    %ax                     # flags
        andb    $1, %al
        stosb                           # carry
        popw    %bx
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
        .size \name, . - \name
.endm

        INTERRUPT_CALL dos_int10, 0x10
        INTERRUPT_CALL dos_int16, 0x16
        INTERRUPT_CALL dos_int21, 0x21

        .section .note.GNU-stack, "", @progbits
