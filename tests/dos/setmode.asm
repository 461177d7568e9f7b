; SETMODE: sets the text mode the machine is in again (int 10h AH = 00h),
; which blanks the screen and puts the cursor, its shape and the palette
; back as the BIOS sets them up.
        org     100h
        mov     ax, 40h
        mov     es, ax
        mov     al, [es:49h]
        xor     ah, ah
        int     10h
        mov     ax, 4C00h
        int     21h
