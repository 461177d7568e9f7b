; The boot sector of the test boot disk: loads the monitor (layout.h) by
; LBA through the BIOS disk extensions and jumps to it with DL, the boot
; drive, as the BIOS gave it.  A read that fails stops here with a record
; on the debug port, so that the host sees why nothing ran.
        bits    16
        cpu     486
        org     7C00h

%include "layout_facts.inc"

start:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, 7C00h
        sti
        cld
        mov     si, packet
        mov     ah, 42h
        int     13h
        jc      failed
        jmp     MONITOR_SEGMENT:0

failed:
        mov     si, fault_record
        mov     cx, fault_record_end - fault_record
        mov     dx, DEBUG_PORT
        rep outsb
        mov     dx, QEMU_EXIT_PORT
        out     dx, al
        mov     si, shutdown
        mov     cx, 8
        mov     dx, BOCHS_SHUTDOWN_PORT
        rep outsb
.halt:  hlt
        jmp     .halt

packet:         db 16, 0
                dw MONITOR_SECTORS, 0, MONITOR_SEGMENT
                dq MONITOR_LBA

%define FAULT_TEXT "boot sector: the monitor cannot be read"
%strlen FAULT_LENGTH FAULT_TEXT
%assign FAULT_SUM 0
%assign i 1
%rep FAULT_LENGTH
%substr c FAULT_TEXT i
%assign FAULT_SUM (FAULT_SUM + c) & 0FFh
%assign i i + 1
%endrep
fault_record:   db "VPR{", RECORD_FAULT
                dd FAULT_LENGTH
                db FAULT_TEXT, FAULT_SUM, "}"
fault_record_end:
shutdown:       db "Shutdown"

        times SECTOR_BYTES - 2 - ($ - $$) db 0
        dw      0AA55h
