; DISPSTUB: a resident stand-in for the resident display service on int 16h
; (AX = DB00h, ES:BX a request block whose reply word is at offset 2).
;   DISPSTUB N       answers the presence query (DX = 0) with "PH" and the
;                    class query (DX = 2) with N (installed the first time)
;   DISPSTUB REV     answers the presence query with "HP"
;   DISPSTUB WRONG   answers it with "??"
;   DISPSTUB OFF     passes every call on, as if not loaded
; AX = DBFFh finds the resident copy: AX = 'DS', ES = its segment.
        org     100h
        jmp     main

%include "common.inc"

old_vector:     dd 0
active:         db 1
reply:          dw 4850h        ; bytes 'P', 'H'
class:          dw 0

handler:
        cmp     ax, 0DBFFh
        je      .query
        cmp     byte [cs:active], 0
        je      .chain
        cmp     ax, 0DB00h
        jne     .chain
        push    ax
        cmp     dx, 0
        jne     .class
        mov     ax, [cs:reply]
        mov     [es:bx + 2], ax
        jmp     .done
.class: cmp     dx, 2
        jne     .done
        mov     ax, [cs:class]
        mov     [es:bx + 2], ax
.done:  pop     ax
        iret
.chain: jmp     far [cs:old_vector]
.query: mov     ax, 'DS'
        push    cs
        pop     es
        iret
resident_end:

main:
        call    read_argument
        mov     ax, 0DBFFh
        int     16h
        cmp     ax, 'DS'
        je      installed
        push    cs
        pop     es
        call    configure
        cmp     byte [es:active], 0
        je      exit0
        stay_resident 16h
installed:
        call    configure
        jmp     exit0

configure:
        mov     byte [es:active], 1
        mov     word [es:reply], 4850h
        mov     si, word_off
        call    arg_is
        jne     .rev
        mov     byte [es:active], 0
        ret
.rev:   mov     si, word_rev
        call    arg_is
        jne     .wrong
        mov     word [es:reply], 5048h
        ret
.wrong: mov     si, word_wrong
        call    arg_is
        jne     .number
        mov     word [es:reply], 3F3Fh
        ret
.number:
        call    arg_number
        mov     [es:class], dx
        ret

word_off:   db "OFF", 0
word_rev:   db "REV", 0
word_wrong: db "WRONG", 0
arg:        times 128 db 0
