; ERRTO FILE PROGRAM [ARGUMENTS]: runs PROGRAM (a file name with its
; extension) with ARGUMENTS and its standard error (handle 2) going to FILE,
; then ends with PROGRAM's exit status, so that ERRORLEVEL is the program's.
; (COMMAND.COM can redirect standard output only.)
        org     100h
        mov     sp, stack_top
        mov     ah, 4Ah                 ; keep only this program's memory
        mov     bx, (image_end - $$ + 100h + 15) / 16
        int     21h
        mov     si, 81h
        mov     di, arg                 ; FILE
        call    copy_word
        mov     di, program             ; PROGRAM
        call    copy_word
        mov     di, child_tail + 1      ; the rest, from its leading blank on
        xor     cx, cx
.tail:  lodsb
        cmp     al, 0Dh
        je      .tail_end
        stosb
        inc     cx
        jmp     .tail
.tail_end:
        mov     al, 0Dh
        stosb
        mov     [child_tail], cl

        call    create_arg_file
        jc      failed
        mov     ah, 46h                 ; handle 2 becomes the file
        mov     cx, 2
        int     21h
        jc      failed
        call    close_file

        mov     [parameters + 4], cs
        mov     [parameters + 8], cs
        mov     [parameters + 12], cs
        mov     ax, 4B00h
        mov     dx, program
        mov     bx, parameters
        int     21h
        cli                             ; DOS 2 gives back no stack
        mov     ax, cs
        mov     ss, ax
        mov     sp, stack_top
        sti
        mov     ds, ax
        mov     es, ax
        jc      failed
        mov     ah, 4Dh                 ; the program's exit status
        int     21h
        mov     ah, 4Ch
        int     21h
failed: mov     ax, 4CFFh
        int     21h

; Copies the next word of the command tail from SI to DI as ASCIZ.
copy_word:
.skip:  lodsb
        cmp     al, ' '
        je      .skip
        cmp     al, 9
        je      .skip
.copy:  cmp     al, 0Dh
        je      .end
        cmp     al, ' '
        je      .end
        cmp     al, 9
        je      .end
        stosb
        lodsb
        jmp     .copy
.end:   dec     si                      ; the blank or CR stays for the tail
        mov     byte [di], 0
        ret

%include "common.inc"

parameters:
        dw      0                       ; the environment: a copy of ours
        dw      child_tail, 0
        dw      5Ch, 0                  ; the FCBs of our PSP
        dw      6Ch, 0
child_tail:
        times 130 db 0
program:
        times 128 db 0
arg:    times 128 db 0
        times 256 db 0
stack_top:
image_end:
