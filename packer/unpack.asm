; The unpacker of VIDPROBE.COM's on-demand part (8086 code), linked into
; its image: the program file holds the part packed (packer/compack.h) at
; __packed_start, in the room that the link leaves there because this
; object defines __on_demand_packed (machine/dos/com.ld), and the unpacker
; writes it where the part was linked, __on_demand_start, above the packed
; form: it reads forwards from below what it writes, so nothing is copied
; first.  A run that never calls it reads nothing of either.
        bits    16
        cpu     8086

        extern  __packed_start, __on_demand_start
        global  unpack_on_demand:function (unpack_on_demand_near - unpack_on_demand)
        global  unpack_on_demand_near:function (unpacker_end - unpack_on_demand_near)
        global  __on_demand_packed

__on_demand_packed equ 1
FIRST_DISTANCE  equ     1               ; the last distance before any match

; The next bit into CF, from the word of bits in DX: a 1 below its last
; bit marks where it ends; when only that is left, the next word comes
; from the data (and AX is lost).
%macro getbit 0
        add     dx, dx
        jnz     %%have
        lodsw
        xchg    ax, dx
        adc     dx, dx
%%have:
%endmacro

        section .text.unpack_on_demand progbits alloc exec nowrite align=1
; From C++: void unpack_on_demand() (app/vidprobe.h), called with calll.
unpack_on_demand:
        call    unpack_on_demand_near
        o32 ret

; From 8086 code: a near call.  Every register comes back as it was, and
; the direction flag clear.
unpack_on_demand_near:
        push    ax
        push    cx
        push    dx
        push    si
        push    di
        push    bp
        push    es
        push    ds
        pop     es
        cld
; While unpacking: SI the data, DI the part, DX the bits, BP the last
; distance negated (BP+DI addresses SS, the same segment), CX a count.
        mov     si, __packed_start
        mov     di, __on_demand_start
        mov     dx, 8000h               ; no bits yet
        mov     bp, -FIRST_DISTANCE
        jmp     .after_match
.new_distance:
        call    number                  ; the high part plus 1
        neg     cl                      ; 256 (CL = 0) ends
        jz      .unpacked
        mov     ah, cl                  ; the high part, complemented
        lodsb                           ; the low byte, complemented
        xchg    bp, ax                  ; BP: minus the distance
        call    number
        inc     cx                      ; the length
.copy:  push    si
        lea     si, [bp+di]
        rep movsb
        pop     si
.after_match:
        getbit
        jc      .new_distance
        call    number                  ; a run of literals
        rep movsb
        getbit
        jc      .new_distance
        call    number                  ; a match at the last distance
        jmp     .copy
.unpacked:
        pop     es
        pop     bp
        pop     di
        pop     si
        pop     dx
        pop     cx
        pop     ax
        ret

; A number into CX: from 1, before each further bit a 1, after the last a 0.
number: mov     cx, 1
        getbit
        jnc     .done
.more:  getbit
        adc     cx, cx
        getbit
        jc      .more
.done:  ret
unpacker_end:

        section .note.GNU-stack noalloc noexec nowrite progbits
