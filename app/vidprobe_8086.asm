; VIDPROBE on an 8086, an 80186 or an 80286, where its C++ (386 code)
; cannot run: its start-up guard (vidprobe_start.asm) starts it here
; instead of going on into the start-up code.  This runs the program's
; steps in their order (app/vidprobe.cpp): it asks the PC what the probes
; ask, with their registers (probe/), and with messages on it shows the
; banner, the help text and the result line through the very calls of the
; program's console (runtime/console.cpp), from the program's own data
; where the link put it: the title record, the banner's newlines, frame
; glyphs and date line (app/banner.h), the help text, the chip checks, the
; adapter names and the result formats.  Its numbers are the C++ headers'
; (vidprobe_8086_facts.cpp).
;
; From the guard: CS = DS = ES = SS, the image at 100h, and BX the handle
; of standard output, or 0 when the first word of the command line is
; "nomsg".  The messages section's routines, and all the data above but
; the title record and the chip checks, are in the program's on-demand
; part (machine/dos/com.ld), there only once unpack_on_demand_near
; (packer/unpack.asm) has run: a run with messages calls it first, then
; begin_messages; a NOMSG run calls neither, and runs and reads nothing of
; that part.
        bits    16
        cpu     8086

%include "vidprobe_8086_facts.inc"

        extern  CHIP_CHECKS, ADAPTER_NAMES, RESULT_FORMAT, RESULT_FORMAT_CHINESE, HELP_TEXT
        extern  title_record, BANNER_NEWLINES, DATE_LINE, FRAME_SINGLE_BYTE, FRAME_DOUBLE_BYTE
        extern  unpack_on_demand_near
        global  vidprobe_8086

%if TAB_COLUMNS & (TAB_COLUMNS - 1) || (DEVICE_INFO_IS_DEVICE | DEVICE_INFO_CONSOLE_OUT) > 0FFh
%error "tab_from_cursor needs tab stops at a power of two, and stdout_info the device bits in DL"
%endif

; A software interrupt, and the direction flag cleared after it: a BIOS or
; a resident program may return it set, and the string instructions here
; count upwards.
%macro INTERRUPT 1
        int     %1
        cld
%endmacro

        section .text.vidprobe_8086 progbits alloc exec nowrite align=1
vidprobe_8086:
        push    bx                      ; the handle, or 0
        test    bx, bx
        jz      .quiet
        call    unpack_on_demand_near   ; messages are on
        call    begin_messages
.quiet:
        ; Clear the request blocks and the output count: the start-up code,
        ; which clears the C++ program's, does not run here.
        mov     di, blocks
        mov     cx, (BLOCK_BYTES + 1) / 2
        xor     ax, ax
        rep stosw

        ; The Chinese system (BX, CX, DX zero), and its request.
        mov     ah, VIDEO_CHINESE_QUERY
        xor     bx, bx
        xor     dx, dx
        INTERRUPT 10h
        mov     dl, 0                   ; DL: the Chinese part
        test    bx, bx
        jz      .banner
        mov     ax, VIDEO_CHINESE_REQUEST << 8 | CHINESE_REQUEST
        INTERRUPT 10h
        mov     dl, CHINESE_PART
.banner:                                ; with messages on, and the help text
        pop     bx
        push    bx
        test    bx, bx
        jz      .adapter
        push    dx
        call    show_banner
        call    show_help
        pop     dx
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
        INTERRUPT 10h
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

        ; The result line: its format, filled with the adapter part's name.
        mov     si, RESULT_FORMAT
        cmp     al, CHINESE_PART
        jb      .named
        sub     al, CHINESE_PART
        jz      .named                  ; not classified: the plain format
        mov     si, RESULT_FORMAT_CHINESE
.named: mov     ah, ADAPTER_NAME_BYTES
        mul     ah
        add     ax, ADAPTER_NAMES
        xchg    dx, ax
        call    show_result
.exit:  pop     ax
        mov     ah, DOS_EXIT
        int     21h

; The request in DX to the resident display service, with the block at BX.
ask_resident_service:
        push    ds
        pop     es
        mov     ax, KEYBOARD_DISPLAY_SERVICE << 8
        mov     cx, RESIDENT_REQUEST_CX
        INTERRUPT 16h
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

%include "vidprobe_8086_messages.inc"

        ; Not cleared by the start-up code, which does not run here.
        section .noinit.vidprobe_8086 nobits alloc noexec write align=2
blocks:
presence_block: resb PRESENCE_BLOCK_BYTES
class_block:    resb CLASS_BLOCK_BYTES
output_length:  resw 1                  ; with messages on, the bytes buffered
BLOCK_BYTES equ $ - blocks
state_buffer:   resb STATE_BUFFER_BYTES
; With messages on.
output_buffer:  resb OUTPUT_BUFFER_BYTES
frame_glyphs:   resw 1                  ; the glyph set of the frame being drawn
banner_top:     resb 1                  ; the banner's top row, from 1
stdout_info:    resb 1                  ; standard output's device word's low byte, 0 for a file

        section .note.GNU-stack noalloc noexec nowrite progbits
