; Start-up code of a tiny-model .COM program (CS = DS = ES = SS = PSP,
; loaded at 100h): the start-up guard of guard.inc, in 8086 code, then,
; on a 386, BSS cleared, ESP made a clean 32-bit value, the static
; constructors run and dos_start called.
;
; The guard: a block too small for the program's BSS and stack (com.ld's
; __paragraphs_needed), or a processor older than the 386, gets one line
; on standard error and the exit status EXIT_NO_MEMORY: the program could
; not start.  A program with a start-up guard of its own (VIDPROBE.COM:
; app/vidprobe_start.asm, which com.ld puts first and which runs on into
; this) is assembled without (-DOWN_GUARD).
        bits    16

%include "guard.inc"
%include "start_facts.inc"

        extern  dos_start
        extern  __bss_start, __bss_end, __init_array_start, __init_array_end
        global  _start

        section .startup progbits alloc exec nowrite align=1
_start:
%ifndef OWN_GUARD
        extern  __paragraphs_needed
        cpu     8086
        STACK_INTO_BLOCK
        mov     dx, memory_refusal
        mov     cx, MEMORY_REFUSAL_BYTES
        cmp     bx, __paragraphs_needed
        jb      refuse
        JUMP_IF_386 started
        mov     dx, processor_refusal
        mov     cx, PROCESSOR_REFUSAL_BYTES
refuse: mov     bx, DOS_STDERR
        mov     al, EXIT_NO_MEMORY
        SAY_AND_EXIT
        MEMORY_REFUSAL
        PROCESSOR_REFUSAL
started:
%endif
        cpu     386
        cld
        ; BSS cleared a word at a time (half the iterations), then its
        ; odd byte, if any.
        mov     di, __bss_start
        mov     cx, __bss_end
        sub     cx, di
        xor     ax, ax
        shr     cx, 1
        rep stosw
        adc     cx, cx
        rep stosb
        movzx   esp, sp
        and     esp, 0FFFCh
        ; The static constructors, as C++ runtimes run them before main,
        ; in the order com.ld placed them.  SI is kept across calls.
        mov     si, __init_array_start
.next_constructor:
        cmp     si, __init_array_end
        je      .constructors_done
        call    dword [si]
        add     si, 4
        jmp     .next_constructor
.constructors_done:
        call    dword dos_start
        ; dos_start does not return; should it, end with status 0.
        mov     ax, DOS_EXIT << 8
        int     21h

        section .note.GNU-stack noalloc noexec nowrite progbits
