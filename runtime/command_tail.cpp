/*
 * Splits in one forward pass, copying the words without their quotes into one buffer of NUL-ended
 * texts that argv points into.
 */
#include "runtime/command_tail.h"

namespace {

char program_name[] = "PROGRAM";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

int runtime_internal::split_command_tail(const char* tail, int length, char* words, char** argv)
{
    int argc = 1;
    argv[0] = program_name;
    int in = 0, out = 0;
    while (argc <= COMMAND_WORDS_MAX) {
        while (in < length && is_blank(tail[in]))
            ++in;
        if (in >= length || tail[in] == '\r')
            break;
        argv[argc++] = &words[out];
        bool quoted = false;
        // Quotes also work inside a word: a"b c"d gives the one word ab cd. An unclosed quote runs
        // to the tail's end.
        while (in < length && tail[in] != '\r' && (quoted || !is_blank(tail[in]))) {
            char c = tail[in++];
            if (c == '"')
                quoted = !quoted;
            else
                words[out++] = c;
        }
        words[out++] = '\0';
    }
    argv[argc] = nullptr;
    return argc;
}
