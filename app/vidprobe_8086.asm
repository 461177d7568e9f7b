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
        ; The request blocks and the output buffer's length zero, as the
        ; program's are at its start: the start-up code that clears BSS has
        ; not run (and the link leaves these out of what it clears).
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

; ---- with messages on ----------------------------------------------------------
;
; The program's console: positions from 1, column in DL and row in DH
; (console_goto), where the BIOS's are from 0; standard output buffered,
; and written at the end of each call when it is a device.

        section .on_demand.vidprobe_8086_messages progbits alloc exec nowrite align=1

; The banner row: the cursor's row, at most BANNER_ROW_MAX.
begin_messages:
        call    read_cursor
        inc     dh
        cmp     dh, BANNER_ROW_MAX
        jle     .row
        mov     dh, BANNER_ROW_MAX
.row:   mov     [banner_top], dh
        ret

; The banner, in the double-byte frame when DL (the Chinese part) is not
; zero, else in the single-byte one.
show_banner:
        mov     si, FRAME_SINGLE_BYTE
        test    dl, dl
        jz      .style
        mov     si, FRAME_DOUBLE_BYTE
.style: mov     [frame_glyphs], si
        ; Standard output the console, another device or a file: asked
        ; before the first text.  A file's word holds its drive where a
        ; device's has the console's bits: kept as none of them.
        mov     ax, DOS_IOCTL << 8
        mov     bx, DOS_STDOUT
        xor     dx, dx
        INTERRUPT 21h
        test    dl, DEVICE_INFO_IS_DEVICE
        jnz     .kind
        mov     dl, 0
.kind:  mov     [stdout_info], dl
        mov     si, BANNER_NEWLINES
        call    print
        call    draw_frame
        mov     ax, BANNER_TITLE_ROW << 8 | BANNER_TEXT_COL
        call    goto_banner_row
        call    print_title
        mov     si, DATE_LINE
        mov     ax, BANNER_DATE_ROW << 8 | BANNER_TEXT_COL
        call    goto_banner_row
        call    print
        mov     ax, BANNER_END_ROW << 8 | 1
; The cursor to column AL of row AH of the banner (SI kept).
goto_banner_row:
        xchg    dx, ax
        add     dh, [banner_top]
; console_goto: the cursor to DX.
goto:   dec     dh
        dec     dl
; The cursor to row DH, column DL of the BIOS (AX, BX, CX lost).
set_cursor:
        mov     ax, VIDEO_SET_CURSOR_POS << 8
        jmp     video_bx_cx_zero

; DX: the BIOS's cursor, row in DH and column in DL (AX, BX, CX lost).
read_cursor:
        mov     ax, VIDEO_GET_CURSOR_POS << 8
video_bx_cx_zero:
        xor     bx, bx
        xor     cx, cx
        INTERRUPT 10h
        ret

; The title, decoded from the stored record as it is written: each text
; byte is its encoded byte less the one before (the first, less the
; length's low byte).  The record itself is left encoded.  Its length,
; 1 to 75 (app/title.cpp), is counted in DH.
print_title:
        mov     si, title_record
        lodsw
        mov     dl, al                  ; the byte before
        mov     dh, al                  ; the bytes left
.next:  lodsb
        mov     ah, al
        sub     al, dl
        mov     dl, ah
        call    stdout_put
        dec     dh
        jnz     .next
        jmp     print_end

; The banner's frame in the glyph set at [frame_glyphs], corners in the
; banner's columns on its top and bottom rows, glyph by glyph in the
; program's order; then the cursor back where it was.
draw_frame:
        call    read_cursor             ; the column
        call    read_cursor             ; and the row, as the program asks
        push    dx
        mov     dh, [banner_top]
        mov     dl, BANNER_LEFT
        mov     al, FRAME_TOP_LEFT
        call    put_glyph
.edges: mov     bx, [frame_glyphs]
        add     dl, [bx + FRAME_STEP]
        cmp     dl, BANNER_RIGHT
        jae     .sides
        mov     al, FRAME_HORIZONTAL
        mov     cx, BANNER_BOTTOM << 8  ; top, then bottom
        call    put_pair
        jmp     .edges
.sides: mov     dl, BANNER_LEFT
.side:  inc     dh
        mov     al, [banner_top]
        add     al, BANNER_BOTTOM
        cmp     dh, al
        jge     .corners
        mov     al, FRAME_VERTICAL
        mov     cx, BANNER_RIGHT - BANNER_LEFT ; left, then right
        call    put_pair
        jmp     .side
.corners:                               ; DH: the bottom row
        mov     dl, BANNER_RIGHT
        mov     al, FRAME_BOTTOM_RIGHT
        call    put_glyph
        sub     dh, BANNER_BOTTOM
        mov     al, FRAME_TOP_RIGHT
        call    put_glyph
        add     dh, BANNER_BOTTOM
        mov     dl, BANNER_LEFT
        mov     al, FRAME_BOTTOM_LEFT
        call    put_glyph
        pop     dx
        jmp     set_cursor

; The glyph AL at DX, then at DX + CX.  Keeps DX.
put_pair:
        push    cx
        push    ax
        call    put_glyph
        pop     ax
        pop     cx
        push    dx
        add     dx, cx
        call    put_glyph
        pop     dx
        ret

; The glyph at offset AL of the frame's set, at DX: its byte, or its two
; when the second is not zero.  Keeps DX.
put_glyph:
        push    dx
        cbw
        add     ax, [frame_glyphs]
        xchg    bx, ax
        push    word [bx]
        call    goto
        pop     ax
        push    ax
        call    put_char
        pop     ax
        test    ah, ah
        jz      .done
        mov     al, ah
        call    put_char
.done:  pop     dx
        ret

; console_put_char: AL on the screen at the cursor with the console's
; attribute, and the cursor on, to the next row's start after the last
; column; only on the bottom row does that scroll the screen.  The
; columns and the rows are the BIOS data area's (ES lost).
put_char:
        mov     ah, VIDEO_WRITE_CELL
        mov     bx, CONSOLE_ATTRIBUTE
        mov     cx, 1
        INTERRUPT 10h
        call    read_cursor
        mov     ax, BIOS_DATA_SEGMENT
        mov     es, ax
        mov     ax, [es:BDA_COLUMNS]
        test    ax, ax
        jnz     .columns
        mov     al, TEXT_COLUMNS
.columns:
        mov     cl, dl
        xor     ch, ch
        inc     cx
        mov     dl, cl
        cmp     cx, ax
        jb      set_cursor
        mov     dl, 0
        ; The bottom row: the last of the data area's rows.
        mov     ah, [es:BDA_ROWS_MINUS_1]
        test    ah, ah
        jnz     .rows
        mov     ah, TEXT_ROWS - 1
.rows:  cmp     dh, ah
        jb      .down
        push    dx
        dec     al
        xchg    dx, ax                  ; the bottom row, the last column
        mov     ax, VIDEO_SCROLL_UP << 8 | 1
        mov     bx, CONSOLE_ATTRIBUTE << 8
        xor     cx, cx
        INTERRUPT 10h
        pop     dx
        dec     dh
.down:  inc     dh
        jmp     set_cursor

; The help text, when the command line has a word (blanks and tabs before
; it, within the command tail's length and before its carriage return).
show_help:
        mov     si, 80h
        lodsb
        cmp     al, 127
        jbe     .length
        mov     al, 127
.length:
        cbw
        xchg    cx, ax
.scan:  jcxz    .none
        dec     cx
        lodsb
        cmp     al, ' '
        je      .scan
        cmp     al, 9
        je      .scan
        cmp     al, 13
        je      .none
        ; console_put_line: the text and one newline.
        mov     si, HELP_TEXT
        call    put_text
        mov     al, 10
        call    stdout_put
        jmp     print_end
.none:  ret

; The result line: the format at SI, its %s the name at DX; then standard
; output flushed, as the process ends.
show_result:
        call    print
        jmp     write_buffer

; console_print: the format at SI on standard output, its %s (its only
; conversion) the text at DX; on a device written at once.  Keeps DX.
print:
.next:  lodsb
        test    al, al
        jz      print_end
        cmp     al, '%'
        jne     .byte
        inc     si                      ; past the "s"
        push    si
        mov     si, dx
        call    put_text
        pop     si
        jmp     .next
.byte:  call    stdout_put
        jmp     .next
print_end:
        test    byte [stdout_info], DEVICE_INFO_IS_DEVICE
        jnz     write_buffer
        ret

; The text at SI, to its NUL, on standard output.  Keeps DX.
put_text:
        lodsb
        test    al, al
        jz      .done
        call    stdout_put
        jmp     put_text
.done:  ret

; AL on standard output in text mode: a newline as CR LF, and on the
; console a tab as blanks up to the cursor's next tab stop (DOS expands
; tabs for the console alone: a printer gets the tab byte).  Keeps SI and
; DX.
stdout_put:
        cmp     al, 9
        jne     .newline
        test    byte [stdout_info], DEVICE_INFO_CONSOLE_OUT
        jnz     tab_from_cursor
.newline:
        cmp     al, 10
        jne     buffer_byte
        mov     al, 13
        call    buffer_byte
        mov     al, 10
; AL into the buffer, which is written first when full.
buffer_byte:
        mov     di, [output_length]
        cmp     di, OUTPUT_BUFFER_BYTES
        jb      .room
        push    ax
        call    write_buffer
        pop     ax
        xor     di, di
.room:  mov     [output_buffer + di], al
        inc     di
        mov     [output_length], di
        ret

; Blanks from the cursor's column to its next tab stop, after what is
; buffered: DOS counts its column from the last CR it wrote, and goto
; moves the cursor without it.
tab_from_cursor:
        call    write_buffer
        push    si
        push    dx
        call    read_cursor
.blank: mov     al, ' '
        call    buffer_byte
        inc     dl
        test    dl, TAB_COLUMNS - 1
        jnz     .blank
        pop     dx
        pop     si
        ret

; What is buffered, on standard output.  Keeps SI and DX.
write_buffer:
        mov     cx, [output_length]
        jcxz    .empty
        push    dx
        mov     ax, DOS_WRITE << 8
        mov     bx, DOS_STDOUT
        mov     dx, output_buffer
        INTERRUPT 21h
        pop     dx
        mov     word [output_length], 0
.empty: ret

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
