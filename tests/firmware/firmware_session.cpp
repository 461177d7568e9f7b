/*
 * Boots an emulated PC from a freshly written disk image and turns what the monitor sent into a
 * Report. A run checks the job and the installation, makes a scratch folder, writes the disk,
 * builds a shell command, waits for the emulator and parses e9.bin. Both command builders send the
 * monitor's bytes to that one file name, so the steps after launch are shared. The disk is written
 * before the Bochs command is built, because the Bochs configuration needs its cylinder count.
 */
#include "tests/firmware/firmware_session.h"

#include "tests/support/dosbox_session.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace firmware {

namespace fs = std::filesystem;

namespace {

constexpr int RUN_TIMEOUT_SECONDS = 60;
// Bochs's flat disk is exactly cylinders x heads x sectors x 512 bytes.
constexpr int DISK_HEADS = 16;
constexpr int DISK_SPT = 63;
// 16 x 63 x 512 = 516096 bytes.
constexpr size_t CYLINDER_BYTES = size_t(DISK_HEADS) * DISK_SPT * SECTOR_BYTES;

const fs::path BOCHS_BIOS = "/usr/share/bochs/BIOS-bochs-latest";
const fs::path LGPL_VGA_BIOS = "/usr/share/vgabios/vgabios.bin";
const fs::path LGPL_CIRRUS_BIOS = "/usr/share/vgabios/vgabios.cirrus.bin";

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Whether the machine's emulator and firmware files are installed.
bool installed(const Machine& m, std::string& problem)
{
    // The check goes through the shell's own command -v, the same PATH lookup the launch will use.
    // On failure the problem text names what to install.
    const char* program = m.emulator == Emulator::qemu ? "qemu-system-i386" : "bochs";
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        problem = std::string(program) + " is not installed (scripts/setup.sh installs it)";
        return false;
    }
    // Only Bochs is given ROM files by path; the QEMU command names none, so there is nothing more
    // to look for.
    if (m.emulator == Emulator::bochs && (!fs::exists(BOCHS_BIOS) || !fs::exists(m.vga_rom))) {
        problem = "the Bochs BIOS or the LGPL VGABIOS is not installed (scripts/setup.sh installs them)";
        return false;
    }
    return true;
}

// The disk image, its length made a whole number of cylinders.
int write_disk(const fs::path& path, const Job& job)
{
    std::string image = disk_image(built_file("BOOTSECT.BIN"), built_file("MONITOR.BIN"), job);
    // Rounds up: an image of 516097 bytes gives 2 cylinders and is padded with zeros to 1032192
    // bytes. The count returned must go into the Bochs configuration, which has to match the
    // file's length.
    size_t cylinders = (image.size() + CYLINDER_BYTES - 1) / CYLINDER_BYTES;
    image.resize(cylinders * CYLINDER_BYTES, '\0');
    write_file(path, image);
    return int(cylinders);
}

// With -no-reboot a guest reset ends QEMU instead of starting the boot again, so one run stays one
// boot.
std::string qemu_command(const Machine& m, const fs::path& folder)
{
    return "timeout " + std::to_string(RUN_TIMEOUT_SECONDS) +
           " qemu-system-i386 -cpu 486 -accel tcg -m 4 -nodefaults -display none -no-reboot -vga " + m.display +
           " -device isa-debug-exit,iobase=0xf4,iosize=0x04 -debugcon file:" + (folder / "e9.bin").string() +
           " -drive file=" + (folder / "disk.img").string() + ",format=raw,if=ide >" +
           (folder / "emulator.log").string() + " 2>&1 </dev/null";
}

// Bochs's term display needs a terminal type and takes the controlling
// terminal when there is one, so it runs in a session of its own; its
// debugger stops at the first instruction unless told to go on.
std::string bochs_command(const Machine& m, const fs::path& folder, int cylinders)
{
    fs::path rom = m.vga_rom;
    // The patched copy goes into the run's folder, so the packaged ROM stays as it is and parallel
    // runs don't share a file.
    if (m.patched) {
        rom = folder / "vga.rom";
        write_file(rom, patched_rom(dosbox::read_file(m.vga_rom), m.patch));
    }
    std::ofstream conf(folder / "bochsrc");
    conf << "megs: 4\n"
         << "romimage: file=" << BOCHS_BIOS.string() << "\n"
         << "vgaromimage: file=" << rom.string() << "\n"
         << "vga: extension=" << m.display << "\n"
         << "cpu: model=bx_generic, ips=4000000\n"
         << "clock: sync=none, time0=946684800\n"
         << "ata0-master: type=disk, path=" << (folder / "disk.img").string() << ", mode=flat, cylinders="
         << cylinders << ", heads=" << DISK_HEADS << ", spt=" << DISK_SPT << "\n"
         << "boot: disk\n"
         << "display_library: term\n"
         << "port_e9_hack: enabled=1\n"
         << "log: " << (folder / "bochs.log").string() << "\n"
         << "panic: action=fatal\nerror: action=report\ninfo: action=ignore\ndebug: action=ignore\n"
         << "mouse: enabled=0\n"
         // No sound: Bochs's mixer thread can crash it as it ends.
         << "plugin_ctrl: speaker=0, sb16=0, es1370=0, gameport=0, parallel=0, serial=0, e1000=0, ne2k=0, "
            "pcipnic=0, usb_uhci=0, usb_ohci=0, usb_ehci=0, usb_xhci=0, voodoo=0\n";
    // The temporary stream is closed at the end of this statement, and conf when the function
    // returns, so both files are complete before the caller starts Bochs.
    std::ofstream(folder / "debugger.rc") << "continue\n";
    // The cd lets the relative names resolve in the run's folder. Bochs writes port E9 bytes to
    // its standard output, hence the redirection to e9.bin. With -w setsid waits and passes on the
    // exit status of Bochs, which run() judges.
    return "cd '" + folder.string() + "' && TERM=xterm timeout " + std::to_string(RUN_TIMEOUT_SECONDS) +
           " setsid -w bochs -q -f bochsrc -rc debugger.rc >e9.bin 2>emulator.log </dev/null";
}

} // namespace

std::vector<Machine> machines()
{
    // Keep each emulator's machines together: the tests' one_of_each() takes a machine whenever
    // the emulator differs from the last one taken, so a mixed order would give it extra boots.
    std::vector<Machine> list;
    list.push_back(Machine{"qemu_std", Emulator::qemu, "std", "", false, {}});
    list.push_back(Machine{"qemu_cirrus", Emulator::qemu, "cirrus", "", false, {}});
    list.push_back(Machine{"bochs_vga", Emulator::bochs, "vbe", LGPL_VGA_BIOS, false, {}});
    list.push_back(Machine{"bochs_cirrus", Emulator::bochs, "cirrus", LGPL_CIRRUS_BIOS, false, {}});
    list.push_back(Machine{"bochs_et4000", Emulator::bochs, "vbe", LGPL_VGA_BIOS, true, {0x40, "Tseng Lab", 0x76}});
    list.push_back(Machine{"bochs_et3000", Emulator::bochs, "vbe", LGPL_VGA_BIOS, true, {0x30, "Tseng Lab", 0x76}});
    list.push_back(Machine{"bochs_s3", Emulator::bochs, "vbe", LGPL_VGA_BIOS, true, {0x40, " S3 86C8", 0x4B}});
    return list;
}

std::string patched_rom(std::string rom, const RomPatch& patch)
{
    // A size byte of 0x40 covers 32768 bytes. A ROM shorter than that, or a text whose fix byte
    // would not lie before the last covered byte, is returned unpatched.
    size_t checked = size_t(patch.size_byte) * 512;
    if (rom.size() < checked || patch.offset + patch.text.size() + 1 >= checked)
        return rom;
    rom[2] = char(patch.size_byte);
    rom.replace(patch.offset, patch.text.size(), patch.text);
    // The fix bytes: the one after the text (inside the ROM's banner, which
    // only the BIOS's start-up message shows), and the ROM's last byte.
    size_t first_fix = patch.offset + patch.text.size();
    auto fix = [&](size_t from, size_t to, size_t at) {
        uint8_t sum = 0;
        // Cleared first so that the old value doesn't count in the sum. A sum of 0xF0 then gives
        // 0x10, and a sum of 0 gives 0x100, which wraps to 0.
        rom[at] = 0;
        for (size_t i = from; i < to; ++i)
            sum = uint8_t(sum + uint8_t(rom[i]));
        rom[at] = char(uint8_t(0x100 - sum));
    };
    fix(0, checked, first_fix);
    // Without bytes after the checked part there is nothing to balance, and the whole file already
    // sums to zero.
    if (rom.size() > checked)
        fix(checked, rom.size(), rom.size() - 1);
    return rom;
}

bool run(const Machine& m, const Job& job, Report& report, std::string& problem)
{
    // When the job is refused or the emulator is absent, the report is left untouched and no
    // folder is made.
    problem = job_problem(job);
    if (!problem.empty() || !installed(m, problem))
        return false;
    fs::path folder = scratch_folder("vidprobe-firmware-" + m.name);
    if (folder.empty()) {
        problem = "no folder for the run";
        return false;
    }
    int cylinders = write_disk(folder / "disk.img", job);
    std::string command = m.emulator == Emulator::qemu ? qemu_command(m, folder) : bochs_command(m, folder, cylinders);
    int status = std::system(command.c_str());
    // Read before the status is judged, so that a failed run can still list the faults the monitor
    // sent.
    report = read_report(find_records(dosbox::read_file(folder / "e9.bin")));
    // QEMU ends with (code << 1) | 1 from isa-debug-exit, Bochs with 1
    // after its shutdown port; timeout's 124 means no end at all.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Status 1 is also a common failure status, so the end record is required as well. A nonzero
    // code from QEMU's exit device shows as another status: 1 gives 3.
    if (code != 1 || !report.complete) {
        problem = m.name + ": the emulator ended with status " + std::to_string(code) +
                  (report.complete ? "" : " and the monitor sent no end record") + " (see " + folder.string() + ")";
        for (const std::string& f : report.faults)
            problem += "\n  monitor: " + f;
        return false;
    }
    // Reached only after success; a failed run keeps its folder, which the problem text names. A
    // folder that can't be removed doesn't fail the run.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return true;
}

std::string built_file(const std::string& name) { return dosbox::read_file(dosbox::dos_programs() / name); }

fs::path scratch_folder(const std::string& name)
{
    // mkdtemp replaces the six X's in this string and creates the folder, so parallel runs with
    // the same name get different ones. An empty path tells the caller that it failed.
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return "";
    return pattern;
}

} // namespace firmware
