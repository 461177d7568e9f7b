// The ZUNO Chinese System, a resident program that answers int 10h
// functions of its own.
#ifndef VIDPROBE_PROBE_CHINESE_H
#define VIDPROBE_PROBE_CHINESE_H

#include <stdint.h>

// Whether the Chinese system answers its presence query.
bool chinese_system_present();
// The BX that the presence query returns (VPCAPT records it).
uint16_t chinese_system_answer();
// Hands the Chinese system a one-byte request; nothing comes back.
void chinese_system_request(uint8_t code);

#endif
