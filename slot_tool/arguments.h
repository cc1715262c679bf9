// The command line of life-slot: options and operands of a subcommand, the
// SLOT operand, numbers, and the messages for bad ones.
#pragma once
#include <string>
#include <vector>

#include "config/command_line.h"
#include "life/census.h"
#include "life/field.h"
#include "platform/file_replace.h"

// Exit statuses: 0 done, 1 bad input or a file that could not be read or
// written (nothing changed), 2 a command line that makes no sense.
constexpr int STATUS_FAILED = 1;
constexpr int STATUS_USAGE = 2;

// A subcommand's options, ended by one without a name.
using KnownOption = OptionSpelling;

struct Option {
    const char* name;
    const char* value;  // "" for a flag
};

struct Arguments {
    std::vector<const char*> operands;
    std::vector<Option> options;
};

// Splits argv[first ..] by the subcommand's options (either "--at X,Y" or
// "--at=X,Y"; "--" ends the options; "-" alone is an operand). False, with
// a message on stderr, for an unknown option or a missing value.
bool parse_arguments(int argc, char** argv, int first, const KnownOption* known, Arguments& out);

// The value of the last occurrence of the option; nullptr when absent. A flag
// present gives "".
const char* option_value(const Arguments& a, const char* name);

// A line on stderr: "life-slot: " then the printf-style message.
void complain(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A usage complaint with the pointer to --help; returns STATUS_USAGE.
int usage_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file a SLOT operand names: a digit 0-9 is "saveN.dat" in the current
// folder; anything else is a path.
std::string slot_path(const char* operand);

// Reads the slot file into field (all EMPTY first, so a short file leaves the
// rest empty, with a warning). False, with a message, when it cannot be read.
bool read_slot(const char* operand);
// Writes field into the slot file, atomically. False, with a message, on failure.
bool write_slot(const char* operand);

// Says how a write of what ("the slot file save0.dat", a path) went wrong,
// naming the reason, or warns that a written file may not be on the disk
// yet. False when it was not written.
bool report_write(const char* what, const ReplaceResult& result);

// The race a two-state pattern's cells take: --race red (the default) or
// green. False, with the usage complaint, for any other value.
bool race_option(const Arguments& a, std::uint8_t& race);

// A whole number in [min, max]; false for anything else.
bool parse_number(const char* text, long long min, long long max, long long& value);
// "X,Y" with both in 0..99.
bool parse_cell(const char* text, int& x, int& y);

// "red R, green G" and ", other O" when there are any.
std::string census_text(const Census& c);
