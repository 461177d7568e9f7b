#!/usr/bin/python3
"""The real unpacking stub (packer/unpack.asm) under the instruction-counting
emulator (scripts/count_instructions.py): VIDPROBE.COM unpacks to its linked
image byte for byte and runs to its exit; a block too small is refused
before anything is unpacked, and nothing outside the program's block is
ever written; its "nomsg" is the program's; the format's edge cases come
back byte for byte from images packed here.  (tests/vidprobe_8086_test.py
holds the processors before the 386.)

  compack_stub_test.py COMPACK STUB.ASM   (the DOS programs in VIDPROBE_DOS_DIR,
                                         or build/dos; `make dosbox-test` runs it)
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

COMPACK, STUB = sys.argv[1:3]
DOS_DIR = os.environ.get("VIDPROBE_DOS_DIR", "build/dos")
MEMORY_MESSAGE = b"This program needs more memory.\r\n"
WHOLE_SEGMENT = 0x9000
# The stub's include folders: the start-up guard and its facts, as make builds them.
STUB_INCLUDES = ["-I", os.path.join(os.path.dirname(os.path.abspath(STUB)), "..", "runtime", "dos", ""),
                 "-I", os.path.join(DOS_DIR, "facts", "")]


def run(com, tail="", cpu=386, block=WHOLE_SEGMENT, expect=None, stop_at_image=False, tail_length=None):
    machine = emulator.DosMachine(read(com), tail.encode("latin-1"), cpu, block, read(expect) if expect else None,
                                  stop_at_image, tail_length)
    machine.run()
    return machine


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def bss_end(elf):
    symbols = subprocess.run(["nm", elf], capture_output=True, text=True, check=True).stdout
    return next(int(f.split()[0], 16) for f in symbols.splitlines() if f.endswith(" __bss_end"))


def pack(image, work, name, options=()):
    """A .COM of `image` behind the real stub, needing its image and a 4 KiB
    stack, and with no 8086 path: it is run on a 386 only."""
    img, lz, inc, com = (os.path.join(work, name + ext) for ext in (".img", ".lz", ".inc", ".com"))
    write(img, image)
    subprocess.run([COMPACK, *options, img, lz, inc], check=True)
    paragraphs = (0x100 + len(image) + 4096 + 15) // 16
    subprocess.run(["nasm", "-f", "bin", *STUB_INCLUDES, f"-DIMAGE_INFO=\"{inc}\"", f"-DIMAGE_DATA=\"{lz}\"",
                    f"-DIMAGE_PARAGRAPHS={paragraphs}", "-DOLD_PROCESSOR_ENTRY=100h", "-o", com, STUB], check=True)
    return com, img


class Vidprobe(unittest.TestCase):
    com = os.path.join(DOS_DIR, "VIDPROBE.COM")
    image = os.path.join(DOS_DIR, "VIDPROBE.IMG")

    def test_unpacks_the_linked_image_and_runs_to_its_exit(self):
        for tail in (" NOMSG", ""):
            with self.subTest(tail=tail):
                m = run(self.com, tail, expect=self.image)
                self.assertEqual(m.image_check, "same")
                self.assertEqual(m.status, 1)  # an EGA
                self.assertEqual(m.outside, set())
                self.assertGreater(m.counts["stub"][0], 0)
                self.assertGreater(m.counts["program"][0], 0)
                self.assertEqual(m.output == b"", tail == " NOMSG")

    def test_nomsg_is_the_first_word_as_the_program_splits_it(self):
        # (tail, its length byte if not its length, silent): the stub's word
        # before unpacking and the program's own from its command-line split.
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
                    m = run(self.com, tail, cpu=cpu, tail_length=length)
                    self.assertEqual(m.output == b"", silent, bytes(m.output[:60]))

    def test_a_block_too_small_is_refused_and_nothing_outside_it_is_written(self):
        need = self.smallest_block()
        file_end = 0x100 + os.path.getsize(self.com)
        self.assertGreaterEqual(need * 16, bss_end(os.path.join(DOS_DIR, "VIDPROBE.elf")) + 4096)
        self.assertGreater(need * 16, 2 * file_end - 0x100)  # the copy lies above the file
        for tail, said in ((" NOMSG", b""), ("", MEMORY_MESSAGE)):
            with self.subTest(block="just below", tail=tail):
                m = run(self.com, tail, block=need - 1, expect=self.image)
                self.assertEqual((m.status, bytes(m.output)), (0, said))
                self.assertEqual(m.image_check, "not reached")
                self.assertEqual(m.outside, set())
                beyond_the_file = [a for a in m.outside | m.written if a >= emulator.PSP * 16 + file_end]
                self.assertLessEqual(len(beyond_the_file), 64, "only the stack at the block's top")
            with self.subTest(block="at the need", tail=tail):
                m = run(self.com, tail, block=need, expect=self.image)
                self.assertEqual((m.status, m.image_check), (1, "same"))
                self.assertEqual(m.outside, set())
        with self.subTest(block="too small on an old processor"):
            m = run(self.com, cpu=286, block=need - 1)
            self.assertEqual((m.status, bytes(m.output)), (0, MEMORY_MESSAGE))

    def smallest_block(self):
        low, high = 0x10, 0x1000  # refused, accepted
        while high - low > 1:
            middle = (low + high) // 2
            m = run(self.com, " NOMSG", block=middle, stop_at_image=True)
            low, high = (low, middle) if m.phase == "program" else (middle, high)
        return high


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
    rng = random.Random(86)
    noise = bytes(rng.randrange(256) for _ in range(30000))
    return {
        "empty": b"",
        "one byte": b"A",
        "two bytes": b"\x00\x00",
        "a long match": b"\xF6" * 40000,
        "long literal runs": noise[:20000],
        "a far distance": noise + noise[:300],
        "the last distance again": (b"ab" + noise[:5]) * 300,
        "mixed": mixed(1),
        "mixed, packed for fewer instructions": (mixed(2), ("--per-instruction", "256")),
    }


class EdgeCases(unittest.TestCase):
    def test_each_comes_back_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as work:
            for i, (name, case) in enumerate(edge_cases().items()):
                image, options = case if isinstance(case, tuple) else (case, ())
                with self.subTest(name):
                    com, img = pack(image, work, f"case{i}", options)
                    m = run(com, expect=img, stop_at_image=True)
                    self.assertEqual(m.image_check, "same")
                    self.assertEqual(m.outside, set())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
