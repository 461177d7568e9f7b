#!/usr/bin/python3
"""VIDPROBE.COM on an 8086 and an 80286 under the instruction-counting
emulator (scripts/count_instructions.py), against the same PC with a 386:
the image's 8086 path asks the PC what the program's probes ask, in their
order and with their registers, and ends with the program's status; with
messages on it writes one line and then the program's own result line,
byte for byte as the program writes it into a redirected file (on the
screen DOS's console expands its tab as the program's console does, which
the DOSBox-X tests see), with NOMSG nothing; the image it runs in is the
linked one, untouched, its on-demand part unpacked only with messages on,
and nothing outside the program's block is written.

  vidprobe_8086_test.py   (the DOS programs in VIDPROBE_DOS_DIR, or build/dos)
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import count_instructions as emulator  # noqa: E402
from count_instructions import Pc  # noqa: E402

DOS_DIR = os.environ.get("VIDPROBE_DOS_DIR", "build/dos")
NEEDS_386 = b"The banner needs a 386 or later processor.\r\n"
TSENG = (0x76, b"Tseng Lab")
S3 = (0x4B, b" S3 86C8")


def rom(size, *texts):
    """A video ROM: the option-ROM signature, `size` in 512-byte blocks, and
    each (offset, text) in place; FFh elsewhere."""
    image = bytearray(b"\xFF" * 0x100)
    image[0:3] = bytes([0x55, 0xAA, size])
    for at, text in texts:
        image[at:at + len(text)] = text
    return bytes(image)


# (name, the PC, the status a 386 gives there)
PCS = [
    ("ega", Pc(), 1),
    ("mga", Pc("mga"), 3),
    ("vga", Pc("vga"), 2),
    ("et4000", Pc("vga", rom(0x40, TSENG)), 4),
    ("et3000", Pc("vga", rom(0x30, TSENG)), 5),
    ("s3", Pc("vga", rom(0x40, S3)), 6),
    ("tseng and s3: the first check wins", Pc("vga", rom(0x40, TSENG, S3)), 4),
    ("s3 text in a 24 KB rom", Pc("vga", rom(0x30, S3)), 2),
    ("tseng text in a 16 KB rom", Pc("vga", rom(0x20, TSENG)), 2),
    ("a longer tseng text", Pc("vga", rom(0x40, (0x76, b"Tseng Labs Inc"))), 4),
    ("tseng in capitals", Pc("vga", rom(0x40, (0x76, b"TSENG LAB"))), 2),
    ("tseng one byte on", Pc("vga", rom(0x40, (0x77, b"Tseng Lab"))), 2),
    ("s3 without its blank", Pc("vga", rom(0x40, (0x4B, b"S3 86C8"))), 2),
    ("a nul in the text", Pc("vga", rom(0x40, (0x76, b"Tseng\0Lab"))), 2),
    ("an et4000 rom without a vga bios", Pc("ega", rom(0x40, TSENG)), 1),
    ("chinese", Pc("vga", chinese_bx=1), 12),
    ("chinese answering 8000h, s3", Pc("vga", rom(0x40, S3), chinese_bx=0x8000), 16),
    ("chinese on an mga", Pc("mga", chinese_bx=0xFFFF), 13),
    ("resident 2 over an ega bios, s3 rom", Pc("ega", rom(0x40, S3), resident=2), 6),
    ("resident 0 over a vga bios", Pc("vga", resident=0), 1),
    ("resident 3", Pc("vga", resident=3), 3),
    ("resident 7", Pc("vga", resident=7), 0),
    ("resident ffffh", Pc("ega", resident=0xFFFF), 0),
    ("resident reversed", Pc("vga", resident="reversed"), 2),
    ("chinese, resident 7", Pc("vga", chinese_bx=1, resident=7), 10),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


class VidprobeBefore386(unittest.TestCase):
    com = read(os.path.join(DOS_DIR, "VIDPROBE.COM"))
    layout = emulator.Layout(os.path.join(DOS_DIR, "VIDPROBE.elf"))

    def run_on(self, pc, cpu, tail):
        machine = emulator.DosMachine(self.com, tail.encode(), cpu, 0x9000, self.layout, pc=pc, redirected=True)
        machine.run()
        return machine

    def test_gives_the_386_s_status_and_result_line_and_asks_what_it_asks(self):
        for name, pc, status in PCS:
            with self.subTest(name):
                on_386 = self.run_on(pc, 386, "")
                self.assertEqual(on_386.status, status, "the PC of the table")
                output = bytes(on_386.output)
                result_line = output[output.rindex(b"\t"):]
                for cpu, tail in ((8086, ""), (286, " NOMSG")):
                    old = self.run_on(pc, cpu, tail)
                    self.assertEqual(old.status, status, cpu)
                    self.assertEqual(old.asked, on_386.asked, cpu)
                    self.assertEqual(bytes(old.output), NEEDS_386 + result_line if tail == "" else b"", cpu)
                    self.assertEqual(old.image_at_exit, "same", cpu)
                    self.assertEqual(old.part_at_exit, "same" if tail == "" else "not unpacked", cpu)
                    self.assertEqual((old.ran_early, old.read_early), (set(), set()), cpu)
                    self.assertEqual(old.outside, set(), cpu)

    def test_an_ega_bios_is_asked_in_the_probes_order(self):
        # The order itself, once: a change of the probes changes this list.
        asked = self.run_on(Pc(), 8086, "").asked
        self.assertEqual([a[:2] for a in asked], [("int 10h", 0x9100), ("int 16h", 0xDB00), ("int 10h", 0x1B00),
                                                  ("read", emulator.EGA_INFO)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
