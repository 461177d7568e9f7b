; ZUNOSTUB: a resident stand-in for the ZUNO Chinese System on int 10h.
;   ZUNOSTUB N     loaded (installed the first time), answering AX = 9100h
;                  with BX = N; the request log is cleared
;   ZUNOSTUB OFF   passes every call on, as if not loaded
;   ZUNOSTUB LOG   writes the codes of the AH = 80h requests received since
;                  the last N, a byte each, to ZUNO.LOG
; AX = 91FFh finds the resident copy: AX = 'ZU', ES = its segment.
        org     100h
        jmp     main

%include "common.inc"

old_vector:     dd 0
active:         db 1
answer_bx:      dw 1
log_count:      db 0
log_codes:      times 32 db 0

handler:
        cmp     ax, 91FFh
        je      .query
        cmp     byte [cs:active], 0
        je      .chain
        cmp     ax, 9100h
        je      .presence
        cmp     ah, 80h
        je      .request
.chain: jmp     far [cs:old_vector]
.query: mov     ax, 'ZU'
        push    cs
        pop     es
        iret
.presence:
        mov     bx, [cs:answer_bx]
        iret
.request:
        push    bx
        xor     bx, bx
        mov     bl, [cs:log_count]
        cmp     bl, 32
        jae     .full
        mov     [cs:log_codes + bx], al
        inc     byte [cs:log_count]
.full:  pop     bx
        iret
resident_end:

main:
        call    read_argument
        mov     ax, 91FFh
        int     10h
        cmp     ax, 'ZU'
        je      installed
        push    cs              ; not installed: configure this copy
        pop     es
        call    configure
        cmp     byte [arg], 'L'
        je      write_log
        cmp     byte [es:active], 0
        je      exit0
        stay_resident 10h
installed:
        call    configure
        cmp     byte [arg], 'L'
        je      write_log
        jmp     exit0

; Applies [arg] to the copy at ES.
configure:
        mov     si, word_off
        call    arg_is
        jne     .number
        mov     byte [es:active], 0
        ret
.number:
        cmp     byte [arg], 'L'
        je      .done
        call    arg_number
        mov     [es:answer_bx], dx
        mov     byte [es:active], 1
        mov     byte [es:log_count], 0
.done:  ret

write_log:
        push    es
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, log_name
        int     21h
        mov     bx, ax
        pop     ds
        xor     cx, cx
        mov     cl, [log_count]
        mov     dx, log_codes
        call    write_file
        call    close_file
        jmp     exit0

word_off:  db "OFF", 0
log_name:  db "ZUNO.LOG", 0
arg:       times 128 db 0
