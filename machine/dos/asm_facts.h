// Constants of the C++ headers for the nasm sources, so that each stands
// in one place, as Linux's asm-offsets does it: a facts file (NAME_facts.cpp,
// beside the nasm source that includes NAME_facts.inc) includes the headers
// and names each constant with ASM_FACT inside a function; the build
// compiles it with the DOS flags to assembly, never to an object, and keeps
// each "->NAME VALUE" line as "NAME equ VALUE" (CMakeLists.txt's dos_facts).
#ifndef VIDPROBE_MACHINE_DOS_ASM_FACTS_H
#define VIDPROBE_MACHINE_DOS_ASM_FACTS_H

// A long, so that a byte above 7Fh or a word above 7FFFh is not written negative.
#define ASM_FACT(name, value) asm volatile("\n->" #name " %c0" : : "i"(static_cast<long>(value)))

// A table's column: NAME_INDEX for row INDEX (nasm names it NAME_%[i]).
#define ASM_FACT_ROW(name, index, value)                                                                          \
    asm volatile("\n->" #name "_%c0 %c1" : : "i"(static_cast<long>(index)), "i"(static_cast<long>(value)))

#endif
