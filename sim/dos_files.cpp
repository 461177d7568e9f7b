// The simulated DOS's handles and file functions.
#include "sim/dos_files.h"

#include "sim/dos_call.h"

namespace sim {

// Carries out DOS file calls on a fixed table of numbered handles, where the kind of an entry
// decides whether its bytes go to a device, the disk, the console or a configured sink. A call
// finds its entry by BX or takes a name from memory, and leaves its answer in the registers.
// Several entries may hold one host descriptor, because a duplicate is a plain copy, so the table
// itself is searched to learn when the descriptor can be closed. Disk results that may carry a
// critical error go through a common answer, which has the handler asked before the call fails.
DosFiles::DosFiles(SimPC& pc, DosDevices& devices) : pc_(pc), devices_(devices), disk_(pc.config())
{
    const MachineConfig& c = pc.config();
    handles_[0].kind = Kind::console;
    handles_[1].kind = c.stdout_redirected ? Kind::output_file : Kind::console;
    handles_[1].fd = c.stdout_redirected ? c.stdout_host_fd : -1;
    handles_[2].kind = c.stderr_captured ? Kind::error_sink : Kind::console;
    if (!c.stdout_file.empty())
        open_stdout(c.stdout_file);
}

// As "> NAME" opens it, before the program's first call.
void DosFiles::open_stdout(const std::string& name)
{
    // A failed create leaves the kind the constructor chose, so output still goes there.
    Handle& out = handles_[1];
    out.device = device_named(pc_.config(), name);
    if (out.device != 0)
        out.kind = Kind::device;
    else if (disk_.shell_create(name, out.fd).error == 0)
        out.kind = Kind::file;
}

DosFiles::~DosFiles()
{
    // Of several entries on one file, the earlier ones commit it and the last closes it.
    for (Handle& h : handles_)
        release(h);
}

DosFiles::Handle* DosFiles::open_handle(uint16_t number)
{
    if (number >= HANDLES_MAX || handles_[number].kind == Kind::closed)
        return nullptr;
    return &handles_[number];
}

DosFiles::Handle* DosFiles::file_handle(uint16_t number)
{
    Handle* h = open_handle(number);
    // Redirected output counts only when the configuration gave it a host descriptor; without one
    // there is nothing to seek in or take a time from.
    bool on_disk = h != nullptr && (h->kind == Kind::file || (h->kind == Kind::output_file && h->fd >= 0));
    return on_disk ? h : nullptr;
}

bool DosFiles::take_handle(RegisterSet& r, const Handle& opened)
{
    // The search starts past the standard handles, so a closed standard output is not given out
    // again. On failure `opened` still belongs to the caller, who must close any descriptor it has
    // just opened.
    for (uint16_t number = FIRST_FILE_HANDLE; number < HANDLES_MAX; ++number) {
        if (handles_[number].kind == Kind::closed) {
            handles_[number] = opened;
            succeed(r, number);
            return true;
        }
    }
    fail(r, DOS_ERROR_TOO_MANY_FILES);
    return false;
}

DiskResult DosFiles::release(Handle& handle)
{
    // The entry is cleared before file_open searches the table; otherwise it would find itself and
    // the descriptor would never be closed. A redirected output's descriptor is not of kind file,
    // so it is left open here.
    Handle released = handle;
    handle = Handle();
    if (released.kind != Kind::file)
        return {};
    return file_open(released.fd) ? disk_.commit(released.fd) : disk_.close(released.fd);
}

bool DosFiles::file_open(int fd) const
{
    for (const Handle& h : handles_) {
        if (h.kind == Kind::file && h.fd == fd)
            return true;
    }
    return false;
}

void DosFiles::answer(RegisterSet& r, const DiskResult& result, uint16_t ax)
{
    // A result with a critical error has its DOS error set too, so this test must come first or
    // int 24h would not be asked.
    if (result.critical_ah != 0)
        devices_.fail_critically(r, result.critical_ah, result.critical_code, result.error);
    else if (result.error != 0)
        fail(r, result.error);
    else
        succeed(r, ax);
}

// Open and create of a name DOS takes for a device: a handle on it.
bool DosFiles::opened_device(RegisterSet& r, const std::string& name)
{
    Handle opened;
    opened.device = device_named(pc_.config(), name);
    if (opened.device == 0)
        return false;
    opened.kind = Kind::device;
    // The call is answered even when the table is full, so the caller gets true and must not go on
    // to the disk.
    take_handle(r, opened);
    return true;
}

// A colon past the drive ("CON:"): a kernel finds no such file and creates
// none.
bool DosFiles::kernel_refuses_name(const std::string& name) const
{
    // The search begins at index 2: the colon of "C:X" at index 1 passes, that of "CON:" at index
    // 3 is found.
    return pc_.config().dos == Dos::kernel && name.find(':', 2) != std::string::npos;
}

void DosFiles::open(RegisterSet& r) { open_name(r, false, false); }

void DosFiles::create(RegisterSet& r, bool new_only) { open_name(r, true, new_only); }

void DosFiles::open_name(RegisterSet& r, bool create, bool new_only)
{
    std::string name = name_at_ds_dx(pc_, r);
    if (opened_device(r, name))
        return;
    if (kernel_refuses_name(name))
        return fail(r, DOS_ERROR_FILE_NOT_FOUND);
    Handle opened;
    opened.kind = Kind::file;
    DiskResult result = create ? disk_.create(name, new_only, opened.fd) : disk_.open(name, r.al, opened.fd);
    if (result.error != 0)
        return answer(r, result, 0);
    // take_handle has already set the error; closing here keeps the host descriptor from leaking,
    // as no entry holds it.
    if (!take_handle(r, opened))
        disk_.close(opened.fd);
}

void DosFiles::close(RegisterSet& r)
{
    Handle* h = open_handle(r.bx);
    // The kind matters as well as the number: a standard output opened by name is a device or file
    // and may be closed, while the console and the sinks may not.
    bool standard = r.bx < FIRST_FILE_HANDLE && h != nullptr && h->kind != Kind::device && h->kind != Kind::file;
    if (h == nullptr || standard)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    answer(r, release(*h), 0);
}

// BX the handle; AX the new one.
void DosFiles::duplicate(RegisterSet& r)
{
    Handle* h = open_handle(r.bx);
    if (h == nullptr)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    // The copy shares the host descriptor, and with it the file position; a full table needs no
    // cleanup, since the original entry still owns it.
    take_handle(r, *h);
}

void DosFiles::read(RegisterSet& r)
{
    Handle* h = open_handle(r.bx);
    if (h == nullptr || (h->kind != Kind::device && h->kind != Kind::file))
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    if (h->kind == Kind::device)
        return devices_.transfer(h->device, r, false);
    std::string bytes(r.cx, '\0');
    DiskResult result = disk_.read(h->fd, bytes);
    if (result.error != 0)
        return answer(r, result, 0);
    // The disk has shortened `bytes` to what it read, so the program's buffer past the end of the
    // file stays untouched.
    put_bytes(pc_, real_address(r.ds, r.dx), bytes);
    succeed(r, uint16_t(bytes.size()));
}

void DosFiles::write(RegisterSet& r)
{
    Handle* h = open_handle(r.bx);
    if (h == nullptr)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    if (h->kind == Kind::device)
        return devices_.transfer(h->device, r, true);
    std::string bytes = bytes_at(pc_, real_address(r.ds, r.dx), r.cx);
    if (h->kind != Kind::file) {
        write_standard(*h, bytes);
        return succeed(r, r.cx);
    }
    uint16_t written = 0;
    DiskResult result = disk_.write(h->fd, bytes, written);
    // A full disk is no error here: AX is then less than CX with carry clear. With CX = 0 the disk
    // cuts the file at its position.
    answer(r, result, written);
}

void DosFiles::write_standard(const Handle& handle, const std::string& bytes)
{
    const MachineConfig& c = pc_.config();
    for (char ch : bytes) {
        if (handle.kind == Kind::output_file)
            c.stdout_sink ? c.stdout_sink(ch) : pc_.redirected_output.push_back(ch);
        else if (handle.kind == Kind::error_sink)
            c.stderr_sink ? c.stderr_sink(ch) : pc_.error_output.push_back(ch);
        else
            devices_.console_write(uint8_t(ch));
    }
}

// A device whose name DOS takes is no file to delete.
void DosFiles::remove(RegisterSet& r)
{
    std::string name = name_at_ds_dx(pc_, r);
    // Asked before the disk, so that a device's name is not counted among the disk's writes.
    if (device_named(pc_.config(), name) != 0)
        return fail(r, DOS_ERROR_ACCESS_DENIED);
    answer(r, disk_.remove(name), 0);
}

// DS:DX to ES:DI.
void DosFiles::rename(RegisterSet& r)
{
    answer(r, disk_.rename(name_at_ds_dx(pc_, r), name_at(pc_, real_address(r.es, r.di))), 0);
}

// AL = 0: CX the attributes.
void DosFiles::attributes(RegisterSet& r)
{
    if (r.al != 0x00)
        return fail(r, DOS_ERROR_INVALID_FUNCTION);
    uint16_t attributes = 0;
    DiskResult result = disk_.attributes(name_at_ds_dx(pc_, r), attributes);
    if (result.error != 0)
        return answer(r, result, 0);
    r.cx = attributes;
    succeed(r, attributes);
}

// AL = 0: DX the device word.  Standard error kept for the tests stands for
// the screen, and answers as the console.
void DosFiles::ioctl(RegisterSet& r)
{
    if (r.al != 0x00)
        return fail(r, DOS_ERROR_INVALID_FUNCTION);
    Handle* h = open_handle(r.bx);
    if (h == nullptr)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    switch (h->kind) {
    case Kind::device:
        r.dx = h->device;
        break;
    case Kind::output_file:
    case Kind::file:
        r.dx = DEVICE_WORD_FILE;
        break;
    default:
        // The console and the error sink come here; open_handle has already turned closed entries
        // away.
        r.dx = DEVICE_WORD | DEVICE_CONSOLE;
        break;
    }
    succeed(r, r.dx);
}

// AL from where (SEEK_FROM_*), CX:DX how far; DX:AX the new position.
void DosFiles::seek(RegisterSet& r)
{
    Handle* h = file_handle(r.bx);
    if (h == nullptr)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    // DosDisk::seek uses AL as a table index without checking it, so larger values must stop here.
    if (r.al > SEEK_FROM_END)
        return fail(r, DOS_ERROR_INVALID_FUNCTION);
    uint32_t position = 0;
    // The two words join before the sign is taken: CX = FFFFh, DX = FFFEh moves back by 2.
    DiskResult result = disk_.seek(h->fd, r.al, int32_t(uint32_t(r.cx) << 16 | r.dx), position);
    if (result.error != 0)
        return answer(r, result, 0);
    r.dx = uint16_t(position >> 16);
    succeed(r, uint16_t(position));
}

// AL = 0: CX the file's time, DX its date.
void DosFiles::file_time(RegisterSet& r)
{
    Handle* h = file_handle(r.bx);
    if (r.al != 0x00)
        return fail(r, DOS_ERROR_INVALID_FUNCTION);
    if (h == nullptr)
        return fail(r, DOS_ERROR_INVALID_HANDLE);
    DiskResult result = disk_.file_time(h->fd, r.cx, r.dx);
    // CX and DX are filled by the disk only on success; AX is passed back so that success leaves
    // it as it was.
    answer(r, result, r.ax);
}

} // namespace sim
