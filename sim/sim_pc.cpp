// The simulated PC: memory map, program loading and interrupt dispatch.
#include "sim/sim_pc.h"

#include "machine/bios.h"
#include "machine/host/program_image.h"
#include "sim/bios_data.h"
#include "sim/dos.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
// Models the address space of a real-mode PC and routes its software interrupts, for one machine
// at a time reached through this pointer. Memory access funnels through peek and poke, which
// choose between the host's program image, an undecoded bus and the simulation's own bytes. An
// interrupt passes the resident hooks, then reaches the video BIOS, the keyboard BIOS or DOS.
// run() calls the program's entry routine and regains control when it returns or when an exit
// jumps back, so exits work only inside run().
SimPC* current_pc = nullptr;

constexpr uint32_t ROM_BASE = uint32_t(VIDEO_ROM_SEGMENT) << 4;
constexpr uint32_t PROGRAM_BASE = uint32_t(PROGRAM_SEGMENT) << 4;
// The two text windows: a monochrome adapter decodes B000h-B7FFh only, a
// colour EGA or VGA in its text mode B800h-BFFFh only; nothing answers in
// the other (its reads float to FFh).
constexpr uint32_t MONO_TEXT_BASE = uint32_t(MONO_TEXT_SEGMENT) << 4;
constexpr uint32_t COLOUR_TEXT_BASE = uint32_t(COLOUR_TEXT_SEGMENT) << 4;
constexpr uint32_t COLOUR_TEXT_END = COLOUR_TEXT_BASE + TEXT_WINDOW_BYTES;
} // namespace

std::string simulation_problem(const MachineConfig& config)
{
    if (config.rows < 1 || config.rows > TEXT_ROWS_MAX)
        return "the screen has 1 to " + std::to_string(TEXT_ROWS_MAX) + " rows, not " + std::to_string(config.rows);
    // Mode -1 passes with either kind of adapter because text_mode() later resolves it from the
    // adapter.
    if (config.mode != -1 && config.mode != COLOUR_TEXT_MODE && config.mode != MONO_TEXT_MODE)
        return "the text mode is 3 or 7";
    if (config.adapter == Adapter::mga && config.mode == COLOUR_TEXT_MODE)
        return "a monochrome adapter shows mode 7 only";
    if (!config.palette.empty() && config.palette.size() != 0x15)
        return "the palette gives registers 00h to 14h, all of them";
    // The limit of 256 keeps start_row - 1 within the single byte that holds the row in the BIOS
    // data area.
    if (config.start_row < 1 || config.start_row > CURSOR_ROWS)
        return "the cursor row is 1 to " + std::to_string(CURSOR_ROWS);
    if (config.video_rom.size() > VIDEO_ROM_BYTES)
        return "a video ROM holds at most 64 KiB";
    return "";
}

std::string config_problem(const MachineConfig& config)
{
    // The narrower option checks come first: 30 rows would pass simulation_problem, so it must be
    // refused here.
    if (config.rows != 25 && config.rows != 43 && config.rows != 50)
        return "the screen has 25, 43 or 50 rows, not " + std::to_string(config.rows);
    if (config.adapter == Adapter::mga && config.rows != 25)
        return "a monochrome adapter shows 25 rows";
    if (config.adapter == Adapter::ega && config.rows == 50)
        return "an EGA shows 25 or 43 rows";
    if (config.mode == MONO_TEXT_MODE && config.rows != 25)
        return "mode 7 shows 25 rows";
    std::string problem = simulation_problem(config);
    if (!problem.empty())
        return problem;
    // simulation_problem lets the cursor start below the screen, so row 26 of 25 is caught only by
    // this test.
    if (config.start_row > config.rows)
        return "the cursor row must lie on the screen (1 to " + std::to_string(config.rows) + ")";
    return "";
}

SimPC::SimPC(const MachineConfig& config) : config_(config), memory_(MEMORY_BYTES, 0), hooks_(256)
{
    std::string problem = simulation_problem(config_);
    if (!problem.empty()) {
        std::fprintf(stderr, "simulated PC: %s\n", problem.c_str());
        std::abort();
    }
    if (current_pc != nullptr) {
        std::fprintf(stderr, "simulated PC: only one at a time\n");
        std::abort();
    }
    current_pc = this;
    dos_ = std::make_unique<SimDos>(*this);
    // poke writes into the host's program image, so without this reload one machine's changes
    // would carry over into the next.
    host::reload_program_image();
    reset_memory();
    install_captured_answers(); // the firmware's, so behind the residents
    // interrupt() walks each chain from its end, so hooks added last are asked first.
    install_residents();
}

SimPC::~SimPC() { current_pc = nullptr; }

SimPC& SimPC::current()
{
    if (current_pc == nullptr) {
        std::fprintf(stderr, "machine service called with no simulated PC\n");
        std::abort();
    }
    return *current_pc;
}

// The program's data segment is the host's PROGRAM_DATA section; the rest of
// the 1 MiB is the simulation's own memory.
uint8_t SimPC::peek(uint32_t linear) const
{
    // The mask works because the memory size is a power of two: 100000h wraps to 0.
    linear &= MEMORY_BYTES - 1;
    if (linear >= PROGRAM_BASE && linear - PROGRAM_BASE < host::program_image_size())
        return host::program_image()[linear - PROGRAM_BASE];
    if (!decoded(linear))
        return 0xFF; // nothing drives the bus
    return memory_[linear];
}

// Mode 7 shows B000h, the other text modes B800h; the monochrome adapter
// has only mode 7.
bool SimPC::decoded(uint32_t linear) const
{
    // A VGA in mode 3 answers at B8000h, and at B0000h only with colour_keeps_b000_memory; in mode
    // 7 it answers at B0000h and not at B8000h.
    bool mono_mode = text_mode() == MONO_TEXT_MODE;
    if (linear >= COLOUR_TEXT_BASE && linear < COLOUR_TEXT_END)
        return !mono_mode;
    if (linear >= MONO_TEXT_BASE && linear < COLOUR_TEXT_BASE)
        return mono_mode || config_.colour_keeps_b000_memory;
    return true;
}

void SimPC::poke(uint32_t linear, uint8_t value)
{
    linear &= MEMORY_BYTES - 1;
    // The watch runs before the write and also sees writes that are then dropped, to ROM or to an
    // undecoded window.
    if (memory_watch)
        memory_watch(linear, true);
    if (linear >= PROGRAM_BASE && linear - PROGRAM_BASE < host::program_image_size()) {
        host::program_image()[linear - PROGRAM_BASE] = value;
        return;
    }
    if (linear >= ROM_BASE && linear < ROM_BASE + VIDEO_ROM_BYTES)
        return; // ROM
    if (!decoded(linear))
        return;
    memory_[linear] = value;
}

// Words are little-endian and each byte wraps by itself: a word at FFFFFh takes its high byte from
// address 0.
uint16_t SimPC::peek_word(uint32_t linear) const { return make_word(peek(linear + 1), peek(linear)); }

void SimPC::poke_word(uint32_t linear, uint16_t value)
{
    poke(linear, low_byte(value));
    poke(linear + 1, high_byte(value));
}

uint8_t SimPC::program_read_byte(RealAddress a)
{
    uint8_t value = program_peek(linear(a));
    // Both vectors grow together, so the same index gives an address and the value read there.
    if (config_.record_calls) {
        byte_reads.push_back(linear(a));
        byte_values.push_back(value);
    }
    return value;
}

uint8_t SimPC::program_peek(uint32_t linear)
{
    // Only reads made for the program are reported; plain peek, which the firmware uses, stays
    // silent.
    if (memory_watch)
        memory_watch(linear & (MEMORY_BYTES - 1), false);
    return peek(linear);
}

void SimPC::reset_memory()
{
    // This fills memory_ directly because poke discards writes to the ROM range.
    for (uint32_t i = 0; i < VIDEO_ROM_BYTES; ++i)
        memory_[ROM_BASE + i] = i < config_.video_rom.size() ? config_.video_rom[i] : 0xFF;
    if (!config_.palette.empty()) {
        for (size_t i = 0; i < config_.palette.size(); ++i)
            palette_[i] = config_.palette[i];
    } else if (config_.adapter != Adapter::mga) {
        // Registers 0 to 7 hold their own number and 8 to 15 hold 38h to 3Fh; register 6 is then
        // replaced. Those not set here stay 0, as do all of them on a monochrome adapter without a
        // given palette.
        for (int i = 0; i < 0x10; ++i)
            palette_[i] = static_cast<uint8_t>(i < 8 ? i : 0x30 + i);
        palette_[0x06] = 0x14;
        palette_[0x10] = 0x0C;
        palette_[0x12] = 0x0F;
        palette_[0x13] = 0x08;
    }
    write_bios_data_area(*this);
    clear_text_page(*this, 0x07);
    // start_row counts from 1 and the data area from 0, so row 1 is stored as 0.
    set_bios_cursor(*this, config_.start_row - 1, 0);
}

void SimPC::add_hook(uint8_t vector, InterruptHook hook) { hooks_[vector].push_back(std::move(hook)); }

void SimPC::program_interrupt(uint8_t vector, RegisterSet& r)
{
    InterruptCall call;
    call.vector = vector;
    // The registers are copied before dispatch because the handlers change r in place.
    call.in = r;
    interrupt(vector, r);
    call.out = r;
    if (config_.record_calls)
        calls.push_back(call);
}

void SimPC::interrupt(uint8_t vector, RegisterSet& r)
{
    // The hook installed last sees the call first, as with a chain of
    // resident programs that each saved the previous vector.
    std::vector<InterruptHook>& chain = hooks_[vector];
    // A hook that returns false may still have altered r, and the next one sees those changes.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)(r))
            return;
    }
    switch (vector) {
    case 0x10:
        video_bios(r);
        break;
    case 0x16:
        keyboard_bios(r);
        break;
    case 0x21:
        dos_->call(r);
        break;
    default:
        break; // an unused vector: an IRET
    }
}

// Functions the keyboard BIOS does not know return with every register
// and all memory as they were; the program uses none of the known ones.
void SimPC::keyboard_bios(RegisterSet&) {}

std::vector<InterruptCall> SimPC::calls_to(uint8_t vector) const
{
    std::vector<InterruptCall> out;
    for (const InterruptCall& c : calls) {
        if (c.vector == vector)
            out.push_back(c);
    }
    return out;
}

int SimPC::run(int (*entry)(int, char**), const std::vector<std::string>& args)
{
    // argv needs writable strings, so the arguments are copied; the pointers are taken once the
    // copy is complete and stay valid for the whole run.
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    dos_->program_starts();
    std::jmp_buf jump;
    exit_jump_ = &jump;
    // setjmp gives 0 on the first pass and 1 when end_run jumps back, which skips this block and
    // keeps the status that the exit call stored.
    if (setjmp(jump) == 0) {
        // A program whose entry routine returns ends as a DOS C runtime
        // ends it: with the returned value as exit status.
        int status = entry(static_cast<int>(words.size()), argv.data());
        // An exit status is one byte: 256 becomes 0 and -1 becomes 255.
        exit_status = status & 0xFF;
    }
    // The buffer dies with this call, so clearing the pointer makes a later exit abort instead of
    // jumping into a dead frame.
    exit_jump_ = nullptr;
    dos_->program_ended();
    return exit_status;
}

// Keying by linear address makes 1000:0010 and 1001:0000 the same routine; setting one again
// replaces it.
void SimPC::set_routine(RealAddress at, InterruptHook routine) { routines_[linear(at)] = std::move(routine); }

bool SimPC::call_routine(RealAddress at, RegisterSet& r)
{
    auto routine = routines_.find(linear(at));
    if (routine == routines_.end())
        return false;
    // The routine's own result is ignored, since true here means only that one was found.
    routine->second(r);
    return true;
}

void SimPC::exit_program_waiting()
{
    // -1 lies outside the 0 to 255 of a real exit, so the two can be told apart.
    exit_status = -1;
    end_run();
}

void SimPC::exit_program(uint8_t status)
{
    exit_status = status;
    end_run();
}

void SimPC::end_run()
{
    if (exit_jump_ == nullptr) {
        std::fprintf(stderr, "simulated PC: the program ended outside run()\n");
        std::abort();
    }
    std::longjmp(*static_cast<std::jmp_buf*>(exit_jump_), 1);
}

int SimPC::text_mode() const
{
    if (config_.mode != -1)
        return config_.mode;
    return config_.adapter == Adapter::mga ? MONO_TEXT_MODE : COLOUR_TEXT_MODE;
}

uint16_t SimPC::video_segment() const { return text_segment_of_mode(text_mode()); }

// The cursor word keeps the column in its low byte and the row in its high byte; these read page
// 0's.
int SimPC::cursor_row() const { return peek(bda(BDA_CURSOR_POS) + 1); }
int SimPC::cursor_col() const { return peek(bda(BDA_CURSOR_POS)); }
uint8_t SimPC::cursor_start_line() const { return peek(bda(BDA_CURSOR_TYPE) + 1); }
uint8_t SimPC::cursor_end_line() const { return peek(bda(BDA_CURSOR_TYPE)); }

std::string SimPC::screen_and_cursor() const
{
    std::string bytes;
    // The length is fixed whatever config_.rows says, so a 43-row screen gives only its first 4000
    // bytes.
    for (uint32_t i = 0; i < TEXT_ROWS * TEXT_ROW_BYTES; ++i)
        bytes.push_back(char(peek((uint32_t(video_segment()) << 4) + i)));
    bytes.push_back(char(cursor_row()));
    bytes.push_back(char(cursor_col()));
    return bytes;
}

uint8_t SimPC::cell_char(int row, int col) const
{
    // Row 1, column 2 lies at offset 160 + 4 = 164, with its attribute at 165; neither index is
    // checked.
    return peek((uint32_t(video_segment()) << 4) + uint32_t(row * TEXT_ROW_BYTES + col * 2));
}

uint8_t SimPC::cell_attr(int row, int col) const
{
    return peek((uint32_t(video_segment()) << 4) + uint32_t(row * TEXT_ROW_BYTES + col * 2 + 1));
}

} // namespace sim
