; The unpacking stub of a packed .COM (8086 code): the program's image,
; compressed by packer/compack in the format of packer/compack.h, follows
; it.  The stub copies itself and the data above where the image will lie,
; unpacks the image to 100h and jumps there with AX as DOS left it; the
; image then starts as if DOS had loaded it.  Of what DOS sets up for a
; .COM it takes only CS = DS = ES = SS, the stack near the top of the
; segment and AX; every register it uses it sets itself.
;
; While unpacking: CX the range, SI the packed data, DI the image, BP the
; last distance negated (BP+DI addresses SS, the same segment), BX a slot;
; the code and the slots follow the copy, one word each.
        cpu     8086
        org     100h

%include IMAGE_INFO                     ; IMAGE_BYTES and the SLOT_ numbers

HIGH    equ     (100h + IMAGE_BYTES + 15) & 0FFF0h
CODE    equ     HIGH + (packed_end - start)
SLOTS   equ     CODE + 2
%define slot(n) (SLOTS + 2 * (n))
SLOT_WORDS equ  (SLOT_COUNT + 1 + 255) & 0FF00h ; and the code

start:  mov     si, start
        push    si                      ; where the image starts
        push    ax
        mov     di, HIGH
        mov     cx, packed_end - start
        cld
        rep movsb                       ; DI: the code and the slots
        jmp     HIGH + (unpack - start)

; One decision in the slot at BX: CF = the decision; BX moves to the next
; slot.  Keeps DX.
decide: push    dx
        call    .split
        pop     dx
        inc     bx
        inc     bx
        ret
.split: or      ch, ch
        jnz     .range
        xchg    ch, cl                  ; range below 256: up a byte
        mov     ah, [CODE]
        lodsb
        mov     [CODE], ax
.range: mov     ax, cx
        mul     word [bx]               ; DX = the bound
        cmp     [CODE], dx
        jb      .one
        sub     [CODE], dx              ; 0: above the bound
        sub     cx, dx
.fall:  mov     ax, [bx]                ; P falls by (P - 256) / 32, CF = 0
        dec     ah
        mov     dx, 2048
        mul     dx
        sub     [bx], dx
        ret
.one:   mov     cx, dx                  ; 1: below the bound
        neg     word [bx]               ; P rises as 65536 - P would fall
        call    .fall
        neg     word [bx]               ; CF = 1
        ret

; A byte in the tree of slots at BX: DL, when the 1 it starts from comes
; out at the top.
byte_tree:
        mov     dx, 1
.node:  push    bx
        add     bx, dx
        add     bx, dx
        call    decide
        pop     bx
        adc     dl, dl
        jnc     .node
.end:   ret

; A number by levels in the slots from BX: DX.
levels: mov     dx, 1
.level: call    decide
        jnc     byte_tree.end
        call    decide
        adc     dx, dx
        jmp     .level

unpack: mov     ch, SLOT_WORDS / 256    ; CX was 0
        mov     ax, 8000h
        rep stosw                       ; every slot at one half, the code's
        inc     cx                      ; low byte 0; range 1: the first
                                        ; decision reads a byte
        mov     si, HIGH + (data - start)
        mov     di, 100h
.after_literal:
        mov     bx, slot(SLOT_MATCH_AFTER_LITERAL)
        call    decide
        jnc     .literal
        call    decide                  ; SLOT_SAME_DISTANCE, next to it
        jc      .length
.distance:
        mov     bx, slot(SLOT_DISTANCE_LEVELS)
        call    levels                  ; DX = the distance + 1
        neg     dx
        inc     dx
        jz      .done
        mov     bp, dx
.length:
        mov     bx, slot(SLOT_LENGTH_LEVELS)
        call    levels                  ; DX = the length less 1
.copy:  mov     al, [bp+di]
        stosb
        dec     dx
        jns     .copy
.after_match:
        mov     bx, slot(SLOT_MATCH_AFTER_MATCH)
        call    decide
        jc      .distance
        call    byte_tree               ; SLOT_LITERALS_AFTER_MATCH, next to it
        xor     dl, [bp+di]
        jmp     .store
.literal:
        call    byte_tree               ; SLOT_LITERALS, next to it
.store: xchg    ax, dx
        stosb
        jmp     .after_literal
; Each 32-bit near call (66 E8) holds its target less 6: less the call's
; own address it is its displacement again.  From the end of the image to
; its start, as the packer changed them from the start.
.done:  lea     bx, [di - 6]
.call:  cmp     word [bx], 0E866h
        jne     .next
        sub     [bx + 2], bx
        sbb     word [bx + 4], 0
.next:  dec     bx
        test    bh, bh                  ; down to 100h
        jnz     .call
        pop     ax
        ret                             ; to the image at 100h

data:
        incbin  IMAGE_DATA
packed_end:

; The copy above the image must not overlap what it copies, and the slots
; must stay clear of the stack at the top of the segment.
        times   -((packed_end - start) > IMAGE_BYTES) db 0
        times   -(CODE + 2 * SLOT_WORDS > 0FF00h) db 0
; The decisions that find their slot next to the one before.
        times   -(SLOT_SAME_DISTANCE != SLOT_MATCH_AFTER_LITERAL + 1) db 0
        times   -(SLOT_LITERALS != SLOT_MATCH_AFTER_LITERAL + 1) db 0
        times   -(SLOT_LITERALS_AFTER_MATCH != SLOT_MATCH_AFTER_MATCH + 1) db 0
