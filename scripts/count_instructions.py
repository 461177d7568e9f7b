#!/usr/bin/python3
"""Runs a .COM program from load to exit on an instruction-counting
emulator (Unicorn, 16-bit mode) over a small model of DOS and of a PC
(an EGA unless told otherwise: see Pc), and counts its instructions.

Each iteration of a rep string instruction counts as one instruction (the
iterations are also counted apart).  For VIDPROBE.COM, whose link
(VIDPROBE.elf beside it) places its on-demand part after room for its
packed form (machine/dos/com.ld), the count is split into the unpacker's
instructions (packer/unpack.asm) and the program's, and what the run does
with that part is watched: whether it executed or read any of it (packed
or unpacked) before the unpacker had run.

  count_instructions.py run COM [--tail TEXT] [--cpu 386|286|8086]
        [--block PARAGRAPHS]
      one run; prints "name value" lines: status, output, unpacker and
      program instructions and rep iterations, the image and the on-demand
      part at exit, what was touched early, the bytes written outside the
      program's block.
  count_instructions.py bench COM
      the start-up table of `make bench`.
"""
import argparse
import os
import subprocess
import sys

from unicorn import (Uc, UcError, UC_ARCH_X86, UC_MODE_16, UC_HOOK_CODE, UC_HOOK_INTR, UC_HOOK_MEM_WRITE,
                     UC_HOOK_MEM_READ)
from unicorn.x86_const import (UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
                               UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_IP, UC_X86_REG_CS,
                               UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_EFLAGS)

PSP = 0x1000                 # the program's segment
TOP_OF_MEMORY = 0xA000       # PSP:0002 on a PC with 640 KiB
VIDEO_MEMORY = range(0xA0000, 0xC0000)
MOST_INSTRUCTIONS = 50_000_000
CARRY = 0x0001
DIRECTION = 0x0400
# IOCTL 4400h's device word for standard output: the console (a character
# device with the console's input and output bits), a file on C: (its drive,
# 2, in the bits where a device has the console's), a printer (a device, not
# the console: DOS gives it the tab byte).
STDOUT_WORDS = {"console": 0x80D3, "file": 0x0002, "printer": 0x80C0}
REP_PREFIXES = (0xF2, 0xF3)
SEGMENT_PREFIXES = (0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67)

# The BIOS data area of a colour EGA in mode 3 (80 x 25), cursor at 0,0.
BIOS_DATA = {0x449: [3], 0x44A: [80, 0], 0x44C: [0x00, 0x10], 0x450: [0, 0], 0x460: [7, 6], 0x462: [0],
             0x463: [0xD4, 0x03], 0x484: [24], 0x485: [14, 0], 0x487: [0x60], 0x488: [0xF9]}
EGA_INFO = 0x487
VIDEO_ROM = 0xC0000
VIDEO_ROM_BYTES = 0x10000


class Layout:
    """Where a link put a program's parts, from its ELF's symbols (offsets
    in the program's segment): the image as stored (the file's bytes up to
    the packed form), the packed form's room, the on-demand part and the
    unpacker's code; the least block it asks for.  Its .IMG and .OND beside
    it are the bytes the image and the part must hold."""

    def __init__(self, elf):
        symbols = {}
        for line in subprocess.run(["nm", "-S", elf], capture_output=True, text=True, check=True).stdout.splitlines():
            f = line.split()
            if len(f) < 3:
                continue  # undefined
            symbols[f[-1]] = (int(f[0], 16), int(f[1], 16) if len(f) == 4 else 0)
        at = {name: value for name, (value, _) in symbols.items()}
        self.packed = range(at["__packed_start"], at["__on_demand_start"])
        self.on_demand = range(at["__on_demand_start"], at["__on_demand_end"])
        near, near_size = symbols["unpack_on_demand_near"]
        self.unpacker = range(min(at["unpack_on_demand"], near), near + near_size)
        self.paragraphs_needed = at["__paragraphs_needed"]
        stem = os.path.splitext(elf)[0]
        self.image = read(stem + ".IMG")
        self.part = read(stem + ".OND")

    @classmethod
    def beside(cls, com):
        elf = os.path.splitext(com)[0] + ".elf"
        return cls(elf) if os.path.exists(elf) else None


class Pc:
    """What the probes find: the adapter ("ega", "vga": a VGA BIOS, which
    answers the functionality/state call, or "mga": neither BIOS, the EGA
    byte zero), the video ROM's first bytes (the rest FFh, as where no ROM
    is), the Chinese system's answer BX to AX=9100h (0: not loaded), and the
    resident display service's class (None: not loaded; "reversed": its
    signature the wrong way round).  Also the cursor's row at the start
    (from 1), BIOS data bytes other than BIOS_DATA's ({address: [bytes]}),
    and whether every interrupt returns with the direction flag set."""

    def __init__(self, adapter="ega", rom=b"", chinese_bx=0, resident=None, start_row=1, bios_data=None,
                 direction_set=False):
        self.adapter, self.rom, self.chinese_bx, self.resident = adapter, rom, chinese_bx, resident
        self.start_row, self.bios_data, self.direction_set = start_row, bios_data or {}, direction_set


class Stop(Exception):
    pass


class DosMachine:
    """One run of `program` (its file's bytes) with the command tail `tail`,
    on a `cpu` (386, 286 or 8086) with a block of `block` paragraphs, its
    standard output one of STDOUT_WORDS (only the console's shows on the
    screen).  With a Layout, its parts are told apart and watched."""

    def __init__(self, program, tail, cpu, block, layout=None, tail_length=None, pc=None, stdout="console"):
        self.uc = Uc(UC_ARCH_X86, UC_MODE_16)
        self.uc.mem_map(0, 0x100000)
        self.cpu = cpu
        self.block_end = (PSP + block) * 16
        self.layout = layout
        self.output = bytearray()
        self.status = None
        self.counts = {"unpack": [0, 0], "program": [0, 0]}
        self.pc = pc or Pc()
        self.stdout_word = STDOUT_WORDS[stdout]  # IOCTL 4400h's answer for standard output
        self.asked = []  # what the probes ask, in order: interrupts and memory read
        self.console = []  # the console's calls, in order, with the registers each function reads
        self.last_address = None
        self.patch_at = None
        self.patch = None
        self.unpacked = False      # the unpacker has run to its end
        self.ran_early = set()     # the on-demand part's code run before that
        self.read_early = set()    # its bytes, or the packed ones, read before that (not by the unpacker)
        self.image_at_exit = "not reached"
        self.part_at_exit = "not reached"
        self.outside = set()
        self.written = set()
        self.load(program, tail, len(tail) if tail_length is None else tail_length)

    # The tail's length byte is its length unless given (a program that
    # starts another may give any).
    def load(self, program, tail, tail_length):
        base = PSP * 16
        psp = bytearray(256)
        psp[0:2] = b"\xCD\x20"
        psp[2:4] = (PSP + (self.block_end // 16 - PSP)).to_bytes(2, "little")
        psp[0x80] = tail_length
        psp[0x81:0x81 + len(tail) + 1] = tail + b"\r"
        self.uc.mem_write(base, bytes(psp))
        self.uc.mem_write(base + 0x100, program)
        for address, data in {**BIOS_DATA, 0x451: [self.pc.start_row - 1], **self.pc.bios_data}.items():
            self.uc.mem_write(address, bytes(data))
        self.uc.mem_write(EGA_INFO, bytes([0 if self.pc.adapter == "mga" else 0x60]))
        rom = self.pc.rom[:VIDEO_ROM_BYTES]
        self.uc.mem_write(VIDEO_ROM, rom + b"\xFF" * (VIDEO_ROM_BYTES - len(rom)))
        for reg in (UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS):
            self.uc.reg_write(reg, PSP)
        self.uc.reg_write(UC_X86_REG_SP, 0xFFFE)  # as DOS leaves it, whatever the block
        self.uc.reg_write(UC_X86_REG_AX, 0)
        self.uc.hook_add(UC_HOOK_CODE, self.on_instruction)
        self.uc.hook_add(UC_HOOK_INTR, self.on_interrupt)
        self.uc.hook_add(UC_HOOK_MEM_WRITE, self.on_write)
        self.uc.hook_add(UC_HOOK_MEM_READ, self.on_probe_read, begin=EGA_INFO, end=EGA_INFO)
        self.uc.hook_add(UC_HOOK_MEM_READ, self.on_probe_read, begin=VIDEO_ROM, end=VIDEO_ROM + VIDEO_ROM_BYTES - 1)
        if self.layout:
            self.uc.hook_add(UC_HOOK_MEM_READ, self.on_part_read, begin=base + self.layout.packed.start,
                             end=base + self.layout.on_demand.stop - 1)

    def run(self):
        try:
            self.uc.emu_start(PSP * 16 + 0x100, 0)
        except (UcError, Stop) as error:
            if self.status is None:
                raise SystemExit(f"count_instructions: stopped: {error} at "
                                 f"{self.uc.reg_read(UC_X86_REG_CS):04X}:{self.uc.reg_read(UC_X86_REG_IP):04X}")

    # ---- counting -------------------------------------------------------

    def in_unpacker(self, offset):
        return self.layout is not None and offset in self.layout.unpacker

    def on_instruction(self, uc, address, size, _):
        if self.patch_at is not None:
            self.patch_pushed()
        offset = address - PSP * 16
        phase = "unpack" if self.in_unpacker(offset) else "program"
        if phase == "program" and self.counts["unpack"][0] > 0:
            self.unpacked = True
        if self.layout and not self.unpacked and offset in self.layout.on_demand:
            self.ran_early.add(offset)
        opcode = uc.mem_read(address, 1)[0]
        count = self.counts[phase]
        if address == self.last_address and self.is_rep(address):
            count[1] += 1
        else:
            count[0] += 1
        self.last_address = address
        if count[0] > MOST_INSTRUCTIONS:
            raise Stop("too many instructions")
        if self.cpu != 386 and opcode in (0x9C, 0x54):  # pushf, push sp
            self.patch_at = uc.reg_read(UC_X86_REG_SP) - 2
            self.patch = self.old_flags if opcode == 0x9C else self.old_push_sp

    def on_part_read(self, uc, access, address, size, value, _):
        ip = uc.reg_read(UC_X86_REG_IP)
        if not self.unpacked and not self.in_unpacker(ip):
            self.read_early.update(range(address - PSP * 16, address - PSP * 16 + size))

    def is_rep(self, address):
        code = self.uc.mem_read(address, 4)
        i = 0
        while code[i] in SEGMENT_PREFIXES and i < 3:
            i += 1
        return code[i] in REP_PREFIXES

    # What an older processor pushes where the processor check looks:
    # FLAGS with bits 12-15 set on an 8086 and an 80186, clear on an 80286
    # in real mode; and for push sp, SP as the push leaves it on an 8086.
    def patch_pushed(self):
        at = self.uc.reg_read(UC_X86_REG_SS) * 16 + self.patch_at
        word = int.from_bytes(self.uc.mem_read(at, 2), "little")
        self.uc.mem_write(at, (self.patch(word) & 0xFFFF).to_bytes(2, "little"))
        self.patch_at = None

    def old_flags(self, flags):
        return flags | 0xF000 if self.cpu == 8086 else flags & 0x0FFF

    def old_push_sp(self, sp):
        return sp - 2 if self.cpu == 8086 else sp

    # The image as the file holds it, and the on-demand part as linked, at
    # the program's exit: "same", "differs at ..." or (the part) "not unpacked".
    def compare_at_exit(self):
        if self.layout is None:
            return
        self.image_at_exit = self.compare(0x100, self.layout.image)
        if self.counts["unpack"][0] == 0:
            self.part_at_exit = "not unpacked"
        else:
            self.part_at_exit = self.compare(self.layout.on_demand.start, self.layout.part)

    def compare(self, offset, expected):
        got = self.uc.mem_read(PSP * 16 + offset, len(expected))
        differ = [i for i in range(len(got)) if got[i] != expected[i]]
        return "same" if not differ else f"differs at {offset + differ[0]:#x} ({len(differ)} bytes)"

    def on_probe_read(self, uc, access, address, size, value, _):
        self.asked.append(("read", address, size))

    def on_write(self, uc, access, address, size, value, _):
        for a in range(address, address + size):
            self.written.add(a)
            if not (PSP * 16 <= a < self.block_end) and a not in VIDEO_MEMORY:
                self.outside.add(a)

    # ---- DOS and the BIOS -----------------------------------------------

    def reg(self, r):
        return self.uc.reg_read(r)

    def set(self, r, value):
        self.uc.reg_write(r, value & 0xFFFF)

    def set_carry(self, on):
        flags = self.reg(UC_X86_REG_EFLAGS)
        self.uc.reg_write(UC_X86_REG_EFLAGS, flags | CARRY if on else flags & ~CARRY)

    def on_interrupt(self, uc, number, _):
        handler = {0x21: self.dos, 0x10: self.video_bios, 0x16: self.keyboard_bios}.get(number)
        if handler is None:
            raise Stop(f"int {number:02X}h")
        handler()
        if self.pc.direction_set:
            self.uc.reg_write(UC_X86_REG_EFLAGS, self.reg(UC_X86_REG_EFLAGS) | DIRECTION)

    def dos(self):
        ax = self.reg(UC_X86_REG_AX)
        ah = ax >> 8
        ds = self.reg(UC_X86_REG_DS) * 16
        dx = self.reg(UC_X86_REG_DX)
        if ah == 0x4C:
            self.status = ax & 0xFF
            self.compare_at_exit()
            raise Stop("exit")
        if ah == 0x09:
            text = bytearray()
            while (c := self.uc.mem_read(ds + dx + len(text), 1)[0]) != ord("$"):
                text.append(c)
            self.output += text
        elif ah == 0x40:
            count = self.reg(UC_X86_REG_CX)
            data = bytes(self.uc.mem_read(ds + dx, count))
            self.console.append(("write", ax, self.reg(UC_X86_REG_BX), data))
            self.output += data
            if self.stdout_word == STDOUT_WORDS["console"]:
                for char in data:
                    self.teletype(char)
            self.set(UC_X86_REG_AX, count)
            self.set_carry(False)
        elif ax == 0x4400:
            self.console.append(("ioctl", ax, self.reg(UC_X86_REG_BX), dx))
            self.set(UC_X86_REG_DX, self.stdout_word)
            self.set_carry(False)
        elif ah == 0x30:
            self.set(UC_X86_REG_AX, 0x0005)
        else:
            raise Stop(f"int 21h AX={ax:04X}")

    def cursor(self):
        col, row = self.uc.mem_read(0x450, 2)
        return row, col

    def set_cursor(self, row, col):
        self.uc.mem_write(0x450, bytes([col, row]))

    def teletype(self, char):
        row, col = self.cursor()
        if char == 13:
            col = 0
        elif char == 10:
            row = min(row + 1, 24)
        elif char != 7:
            col += 1
            if col == 80:
                col, row = 0, min(row + 1, 24)
        self.set_cursor(row, col)

    def video_bios(self):
        # An EGA's BIOS, or a VGA's, which answers the functionality/state
        # call (AX=1B00h); no display combination call; the Chinese system
        # answering AX=9100h and taking requests (AH=80h) when loaded.
        ax = self.reg(UC_X86_REG_AX)
        ah = ax >> 8
        reads = {0x02: (UC_X86_REG_BX, UC_X86_REG_DX), 0x03: (UC_X86_REG_BX,),
                 0x06: (UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX),
                 0x09: (UC_X86_REG_BX, UC_X86_REG_CX)}.get(ah, ())
        self.console.append(("int 10h", ax, *(self.reg(r) for r in reads)))
        if ax == 0x1B00:
            self.asked.append(("int 10h", ax, self.reg(UC_X86_REG_BX)))
            if self.pc.adapter == "vga":
                self.set(UC_X86_REG_AX, 0x1B)
        elif ax == 0x9100:
            self.asked.append(("int 10h", ax, self.reg(UC_X86_REG_BX), self.reg(UC_X86_REG_CX),
                               self.reg(UC_X86_REG_DX)))
            if self.pc.chinese_bx:
                self.set(UC_X86_REG_BX, self.pc.chinese_bx)
        elif ah == 0x80:
            self.asked.append(("int 10h", ax))
        elif ah == 0x02:
            dx = self.reg(UC_X86_REG_DX)
            self.set_cursor(dx >> 8, dx & 0xFF)
        elif ah == 0x03:
            row, col = self.cursor()
            self.set(UC_X86_REG_DX, row << 8 | col)
            self.set(UC_X86_REG_CX, 0x0607)
        elif ah == 0x0E:
            self.teletype(ax & 0xFF)
        elif ah == 0x0F:
            self.set(UC_X86_REG_AX, 80 << 8 | 3)
            self.set(UC_X86_REG_BX, self.reg(UC_X86_REG_BX) & 0x00FF)
        # Writing characters, scrolling, the cursor's shape, and the calls
        # an EGA does not know, leave the registers as they were.

    def keyboard_bios(self):
        # The resident display service, when loaded: the reply word of the
        # block at ES:BX; otherwise AX=DB00h goes unanswered.
        if self.reg(UC_X86_REG_AX) != 0xDB00:
            return
        block = self.reg(UC_X86_REG_ES) * 16 + self.reg(UC_X86_REG_BX)
        query = self.reg(UC_X86_REG_DX)
        self.asked.append(("int 16h", 0xDB00, self.reg(UC_X86_REG_CX), query, bytes(self.uc.mem_read(block, 4))))
        reply = {None: None, "reversed": b"HP"}.get(self.pc.resident, b"PH") if query == 0 else None
        if query == 2 and self.pc.resident not in (None, "reversed"):
            reply = self.pc.resident.to_bytes(2, "little")
        if reply is not None:
            self.uc.mem_write(block + 2, reply)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(args):
    machine = DosMachine(read(args.com), args.tail.encode(), args.cpu, args.block, Layout.beside(args.com))
    machine.run()
    return machine


def report(machine):
    print("status", "none" if machine.status is None else machine.status)
    print("output", repr(bytes(machine.output))[2:-1])
    for phase, (instructions, iterations) in machine.counts.items():
        print(f"{phase}_instructions", instructions)
        print(f"{phase}_rep_iterations", iterations)
    print("image_at_exit", machine.image_at_exit)
    print("on_demand_at_exit", machine.part_at_exit)
    print("on_demand_run_early", len(machine.ran_early))
    print("on_demand_read_early", len(machine.read_early))
    print("outside_writes", len(machine.outside))


# The runs of `make bench-start`: (name, command tail, processor).
BENCH_RUNS = [("NOMSG", " NOMSG", 386), ("with messages", "", 386), ("VIDPROBE /?", " /?", 386),
              ("on a 286, NOMSG", " NOMSG", 286), ("on an 8086, NOMSG", " NOMSG", 8086),
              ("on an 8086, messages", "", 8086), ("on an 8086, /?", " /?", 8086)]


def bench(com):
    layout = Layout.beside(com)
    sizes = [f"{os.path.getsize(com)} bytes"]
    for suffix, what in ((".IMG", "image as stored"), (".OND", "on-demand part"), (".lz", "packed")):
        other = os.path.splitext(com)[0] + suffix
        if os.path.exists(other):
            sizes.append(f"{what} {os.path.getsize(other)}")
    print(f"{com}: {', '.join(sizes)}")
    print("instructions from load to exit, each iteration of a rep string instruction counted as one:")
    print(f"  {'run':<22} {'total':>8} {'unpack':>8} {'program':>8}   of them rep iterations: unpack, program")
    for name, tail, cpu in BENCH_RUNS:
        m = DosMachine(read(com), tail.encode(), cpu, TOP_OF_MEMORY - PSP, layout)
        m.run()
        unpack, program = (sum(m.counts[p]) for p in ("unpack", "program"))
        print(f"  {name:<22} {unpack + program:>8} {unpack:>8} {program:>8}   "
              f"{m.counts['unpack'][1]}, {m.counts['program'][1]}   (status {m.status})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    one = sub.add_parser("run")
    one.add_argument("com")
    one.add_argument("--tail", default="", help="the command tail, without its leading blank")
    one.add_argument("--cpu", type=int, choices=(386, 286, 8086), default=386)
    one.add_argument("--block", type=lambda v: int(v, 0), default=TOP_OF_MEMORY - PSP,
                     help="the program's block in paragraphs, PSP included")
    b = sub.add_parser("bench")
    b.add_argument("com")
    args = parser.parse_args()
    if args.command == "bench":
        bench(args.com)
    else:
        if args.tail:
            args.tail = " " + args.tail
        report(run(args))


if __name__ == "__main__":
    main()
