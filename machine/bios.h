// The PC's numbers: the BIOS data area fields the program and the simulated
// PC read and write, the text modes and the video memory they show, the
// function numbers of the software interrupts they call or answer, and the
// resident display service's requests.  One table for both sides, so that
// the program and the machine it runs on cannot drift apart.
#ifndef VIDPROBE_MACHINE_BIOS_H
#define VIDPROBE_MACHINE_BIOS_H

#include <stdint.h>

// ---- BIOS data area: offsets in segment 0040h ------------------------------
constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;

constexpr uint16_t BDA_EQUIPMENT = 0x10;
constexpr uint16_t BDA_VIDEO_MODE = 0x49;
constexpr uint16_t BDA_COLUMNS = 0x4A;     // word
constexpr uint16_t BDA_PAGE_SIZE = 0x4C;   // word, bytes of one display page
constexpr uint16_t BDA_CURSOR_POS = 0x50;  // 8 words, one a page: column, then row
constexpr uint16_t BDA_CURSOR_TYPE = 0x60; // end line, then start line
constexpr uint16_t BDA_ACTIVE_PAGE = 0x62;
constexpr uint16_t BDA_CRTC_PORT = 0x63;   // word
constexpr uint16_t BDA_TIMER_TICKS = 0x6C; // dword, 18.2 a second
constexpr uint16_t BDA_ROWS_MINUS_1 = 0x84;
constexpr uint16_t BDA_CHAR_HEIGHT = 0x85; // word
constexpr uint16_t BDA_EGA_INFO = 0x87;    // zero unless an EGA or VGA BIOS set it
constexpr uint16_t BDA_EGA_SWITCHES = 0x88;
constexpr uint16_t BDA_VGA_FLAGS = 0x89;

// ---- Video memory and the text modes ----------------------------------------
// Every text mode here has 80 columns of cells, a character byte and then an
// attribute byte; the monochrome mode shows the window at B000h, the colour
// modes the one at B800h, each 32 KiB.
constexpr int GREY_TEXT_MODE = 2;   // 80 x 25 text, colour burst off
constexpr int COLOUR_TEXT_MODE = 3; // 80 x 25 colour text
constexpr int MONO_TEXT_MODE = 7;   // 80 x 25 monochrome text
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25; // as the mode is set; an EGA or VGA font can make more
constexpr int TEXT_ROW_BYTES = TEXT_COLUMNS * 2;
constexpr uint16_t MONO_TEXT_SEGMENT = 0xB000;
constexpr uint16_t COLOUR_TEXT_SEGMENT = 0xB800;
constexpr uint32_t TEXT_WINDOW_BYTES = 0x8000;

// The segment a text mode shows.
constexpr uint16_t text_segment_of_mode(int mode)
{
    return mode == MONO_TEXT_MODE ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
}

// The video BIOS ROM: 64 KiB from C000:0000.
constexpr uint16_t VIDEO_ROM_SEGMENT = 0xC000;
constexpr uint32_t VIDEO_ROM_BYTES = 0x10000;

// ---- int 10h, video BIOS: AH ------------------------------------------------
constexpr uint8_t VIDEO_SET_CURSOR_SHAPE = 0x01;
constexpr uint8_t VIDEO_SET_CURSOR_POS = 0x02;
constexpr uint8_t VIDEO_GET_CURSOR_POS = 0x03;
constexpr uint8_t VIDEO_SCROLL_UP = 0x06;
constexpr uint8_t VIDEO_SCROLL_DOWN = 0x07; // AL = 0 blanks the whole window
constexpr uint8_t VIDEO_READ_CELL = 0x08;
constexpr uint8_t VIDEO_WRITE_CELL = 0x09;
constexpr uint8_t VIDEO_WRITE_CHAR = 0x0A;
constexpr uint8_t VIDEO_TELETYPE = 0x0E;
constexpr uint8_t VIDEO_GET_MODE = 0x0F;
constexpr uint8_t VIDEO_PALETTE = 0x10;     // AL: PALETTE_SET_REGISTER, PALETTE_GET_REGISTER
constexpr uint8_t VIDEO_WRITE_STRING = 0x13; // AL: WRITE_STRING_*
constexpr uint8_t VIDEO_FUNCTIONALITY = 0x1B; // AL = 0, BX = 0, ES:DI the state buffer; answers AL = 1Bh on a VGA
constexpr uint8_t VIDEO_CHINESE_REQUEST = 0x80; // the Chinese system's own
constexpr uint8_t VIDEO_CHINESE_QUERY = 0x91;   // AL = 0; BX non-zero when loaded

constexpr uint8_t PALETTE_SET_REGISTER = 0x00;
constexpr uint8_t PALETTE_GET_REGISTER = 0x07;
constexpr uint8_t WRITE_STRING_ONE_ATTR = 0x00;  // BL attribute, cursor not moved
constexpr uint8_t WRITE_STRING_CELLS = 0x02;     // character/attribute pairs, cursor not moved (AL bit 1)
constexpr uint8_t WRITE_STRING_MOVE_CURSOR = 0x01; // AL bit 0: the cursor ends after the text
constexpr uint16_t STATE_BUFFER_BYTES = 64;        // what the functionality/state call fills

// ---- int 16h, keyboard BIOS: AH ---------------------------------------------
constexpr uint8_t KEYBOARD_DISPLAY_SERVICE = 0xDB; // the resident display service's entry

// The resident display service: AX = DB00h, CX as below, DX the query and
// ES:BX a request block.  A block is its length word, then the reply word
// the service writes, then the service's own bytes, zero at the start.
constexpr uint16_t RESIDENT_PRESENCE_QUERY = 0x0000;
constexpr uint16_t RESIDENT_CLASS_QUERY = 0x0002;
constexpr uint16_t RESIDENT_REQUEST_CX = 0x0001; // of both queries; what it means is the service's
constexpr uint16_t PRESENCE_BLOCK_BYTES = 20;
constexpr uint16_t CLASS_BLOCK_BYTES = 28;
constexpr int RESIDENT_REPLY_AT = 2;
// The presence query's reply when the service is loaded: "PH", low byte first.
constexpr uint8_t RESIDENT_SIGNATURE[2] = {'P', 'H'};

// ---- int 21h, DOS: AH ---------------------------------------------------------
constexpr uint8_t DOS_SET_VECTOR = 0x25; // AL vector, DS:DX the handler
constexpr uint8_t DOS_GET_VERSION = 0x30;
constexpr uint8_t DOS_GET_VECTOR = 0x35; // AL vector; gives ES:BX
constexpr uint8_t DOS_CREATE = 0x3C;
constexpr uint8_t DOS_OPEN = 0x3D;
constexpr uint8_t DOS_CLOSE = 0x3E;
constexpr uint8_t DOS_READ = 0x3F;
constexpr uint8_t DOS_WRITE = 0x40;
constexpr uint8_t DOS_DELETE = 0x41;
constexpr uint8_t DOS_IOCTL = 0x44; // AL = 0: device information
constexpr uint8_t DOS_DUPLICATE_HANDLE = 0x45; // AX a new handle on BX's file, sharing its position
constexpr uint8_t DOS_SEEK = 0x42;  // AL: SEEK_FROM_*, CX:DX the distance; gives DX:AX the position
constexpr uint8_t DOS_FILE_TIME = 0x57; // AL = 0: a handle's file's time in CX, date in DX
constexpr uint8_t DOS_EXIT = 0x4C;
constexpr uint8_t DOS_RENAME = 0x56; // DS:DX to ES:DI; the new name must not exist
constexpr uint8_t DOS_ATTRIBUTES = 0x43; // AL = 0: a file's attributes in CX
constexpr uint8_t DOS_CREATE_NEW = 0x5B; // as 3Ch, but never over an existing file (DOS 3 on)

// A file's attributes (function 43h, CX).
constexpr uint16_t DOS_ATTR_READ_ONLY = 0x01;
constexpr uint16_t DOS_ATTR_DIRECTORY = 0x10;
constexpr uint16_t DOS_ATTR_ARCHIVE = 0x20;

// The error codes in AX, carry set, that these functions give.
constexpr uint16_t DOS_ERROR_INVALID_FUNCTION = 1;
constexpr uint16_t DOS_ERROR_FILE_NOT_FOUND = 2;
constexpr uint16_t DOS_ERROR_PATH_NOT_FOUND = 3;
constexpr uint16_t DOS_ERROR_TOO_MANY_FILES = 4;
constexpr uint16_t DOS_ERROR_ACCESS_DENIED = 5;
constexpr uint16_t DOS_ERROR_INVALID_HANDLE = 6;
constexpr uint16_t DOS_ERROR_INVALID_ACCESS = 0x0C;
constexpr uint16_t DOS_ERROR_INVALID_DRIVE = 0x0F;
constexpr uint16_t DOS_ERROR_READ_FAULT = 0x1E;
constexpr uint16_t DOS_ERROR_DISK_FULL = 0x27; // DOS 4's code; a write that takes fewer bytes than asked
constexpr uint16_t DOS_ERROR_FILE_EXISTS = 0x50; // create new (5Bh): a file has the name

constexpr uint8_t SEEK_FROM_START = 0;
constexpr uint8_t SEEK_FROM_HERE = 1;
constexpr uint8_t SEEK_FROM_END = 2;

constexpr uint8_t BREAK_VECTOR = 0x23; // DOS calls it when it sees Ctrl-Break or Ctrl-C
constexpr uint8_t CRITICAL_ERROR_VECTOR = 0x24;
constexpr uint16_t DEVICE_INFO_IS_DEVICE = 0x0080; // DX bit 7 of IOCTL 4400h: a character device
constexpr uint16_t DEVICE_INFO_CONSOLE_OUT = 0x0002; // a device's bit 1: the console's output
constexpr uint16_t DEVICE_INFO_DRIVE = 0x003F;       // a file's bits 0-5: its drive, 0 for A:
// int 24h: AH bit 7 set for an error that is not a disk's (a character
// device's); DI's low byte the error code; the handler's answer in AL.
constexpr uint8_t CRITICAL_NOT_A_DISK = 0x80;
constexpr uint8_t CRITICAL_WRITE_PROTECTED = 0x00;
constexpr uint8_t CRITICAL_NOT_READY = 0x02;
constexpr uint8_t CRITICAL_WRITE_FAULT = 0x0A;
constexpr uint8_t CRITICAL_FAIL = 3;

// AX for a function number and its subfunction.
constexpr uint16_t function_ax(uint8_t ah, uint8_t al = 0)
{
    return static_cast<uint16_t>((ah << 8) | al);
}

#endif
