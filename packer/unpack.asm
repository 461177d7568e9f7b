; The unpacking stub of a packed .COM (8086 code): the program's image,
; compressed by packer/compack in the format of packer/compack.h, follows
; it.  Before anything is unpacked the stub guards the program as the
; start-up code guards others (runtime/dos/guard.inc): the stack in the
; block, then the memory.  Then it copies its decoder and the data above
; where the image will lie, unpacks the image to 100h and starts it with
; AX as DOS left it: on a 386 at 100h, as if DOS had loaded it; on an
; older processor, which cannot run the image's 386 code, at the image's
; 8086 entry, with BX the handle of standard output, or 0 when the first
; word of the command line is "nomsg".  Of what DOS sets up for a .COM it
; takes only CS = DS = ES = SS, the block's top at PSP:0002, the stack and
; AX; every register it uses it sets itself.
;
; Built with IMAGE_INFO (the packer's include file: IMAGE_BYTES),
; IMAGE_DATA (the packed data), IMAGE_PARAGRAPHS (the block the image
; needs for its BSS and stack: com.ld's __paragraphs_needed) and
; OLD_PROCESSOR_ENTRY (the image's 8086 entry), and with the folders of
; guard.inc and start_facts.inc to include from.
        cpu     8086
        org     100h

%include IMAGE_INFO
%include "guard.inc"
%include "start_facts.inc"

; What the stub and DOS's calls from it take of the stack.
STUB_STACK      equ     64
FIRST_DISTANCE  equ     1               ; the last distance before any match

STUB_BYTES      equ     packed_end - start
COPY_BYTES      equ     packed_end - unpack ; the decoder and the data
IMAGE_END       equ     100h + IMAGE_BYTES
FILE_END        equ     100h + STUB_BYTES
; The copy lies above both the image and the file as loaded.
HIGH            equ     (IMAGE_END + (FILE_END - IMAGE_END) * (FILE_END > IMAGE_END) + 15) & 0FFF0h
COPY_PARAGRAPHS equ     (HIGH + COPY_BYTES + 1 + STUB_STACK + 15) >> 4
NEED_PARAGRAPHS equ     IMAGE_PARAGRAPHS + (COPY_PARAGRAPHS - IMAGE_PARAGRAPHS) * (COPY_PARAGRAPHS > IMAGE_PARAGRAPHS)

start:  cld
        STACK_INTO_BLOCK                ; BX: the block's paragraphs
        cmp     bx, NEED_PARAGRAPHS
        jb      short_of_memory
        JUMP_IF_386 .on_a_386
        call    output_handle           ; BX, which the decoder keeps
        mov     dx, OLD_PROCESSOR_ENTRY
        jmp     .unpack
.on_a_386:
        mov     dx, 100h
.unpack:
        push    dx                      ; where the image starts
        push    ax
        mov     si, unpack
        mov     di, HIGH
        mov     cx, (COPY_BYTES + 1) / 2
        rep movsw
        jmp     HIGH

; Too little memory: one line, unless the first word is "nomsg", and exit
; status 0.  For VIDPROBE a status of 0 is "not classified", the only one
; that no batch file takes for an adapter (they read any other as one), so
; a PC that cannot run it is told apart from every adapter, as when it
; runs and finds none.
short_of_memory:
        call    output_handle
        mov     dx, memory_refusal
        mov     cx, MEMORY_REFUSAL_BYTES
        mov     al, 0
        SAY_AND_EXIT

; BX: DOS_STDOUT, or 0 when the first word of the command tail is "nomsg"
; in any letter case.  The first word as the program's start-up splits it
; (runtime/command_tail.cpp): the tail is the length at 80h (at most 127)
; and ends sooner at a carriage return; blanks and tabs around the word;
; double quotes dropped, and blanks between them kept in the word.  A NUL
; ends the word for the comparison, as it ends the program's C string.
output_handle:
        mov     bx, DOS_STDOUT
        mov     si, 81h
        mov     cl, [80h]
        mov     ch, 0
        cmp     cl, 127
        jbe     .scan
        mov     cl, 127
.scan:  mov     di, option_word
        xor     dx, dx                  ; DL: inside quotes; DH: the word has begun
.next:  jcxz    .ended
        lodsb
        dec     cx
        cmp     al, 13
        je      .ended
        cmp     al, '"'
        je      .quote
        test    dl, dl
        jnz     .letter                 ; a blank inside quotes is the word's
        cmp     al, ' '
        je      .blank
        cmp     al, 9
        je      .blank
.letter:
        test    al, al
        jz      .ended
        mov     dh, 1
        or      al, 20h                 ; lower case (letters only are compared)
        scasb
        je      .next
        ret                             ; another word, or longer
.quote: xor     dl, 1
        mov     dh, 1
        jmp     .next
.blank: test    dh, dh
        jz      .next                   ; blanks before the word
.ended: cmp     byte [di], 0
        jne     .said                   ; no word, or a shorter one
        mov     bl, 0
.said:  ret

option_word:
        db      "nomsg", 0
        MEMORY_REFUSAL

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
        ret                             ; to the image, at its entry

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
        times   -(NEED_PARAGRAPHS > 1000h) db 0
