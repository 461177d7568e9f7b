; VIDPROBE on an 8086, an 80186 or an 80286, where its C++ (386 code)
; cannot run: its start-up guard (vidprobe_start.asm) starts it here
; instead of going on into the start-up code.  This asks the PC what the probes ask, in
; their order and with their registers (app/vidprobe.cpp, probe/), and
; ends with the status that the program gives on that PC.  With messages
; on it writes one line saying that the banner needs a 386, then the
; program's result line, from the program's own tables where the link put
; them: the chip checks, the adapter names and the result formats.  Its
; numbers are the C++ headers' (vidprobe_8086_facts.cpp).
;
; From the guard: CS = DS = ES = SS, the image at 100h, and BX the handle
; of standard output, or 0 when the first word of the command line is
; "nomsg".  The on-demand part (the adapter names and the result formats)
; is there only once unpack_on_demand_near has run (packer/unpack.asm).
        bits    16
        cpu     8086

%include "vidprobe_8086_facts.inc"

        extern  CHIP_CHECKS, ADAPTER_NAMES, RESULT_FORMAT, RESULT_FORMAT_CHINESE, unpack_on_demand_near
        global  vidprobe_8086

        section .text.vidprobe_8086 progbits alloc exec nowrite align=1
vidprobe_8086:
        push    bx                      ; the handle, or 0
        ; The request blocks zero, as the program's are at its start: the
        ; start-up code that clears BSS has not run.
        mov     di, blocks
        mov     cx, (BLOCK_BYTES + 1) / 2
        xor     ax, ax
        rep stosw

        ; The Chinese system (BX, CX, DX zero), and its request.
        mov     ah, VIDEO_CHINESE_QUERY
        xor     bx, bx
        xor     dx, dx
        int     10h
        mov     dl, 0                   ; DL: the Chinese part
        test    bx, bx
        jz      .adapter
        mov     ax, VIDEO_CHINESE_REQUEST << 8 | CHINESE_REQUEST
        int     10h
        mov     dl, CHINESE_PART
.adapter:
        push    dx

        ; The adapter class: the resident display service, the video BIOS's
        ; functionality/state call, the EGA byte of the BIOS data area.
        mov     bx, presence_block
        mov     word [bx], PRESENCE_BLOCK_BYTES
        mov     dx, RESIDENT_PRESENCE_QUERY
        call    ask_resident_service
        cmp     word [presence_block + RESIDENT_REPLY_AT], RESIDENT_SIGNATURE_WORD
        jne     .firmware
        mov     bx, class_block
        mov     word [bx], CLASS_BLOCK_BYTES
        mov     dx, RESIDENT_CLASS_QUERY
        call    ask_resident_service
        mov     ax, [class_block + RESIDENT_REPLY_AT]
        jmp     .classified
.firmware:
        push    ds
        pop     es
        mov     ax, VIDEO_FUNCTIONALITY << 8
        xor     bx, bx
        mov     di, state_buffer
        int     10h
        cmp     al, VIDEO_FUNCTIONALITY
        mov     ax, ADAPTER_VGA
        je      .classified
        mov     ax, BIOS_DATA_SEGMENT
        mov     es, ax
        cmp     byte [es:BDA_EGA_INFO], 0
        mov     ax, ADAPTER_EGA
        jne     .classified
        mov     ax, ADAPTER_MGA

        ; The adapter part of the code; the chip checks only on a VGA.
.classified:
        mov     dl, EGA_PART
        cmp     ax, ADAPTER_EGA
        je      .part
        mov     dl, MGA_PART
        cmp     ax, ADAPTER_MGA
        je      .part
        mov     dl, UNCLASSIFIED_PART
        cmp     ax, ADAPTER_VGA
        jne     .part
        call    vga_part
.part:  pop     ax
        add     al, dl                  ; the code
        pop     bx
        push    ax
        test    bx, bx
        jz      .exit
        call    unpack_on_demand_near   ; messages are on

        ; One line, then the program's result line: its format, the
        ; adapter part's name in place of the format's "%s".
        mov     si, RESULT_FORMAT
        cmp     al, CHINESE_PART
        jb      .named
        sub     al, CHINESE_PART
        jz      .named                  ; not classified: the plain format
        mov     si, RESULT_FORMAT_CHINESE
.named: mov     ah, ADAPTER_NAME_BYTES
        mul     ah
        add     ax, ADAPTER_NAMES
        push    ax
        mov     dx, needs_386
        mov     cx, NEEDS_386_BYTES
        call    write
        push    ds
        pop     es
        mov     di, si
        mov     al, '%'
        mov     cx, -1
        repne scasb
        push    di
        lea     cx, [di - 1]
        sub     cx, si
        mov     dx, si
        call    write                   ; up to the "%s"
        pop     di
        pop     dx
        push    di
        call    write_text              ; the name
        pop     dx
        inc     dx                      ; past the "s"
        call    write_text
.exit:  pop     ax
        mov     ah, DOS_EXIT
        int     21h

; The request in DX to the resident display service, with the block at BX.
ask_resident_service:
        push    ds
        pop     es
        mov     ax, KEYBOARD_DISPLAY_SERVICE << 8
        mov     cx, RESIDENT_REQUEST_CX
        int     16h
        ret

; DL: a VGA's adapter part, from the chip checks in their order, the first
; that holds naming the chip.
vga_part:
        mov     si, CHIP_CHECKS
        mov     dl, FIRST_CHIP_PART
.check: push    ds
        pop     es
        mov     di, [si + CHIP_CHECK_TEXT]
        call    text_length
        mov     bx, [si + CHIP_CHECK_TEXT_OFFSET]
        call    rom_equals
        jne     .next                   ; the header is not read then
        lea     di, [si + CHIP_CHECK_HEADER]
        mov     cx, ROM_HEADER_BYTES
        xor     bx, bx
        call    rom_equals
        je      .held
.next:  add     si, CHIP_CHECK_BYTES
        inc     dx
        cmp     dl, FIRST_CHIP_PART + CHIP_CHECK_COUNT
        jb      .check
        mov     dl, VGA_PART
.held:  ret

; ZF set when the CX bytes at DI equal the video ROM's from offset BX.  All
; CX are read, as the program copies them before it compares.  ES lost.
rom_equals:
        mov     ax, VIDEO_ROM_SEGMENT
        mov     es, ax
        xor     ah, ah                  ; the bits that differ
        jcxz    .compared
.byte:  mov     al, [es:bx]
        inc     bx
        xor     al, [di]
        inc     di
        or      ah, al
        loop    .byte
.compared:
        test    ah, ah
        ret

; CX: the length of the text at ES:DI, to its NUL.
text_length:
        push    di
        mov     cx, -1
        xor     al, al
        repne scasb
        not     cx
        dec     cx
        pop     di
        ret

; The text at DX, to its NUL, on standard output.
write_text:
        mov     di, dx
        call    text_length
; CX bytes at DX on standard output.
write:  mov     ah, DOS_WRITE
        mov     bx, DOS_STDOUT
        int     21h
        ret

needs_386:
        db      "The banner needs a 386 or later processor.", 13, 10
NEEDS_386_BYTES equ $ - needs_386

        section .bss nobits alloc noexec write align=2
blocks:
presence_block: resb PRESENCE_BLOCK_BYTES
class_block:    resb CLASS_BLOCK_BYTES
BLOCK_BYTES equ $ - blocks
state_buffer:   resb STATE_BUFFER_BYTES

        section .note.GNU-stack noalloc noexec nowrite progbits
