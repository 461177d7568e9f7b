/*
 * Splits a command tail into words and answers the first switch among them. The words are copied
 * into the caller's buffer and argv points there, so the buffer must last as long as argv is used.
 * Quotes are gone by the time the switches are looked for, so a quoted "/X" still counts as one.
 */
#include "runtime/command_tail.h"
#include "runtime/console.h"
#include "runtime/error_line.h"
#include "runtime/text.h"

namespace {

char program_name[] = "PROGRAM";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The word is `name` (upper case) in any letter case.
bool word_is(const char* word, const char* name)
{
    // The prefix test comes first, so the index stays within the word; HELPME fails on the NUL.
    return begins_in_any_case(word, name) && word[text_length(name)] == '\0';
}

bool is_switch(const char* word) { return word[0] == '/' || word[0] == '-'; }

// A switch that asks for help: ? H or HELP after /, - or --.
bool is_help_switch(const char* word)
{
    const char* name = word + (word[0] == '-' && word[1] == '-' ? 2 : 1);
    return word_is(name, "?") || word_is(name, "H") || word_is(name, "HELP");
}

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
        while (in < length && tail[in] != '\r' && (quoted || !is_blank(tail[in]))) {
            char c = tail[in++];
            if (c == '"')
                quoted = !quoted;
            else
                words[out++] = c;
        }
        // This NUL takes the room of the blank after the word; only the last word needs the extra
        // byte.
        words[out++] = '\0';
    }
    argv[argc] = nullptr;
    return argc;
}

int runtime_internal::answer_switches(int argc, char** argv, const char* program, const char* usage)
{
    int i = 1;
    while (i < argc && !is_switch(argv[i]))
        ++i;
    if (i == argc)
        return -1;
    const char* word = argv[i];
    if (is_help_switch(word)) {
        console_put_line(usage);
        return 0;
    }
    return error_usage(program, "invalid switch ", usage, word);
}
