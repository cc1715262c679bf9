// The command-line reader shared by the window program and life-slot.
#include "config/command_line.h"

#include <cstring>

namespace {
// An exact match over the first length characters: arg may run on into "=value", and comparing
// lengths first keeps "--pac" from matching "--pace". A null spelling, an option without an alias,
// matches nothing.
bool spelled(const char* spelling, const char* arg, std::size_t length)
{
    return spelling && std::strlen(spelling) == length && std::strncmp(arg, spelling, length) == 0;
}
}  // namespace

std::vector<CommandLineWord> read_command_line(int argc, const char* const* argv, int first,
                                               std::span<const OptionSpelling> options)
{
    std::vector<CommandLineWord> words;
    bool options_ended = false;
    for (int i = first; i < argc; ++i) {
        const char* arg = argv[i];
        // An empty argument is an operand too, since its first character is not "-".
        if (options_ended || arg[0] != '-' || arg[1] == '\0') {
            words.push_back({LINE_OPERAND, 0, arg, 0, arg});
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        }
        const char* equals = std::strchr(arg, '=');
        // For "--pace=30" the length is 6, so only "--pace" is looked up.
        std::size_t length = equals ? static_cast<std::size_t>(equals - arg) : std::strlen(arg);
        std::size_t o = 0;
        while (o < options.size() &&
               !spelled(options[o].name, arg, length) && !spelled(options[o].alias, arg, length))
            ++o;
        if (o == options.size()) {
            // Index 0 is only a filler here, which lets options_read index its table before it
            // looks at the kind.
            words.push_back({LINE_UNKNOWN_OPTION, 0, arg, length, ""});
        } else if (!options[o].takes_value) {
            words.push_back({equals ? LINE_UNWANTED_VALUE : LINE_OPTION, o, arg, length, ""});
        } else if (equals) {
            // "--dir=" arrives here with an empty value, not as a missing one.
            words.push_back({LINE_OPTION, o, arg, length, equals + 1});
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--dir --help" gives --dir the
            // value "--help".
            words.push_back({LINE_OPTION, o, arg, length, argv[i + 1]});
            ++i;
        } else {
            words.push_back({LINE_MISSING_VALUE, o, arg, length, ""});
        }
    }
    return words;
}
