// VIDPROBE's version: the banner's title shows it, and the release is
// named for it (the Makefile reads the number from this line).
#ifndef VIDPROBE_APP_VERSION_H
#define VIDPROBE_APP_VERSION_H

constexpr double VIDPROBE_VERSION = 1.21;

#endif
