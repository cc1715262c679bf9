// Reading a command line into its options and operands: one reader for both
// programs, each with its own table of options and its own messages.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

// One option as it is written on the command line.
struct OptionSpelling {
    const char* name;             // "--pace", "-n"
    bool takes_value;             // its value follows as the next argument or after "="
    const char* alias = nullptr;  // a second spelling ("-h"), or nullptr
};

enum CommandLineKind {
    LINE_OPTION,          // a known option, with its value
    LINE_OPERAND,         // anything else: "-" alone, and all after "--"
    LINE_UNKNOWN_OPTION,  // a word that starts with "-" and names no option
    LINE_MISSING_VALUE,   // an option that takes a value, last on the line
    LINE_UNWANTED_VALUE,  // "--name=value" for an option that takes none
};

// One word of the command line (an option and its value count as one).
struct CommandLineWord {
    CommandLineKind kind;
    std::size_t option;       // LINE_OPTION, _MISSING_VALUE, _UNWANTED_VALUE: its index in the table
    const char* text;         // the argument as written
    std::size_t name_length;  // the length of the option's name in text, before any "="
    const char* value;        // the option's value ("" when it takes none), or the operand
};

// Reads argv[first] .. argv[argc - 1] in order. An option's value follows it
// as the next argument or after "=" ("--pace 30", "--pace=30"); "--" ends
// the options and is not itself a word. A fault is a word of its own, so that
// the caller says what is wrong in the order the words were given, and reading
// goes on after it.
std::vector<CommandLineWord> read_command_line(int argc, const char* const* argv, int first,
                                               std::span<const OptionSpelling> options);
