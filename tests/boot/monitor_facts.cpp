// The DOS numbers and tables of the monitor's int 21h (dos.inc,
// handles.inc, console.inc, files.inc, devices.inc), as the simulated PC's
// DOS has them: see machine/dos/asm_facts.h.

#include "machine/bios.h"
#include "machine/dos/asm_facts.h"
#include "sim/dos_tables.h"

namespace {

constexpr unsigned KERNEL_DEVICE_COUNT = sizeof KERNEL_DEVICES / sizeof KERNEL_DEVICES[0];

// The console's line of the table.
constexpr unsigned console_index()
{
    unsigned i = 0;
    while (KERNEL_DEVICES[i].word != (DEVICE_WORD | DEVICE_CONSOLE))
        ++i;
    return i;
}

// Four bytes of a device's name from `at` on, NUL padded, little-endian.
constexpr long name_dword(const char* name, unsigned at)
{
    unsigned length = 0;
    while (name[length] != '\0')
        ++length;
    long dword = 0;
    for (unsigned i = 4; i-- > 0;)
        dword = dword << 8 | (at + i < length ? name[at + i] : 0);
    return dword;
}

template <unsigned I>
void kernel_device_facts()
{
    if constexpr (I < KERNEL_DEVICE_COUNT) {
        constexpr long low = name_dword(KERNEL_DEVICES[I].name, 0), high = name_dword(KERNEL_DEVICES[I].name, 4);
        ASM_FACT_ROW(KERNEL_DEVICE_NAME_LOW, I, low);
        ASM_FACT_ROW(KERNEL_DEVICE_NAME_HIGH, I, high);
        ASM_FACT_ROW(KERNEL_DEVICE_WORD, I, KERNEL_DEVICES[I].word);
        kernel_device_facts<I + 1>();
    }
}

} // namespace

void monitor_facts()
{
    // The functions.
    ASM_FACT(DOS_SET_VECTOR, DOS_SET_VECTOR);
    ASM_FACT(DOS_GET_VECTOR, DOS_GET_VECTOR);
    ASM_FACT(DOS_CREATE, DOS_CREATE);
    ASM_FACT(DOS_OPEN, DOS_OPEN);
    ASM_FACT(DOS_CLOSE, DOS_CLOSE);
    ASM_FACT(DOS_DUPLICATE_HANDLE, DOS_DUPLICATE_HANDLE);
    ASM_FACT(DOS_READ, DOS_READ);
    ASM_FACT(DOS_WRITE, DOS_WRITE);
    ASM_FACT(DOS_DELETE, DOS_DELETE);
    ASM_FACT(DOS_ATTRIBUTES, DOS_ATTRIBUTES);
    ASM_FACT(DOS_IOCTL, DOS_IOCTL);
    ASM_FACT(DOS_EXIT, DOS_EXIT);
    ASM_FACT(DOS_RENAME, DOS_RENAME);
    ASM_FACT(DOS_CREATE_NEW, DOS_CREATE_NEW);
    ASM_FACT(DOS_SEEK, DOS_SEEK);
    ASM_FACT(DOS_FILE_TIME, DOS_FILE_TIME);
    ASM_FACT(SEEK_FROM_END, SEEK_FROM_END);
    ASM_FACT(DOS_ERROR_INVALID_FUNCTION, DOS_ERROR_INVALID_FUNCTION);

    // Their answers.
    ASM_FACT(DOS_ERROR_FILE_NOT_FOUND, DOS_ERROR_FILE_NOT_FOUND);
    ASM_FACT(DOS_ERROR_ACCESS_DENIED, DOS_ERROR_ACCESS_DENIED);
    ASM_FACT(DOS_ERROR_INVALID_HANDLE, DOS_ERROR_INVALID_HANDLE);
    ASM_FACT(DOS_ERROR_INVALID_ACCESS, DOS_ERROR_INVALID_ACCESS);
    ASM_FACT(DOS_ERROR_FILE_EXISTS, DOS_ERROR_FILE_EXISTS);
    ASM_FACT(DOS_ATTR_ARCHIVE, DOS_ATTR_ARCHIVE);
    ASM_FACT(DEVICE_WORD_FILE, DEVICE_WORD_FILE);
    ASM_FACT(DEVICE_WORD, DEVICE_WORD);
    ASM_FACT(DEVICE_CONSOLE, DEVICE_CONSOLE);
    ASM_FACT(DEVICE_NUL, DEVICE_NUL);
    ASM_FACT(DEVICE_CLOCK, DEVICE_CLOCK);

    // Handles and the drive.
    ASM_FACT(FIRST_FILE_HANDLE, FIRST_FILE_HANDLE);
    ASM_FACT(FILE_HANDLES_MAX, FILE_HANDLES_MAX);
    ASM_FACT(DRIVE_C, DRIVE_C);

    // Critical errors.
    ASM_FACT(CRITICAL_ERROR_VECTOR, CRITICAL_ERROR_VECTOR);
    ASM_FACT(BREAK_VECTOR, BREAK_VECTOR);
    ASM_FACT(CRITICAL_WRITE_FAULT, CRITICAL_WRITE_FAULT);
    ASM_FACT(CRITICAL_NOT_A_DISK, CRITICAL_NOT_A_DISK);
    ASM_FACT(CRITICAL_DISK_WRITE, CRITICAL_DISK_WRITE);
    ASM_FACT(CRITICAL_DEVICE, CRITICAL_DEVICE);
    ASM_FACT(CRITICAL_WRITE_PROTECTED, CRITICAL_WRITE_PROTECTED);
    ASM_FACT(CRITICAL_NOT_READY, CRITICAL_NOT_READY);
    ASM_FACT(CRITICAL_BAD_LENGTH, CRITICAL_BAD_LENGTH);
    ASM_FACT(CRITICAL_FAIL, CRITICAL_FAIL);

    // The console, through the BIOS teletype.
    ASM_FACT(BIOS_DATA_SEGMENT, BIOS_DATA_SEGMENT);
    ASM_FACT(BDA_ACTIVE_PAGE, BDA_ACTIVE_PAGE);
    ASM_FACT(VIDEO_GET_CURSOR_POS, VIDEO_GET_CURSOR_POS);
    ASM_FACT(VIDEO_TELETYPE, VIDEO_TELETYPE);

    // The devices.
    ASM_FACT(DEVICE_NAME_MAX, DEVICE_NAME_MAX);
    ASM_FACT(CLOCK_RECORD_BYTES, CLOCK_RECORD_BYTES);
    ASM_FACT(KERNEL_DEVICE_COUNT, KERNEL_DEVICE_COUNT);
    ASM_FACT(KERNEL_CONSOLE_INDEX, console_index());
    kernel_device_facts<0>();
}
