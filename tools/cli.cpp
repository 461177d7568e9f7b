#include "tools/cli.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace cli {

namespace {

// Holds the caller's pointer, not a copy, so the string given to set_tool_name must live as long
// as errors can occur.
const char* tool_name = "tool";

constexpr int HELP_OPTION = 'h';
// Above the range of a character, so a table index cannot collide with 'h', ':', '?' or the 1 that
// marks a plain word.
constexpr int FIRST_TABLE_OPTION = 256; // getopt_long's value for options[0]
constexpr size_t HELP_COLUMN = 26;      // where the options' help texts start

std::string option_words(const Option& o)
{
    std::string words = std::string("--") + o.name;
    if (o.value != nullptr)
        words += o.value_optional ? std::string("[=") + o.value + "]" : std::string(" ") + o.value;
    return words;
}

std::string help_entry(const std::string& words, const char* help)
{
    std::string entry = "  " + words;
    // "  --help" is 8 characters, so 18 blanks follow. Words that reach column 26 or pass it put
    // the help text on the next line, so the two never touch.
    entry += entry.size() < HELP_COLUMN ? std::string(HELP_COLUMN - entry.size(), ' ')
                                        : "\n" + std::string(HELP_COLUMN, ' ');
    for (const char* p = help; *p != '\0'; ++p) {
        entry += *p;
        if (*p == '\n')
            entry += std::string(HELP_COLUMN, ' ');
    }
    return entry + "\n";
}

std::vector<option> getopt_table(const std::vector<Option>& options)
{
    std::vector<option> table;
    for (size_t i = 0; i < options.size(); ++i) {
        int has_arg = options[i].value == nullptr ? no_argument
                      : options[i].value_optional ? optional_argument
                                                  : required_argument;
        // The names are borrowed from `options`, which must outlive this table.
        table.push_back({options[i].name, has_arg, nullptr, FIRST_TABLE_OPTION + int(i)});
    }
    table.push_back({"help", no_argument, nullptr, HELP_OPTION});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// What getopt_long refused, as one line.
[[noreturn]] void refuse(const std::vector<Option>& options, int code, const char* word)
{
    // After a refusal optopt holds the val of a known long option, so 257 means options[1]; an
    // unknown word gives a value outside the table.
    bool in_table = optopt >= FIRST_TABLE_OPTION && size_t(optopt - FIRST_TABLE_OPTION) < options.size();
    std::string name = in_table ? std::string("--") + options[size_t(optopt - FIRST_TABLE_OPTION)].name
                                : optopt == HELP_OPTION ? std::string("--help") : std::string();
    if (code == ':')
        fail(EXIT_USAGE, name + " needs a value (see --help)");
    if (!name.empty())
        fail(EXIT_USAGE, name + " takes no value (see --help)");
    fail(EXIT_USAGE, std::string("unknown option '") + word + "' (see --help)");
}

} // namespace

void set_tool_name(const char* name) { tool_name = name; }

void fail(int status, const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\n", tool_name, problem.c_str());
    std::exit(status);
}

void finish_output(const char* what)
{
    // The flush reports what was still buffered; ferror catches a write that failed earlier, when
    // nothing may be left to flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        fail(EXIT_IO_ERROR, std::string("cannot write ") + what + " to standard output: " + std::strerror(errno));
}

int read_options(int argc, char** argv, const std::vector<Option>& options, const std::string& usage,
                 const std::function<void(const char* word)>& operand)
{
    std::vector<option> table = getopt_table(options);
    // "-": words that are not options come back in their place, as value 1;
    // ":": a missing value comes back as ':'.
    const char* short_options = "-:h";
    opterr = 0;
    optind = 1;
    int after_options = 1;
    for (;;) {
        int code = getopt_long(argc, argv, short_options, table.data(), nullptr);
        if (code == -1)
            break;
        const char* word = argv[optind - 1];
        if (code == 1) {
            operand(optarg);
        } else if (code == HELP_OPTION) {
            std::fputs(usage.c_str(), stdout);
            finish_output("the help");
            std::exit(0);
        } else if (code >= FIRST_TABLE_OPTION) {
            options[size_t(code - FIRST_TABLE_OPTION)].apply(optarg);
        } else {
            refuse(options, code, word);
        }
        after_options = optind;
    }
    // getopt_long steps over "--" and stops behind it.
    bool dashes = optind > after_options && std::strcmp(argv[optind - 1], "--") == 0;
    return dashes ? optind : argc;
}

std::string options_help(const std::vector<Option>& options)
{
    std::string text;
    for (const Option& o : options)
        text += help_entry(option_words(o), o.help);
    return text + help_entry("--help", "this text");
}

std::string file_value(const char* option, const char* text)
{
    if (*text == '\0')
        fail(EXIT_USAGE, std::string(option) + " needs a file name");
    return text;
}

std::string options_synopsis(const std::vector<Option>& options)
{
    std::string text;
    for (const Option& o : options)
        text += (text.empty() ? "[" : " [") + option_words(o) + "]";
    return text;
}

long number_value(const char* option, const char* text, long low, long high)
{
    const char* digits = text;
    int base = 10;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') && digits[2] != '\0') {
        base = 16;
        digits += 2;
    }
    // strtol would also take blanks, a sign and a bare "0x" in front.
    bool starts_with_digit = base == 16 ? std::isxdigit(static_cast<unsigned char>(*digits)) != 0
                                        : *digits >= '0' && *digits <= '9';
    char* end = nullptr;
    errno = 0;
    long v = starts_with_digit ? std::strtol(digits, &end, base) : 0;
    // When no digit starts the text, `end` is still null; the first test keeps it from being read.
    if (!starts_with_digit || errno != 0 || *end != '\0' || v < low || v > high)
        fail(EXIT_USAGE, std::string(option) + ": '" + text + "' is not a number from " + std::to_string(low) +
                             " to " + std::to_string(high));
    return v;
}

sim::Adapter adapter_value(const char* text)
{
    std::string v = text;
    if (v == "ega")
        return sim::Adapter::ega;
    if (v == "vga")
        return sim::Adapter::vga;
    if (v == "mga")
        return sim::Adapter::mga;
    fail(EXIT_USAGE, "--adapter: '" + v + "' is not ega, vga or mga");
}

} // namespace cli
