; The unpacking stub of a packed .COM (8086 code): the program's image,
; compressed by packer/compack, follows it.  The stub copies itself and the
; data above where the image will lie, unpacks the image to 100h and jumps
; there; the image then starts as if DOS had loaded it.
        cpu     8086
        org     100h

%include IMAGE_INFO                     ; IMAGE_BYTES

HIGH    equ     (100h + IMAGE_BYTES + 15) & 0FFF0h

start:
        cld
        mov     si, start
        mov     di, HIGH
        mov     cx, packed_end - start
        rep movsb
        mov     ax, HIGH + (unpack - start)
        jmp     ax

unpack:
        mov     si, HIGH + (data - start)
        mov     di, 100h
        mov     bp, 100h + IMAGE_BYTES
.flags: lodsb
        mov     bl, al
        mov     bh, 8
.item:  cmp     di, bp
        jae     .done
        shr     bl, 1
        jnc     .match
        movsb
        jmp     .next
.match: lodsb
        test    al, al
        jns     .long
        mov     cl, al                  ; 1LLDDDDD
        and     ax, 1Fh
        inc     ax
        mov     dx, ax                  ; distance 1..32
        mov     al, cl
        mov     cl, 5
        shr     al, cl
        and     ax, 3
        add     al, 2                   ; length 2..5
        jmp     .copy
.long:  mov     ah, al
        lodsb                           ; AX = 0LLLDDDD DDDDDDDD
        mov     dx, ax
        and     dx, 0FFFh
        inc     dx                      ; distance 1..4096
        mov     cl, 12
        shr     ax, cl
        cmp     al, 7
        jne     .length
        lodsb                           ; length 10..265
        xor     ah, ah
        add     ax, 10 - 3
.length:
        add     ax, 3
.copy:  mov     cx, ax
        push    si
        mov     si, di
        sub     si, dx
        rep movsb
        pop     si
.next:  dec     bh
        jnz     .item
        jmp     .flags
.done:  xor     ax, ax                  ; as DOS leaves AX for a .COM with valid drives
        mov     bx, 100h
        jmp     bx

data:
        incbin  IMAGE_DATA
packed_end:

; The copy above the image must not overlap what it copies.
        times   -((packed_end - start) > IMAGE_BYTES) db 0
