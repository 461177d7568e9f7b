; MACHINFO FILE: what VIDPROBE's probes see of this machine: the 64 KiB
; from C000:0000 (the video BIOS ROM), the BIOS data byte 0040:0087, AL as
; the functionality/state call (int 10h AX = 1B00h) returns it, and the
; video mode (0040:0049), which tells where the text screen is.
        org     100h
        call    read_argument
        jc      done
        call    create_arg_file
        push    ds
        mov     ax, 0C000h
        mov     ds, ax
        xor     dx, dx
        mov     cx, 8000h
        call    write_file
        mov     dx, 8000h
        mov     cx, 8000h
        call    write_file
        pop     ds
        mov     ax, 40h
        mov     es, ax
        mov     al, [es:87h]
        mov     [info], al
        mov     al, [es:49h]
        mov     [info + 2], al
        push    bx
        push    ds
        pop     es
        mov     ax, 1B00h
        xor     bx, bx
        mov     di, state
        int     10h
        pop     bx
        mov     [info + 1], al
        mov     dx, info
        mov     cx, 3
        call    write_file
        call    close_file
done:   jmp     exit0

%include "common.inc"
info:   times 3 db 0
state:  times 64 db 0
arg:    times 128 db 0
