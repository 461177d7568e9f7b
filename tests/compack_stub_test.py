#!/usr/bin/python3
"""The real unpacker (packer/unpack.asm) and VIDPROBE.COM's start under the
instruction-counting emulator (scripts/count_instructions.py): a NOMSG run
executes and reads nothing of the on-demand part, packed or not; a run with
messages unpacks it to its linked bytes before any of it runs; a block
below the link's need is refused before anything is unpacked, the need
itself runs, and nothing outside the block is ever written; the guard's
"nomsg" is the program's; and the format's edge cases come back byte for
byte through the real link (com.ld), packer and unpacker, which leaves
every register as it was.  (tests/vidprobe_8086_test.py holds the 8086
path's probes and result line.)

  compack_stub_test.py COMPACK UNPACK.ASM COM.LD   (the DOS programs in
                                   VIDPROBE_DOS_DIR, or build/dos; `make dosbox-test` runs it)
"""
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import count_instructions as emulator  # noqa: E402

COMPACK, UNPACKER, LINKER_SCRIPT = sys.argv[1:4]
DOS_DIR = os.environ.get("VIDPROBE_DOS_DIR", "build/dos")
MEMORY_MESSAGE = b"This program needs more memory.\r\n"
WHOLE_SEGMENT = 0x9000


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def run(com, layout, tail="", cpu=386, block=WHOLE_SEGMENT, tail_length=None):
    machine = emulator.DosMachine(read(com), tail.encode("latin-1"), cpu, block, layout, tail_length)
    machine.run()
    return machine


class Vidprobe(unittest.TestCase):
    com = os.path.join(DOS_DIR, "VIDPROBE.COM")
    layout = emulator.Layout(os.path.join(DOS_DIR, "VIDPROBE.elf"))

    def test_a_nomsg_run_touches_nothing_of_the_on_demand_part(self):
        for cpu in (386, 286, 8086):
            with self.subTest(cpu=cpu):
                m = run(self.com, self.layout, " NOMSG", cpu)
                self.assertEqual((m.status, bytes(m.output)), (1, b""))  # an EGA
                self.assertEqual(m.counts["unpack"], [0, 0])
                self.assertEqual((m.ran_early, m.read_early), (set(), set()))
                self.assertEqual((m.image_at_exit, m.part_at_exit), ("same", "not unpacked"))
                self.assertEqual(m.outside, set())

    def test_a_run_with_messages_unpacks_the_part_before_it_runs_any(self):
        for tail in ("", " /?"):
            for cpu in (386, 8086):
                with self.subTest(tail=tail, cpu=cpu):
                    m = run(self.com, self.layout, tail, cpu)
                    self.assertEqual(m.status, 1)
                    self.assertTrue(m.output.endswith(b"EGA detected."), bytes(m.output[-40:]))
                    self.assertGreater(m.counts["unpack"][0], 0)
                    self.assertEqual((m.ran_early, m.read_early), (set(), set()))
                    self.assertEqual((m.image_at_exit, m.part_at_exit), ("same", "same"))
                    self.assertEqual(m.outside, set())

    def test_the_packed_part_fits_the_room_the_link_left(self):
        self.assertEqual(read(self.com), self.layout.image + read(os.path.join(DOS_DIR, "VIDPROBE.lz")))
        self.assertEqual(0x100 + len(self.layout.image), self.layout.packed.start)
        self.assertLessEqual(os.path.getsize(os.path.join(DOS_DIR, "VIDPROBE.lz")), len(self.layout.packed))

    def test_nomsg_is_the_first_word_as_the_program_splits_it(self):
        # (tail, its length byte if not its length, silent): the guard's word
        # on an older processor and the program's own from its command-line split.
        cases = [
            (" nomsg", None, True), ("\tNoMsG\t/?", None, True), (' "nomsg"', None, True),
            (' no"MS"g', None, True), (' "nomsg', None, True), (' "nomsg" x', None, True),
            (' "" nomsg', None, False), (' "nomsg x"', None, False), (" nomsg/?", None, False),
            (" nomsgx", None, False), (" /nomsg", None, False), (" nom", None, False), ("", None, False),
            (" nomsg\0x", None, True), (" nom\0sg", None, False), (" \0nomsg", None, False),
            (" nomsgx", 6, True), (" nomsg", 4, False), (" nomsg\rx", 8, True),
            (" " * 122 + "nomsg", None, True),  # 127 bytes: the carriage return lies past the tail
            (" " * 123 + "nomsg", 128, False),  # the first 127 bytes hold "nomsg" cut short
        ]
        for tail, length, silent in cases:
            for cpu in (386, 286):
                with self.subTest(tail=tail, length=length, cpu=cpu):
                    m = run(self.com, self.layout, tail, cpu=cpu, tail_length=length)
                    self.assertEqual(m.output == b"", silent, bytes(m.output[:60]))

    def test_a_block_below_the_need_is_refused_and_nothing_outside_it_is_written(self):
        need = self.layout.paragraphs_needed
        self.assertGreaterEqual(need * 16, self.layout.on_demand.stop + 4096)
        for cpu in (386, 286):
            for tail, said in ((" NOMSG", b""), ("", MEMORY_MESSAGE)):
                with self.subTest(block="just below", tail=tail, cpu=cpu):
                    m = run(self.com, self.layout, tail, cpu, block=need - 1)
                    self.assertEqual((m.status, bytes(m.output)), (0, said))
                    self.assertEqual(m.counts["unpack"], [0, 0])
                    self.assertEqual(m.outside, set())
                with self.subTest(block="at the need", tail=tail, cpu=cpu):
                    m = run(self.com, self.layout, tail, cpu, block=need)
                    self.assertEqual((m.status, m.image_at_exit), (1, "same"))
                    self.assertEqual(m.part_at_exit, "not unpacked" if tail else "same")
                    self.assertEqual(m.outside, set())


# A program that sets every register, calls the unpacker with the
# direction flag set and ES elsewhere, and exits with status 0 when all
# came back as they were (DF clear), else 1; its on-demand part the case.
HARNESS = """
        bits    16
        extern  unpack_on_demand_near
        section .startup progbits alloc exec nowrite align=1
        mov     ax, 0B800h
        mov     es, ax
        mov     ax, 1111h
        mov     bx, 2222h
        mov     cx, 3333h
        mov     dx, 4444h
        mov     si, 5555h
        mov     di, 6666h
        mov     bp, 7777h
        std
        call    unpack_on_demand_near
        pushf
        cmp     ax, 1111h
        jne     bad
        cmp     bx, 2222h
        jne     bad
        cmp     cx, 3333h
        jne     bad
        cmp     dx, 4444h
        jne     bad
        cmp     si, 5555h
        jne     bad
        cmp     di, 6666h
        jne     bad
        cmp     bp, 7777h
        jne     bad
        mov     ax, es
        cmp     ax, 0B800h
        jne     bad
        pop     ax
        test    ah, 4
        jnz     bad
        mov     ax, 4C00h
        int     21h
bad:    mov     ax, 4C01h
        int     21h
        section .on_demand progbits alloc noexec nowrite align=1
        incbin  PART
"""


def pack(part, work, name, options=()):
    """A .COM as VIDPROBE.COM is made, of the harness and the unpacker with
    `part` as its on-demand part; gives it and its layout."""
    stem = os.path.join(work, name)
    write(stem + ".part", part)
    write(stem + ".asm", HARNESS.encode())
    for source, obj in ((stem + ".asm", stem + ".o"), (UNPACKER, stem + "_unpack.o")):
        subprocess.run(["nasm", "-f", "elf32", f"-DPART=\"{stem}.part\"", "-o", obj, source], check=True)
    subprocess.run(["ld", "-m", "elf_i386", "--no-warn-rwx-segments", "-T", LINKER_SCRIPT, "-o", stem + ".elf",
                    stem + ".o", stem + "_unpack.o"], check=True)
    subprocess.run(["objcopy", "-O", "binary", "-R", ".on_demand", stem + ".elf", stem + ".IMG"], check=True)
    subprocess.run(["objcopy", "-O", "binary", "-j", ".on_demand", stem + ".elf", stem + ".OND"], check=True)
    subprocess.run([COMPACK, *options, stem + ".OND", stem + ".lz"], check=True)
    write(stem + ".com", read(stem + ".IMG") + read(stem + ".lz"))
    return stem + ".com", emulator.Layout(stem + ".elf")


def mixed(seed):
    """Code-like bytes: repeats near and far, runs and random bytes."""
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < 6000:
        kind = rng.randrange(4)
        if kind == 0 or len(out) < 10:
            out.append(rng.randrange(256))
        elif kind == 1:
            out += bytes([rng.randrange(256)]) * rng.randrange(300)
        else:
            start = rng.randrange(len(out))
            out += bytes(out[start + i % (len(out) - start)] for i in range(1 + rng.randrange(40)))
    return bytes(out)


def edge_cases():
    # Each part and its room fit the segment with the stack: at most 20 KB.
    rng = random.Random(86)
    noise = bytes(rng.randrange(256) for _ in range(20000))
    return {
        "one byte": b"A",
        "two bytes": b"\x00\x00",
        "a long match": b"\xF6" * 20000,
        "long literal runs": noise[:19000],
        "a far distance": noise[:19000] + noise[:300],
        "the last distance again": (b"ab" + noise[:5]) * 300,
        "mixed": mixed(1),
        "mixed, packed for fewer instructions": (mixed(2), ("--per-instruction", "256")),
    }


class EdgeCases(unittest.TestCase):
    def test_each_comes_back_byte_for_byte_and_the_registers_as_they_were(self):
        with tempfile.TemporaryDirectory() as work:
            for i, (name, case) in enumerate(edge_cases().items()):
                part, options = case if isinstance(case, tuple) else (case, ())
                with self.subTest(name):
                    com, layout = pack(part, work, f"case{i}", options)
                    self.assertEqual(layout.part, part)
                    m = run(com, layout)
                    self.assertEqual(m.status, 0, "a register changed")
                    self.assertEqual(m.part_at_exit, "same")
                    self.assertEqual(m.outside, set())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
