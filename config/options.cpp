// The command-line options: one table row per option, each with the text of
// its usage line and the procedure that takes its value.
#include "config/options.h"

#include <array>
#include <cstdarg>
#include <cstring>

#include "config/command_line.h"

#ifndef LIFE_VERSION
#define LIFE_VERSION "0"
#endif

namespace {
constexpr const char* PROGRAM = "life";

// What an option does once read: sets a field of the record, or asks for
// one of the answers that end the program before it starts.
enum Answer { ANSWER_NONE, ANSWER_HELP, ANSWER_VERSION };

struct OptionRow {
    const char* name;        // "--pace"
    const char* alias;       // a short form ("-h"), or nullptr
    const char* value_name;  // shown in the usage ("N|max"); nullptr: the option takes no value;
                             // "" when the language names it (value_folder)
    const char* OptionWords::*help;  // the usage text; "\n" starts an indented line
    // Takes the value into options; false when it is bad, with why (a short
    // phrase after the option's name and value) written into why.
    bool (*take)(const char* value, Options& options, Answer& answer, char* why, std::size_t size);
};

bool take_pace(const char* value, Options& options, Answer&, char* why, std::size_t size)
{
    if (!pace_of_text(value, options.pace)) {
        std::snprintf(why, size, words().options.bad_pace, PACE_HIGHEST);
        return false;
    }
    options.pace_given = true;
    return true;
}

bool take_full_screen(const char*, Options& options, Answer&, char*, std::size_t)
{
    options.full_screen = 1;
    return true;
}

bool take_window(const char*, Options& options, Answer&, char*, std::size_t)
{
    options.full_screen = 0;
    return true;
}

bool take_scale(const char* value, Options& options, Answer&, char* why, std::size_t size)
{
    if (!scale_of_text(value, options.scale)) {
        std::snprintf(why, size, words().options.bad_scale, LARGEST_SCALE);
        return false;
    }
    options.scale_given = true;
    return true;
}

bool take_dir(const char* value, Options& options, Answer&, char* why, std::size_t size)
{
    if (*value == '\0') {
        std::snprintf(why, size, "%s", words().options.bad_dir);
        return false;
    }
    options.dir = value;
    options.user_dir = false;
    return true;
}

bool take_user_dir(const char*, Options& options, Answer&, char*, std::size_t)
{
    options.user_dir = true;
    options.dir = nullptr;
    return true;
}

bool take_language(const char* value, Options& options, Answer&, char* why, std::size_t size)
{
    if (!language_of_text(value, options.language)) {
        std::snprintf(why, size, "%s", words().options.bad_lang);
        return false;
    }
    options.language_given = true;
    return true;
}

bool take_help(const char*, Options&, Answer& answer, char*, std::size_t)
{
    answer = ANSWER_HELP;
    return true;
}

bool take_version(const char*, Options&, Answer& answer, char*, std::size_t)
{
    if (answer == ANSWER_NONE)
        answer = ANSWER_VERSION;
    return true;
}

constexpr OptionRow OPTIONS[] = {
    {"--pace", nullptr, "N|max", &OptionWords::help_pace, take_pace},
    {"--fullscreen", nullptr, nullptr, &OptionWords::help_full_screen, take_full_screen},
    {"--window", nullptr, nullptr, &OptionWords::help_window, take_window},
    {"--scale", nullptr, "N|fit|auto", &OptionWords::help_scale, take_scale},
    {"--dir", nullptr, "", &OptionWords::help_dir, take_dir},
    {"--user-dir", nullptr, nullptr, &OptionWords::help_user_dir, take_user_dir},
    {"--lang", nullptr, "ru|en", &OptionWords::help_lang, take_language},
    {"--help", "-h", nullptr, &OptionWords::help_help, take_help},
    {"--version", nullptr, nullptr, &OptionWords::help_version, take_version},
};

// The table's spellings, as the command-line reader takes them.
constexpr auto SPELLINGS = [] {
    std::array<OptionSpelling, std::size(OPTIONS)> spellings{};
    for (std::size_t i = 0; i < std::size(OPTIONS); ++i)
        spellings[i] = {OPTIONS[i].name, OPTIONS[i].value_name != nullptr, OPTIONS[i].alias};
    return spellings;
}();

// The name of an option's value as the usage shows it.
const char* value_name(const OptionRow& o)
{
    return o.value_name && !*o.value_name ? words().options.value_folder : o.value_name;
}

void write_usage(std::FILE* to)
{
    std::fprintf(to, words().options.usage_format, PROGRAM);
    constexpr std::size_t COLUMN = 18;  // where the help texts begin
    for (const OptionRow& o : OPTIONS) {
        char head[64];
        std::snprintf(head, sizeof head, "%s%s%s%s%s", o.alias ? o.alias : "", o.alias ? ", " : "",
                      o.name, o.value_name ? " " : "", o.value_name ? value_name(o) : "");
        // Padded by characters, not bytes: a value name may be Cyrillic.
        std::size_t width = 0;
        for (const char* p = head; *p; ++p)
            width += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
        std::fprintf(to, "  %s%*s", head, int(width < COLUMN - 2 ? COLUMN - 2 - width : 0), "");
        if (width > COLUMN - 3)
            std::fprintf(to, "\n%*s", int(COLUMN), "");
        for (const char* p = words().options.*o.help; *p; ++p) {
            std::fputc(*p, to);
            if (*p == '\n')
                std::fprintf(to, "%*s", int(COLUMN), "");
        }
        std::fputc('\n', to);
    }
}

OptionsOutcome bad(std::FILE* err, const char* format, ...)
{
    std::fprintf(err, "%s: ", PROGRAM);
    std::va_list values;
    va_start(values, format);
    std::vfprintf(err, format, values);
    va_end(values);
    std::fputc('\n', err);
    write_usage(err);
    return OPTIONS_BAD;
}
}  // namespace

OptionsOutcome options_read(int argc, const char* const* argv, Options& options, std::FILE* out,
                            std::FILE* err)
{
    Answer answer = ANSWER_NONE;
    for (const CommandLineWord& word : read_command_line(argc, argv, 1, SPELLINGS)) {
        const OptionRow& o = OPTIONS[word.option];
        switch (word.kind) {
        case LINE_OPERAND:
            return bad(err, words().options.stray_argument, word.text);
        case LINE_UNKNOWN_OPTION:
            return bad(err, words().options.unknown_option, static_cast<int>(word.name_length), word.text);
        case LINE_MISSING_VALUE:
            return bad(err, words().options.value_missing, o.name, value_name(o));
        case LINE_UNWANTED_VALUE:
            return bad(err, words().options.takes_no_value, o.name);
        case LINE_OPTION:
            break;
        }
        char why[160] = "";
        if (!o.take(word.value, options, answer, why, sizeof why))
            return bad(err, words().options.bad_value, o.name, word.value, why);
    }
    if (answer == ANSWER_HELP)
        write_usage(out);
    else if (answer == ANSWER_VERSION)
        std::fprintf(out, "%s %s\n", PROGRAM, LIFE_VERSION);
    return answer == ANSWER_NONE ? OPTIONS_START : OPTIONS_DONE;
}

void options_apply(const Options& options, Settings& settings)
{
    if (options.pace_given)
        settings.pace = options.pace;
    if (options.full_screen >= 0)
        settings.window.full_screen = options.full_screen == 1;
    if (options.language_given)
        settings.language = options.language;
    if (options.scale_given) {
        settings.window.scale = options.scale;
        if (options.scale > 0) {  // the window opens at that scale, not at the remembered size
            settings.window.width = 0;
            settings.window.height = 0;
        }
    }
}

Language starting_language(int argc, const char* const* argv, const std::string& settings_file)
{
    Language chosen = LANGUAGE_RU;
    bool given = false;
    for (const CommandLineWord& word : read_command_line(argc, argv, 1, SPELLINGS)) {
        Language l;
        if (word.kind == LINE_OPTION && std::strcmp(OPTIONS[word.option].name, "--lang") == 0 &&
            language_of_text(word.value, l)) {
            chosen = l;
            given = true;
        }
    }
    if (given || settings_file.empty())
        return chosen;
    Settings remembered;
    settings_peek(settings_file, remembered);
    return remembered.language;
}

int options_exit_status(OptionsOutcome outcome) { return outcome == OPTIONS_BAD ? 2 : 0; }
