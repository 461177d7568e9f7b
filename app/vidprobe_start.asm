; VIDPROBE.COM's first instructions (8086 code), its own start-up guard in
; place of the one of crt0.asm (runtime/dos/guard.inc): the stack into the
; block, then the memory the link asks for (com.ld's __paragraphs_needed);
; then on a 386 on into the start-up code, which com.ld puts right after
; this, and on an older processor, which cannot run the program's 386
; code, to its 8086 path (vidprobe_8086.asm), with BX the handle of
; standard output, or 0 when the first word of the command line is
; "nomsg".  Of what DOS sets up for a .COM it takes only CS = DS = ES = SS,
; the block's top at PSP:0002, the stack and AX; every register it uses it
; sets itself.
        bits    16
        cpu     8086

%include "guard.inc"
%include "start_facts.inc"

        extern  __paragraphs_needed, vidprobe_8086

        section .startup.guard progbits alloc exec nowrite align=1
        cld
        STACK_INTO_BLOCK                ; BX: the block's paragraphs
        cmp     bx, __paragraphs_needed
        jb      short_of_memory
        JUMP_IF_386 on_a_386
        call    output_handle
        jmp     vidprobe_8086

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

; The start-up code (crt0.asm's .startup) follows.
on_a_386:

        section .note.GNU-stack noalloc noexec nowrite progbits
