# Software interrupts with a RegisterSet, for 16-bit code that follows the
# 32-bit C calling convention of g++ -m16 -mregparm=3: the return address
# is 32 bits (calll / retl), the one argument (the RegisterSet's address)
# comes in EAX, and EBX, ESI, EDI, EBP, DS and ES must come back unchanged.
#
# RegisterSet: ax 0, bx 2, cx 4, dx 6, si 8, di 10, bp 12, es 14, ds 16,
# carry 18.  BP and ES go in like any other register; DS goes in last.
# The record lies in the stack segment's segment (tiny model: SS = DS),
# so the results are stored through SS, whatever the interrupt left in DS.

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
        pushfw
        pushw   %bp
        pushw   %bx
        pushw   %ds
        movw    %sp, %bp
        movw    8(%bp), %bx             # the RegisterSet again
        movw    %ax, %ss:0(%bx)
        popw    %ax
        movw    %ax, %ss:16(%bx)        # ds
        popw    %ax
        movw    %ax, %ss:2(%bx)         # bx
        popw    %ax
        movw    %ax, %ss:12(%bx)        # bp
        movw    %cx, %ss:4(%bx)
        movw    %dx, %ss:6(%bx)
        movw    %si, %ss:8(%bx)
        movw    %di, %ss:10(%bx)
        movw    %es, %ss:14(%bx)
        popw    %ax                     # flags
        andb    $1, %al
        movb    %al, %ss:18(%bx)
        popw    %bx
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        cld
        retl
        .size \name, . - \name
.endm

        INTERRUPT_CALL dos_int10, 0x10
        INTERRUPT_CALL dos_int16, 0x16
        INTERRUPT_CALL dos_int21, 0x21

        .section .note.GNU-stack, "", @progbits
