; The monitor of the test boot disk: stands in for DOS just enough to run
; the project's DOS programs on a PC's own firmware and report what they
; did.  It reads the job from the disk, sets the text mode, places the
; cursor, runs the job's commands one after the other (a resident one stays
; in memory below the next), then sends through the debug port the video
; state, the text page and every file the programs wrote, and ends the
; emulator.  Whatever it cannot do as DOS would (an int 21h function it
; does not provide, say) and any processor fault is sent as a fault record
; and ends the run: nothing passes in silence.
;
; 386 code in real mode; the monitor's code, data and stack share one
; segment (layout.h).
        bits    16
        cpu     486
        org     0

%use ifunc
%include "layout_facts.inc"
%include "monitor_facts.inc"

STACK_TOP       equ 0FFF0h

; The monitor's segment in DS and ES; given a stack pointer (STACK_TOP, or
; [monitor_sp], read in that segment), in SS:SP too, with interrupts off
; while the stack changes.
%macro monitor_segments 0-1
%if %0 = 1
        cli
%endif
        mov     ax, MONITOR_SEGMENT
        mov     ds, ax
        mov     es, ax
%if %0 = 1
        mov     ss, ax
        mov     sp, %1
        sti
%endif
%endmacro

start:
        monitor_segments STACK_TOP
        cld
        mov     [boot_drive], dl
        call    install_vectors
        call    reset_critical_vector
        call    reset_break_vector
        call    load_job
        call    take_job_files
        call    measure_teletype_fill
        call    set_text_mode
        call    send_start_record
        call    send_traits_record
        call    run_commands
        jmp     finish

; ---- the job ----------------------------------------------------------------

; Reads the header, then the whole job, to JOB_SEGMENT; the created files
; go above it.
load_job:
        mov     word [dap_count], JOB_HEADER_BYTES / SECTOR_BYTES
        call    read_job_sectors
        push    JOB_SEGMENT
        pop     fs
        cmp     dword [fs:JOB_MAGIC], 'VPJO'
        jne     .bad
        cmp     word [fs:JOB_MAGIC + 4], 'B1'
        jne     .bad
        mov     ecx, [fs:JOB_BYTES]
        add     ecx, SECTOR_BYTES - 1
        shr     ecx, ilog2e(SECTOR_BYTES)
        cmp     ecx, (0A0000h - JOB_SEGMENT * 16) / SECTOR_BYTES
        ja      .bad
.next:  mov     ax, 64
        cmp     ecx, 64
        jae     .count
        mov     ax, cx
.count: mov     [dap_count], ax
        push    ecx
        call    read_job_sectors
        pop     ecx
        movzx   eax, word [dap_count]
        sub     ecx, eax
        add     [dap_lba], eax
        shl     ax, ilog2e(SECTOR_BYTES / 16) ; sectors to paragraphs
        add     [dap_segment], ax
        test    ecx, ecx
        jnz     .next
        mov     eax, [fs:JOB_BYTES]
        add     eax, JOB_SEGMENT * 16 + 15
        and     eax, ~15
        mov     [alloc_next], eax
        push    40h
        pop     gs
        movzx   eax, word [gs:13h]      ; conventional memory in KiB
        shl     eax, 10
        mov     [memory_top], eax
        cmp     eax, [alloc_next]
        jbe     .bad
        ret
.bad:   mov     si, msg_bad_job
        jmp     fail_with_message

read_job_sectors:
        mov     si, dap
        mov     dl, [boot_drive]
        mov     ah, 42h
        int     13h
        jc      .failed
        ret
.failed:
        mov     si, msg_disk
        jmp     fail_with_message

; Sets the text mode the job asks for as MODE.COM does (the equipment
; word's display bits first, so that a BIOS that looks at them picks the
; matching display), then the cursor.
set_text_mode:
        push    JOB_SEGMENT
        pop     fs
        push    40h
        pop     gs
        mov     al, [fs:JOB_MODE]
        and     byte [gs:10h], ~30h
        mov     ah, 20h                 ; 80 x 25 colour
        cmp     al, 7
        jne     .equipment
        mov     ah, 30h                 ; 80 x 25 monochrome
.equipment:
        or      [gs:10h], ah
        xor     ah, ah
        int     10h
        mov     ah, 02h
        xor     bh, bh
        mov     dh, [fs:JOB_ROW]
        mov     dl, [fs:JOB_COL]
        int     10h
        ret

; ---- running the commands ---------------------------------------------------

run_commands:
        mov     word [psp_segment], PROGRAM_SEGMENT
        mov     word [command_index], 0
.next:  push    JOB_SEGMENT
        pop     fs
        mov     ax, [command_index]
        cmp     ax, [fs:JOB_COMMAND_COUNT]
        jae     .done
        cmp     ax, COMMANDS_MAX
        jae     .done
        call    route_stdout
        call    run_command
        inc     word [command_index]
        jmp     .next
.done:  ret

; The job's command [command_index]: its .COM at a fresh PSP at
; [psp_segment], SS:SP at the segment's top with a zero word there (a RET
; ends the program through the PSP's int 20h), as DOS starts a .COM.
; Returns when the program has ended (end_program).
run_command:
        imul    si, [command_index], COMMAND_BYTES
        add     si, JOB_COMMANDS
        push    si                      ; the command in the job
        push    JOB_SEGMENT
        pop     fs
        mov     di, name_buffer
        mov     cx, NAME_BYTES
.name:  mov     al, [fs:si]
        mov     [di], al
        inc     si
        inc     di
        loop    .name
        mov     si, name_buffer
        call    find_file
        jc      .missing
        cmp     dword [di + F_SIZE], 0FE00h
        ja      .too_big
        mov     es, [psp_segment]
        xor     di, di
        xor     ax, ax
        mov     cx, 128
        rep stosw
        mov     word [es:0], 20CDh
        mov     eax, [memory_top]
        shr     eax, 4
        mov     [es:2], ax
        pop     si
        add     si, COMMAND_TAIL
        mov     di, 80h
        mov     cx, 128
.tail:  mov     al, [fs:si]
        stosb
        inc     si
        loop    .tail
        push    ds
        pop     es
        mov     si, name_buffer
        call    find_file
        mov     esi, [di + F_START]
        mov     ecx, [di + F_SIZE]
        movzx   edi, word [psp_segment]
        shl     edi, 4
        add     edi, 100h
        call    copy_linear
        mov     [monitor_sp], sp
        mov     byte [in_program], 1
        mov     ax, [psp_segment]
        cli
        mov     ss, ax
        xor     sp, sp
        push    word 0
        mov     ds, ax
        mov     es, ax
        push    ax
        push    word 100h
        xor     eax, eax
        xor     ebx, ebx
        xor     ecx, ecx
        xor     edx, edx
        xor     esi, esi
        xor     edi, edi
        xor     ebp, ebp
        sti
        retf
.missing:
        mov     si, msg_no_program
        jmp     fail_with_name
.too_big:
        mov     si, msg_too_big
        jmp     fail_with_name

; The running program has ended (exit, keep resident, int 20h): back to
; the monitor's stack as run_command left it, and return from there.
end_program:
        monitor_segments [monitor_sp]
        cld
        call    reset_critical_vector
        call    reset_break_vector
        mov     byte [in_program], 0
        ret

; Sends the exit record of the current command: AL status, AH 0 ended or
; 1 resident, DX paragraphs kept.
send_exit_record:
        mov     [exit_data + 1], ah
        mov     [exit_data + 2], al
        mov     [exit_data + 3], dx
        mov     al, [command_index]
        mov     [exit_data], al
        mov     al, RECORD_EXIT
        mov     ecx, 5
        call    record_begin
        mov     esi, MONITOR_SEGMENT * 16 + exit_data
        mov     ecx, 5
        call    record_send
        jmp     record_end

; The monitor's own segments and stack, whatever state the program left;
; a second end (a fault while reporting) shuts down at once.
%macro enter_monitor_once 0
        monitor_segments STACK_TOP
        cld
        cmp     byte [finishing], 0
        jne     shutdown
%endmacro

; ---- the end ----------------------------------------------------------------

; Sends the video state, the text page, every file created, the names of
; all and the end record, then ends the emulator.  Reached once: a fault
; while reporting ends the emulator at once.
finish:
        enter_monitor_once
        mov     byte [finishing], 1
        call    send_video_record
        call    send_page_record
        call    send_file_records
        call    send_names_record
        mov     al, RECORD_END
        xor     ecx, ecx
        call    record_begin
        call    record_end
shutdown:
        mov     dx, QEMU_EXIT_PORT
        xor     al, al
        out     dx, al                  ; QEMU: exit status 1
        mov     si, shutdown_text
        mov     cx, 8
        mov     dx, BOCHS_SHUTDOWN_PORT
        rep outsb
.halt:  cli
        hlt
        jmp     .halt

; ---- faults -----------------------------------------------------------------

; Ends the run with a fault record: the message at SI (ASCIZ).
fail_with_message:
        call    text_clear
        call    text_string
        jmp     fail_with_text

; The message at SI, then the name in name_buffer.
fail_with_name:
        call    text_clear
        call    text_string
        mov     si, name_buffer
        call    text_string
fail_with_text:
        enter_monitor_once
        mov     al, RECORD_FAULT
        movzx   ecx, word [text_length]
        call    record_begin
        mov     esi, MONITOR_SEGMENT * 16 + text_buffer
        movzx   ecx, word [text_length]
        call    record_send
        call    record_end
        jmp     finish

%include "machine.inc"
%include "vectors.inc"
%include "dos.inc"
%include "handles.inc"
%include "console.inc"
%include "files.inc"
%include "devices.inc"
%include "report.inc"

; ---- data -------------------------------------------------------------------

msg_bad_job:    db "monitor: the job on the disk is not valid", 0
msg_disk:       db "monitor: the disk cannot be read", 0
msg_no_program: db "monitor: no such program on the disk: ", 0
msg_too_big:    db "monitor: the program does not fit in a segment: ", 0
shutdown_text:  db "Shutdown"

align 4
dap:            db 16, 0
dap_count:      dw 0
dap_offset:     dw 0
dap_segment:    dw JOB_SEGMENT
dap_lba:        dq JOB_LBA

boot_drive:     db 0
in_program:     db 0
finishing:      db 0
exit_data:      times 5 db 0
video_data:     times 5 db 0
palette_data:   times PALETTE_REGISTERS db 0
traits_data:    times 3 db 0
align 4
monitor_sp:     dw 0
psp_segment:    dw 0
command_index:  dw 0
alloc_next:     dd 0
memory_top:     dd 0
name_buffer:    times 17 db 0

; Padded to its place on the disk (an error when it outgrows it).
        times MONITOR_SECTORS * SECTOR_BYTES - ($ - $$) db 0
