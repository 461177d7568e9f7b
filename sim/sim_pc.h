// The simulated PC of the host build: 1 MiB of real-mode memory with a BIOS
// data area, a video ROM at C000h and text video memory, a video and a
// keyboard BIOS, a small DOS, and resident programs hooked in front of the
// firmware.  The program under test runs on it unchanged, through the
// machine services of machine/machine.h; the simulation keeps a record of
// the program's interrupt calls (all but its exit, which ends the run) and
// of its ROM reads, for tests to look at, unless told not to.
//
// One SimPC is current at a time: constructing one loads the program
// afresh (its PROGRAM_DATA statics back to their initial values) and makes
// it the machine that the machine services reach.
#ifndef VIDPROBE_SIM_SIM_PC_H
#define VIDPROBE_SIM_SIM_PC_H

#include "machine/bios.h"
#include "machine/machine.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class SimDos;

enum class Adapter { ega, vga, mga };

// What the resident display service (int 16h AX = DB00h) does.
enum class ResidentService {
    absent,   // not loaded: the BIOS ignores the function
    answers,  // signature "PH", then the configured class word
    reversed, // signature bytes in the wrong order ("HP")
    wrong,    // some other reply word
    recorded, // a captured machine's replies: resident_reply, then resident_class
};

// How the teletype fills the line its scroll brings in at the bottom (int
// 10h AH = 0Eh, and the write-string function, which writes through it).
// Video BIOSes differ here, so the machine a test compares with says.
enum class TeletypeFill {
    ibm_lgpl,       // the attribute of the cell at the cursor: IBM's BIOS, the LGPL VGABIOS (Bochs)
    seabios_dosbox, // attribute 07h: SeaBIOS's VGA BIOS (QEMU), DOSBox's BIOS
};

// Which DOS the PC runs, where DOSes differ (sim/dos.h).
enum class Dos {
    dosbox, // DOSBox's built-in DOS: the console expands a tab from the cursor,
            // no critical error reaches int 24h, DOSBox's few devices (sim/dos_tables.h)
    kernel, // a DOS kernel (FreeDOS, MS-DOS): the console counts its column itself,
            // a critical error goes to int 24h, CLOCK$ and the drivers' devices too
};

struct MachineConfig {
    Adapter adapter = Adapter::vga;
    std::vector<uint8_t> video_rom; // bytes at C000:0000 on; the rest reads FFh
    bool chinese_system = false;
    uint16_t chinese_bx = 1;        // what its presence query answers in BX
    ResidentService resident = ResidentService::absent;
    uint16_t resident_class = 0;
    uint16_t resident_reply = 0;    // the presence reply word of ResidentService::recorded
    int start_row = 1;              // 1-based cursor row when the program starts
    int rows = 25;                  // 25, 43 (EGA, VGA) or 50 (VGA); a captured PC's, up to TEXT_ROWS_MAX
    int mode = -1;                  // text mode at start: 3, or 7 (the monochrome page at B000h,
                                    // also on an EGA or VGA); -1: 7 on the monochrome adapter, else 3
    std::vector<uint8_t> palette;   // registers 00h-14h as the BIOS set them with the mode
                                    // (empty: the IBM BIOS's colour palette)
    int ega_info_byte = -1;         // 0040:0087 as a given BIOS leaves it (-1: the adapter's usual)
    int cursor_shape = -1;          // start line << 8 | end line at start (-1: the BIOS's usual)
    // A captured machine's answer to the functionality/state call (int 10h
    // AX = 1B00h): its AL, and the 64 bytes it wrote when that is 1Bh
    // (install_captured_answers puts it in front of the BIOS); -1: the adapter's BIOS answers.
    int state_al = -1;
    std::vector<uint8_t> state_record;
    bool stdout_redirected = false; // standard output goes to a file
    bool stderr_captured = false;   // handle 2 goes to error_output, not the screen
    std::string directory = ".";    // the host folder DOS file names are taken in
    int dos_version = 5;            // the DOS's major version: 5, or 2 (no create new, 5Bh)
    Dos dos = Dos::dosbox;
    bool write_protected = false;   // the disk of `directory` (drive C:) refuses every write
    // Faults at a given moment, to show what each step of a program's
    // writing leaves.  The disk's Nth write (create, write, delete, rename;
    // 1 the first) and the disk_write_faults - 1 after it fail as write
    // faults, critical errors.  Ctrl-Break is pressed before the program's
    // Nth DOS call (of function break_function, when that is not 0): a
    // kernel calls int 23h then, DOSBox's DOS never does.  0: none.
    int disk_fails_at = 0;
    int disk_write_faults = 1;
    int break_at = 0;
    uint8_t break_function = 0;
    // Handle 1 opened on this DOS name as "> NAME" opens it before the
    // program starts: a device's name the device, else the file, created
    // empty.  "": the console, or stdout_redirected.
    std::string stdout_file;
    std::vector<std::string> drivers; // character devices that drivers installed (EMMXXXX0, ...), on a kernel
    // Where PCs differ; a differential test sets these from the PC it compares with.
    TeletypeFill teletype_fill = TeletypeFill::ibm_lgpl;
    // A colour EGA or VGA in its text mode decodes B8000h-BFFFFh only, so
    // B0000h-B7FFFh is no memory (writes are lost, reads give FFh), as a
    // monochrome adapter leaves B8000h-BFFFFh.  DOSBox keeps plain memory
    // there instead; set this to model it.
    bool colour_keeps_b000_memory = false;
    // Keep the record of the program's calls (calls, byte_reads,
    // chinese_requests) that tests look at.  The host tools run without it,
    // in the same memory however long the program runs.
    bool record_calls = true;
    // Where a redirected standard output and a captured standard error go
    // byte by byte as the program writes them; unset, the bytes collect in
    // redirected_output and error_output.
    std::function<void(char)> stdout_sink;
    std::function<void(char)> stderr_sink;
    // The host file that a redirected standard output's bytes end in (a
    // host tool's own standard output), which DOS's seek and file time
    // calls on handle 1 then ask about; -1: none.
    int stdout_host_fd = -1;
};

// Video ROM images for the chips the utility tells apart.
enum class RomPreset { et4000, et3000, s3, vga, ega };
std::vector<uint8_t> video_rom_preset(RomPreset preset);

// The most rows whose text page fits a 32 KiB text window, and the cursor
// rows a BIOS can report (its row byte, 0..255, plus 1).
constexpr int TEXT_ROWS_MAX = TEXT_WINDOW_BYTES / TEXT_ROW_BYTES;
constexpr int CURSOR_ROWS = 256;

// What a simulated PC cannot run: an empty string or what is wrong.  A
// captured PC may be in any state its BIOS left (28 rows, a monochrome
// adapter with 43, the cursor below the last row): all of that runs.
std::string simulation_problem(const MachineConfig& config);
// The same, and what no PC of the options shows (a monochrome adapter with
// 43 rows, 30 rows, the cursor off the screen): the options' own check.
std::string config_problem(const MachineConfig& config);

// One software interrupt made by the program.
struct InterruptCall {
    uint8_t vector;
    RegisterSet in;
    RegisterSet out;
};

// A hook in front of an interrupt, as a resident program would install.
// It returns true when it has answered the call; otherwise the call goes on
// to the next hook and finally to the firmware or DOS.
using InterruptHook = std::function<bool(RegisterSet&)>;

constexpr uint16_t PROGRAM_SEGMENT = 0x1000; // where the program is loaded
constexpr uint32_t MEMORY_BYTES = 0x100000;

class SimPC {
public:
    explicit SimPC(const MachineConfig& config = MachineConfig());
    ~SimPC();
    SimPC(const SimPC&) = delete;
    SimPC& operator=(const SimPC&) = delete;

    static SimPC& current();

    const MachineConfig& config() const { return config_; }

    // Memory, by linear address (wrapped at 1 MiB) or segment:offset.
    uint8_t peek(uint32_t linear) const;
    void poke(uint32_t linear, uint8_t value);
    uint16_t peek_word(uint32_t linear) const;
    void poke_word(uint32_t linear, uint16_t value);
    static uint32_t linear(RealAddress a)
    {
        return ((uint32_t(a.segment) << 4) + a.offset) & (MEMORY_BYTES - 1);
    }

    // An interrupt as the program makes it: dispatched, then recorded.
    void program_interrupt(uint8_t vector, RegisterSet& r);
    // An interrupt from inside the machine (DOS calling the BIOS): not
    // recorded, but resident hooks see it as on a PC.
    void interrupt(uint8_t vector, RegisterSet& r);
    void add_hook(uint8_t vector, InterruptHook hook);

    // A byte read by the program through read_real_byte (recorded), and
    // any other read the program makes through the machine services.
    uint8_t program_read_byte(RealAddress a);
    uint8_t program_peek(uint32_t linear);

    // Called for every byte written to memory (by the program or by the
    // firmware) and every byte the program reads, for tests that check
    // where a routine reaches.
    std::function<void(uint32_t linear, bool write)> memory_watch;

    // Runs a program entry routine with the given arguments (argv[0] is the
    // program's name); returns its exit status.
    int run(int (*entry)(int, char**), const std::vector<std::string>& args);
    [[noreturn]] void exit_program(uint8_t status);
    // Ends the run while DOS waits for the user's answer (asked_user).
    [[noreturn]] void exit_program_waiting();

    // What the program did (the first three with record_calls).
    std::vector<InterruptCall> calls;          // every int 10h/16h/21h but the exit
    std::vector<uint32_t> byte_reads;          // linear addresses, read_real_byte
    std::vector<uint8_t> byte_values;          // what each of those reads gave
    std::vector<uint8_t> chinese_requests;     // AL of each AH = 80h request
    std::string redirected_output;             // bytes written to a redirected stdout
    std::string error_output;                  // bytes written to a captured stderr
    std::string device_output;                 // bytes written to the printer or a port
    int exit_status = -1;
    // What DOS's own critical-error handler asked the user; the run ended
    // there, as a batch file waits for a key for ever.
    std::string asked_user;

    // A routine of the program at a real-mode address: what the PC runs
    // when an interrupt vector set to that address is called.
    void set_routine(RealAddress at, InterruptHook routine);
    // Runs the program's routine at that address, as a call there would;
    // false when the program has none there.
    bool call_routine(RealAddress at, RegisterSet& r);

    // The video state, as the BIOS keeps it.
    int text_mode() const;                     // 3 or 7
    uint16_t video_segment() const;            // B800h, or B000h in mode 7
    int screen_rows() const { return config_.rows; }
    int cursor_row() const;                    // 0-based
    int cursor_col() const;
    uint8_t cursor_start_line() const;
    uint8_t cursor_end_line() const;
    uint8_t cell_char(int row, int col) const;
    uint8_t cell_attr(int row, int col) const;
    uint8_t palette_register(int reg) const { return palette_[reg & 0x1F]; }
    void set_palette_register(int reg, uint8_t value) { palette_[reg & 0x1F] = value; }
    // The 4000 bytes of the text page the adapter shows, then the cursor's
    // row and column: what a screen dump on DOS holds, but the cursor shape.
    std::string screen_and_cursor() const;

    // The calls of one vector, for assertions.
    std::vector<InterruptCall> calls_to(uint8_t vector) const;

private:
    void reset_memory();
    bool decoded(uint32_t linear) const;
    void install_residents();
    void install_captured_answers();
    void video_bios(RegisterSet& r);
    void keyboard_bios(RegisterSet& r);
    [[noreturn]] void end_run();

    MachineConfig config_;
    std::vector<uint8_t> memory_;
    std::vector<std::vector<InterruptHook>> hooks_;
    uint8_t palette_[0x20] = {};
    std::map<uint32_t, InterruptHook> routines_; // the program's routines, by linear address
    std::unique_ptr<SimDos> dos_;
    void* exit_jump_ = nullptr;
};

} // namespace sim

#endif
