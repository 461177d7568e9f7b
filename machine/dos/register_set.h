/* Where each register lies in a RegisterSet (machine/machine.h), for the
   interrupt thunks of interrupt.S, which load the registers from these
   offsets and store the results back in this order; machine_dos.cpp checks
   them against the structure.  Plain definitions: the assembler reads this
   file too. */
#ifndef VIDPROBE_MACHINE_DOS_REGISTER_SET_H
#define VIDPROBE_MACHINE_DOS_REGISTER_SET_H

#define REGISTER_SET_AX 0
#define REGISTER_SET_BX 2
#define REGISTER_SET_CX 4
#define REGISTER_SET_DX 6
#define REGISTER_SET_SI 8
#define REGISTER_SET_DI 10
#define REGISTER_SET_BP 12
#define REGISTER_SET_ES 14
#define REGISTER_SET_DS 16
#define REGISTER_SET_CARRY 18

#endif
