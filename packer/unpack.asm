; The unpacking stub of a packed .COM (8086 code): the program's image,
; compressed by packer/compack in the format of packer/compack.h, follows
; it.  Before anything is unpacked the stub checks the processor and the
; memory, in 8086 code: the image is 386 code.  Then it copies its decoder
; and the data above where the image will lie, unpacks the image to 100h and
; jumps there with AX as DOS left it; the image then starts as if DOS had
; loaded it.  Of what DOS sets up for a .COM it takes only CS = DS = ES =
; SS, the block's top at PSP:0002, the stack and AX; every register it uses
; it sets itself.
;
; Built with IMAGE_INFO (the packer's include file: IMAGE_BYTES),
; IMAGE_DATA (the packed data) and IMAGE_MEMORY (where the image's BSS
; ends, as an offset in the segment).
        cpu     8086
        org     100h

%include IMAGE_INFO

; The program's stack below the top of its segment, as the linker script
; leaves it at least.
STACK_BYTES     equ     4096
; What the stub and DOS's calls from it take of the stack.
STUB_STACK      equ     64
FIRST_DISTANCE  equ     1               ; the last distance before any match

STUB_BYTES      equ     packed_end - start
COPY_BYTES      equ     packed_end - unpack ; the decoder and the data
IMAGE_END       equ     100h + IMAGE_BYTES
FILE_END        equ     100h + STUB_BYTES
; The copy lies above both the image and the file as loaded.
HIGH            equ     (IMAGE_END + (FILE_END - IMAGE_END) * (FILE_END > IMAGE_END) + 15) & 0FFF0h
COPY_NEED       equ     HIGH + COPY_BYTES + 1 + STUB_STACK
IMAGE_NEED      equ     IMAGE_MEMORY + STACK_BYTES
NEED            equ     IMAGE_NEED + (COPY_NEED - IMAGE_NEED) * (COPY_NEED > IMAGE_NEED)
NEED_PARAGRAPHS equ     (NEED + 15) >> 4

start:  cld
        ; The stack at the top of the block when the block is smaller than
        ; the segment: DOS may have left SP at FFFEh, beyond it.  From here
        ; on nothing is written outside the block.
        mov     bx, [2]                 ; the segment above the block
        mov     cx, cs
        sub     bx, cx                  ; BX: the block's paragraphs
        cmp     bx, 1000h
        jae     .whole_segment
        mov     dx, bx
        mov     cl, 4
        shl     dx, cl
        mov     sp, dx
.whole_segment:
        ; An 8086 or an 80186 pushes SP as the push leaves it; an 80286 in
        ; real mode keeps FLAGS bits 12-14 clear, a 386 lets them change.
        push    sp
        pop     dx
        cmp     dx, sp
        jne     old_processor
        pushf
        pop     cx                      ; the flags as they were
        mov     dx, cx
        or      dh, 70h
        push    dx
        popf
        pushf
        pop     dx
        push    cx
        popf
        test    dh, 70h
        jz      old_processor
        ; Memory for the copy, the image, its BSS and its stack.
        cmp     bx, NEED_PARAGRAPHS
        jb      short_of_memory

        mov     di, 100h
        push    di                      ; where the image starts
        push    ax
        mov     si, unpack
        mov     di, HIGH
        mov     cx, (COPY_BYTES + 1) / 2
        rep movsw
        jmp     HIGH

; A refusal: one line, unless the first word of the command tail is
; "nomsg" in any case, and exit status 0.  For VIDPROBE a status of 0 is
; "not classified", the only one that no batch file takes for an adapter
; (they read any other as one), so a PC that cannot run it is told apart
; from every adapter, as when it runs and finds none.
short_of_memory:
        mov     dx, memory_message
        jmp     refuse
old_processor:
        mov     dx, processor_message
refuse: mov     si, 81h
.blank: lodsb
        cmp     al, ' '
        je      .blank
        cmp     al, 9
        je      .blank
        mov     di, option_word
.word:  or      al, 20h                 ; lower case (letters only are compared)
        scasb
        jne     .say
        lodsb
        cmp     byte [di], 0
        jne     .word
        cmp     al, ' '                 ; the word must end there
        je      .quiet
        cmp     al, 9
        je      .quiet
        cmp     al, 13
        je      .quiet
.say:   push    dx
        mov     dx, needs
        mov     ah, 9
        int     21h
        pop     dx
        mov     ah, 9
        int     21h
.quiet: mov     ax, 4C00h
        int     21h

option_word:
        db      "nomsg", 0
needs:  db      "This program needs $"
processor_message:
        db      "a 386 or later processor.", 13, 10, "$"
memory_message:
        db      "more memory.", 13, 10, "$"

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

; While unpacking: SI the data, DI the image, DX the bits, BP the last
; distance negated (BP+DI addresses SS, the same segment), CX a count.
unpack: mov     si, HIGH + (data - unpack)
        mov     di, 100h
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
        pop     ax
        ret                             ; to the image at 100h

; A number into CX: from 1, before each further bit a 1, after the last a 0.
number: mov     cx, 1
        getbit
        jnc     .done
.more:  getbit
        adc     cx, cx
        getbit
        jc      .more
.done:  ret

data:
        incbin  IMAGE_DATA
packed_end:

; The copy and the image must fit below the stack at the top of the segment.
        times   -(NEED > 10000h) db 0
