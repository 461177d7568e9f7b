; Software interrupts with a RegisterSet, for 16-bit code that follows the
; 32-bit C calling convention of g++ -m16 -mregparm=3: the return address
; is 32 bits (o32 call / o32 ret), the one argument (the RegisterSet's
; address) comes in EAX, and EBX, ESI, EDI, EBP, DS and ES must come back
; unchanged.
;
; The entries are the machine services of machine.h themselves, under the
; names the compiler gives them: bios_video(RegisterSet&) (int 10h),
; bios_keyboard(RegisterSet&) (int 16h) and dos_call(RegisterSet&) (int
; 21h).  Each pushes the address of its own "int n; ret" and goes on into
; the body they share, which loads the registers from the record (DS last),
; calls that int and stores the results.  The record lies in the stack
; segment (tiny model: SS = DS), so the results are stored through SS,
; whatever the interrupt left in DS and ES.
        bits    16
        cpu     386

%include "interrupt_facts.inc"

; The results are stored with stosw in the record's order.
%if REGISTER_SET_AX != 0 || REGISTER_SET_BX != 2 || REGISTER_SET_CX != 4 || REGISTER_SET_DX != 6
%error "RegisterSet: the stores need ax, bx, cx and dx in this order"
%endif
%if REGISTER_SET_SI != 8 || REGISTER_SET_DI != 10 || REGISTER_SET_BP != 12 || REGISTER_SET_ES != 14
%error "RegisterSet: the stores need si, di, bp and es after dx"
%endif
%if REGISTER_SET_DS != 16 || REGISTER_SET_CARRY != 18 || REGISTER_SET_CARRY_BYTES != 1
%error "RegisterSet: the stores need ds, then the carry byte, after es"
%endif
%if CRITICAL_ERROR_AX_BYTES != 2 || CRITICAL_ERROR_DI_BYTES != 2 || CRITICAL_ERROR_SEEN_BYTES != 1
%error "CriticalError: the handler stores ax and di as words, seen as a byte"
%endif

        section .text progbits alloc exec nowrite align=1

%macro interrupt_entry 2
        global  %1:function (%%end - %1)
%1:     push    word %%int
        jmp     interrupt_call
%%int:  int     %2
        ret
%%end:
%endmacro

        interrupt_entry _Z10bios_videoR11RegisterSet, 10h
        interrupt_entry _Z13bios_keyboardR11RegisterSet, 16h
        interrupt_entry _Z8dos_callR11RegisterSet, 21h

; The stack on entry: the entry's "int n; ret" (2 bytes), the caller's
; return address (4).
        static  interrupt_call:function (interrupt_call.end - interrupt_call)
interrupt_call:
        push    ebp
        push    ebx
        push    esi
        push    edi
        push    ds
        push    es
        mov     ebx, eax                ; the RegisterSet
        push    bx                      ; kept for the way back
        mov     ax, [bx + REGISTER_SET_AX]
        mov     cx, [bx + REGISTER_SET_CX]
        mov     dx, [bx + REGISTER_SET_DX]
        mov     si, [bx + REGISTER_SET_SI]
        mov     di, [bx + REGISTER_SET_DI]
        mov     bp, [bx + REGISTER_SET_BP]
        mov     es, [bx + REGISTER_SET_ES]
        push    word [bx + REGISTER_SET_DS]
        mov     bx, [bx + REGISTER_SET_BX]
        pop     ds
        ; The entry's "int n; ret" lies above the kept BX, ES and DS (6
        ; bytes) and the four 32-bit registers (16).
        call    word [esp + 22]
        ; The results go into the record in its order with stosw, through
        ; ES = SS; DI, ES, DS and the flags wait on the stack for their turn.
        pushf
        push    ds
        push    es
        push    di
        push    ss
        pop     es
        mov     di, sp
        mov     di, [ss:di + 8]         ; the RegisterSet again
        cld
        stosw                           ; ax
        mov     ax, bx
        stosw
        mov     ax, cx
        stosw
        mov     ax, dx
        stosw
        mov     ax, si
        stosw
        pop     ax                      ; di
        stosw
        mov     ax, bp
        stosw
        pop     ax                      ; es
        stosw
        pop     ax                      ; ds
        stosw
        pop     ax                      ; flags
        and     al, 1
        stosb                           ; carry
        pop     bx
        pop     es
        pop     ds
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        pop     cx                      ; the entry's int
        o32 ret
.end:

; The int 24h handler of machine_fail_critical_errors: keeps AX (the kind of
; error, the drive) and DI (the error code) in machine_critical_error_record
; and answers "fail", on whatever stack DOS calls it with; it changes no
; other register.  A section of its own, so that a program that takes no
; critical errors links none of it.
        section .text.critical_error_handler progbits alloc exec nowrite align=1
        extern  machine_critical_error_record
        global  critical_error_handler:function (critical_error_handler.end - critical_error_handler)
critical_error_handler:
        mov     [cs:machine_critical_error_record + CRITICAL_ERROR_AX], ax
        mov     [cs:machine_critical_error_record + CRITICAL_ERROR_DI], di
        mov     byte [cs:machine_critical_error_record + CRITICAL_ERROR_SEEN], 1
        mov     al, CRITICAL_FAIL
        iret
.end:

; The int 23h handler of machine_catch_breaks: notes the Ctrl-Break in
; machine_break_record and returns with IRET, on which DOS goes on with the
; call it was in; it changes no register.  A section of its own, as above.
        section .text.break_handler progbits alloc exec nowrite align=1
        extern  machine_break_record
        global  break_handler:function (break_handler.end - break_handler)
break_handler:
        mov     byte [cs:machine_break_record], 1
        iret
.end:

        section .note.GNU-stack noalloc noexec nowrite progbits
