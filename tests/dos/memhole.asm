; MEMHOLE: a resident program that leaves a hole of free memory in front of
; a block of its own, for the tests of the DOS programs' memory check.
;   MEMHOLE N      takes all memory, then frees N KiB in front of a guard
;                  block holding a pattern, and stays resident: the hole is
;                  the largest free block, so the next program is loaded
;                  into it, with the guard right after its own block, up to
;                  the program's environment's size below the end of the
;                  program's segment.  DOSBox starts a .COM program with
;                  SP = FFFEh whatever its block, and an interrupt that
;                  comes before the program's first instruction pushes a
;                  few words there: that is DOSBox's doing, not the
;                  program's.
;   MEMHOLE FILE   (a word that does not begin with a digit) writes to FILE
;                  the header of every block of the memory chain but the
;                  free ones and its own, then the guard block, so that two
;                  such files tell whether a program in between wrote
;                  outside its block
        org     100h
        jmp     main

%include "common.inc"

SEGMENT_PARAGRAPHS equ 1000h
CHAIN_MAX equ 100

main:
        call    read_argument
        mov     al, [arg]
        sub     al, '0'
        cmp     al, 9
        jbe     make_hole
        jmp     write_chain

make_hole:
        call    arg_number
        mov     cl, 6
        shl     dx, cl                  ; KiB to paragraphs
        mov     [hole_paragraphs], dx
        mov     ah, 4Ah                 ; keep only this program (all of it stays)
        mov     bx, (resident_end - $$ + 100h + 15) / 16
        int     21h
        mov     ah, 48h                 ; the hole, taken for now
        mov     bx, [hole_paragraphs]
        int     21h
        jc      failed
        mov     [hole_segment], ax
        mov     ah, 48h
        mov     bx, SEGMENT_PARAGRAPHS
        sub     bx, [hole_paragraphs]
        mov     [guard_paragraphs], bx
        int     21h
        jc      failed
        mov     es, ax
        xor     di, di
        mov     cx, [guard_paragraphs]
        shl     cx, 1                   ; paragraphs to bytes, in CX < 10000h
        shl     cx, 1
        shl     cx, 1
        shl     cx, 1
.fill:  mov     ax, di
        xor     al, 5Ah
        stosb
        loop    .fill
.take:  mov     ah, 48h                 ; every other free block
        mov     bx, 0FFFFh
        int     21h
        test    bx, bx
        jz      .taken
        mov     ah, 48h
        int     21h
        jnc     .take
.taken: mov     es, [hole_segment]
        mov     ah, 49h
        int     21h
        mov     dx, (resident_end - $$ + 100h + 15) / 16
        mov     ax, 3100h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

; The chain from the first block (int 21h AH = 52h: its segment is the
; word before ES:BX), at most CHAIN_MAX blocks, up to the last ('Z').
write_chain:
        call    create_arg_file
        jc      failed
        mov     [handle], bx
        mov     ah, 52h
        int     21h
        mov     ax, [es:bx - 2]
        mov     cx, CHAIN_MAX
.block: push    cx
        mov     es, ax
        mov     bx, [es:1]              ; the owner: 0 free
        test    bx, bx
        jz      .next
        mov     dx, cs
        cmp     bx, dx
        je      .next
        push    ds
        push    es
        pop     ds
        xor     dx, dx
        mov     cx, 16
        mov     bx, [cs:handle]
        call    write_file
        pop     ds
.next:  pop     cx
        cmp     byte [es:0], 'M'
        jne     .guard
        mov     ax, es
        add     ax, [es:3]
        inc     ax
        loop    .block
.guard: mov     ax, cs                  ; the block after this program's own
        dec     ax
        mov     es, ax
        add     ax, [es:3]
        inc     ax
        mov     es, ax                  ; its header
        mov     cx, [es:3]
        shl     cx, 1
        shl     cx, 1
        shl     cx, 1
        shl     cx, 1
        inc     ax
        push    ds
        mov     ds, ax
        xor     dx, dx
        mov     bx, [cs:handle]
        call    write_file
        pop     ds
        mov     bx, [handle]
        call    close_file
        jmp     exit0

hole_paragraphs: dw 0
guard_paragraphs: dw 0
hole_segment:   dw 0
handle:         dw 0
arg:            times 128 db 0
resident_end:
