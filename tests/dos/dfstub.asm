; DFSTUB: a resident program on int 10h and int 16h that passes every call
; on and returns with the direction flag set, as a BIOS or a resident
; program may: a caller's string instructions then run downwards unless it
; clears the flag.  Only programs are given it: a caller in the ROMs'
; segments (from A000h), such as DOSBox-X's own calls, gets the flag back
; as the handler left it, since DOSBox-X starts the next program with it.
;   DFSTUB       loaded (installed the first time)
;   DFSTUB OFF   passes every call on untouched, as if not loaded
; AX = DFFFh on int 16h finds the resident copy: AX = 'DF', ES = its segment.
        org     100h
        jmp     main

%include "common.inc"

old_video:      dd 0
old_keyboard:   dd 0
active:         db 1

; The call passed on to the handler at %1 as an interrupt; back with the
; direction flag set while loaded and on.
%macro PASS_ON 1
        cmp     byte [cs:active], 0
        je      %%chain
        pushf
        call    far [cs:%1]
        jmp     direction_set
%%chain:
        jmp     far [cs:%1]
%endmacro

video:
        PASS_ON old_video

keyboard:
        cmp     ax, 0DFFFh
        je      .query
        PASS_ON old_keyboard
.query: mov     ax, 'DF'
        push    cs
        pop     es
        iret

; Back to the caller with the flags the handler returned, interrupts on
; as a BIOS leaves them, and the direction flag set for a program.
direction_set:
        sti
        push    bp
        mov     bp, sp
        cmp     word [bp + 4], 0A000h   ; the caller's segment
        pop     bp
        jae     .returned
        std
.returned:
        retf    2
resident_end:

main:
        call    read_argument
        mov     ax, 0DFFFh
        int     16h
        cmp     ax, 'DF'
        je      .installed
        push    cs
        pop     es
        call    configure
        cmp     byte [active], 0
        je      exit0
        mov     ax, 3510h
        int     21h
        mov     [old_video], bx
        mov     [old_video + 2], es
        mov     ax, 3516h
        int     21h
        mov     [old_keyboard], bx
        mov     [old_keyboard + 2], es
        mov     ax, 2510h
        mov     dx, video
        int     21h
        mov     ax, 2516h
        mov     dx, keyboard
        int     21h
        mov     dx, (resident_end - $$ + 100h + 15) / 16
        mov     ax, 3100h
        int     21h
.installed:
        call    configure
        jmp     exit0

; ES: the copy to set: on unless the argument is OFF.
configure:
        mov     byte [es:active], 1
        mov     si, word_off
        call    arg_is
        jne     .on
        mov     byte [es:active], 0
.on:    ret

word_off:   db "OFF", 0
arg:        times 128 db 0
