#!/usr/bin/python3
"""The size of VIDPROBE.COM against its goal, and where the bytes of its two
parts go: the image as the file stores it, and the on-demand part that the
file holds packed (machine/dos/com.ld).  Every byte of either counts for
one object, named by its source: an instruction for the source file of the
innermost function it comes from (after link-time optimisation one
function holds code of many sources; a header's inline function counts for
the file that uses it), data for the object that defines its symbol, a
string literal for the object of the function that uses it, and alignment
for the object before it.  Then each function's and data object's bytes,
with names demangled.

  size_report.py COM ELF OBJECT...   (an object is named by its source:
                                      CMake builds SOURCE into TARGET.dir/SOURCE.o)
"""
import bisect
import collections
import os
import re
import subprocess
import sys

GOAL = 4096
CLONE = re.compile(r"\.(constprop|isra|part|lto_priv|cold)(\.\d+)?")


def lines(*command, stdin=None):
    return subprocess.run(command, capture_output=True, text=True, check=True, input=stdin).stdout.splitlines()


def source_name(obj):
    return re.sub(r"\.(cpp|S|asm)\.o$", ".o", obj.split(".dir/", 1)[-1])


def plain(name):
    return CLONE.sub("", name)


def main():
    com, elf, objects = sys.argv[1], sys.argv[2], sys.argv[3:]
    stem = os.path.splitext(com)[0]
    at = {f[2]: int(f[0], 16) for f in (l.split() for l in lines("nm", elf)) if len(f) == 3}
    parts = [("stored", range(0x100, at["__packed_start"])),
             ("on demand", range(at["__on_demand_start"], at["__on_demand_end"]))]

    # Which object defines each symbol, by its name in the objects.
    owner, data_names = {}, set()
    for obj in objects:
        for l in lines("objdump", "-t", obj):
            f = l.split()
            if len(f) >= 5 and f[-2] not in ("*ABS*", "*UND*") and not f[-2].startswith(".program_"):
                owner.setdefault(plain(f[-1]), source_name(obj))
                if " O " in l:
                    data_names.add(plain(f[-1]))

    # The image's sized symbols, and each byte's object.
    symbols = []
    for l in lines("nm", "-S", elf):
        f = l.split()
        if len(f) == 4 and f[2] in "tTdDrR":
            start, size = int(f[0], 16), int(f[1], 16)
            if any(start in r for _, r in parts):
                symbols.append((start, size, f[3]))
    byte_owner = {}
    for start, size, name in symbols:
        for a in range(start, start + size):
            byte_owner[a] = owner.get(plain(name))

    # Instructions: the innermost source file of each (the code sections only).
    code = {}
    for section in (".text", ".on_demand"):
        for l in lines("objdump", "-d", "-M", "i8086", "-j", section, elf):
            m = re.match(r"^ +([0-9a-f]+):\t((?:[0-9a-f]{2} )+)", l)
            if m:
                code[int(m.group(1), 16)] = len(m.group(2).split())
    chains = lines("addr2line", "-i", "-a", "-e", elf, stdin="\n".join(hex(a) for a in sorted(code)))
    source = {}
    lined = set()  # with a line of an included file (an assembler macro's), of the symbol's object
    address = None
    root = os.getcwd() + "/"
    for l in chains:
        if l.startswith("0x"):
            address = int(l, 16)
            continue
        file = re.sub(r":[0-9?]+( .*)?$", "", l).replace(root, "")
        if file != "??":
            lined.add(address)
        if address not in source and re.search(r"\.(cpp|S|asm)$", file):
            source[address] = re.sub(r"\.(cpp|S|asm)$", ".o", file.lstrip("./"))
    is_code = set()
    for a, length in code.items():
        for b in range(a, a + length):
            if a in source:
                byte_owner[b] = source[a]
            if a in lined:
                is_code.add(b)

    for start, size, name in symbols:
        if plain(name) in data_names:
            for a in range(start, start + size):
                byte_owner[a] = owner[plain(name)]
                is_code.discard(a)

    # String literals: .rodata.FUNCTION.str sections of the map, for the
    # function's object.
    with open(stem + ".map") as f:
        text = f.read()
    for name, start, size in re.findall(r"\n \.rodata\.(\S+)\.str[0-9.]*\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)", text):
        who = owner.get(plain(name))
        for a in range(int(start, 16), int(start, 16) + int(size, 16)):
            if byte_owner.get(a) is None:
                byte_owner[a] = who

    table = collections.defaultdict(lambda: [0, 0, 0, 0])  # stored code, data, on demand code, data
    for p, (_, r) in enumerate(parts):
        last = "?"
        for a in r:
            who = byte_owner.get(a) or last
            last = who
            table[who][2 * p + (0 if a in is_code else 1)] += 1

    size = os.path.getsize(com)
    packed = os.path.getsize(stem + ".lz")
    stored, on_demand = (len(r) for _, r in parts)
    left = GOAL - size
    print(f"{com}: {size} bytes; goal {GOAL} ({'met, ' + str(left) + ' to spare' if left >= 0 else str(-left) + ' to go'})")
    print(f"  the image as stored {stored}, then the on-demand part packed: {packed} of {on_demand}")
    print(f"  (its BSS {at['__block_data_end'] - at['__bss_start']} and a stack are not in the file)")
    print()
    print(f"{'object':<36} {'stored code':>11} {'data':>6} {'on demand code':>14} {'data':>6}")
    for who, row in sorted(table.items(), key=lambda item: -sum(item[1])):
        print(f"{who:<36} {row[0]:>11} {row[1]:>6} {row[2]:>14} {row[3]:>6}")
    print()
    names = lines("c++filt", stdin="\n".join(name for _, _, name in symbols))
    print(f"{'function or data (after inlining)':<56} {'bytes':>6}  {'part':<9}  object")
    rows = sorted(zip(symbols, names), key=lambda row: -row[0][1])
    for (start, size, name), shown in rows:
        part = next(p for p, r in parts if start in r)
        print(f"{shown[:56]:<56} {size:>6}  {part:<9}  {owner.get(plain(name), '?')}")


if __name__ == "__main__":
    main()
