; ROWS28: loads the ROM's 8x14 font into a VGA's colour text mode (int 10h
; AX = 1111h), which shows 28 rows; the BIOS sets 0040:0084 to 27.
        org     100h
        mov     ax, 1111h
        xor     bl, bl
        int     10h
        mov     ax, 4C00h
        int     21h
