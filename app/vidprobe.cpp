#include "app/vidprobe.h"

#include "app/banner.h"
#include "app/title.h"
#include "runtime/console.h"
#include "probe/adapter.h"
#include "probe/chinese.h"
#include "probe/chip.h"

ON_DEMAND_DATA constexpr char RESULT_FORMAT[] = "\t%s detected.";
ON_DEMAND_DATA constexpr char RESULT_FORMAT_CHINESE[] = "\t%s & ZUNO Chinese System detected.";
// Both result-line writers, this one and the 8086 path's, fill in one text.
static_assert(format_holds_only_text(RESULT_FORMAT) && format_text_count(RESULT_FORMAT) == 1);
static_assert(format_holds_only_text(RESULT_FORMAT_CHINESE) && format_text_count(RESULT_FORMAT_CHINESE) == 1);

// The help text, as written (console_put_line adds one more newline).
ON_DEMAND_DATA const char HELP_TEXT[] =
    "\n"
    "   VIDPROBE  will detect current screen mode and return an ERROR CODE to DOS\n"
    "\n"
    "   CODE ==  1  --\x10 EGA            CODE ==  11  --\x10 EGA & ZUNO Chinese System\n"
    "   CODE ==  2  --\x10 VGA (Other)    CODE ==  12  --\x10 VGA & ZUNO Chinese System\n"
    "   CODE ==  3  --\x10 MGA            CODE ==  13  --\x10 MGA & ZUNO Chinese System\n"
    "   CODE ==  4  --\x10 VGA ET4000     CODE ==  14  --\x10 VGA & ZUNO Chinese System\n"
    "   CODE ==  5  --\x10 VGA ET3000     CODE ==  15  --\x10 VGA & ZUNO Chinese System\n"
    "   CODE ==  6  --\x10 VGA S3         CODE ==  16  --\x10 VGA & ZUNO Chinese System\n"
    "\n"
    "   Usage :\n"
    "\n"
    "   VIDPROBE [NOMSG]     using option NOMSG , the title message will not show\n";

namespace {

// "nomsg" in any letter case, and nothing more.  OR 20h lowers a capital,
// and only a letter's two cases give that small letter.
bool is_option_nomsg(const char* arg)
{
    const char* word = "nomsg";
    int i = 0;
    for (; word[i] != '\0'; ++i) {
        // A shorter argument stops here too: its NUL becomes 0x20, which matches no letter, so
        // nothing past its end is read.
        if ((arg[i] | 0x20) != word[i])
            return false;
    }
    return arg[i] == '\0';
}

// The banner leaves the cursor four rows below its top, so a start on row 24 is drawn from row 20
// and ends on row 24.
int8_t banner_row()
{
    int8_t row = static_cast<int8_t>(console_row());
    return row > BANNER_ROW_MAX ? BANNER_ROW_MAX : row;
}

ON_DEMAND void write_result_line(ResultCode code)
{
    ResultCode adapter = static_cast<ResultCode>(code % CHINESE_PART);
    if (code >= CHINESE_PART && adapter != UNCLASSIFIED_PART)
        console_print(RESULT_FORMAT_CHINESE, ADAPTER_NAMES[adapter]);
    else
        console_print(RESULT_FORMAT, ADAPTER_NAMES[adapter]);
}

ON_DEMAND void write_help() { console_put_line(HELP_TEXT); }

} // namespace

// The names as rows of one size, so that no table of pointers is needed.
ON_DEMAND_DATA const char ADAPTER_NAMES[ADAPTER_PARTS][ADAPTER_NAME_BYTES] = {
    "(unknown)", "EGA", "VGA (unknown)", "MGA", "VGA (ET4000)", "VGA (ET3000)", "VGA (S3)",
};

ResultCode adapter_part(uint16_t adapter_class)
{
    switch (adapter_class) {
    case ADAPTER_EGA:
        return EGA_PART;
    case ADAPTER_MGA:
        return MGA_PART;
    case ADAPTER_VGA: {
        // The first check that holds wins; later ones are not made.
        ResultCode part = FIRST_CHIP_PART;
        for (const ChipCheck& check : CHIP_CHECKS) {
            if (chip_check_holds(check))
                return part;
            ++part;
        }
        return VGA_PART;
    }
    default:
        return UNCLASSIFIED_PART;
    }
}

void vidprobe_main(int argc, char** argv)
{
    int8_t top = banner_row(); // before anything is written
    bool messages = !(argc >= 2 && is_option_nomsg(argv[1]));
    if (messages)
        unpack_on_demand();
    ResultCode code = 0;

    bool chinese = chinese_system_present();
    uint8_t* title = title_decode(stored_title());
    if (chinese) {
        chinese_system_request(CHINESE_REQUEST);
        if (messages)
            show_title_banner(top, true, title);
        code = static_cast<ResultCode>(code + CHINESE_PART);
    } else if (messages) {
        show_title_banner(top, false, title);
    }
    title_encode(title);

    if (argc >= 2 && messages)
        write_help();

    code = static_cast<ResultCode>(code + adapter_part(detect_adapter_class()));
    if (messages)
        write_result_line(code);
    process_exit(code);
}
