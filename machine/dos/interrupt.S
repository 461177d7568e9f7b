# Software interrupts with a RegisterSet, for 16-bit code that follows the
# 32-bit C calling convention of g++ -m16 -mregparm=3: the return address
# is 32 bits (calll / retl), the one argument (the RegisterSet's address)
# comes in EAX, and EBX, ESI, EDI, EBP, DS and ES must come back unchanged.
#
# The entries are the machine services of machine.h themselves, under the
# names the compiler gives them: bios_video(RegisterSet&) (int 10h),
# bios_keyboard(RegisterSet&) (int 16h) and dos_call(RegisterSet&)
# (int 21h).  Each entry pushes the address of its own "int n; ret" and goes on into
# the one body that all share, which loads the registers from the record
# (BP and ES like any other, DS last), calls that int and stores the
# results.  The record lies in the stack segment (tiny model: SS = DS), so
# the results are stored through SS, whatever the interrupt left in DS and
# ES.

#include "register_set.h"

# The results are stored with stosw in the record's order.
.if REGISTER_SET_AX != 0 || REGISTER_SET_BX != 2 || REGISTER_SET_CX != 4 || REGISTER_SET_DX != 6
.error "RegisterSet: the stores of interrupt.S need ax, bx, cx and dx in this order"
.endif
.if REGISTER_SET_SI != 8 || REGISTER_SET_DI != 10 || REGISTER_SET_BP != 12 || REGISTER_SET_ES != 14
.error "RegisterSet: the stores of interrupt.S need si, di, bp and es after dx"
.endif
.if REGISTER_SET_DS != 16 || REGISTER_SET_CARRY != 18
.error "RegisterSet: the stores of interrupt.S need ds and carry after es"
.endif

        .code16
        .text

.macro INTERRUPT_ENTRY name, vector
        .globl \name
        .type \name, @function
\name:
        pushw   $1f
        jmp     interrupt_call
1:      int     $\vector
        retw
        .size \name, . - \name
.endm

        INTERRUPT_ENTRY _Z10bios_videoR11RegisterSet, 0x10
        INTERRUPT_ENTRY _Z13bios_keyboardR11RegisterSet, 0x16
        INTERRUPT_ENTRY _Z8dos_callR11RegisterSet, 0x21

# The stack on entry: the entry's "int n; ret" (2 bytes), the caller's
# return address (4).
        .type interrupt_call, @function
interrupt_call:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        movl    %eax, %ebx              # the RegisterSet
        pushw   %bx                     # kept for the way back
        movw    REGISTER_SET_AX(%bx), %ax
        movw    REGISTER_SET_CX(%bx), %cx
        movw    REGISTER_SET_DX(%bx), %dx
        movw    REGISTER_SET_SI(%bx), %si
        movw    REGISTER_SET_DI(%bx), %di
        movw    REGISTER_SET_BP(%bx), %bp
        movw    REGISTER_SET_ES(%bx), %es
        pushw   REGISTER_SET_DS(%bx)
        movw    REGISTER_SET_BX(%bx), %bx
        popw    %ds
        # Above the record, ES and DS (6 bytes) and the four 32-bit
        # registers (16) lies the entry's int.
        callw   *%ss:22(%esp)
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
        popw    %cx                     # the entry's int
        retl
        .size interrupt_call, . - interrupt_call

# The critical-error handler (int 24h) of machine_fail_critical_errors:
# keeps AX (the kind of error, the drive) and DI (the error code) in
# machine_critical_error_record and answers "fail" (AL = 3), on whatever
# stack DOS calls it with; it changes no other register.  A section of its
# own, so that a program that takes no critical errors links none of it.
        .section .text.critical_error_handler, "ax"
        .globl critical_error_handler
        .type critical_error_handler, @function
critical_error_handler:
        movw    %ax, %cs:machine_critical_error_record
        movw    %di, %cs:machine_critical_error_record + 2
        movb    $1, %cs:machine_critical_error_record + 4
        movb    $3, %al
        iret
        .size critical_error_handler, . - critical_error_handler

        .section .note.GNU-stack, "", @progbits
