// A program's error lines on standard error, which DOS shows on the screen
// even when standard output goes to a file.  No line is wider than
// ERROR_LINE_COLUMNS: on DOS's 80-column screen the cursor wraps once a
// line fills column 80, and the line's CR LF then leaves an empty line
// under it.  A longer line is broken at its last blank that fits, and goes
// on after two blanks on the next; a word longer than a line is broken
// where the line is full.
#ifndef VIDPROBE_RUNTIME_ERROR_LINE_H
#define VIDPROBE_RUNTIME_ERROR_LINE_H

#include <stdint.h>

constexpr int ERROR_LINE_COLUMNS = 79;

// In a namespace of its own, so that a program linking the library kit
// keeps the names for itself.
namespace runtime_internal {

// A line begins with the program's name as DOS shows it ("VPCAPT: "),
// takes bytes and texts, and is written at its end.
void error_begin(const char* program);
void error_put(uint8_t byte); // a FormatSink (runtime/format.h)
void error_text(const char* text);
void error_line_end();
// A bad command line's two lines: "PROGRAM: PROBLEM" (with `subject` after
// it: "invalid switch /X"), then the usage line.  Gives EXIT_USAGE.
int error_usage(const char* program, const char* problem, const char* usage, const char* subject = "");

// After a line's beginning, what went wrong in replacing the file `name`
// (runtime/dos_file.h; runtime/dos_replace.cpp, which keeps the names it
// tells of, writes it): `result` is a failure that dos_create_replacement
// gave or what dos_finish_replacement gave, and `made` names the new file
// ("the old X is in X.$$0, the capture in X.$$$").  "X is read-only",
// "cannot write X: insufficient disk space", ...
void error_replacement(const char* name, int result, const char* made);

// From now on lines are written as long as they are, for a host tool: a
// terminal wraps a long line without an empty one after it.
void error_lines_unbroken();

} // namespace runtime_internal

using runtime_internal::error_begin;
using runtime_internal::error_line_end;
using runtime_internal::error_lines_unbroken;
using runtime_internal::error_put;
using runtime_internal::error_replacement;
using runtime_internal::error_text;
using runtime_internal::error_usage;

#endif
