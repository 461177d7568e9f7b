#!/usr/bin/python3
"""VIDPROBE.COM on an 8086 and an 80286 under the instruction-counting
emulator (scripts/count_instructions.py), against the same PC with a 386:
the image's 8086 path asks the PC what the program's probes ask, in their
order and with their registers, and ends with the program's status; with
messages on it makes the program's console calls, BIOS and DOS, in their
order and with the registers each function reads, so that the screen, the
cursor and standard output are the 386's, on the console, into a file and
to a printer; with NOMSG it writes nothing.  The image it runs in is the
linked one, untouched; its on-demand part is unpacked only with messages
on, and nothing of it is run or read before; nothing outside the
program's block is written.  Also when every interrupt returns with the
direction flag set.

  vidprobe_8086_test.py   (the DOS programs in VIDPROBE_DOS_DIR, or build/dos)
"""
import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import count_instructions as emulator  # noqa: E402
from count_instructions import Pc  # noqa: E402

DOS_DIR = os.environ.get("VIDPROBE_DOS_DIR", "build/dos")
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


# The console's cases, on the PC given: (name, PC, command tail, standard
# output).  Rows 21 to 25 and a 22-row data area scroll; 40 columns and the
# double-byte frame wrap the cursor at the line's end.
def console_cases():
    chinese = {"chinese_bx": 1}
    return [
        ("plain, from row 10", Pc(start_row=10), "", "console"),
        ("/?, from row 25", Pc("vga", start_row=25), " /?", "console"),
        ("/?, redirected", Pc("vga", rom(0x40, TSENG), start_row=21), " /?", "file"),
        ("chinese /?, redirected", Pc("vga", **chinese), " /?", "file"),
        ("chinese, to a printer", Pc("vga", **chinese), "", "printer"),
        ("/?, to a printer", Pc(start_row=21), " /?", "printer"),
        ("chinese, from row 24", Pc(start_row=24, **chinese), "", "console"),
        ("chinese, a 22-row screen", Pc(start_row=25, bios_data={0x484: [21]}, **chinese), " x", "console"),
        ("chinese, 40 columns", Pc(start_row=5, bios_data={0x44A: [40, 0]}, **chinese), "", "console"),
        ("an mga bios: no rows or columns in the data", Pc("mga", bios_data={0x44A: [0, 0], 0x484: [0]}, **chinese),
         " /?", "console"),
        ("a word of blanks and quotes", Pc(), ' \t""', "console"),
        ("blanks only", Pc(), " \t ", "console"),
    ]


# The PCs of the table where the direction flag, left set by every
# interrupt, would change what a string instruction reads or writes: the
# chip checks' texts, the result line and the help text.
DIRECTION_PCS = {"tseng text in a 16 KB rom", "s3 without its blank", "a nul in the text", "chinese, resident 7"}


# (name, the PC with the flag set, its status, command tail)
def direction_cases():
    for name, pc, status in PCS:
        if name in DIRECTION_PCS:
            pc = copy.copy(pc)
            pc.direction_set = True
            yield name, pc, status, ""
            yield name, pc, status, " /?"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class VidprobeBefore386(unittest.TestCase):
    com = read(os.path.join(DOS_DIR, "VIDPROBE.COM"))
    layout = emulator.Layout(os.path.join(DOS_DIR, "VIDPROBE.elf"))

    def run_on(self, pc, cpu, tail, stdout="console"):
        machine = emulator.DosMachine(self.com, tail.encode(), cpu, 0x9000, self.layout, pc=pc, stdout=stdout)
        machine.run()
        return machine

    # The image untouched, the on-demand part unpacked exactly when
    # messages are on and touched by nothing before, nothing written
    # outside the block.
    def assert_parts_kept(self, run, messages, what):
        self.assertEqual(run.image_at_exit, "same", what)
        self.assertEqual(run.part_at_exit, "same" if messages else "not unpacked", what)
        self.assertEqual((run.ran_early, run.read_early), (set(), set()), what)
        self.assertEqual(run.outside, set(), what)

    def assert_as_on_a_386(self, old, on_386, what):
        self.assertEqual(old.status, on_386.status, what)
        self.assertEqual(old.asked, on_386.asked, what)
        self.assertEqual(old.console, on_386.console, what)
        self.assertEqual(bytes(old.output), bytes(on_386.output), what)
        self.assert_parts_kept(old, True, what)

    def test_gives_the_386_s_status_and_screen_and_asks_what_it_asks(self):
        for name, pc, status in PCS:
            with self.subTest(name):
                on_386 = self.run_on(pc, 386, "")
                self.assertEqual(on_386.status, status, "the PC of the table")
                self.assert_as_on_a_386(self.run_on(pc, 8086, ""), on_386, 8086)
                # Silent: the same questions and nothing written.  (The 386
                # reads the cursor first, which shows nothing.)
                silent = self.run_on(pc, 286, " NOMSG")
                self.assertEqual((silent.status, silent.asked, bytes(silent.output)), (status, on_386.asked, b""))
                self.assert_parts_kept(silent, False, 286)

    def test_makes_the_386_s_console_calls(self):
        for name, pc, tail, stdout in console_cases():
            with self.subTest(name):
                on_386 = self.run_on(pc, 386, tail, stdout)
                output = bytes(on_386.output)
                self.assertIn(b"detected.", output)
                # DOS expands a tab for the console alone: a file or a
                # printer gets the result line's tab byte.
                self.assertEqual(b"\t" in output, stdout != "console", "the 386's tab")
                self.assert_as_on_a_386(self.run_on(pc, 8086, tail, stdout), on_386, 8086)

    def test_clears_the_direction_flag_after_every_interrupt(self):
        cases = list(direction_cases())
        self.assertEqual({name for name, _, _, _ in cases}, DIRECTION_PCS, "each a PC of the table")
        for name, pc, status, tail in cases:
            with self.subTest(f"{name}, {tail!r}"):
                on_386 = self.run_on(pc, 386, tail)
                self.assertEqual(on_386.status, status, "the 386 clears it too")
                self.assert_as_on_a_386(self.run_on(pc, 8086, tail), on_386, 8086)
                silent = self.run_on(pc, 286, " nomsg")
                self.assertEqual((silent.status, bytes(silent.output)), (on_386.status, b""))

    def test_an_ega_bios_is_asked_in_the_probes_order(self):
        # The order itself, once: a change of the probes changes this list.
        asked = self.run_on(Pc(), 8086, "").asked
        self.assertEqual([a[:2] for a in asked], [("int 10h", 0x9100), ("int 16h", 0xDB00), ("int 10h", 0x1B00),
                                                  ("read", emulator.EGA_INFO)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
