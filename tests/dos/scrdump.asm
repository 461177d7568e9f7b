; SCRDUMP FILE: writes the 4000 bytes of the text page the adapter shows
; (B000h in mode 7, else B800h), then the cursor's row, column, start line
; and end line, a byte each.
        org     100h
        call    read_argument
        jc      done
        call    create_arg_file
        push    ds
        mov     ax, 0B800h
        mov     cx, 40h
        mov     es, cx
        cmp     byte [es:49h], 7
        jne     .colour
        mov     ax, 0B000h
.colour:
        mov     ds, ax
        xor     dx, dx
        mov     cx, 4000
        call    write_file
        pop     ds
        mov     al, [es:51h]
        mov     [cursor], al
        mov     al, [es:50h]
        mov     [cursor + 1], al
        mov     al, [es:61h]
        mov     [cursor + 2], al
        mov     al, [es:60h]
        mov     [cursor + 3], al
        mov     dx, cursor
        mov     cx, 4
        call    write_file
        call    close_file
done:   jmp     exit0

%include "common.inc"
cursor: times 4 db 0
arg:    times 128 db 0
