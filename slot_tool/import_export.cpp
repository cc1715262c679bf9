// import: a pattern file into a slot file; export: a slot file as RLE or
// plaintext.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "patterns/field_export.h"
#include "patterns/pattern.h"
#include "patterns/pattern_write.h"
#include "platform/file_replace.h"
#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"

namespace {
// Standard input as a pattern file ("-"), read to the same limit as a file.
bool read_pattern_stdin(Pattern& p, PatternError& error)
{
    // One byte more than the limit, so that a full buffer tells an input that is too large from
    // one that just fits.
    static char buffer[PATTERN_MAX_FILE_BYTES + 1];
    std::size_t size = 0;
    while (size < sizeof buffer) {
        std::size_t n = std::fread(buffer + size, 1, sizeof buffer - size, stdin);
        // fread gives 0 both at the end of the input and on an error. ferror below tells the two
        // apart, so that input cut short by an error is not parsed as if it were whole.
        if (n == 0)
            break;
        size += n;
    }
    if (std::ferror(stdin)) {
        error = PatternError{};
        std::snprintf(error.message, sizeof error.message, "cannot read standard input");
        return false;
    }
    if (size > PATTERN_MAX_FILE_BYTES) {  // read no further: the input may never end
        error = PatternError{};
        error.kind = PATTERN_FILE_TOO_LARGE;
        std::snprintf(error.message, sizeof error.message,
                      "the input is too large to be a %d x %d pattern (more than %zu bytes)",
                      PATTERN_MAX_SIDE, PATTERN_MAX_SIDE, PATTERN_MAX_FILE_BYTES);
        return false;
    }
    return pattern_parse(buffer, size, p, error);
}

// The slot's name for a plaintext file's "!Name:" line: its file's name
// without the folder and the extension ("save3" for the slot 3).
std::string slot_name(const char* operand)
{
    std::string name = slot_path(operand);
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Looked for after the folder is gone, so that a dot in a folder's name does not count. Only
    // the last extension goes ("a.b.dat" gives "a.b"), and a name whose only dot is its first
    // character stays whole.
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The length test comes first and keeps text + n - m inside the string. Case counts: "x.CELLS"
// does not end in ".cells".
bool ends_with(const char* text, const char* suffix)
{
    std::size_t n = std::strlen(text), m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}
}  // namespace

// Checks the arguments, reads the pattern, places it in the program's shared field and writes that
// field to the slot. The slot is written last, so a bad option or an unreadable pattern returns
// before it is touched.
int command_import(int argc, char** argv)
{
    static const KnownOption known[] = {{"--at", true}, {"--race", true}, {nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.size() != 2)
        return usage_error("import needs a PATTERN file and a SLOT: life-slot import PATTERN SLOT "
                           "[--at X,Y] [--race red|green]");
    std::uint8_t race = RED;
    if (!race_option(a, race))
        return STATUS_USAGE;
    // -1 means that no --at was given, as a cell's coordinates are in 0..99. The pattern's own
    // origin is then asked for below; a cell from --at overrides it.
    int at_x = -1, at_y = -1;
    if (const char* at = option_value(a, "--at"))
        if (!parse_cell(at, at_x, at_y))
            return usage_error("--at takes a cell X,Y with both in 0..99, not '%s'", at);

    const char* source = a.operands[0];
    Pattern pattern;
    PatternError error;
    bool read = std::strcmp(source, "-") == 0 ? read_pattern_stdin(pattern, error)
                                              : pattern_read_file(source, pattern, error);
    const char* name = std::strcmp(source, "-") == 0 ? "standard input" : source;
    if (!read) {
        // An error without a line has no place in the input to point to, so only the name and the
        // message are printed.
        if (error.line > 0)
            complain("%s:%d:%d: %s", name, error.line, error.column, error.message);
        else
            complain("%s: %s", name, error.message);
        return STATUS_FAILED;
    }
    char warning[600];
    if (pattern_warning(pattern, warning, sizeof warning))
        complain("%s: %s", name, warning);  // imported all the same: the cells are what the file says
    if (at_x < 0)
        pattern_origin(pattern, at_x, at_y);
    pattern_place(pattern, at_x, at_y, race, field);
    return write_slot(a.operands[1]) ? 0 : STATUS_FAILED;
}

int command_export(int argc, char** argv)
{
    static const KnownOption known[] = {
        {"--two-races", false}, {"--no-turbo", false}, {"--whole", false}, {nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.empty() || a.operands.size() > 2)
        return usage_error("export needs a SLOT and at most one OUT file: life-slot export SLOT [OUT] "
                           "[--two-races] [--no-turbo] [--whole]");
    if (!read_slot(a.operands[0]))
        return STATUS_FAILED;
    // "-" does not end in .cells, so standard output gets RLE whatever the field holds.
    const char* out = a.operands.size() == 2 ? a.operands[1] : "-";
    const bool whole = option_value(a, "--whole") != nullptr;
    std::string text;
    if (ends_with(out, ".cells")) {
        // Refused before any output is written. The census is taken only for the counts in the
        // message.
        if (!field_is_two_state(field)) {
            Census c = census(field);
            complain("%s: plaintext holds one race only, and this field has %ld green cells and %ld "
                     "of other values; write RLE instead (an OUT not ending in .cells)",
                     out, c.green, c.other);
            return STATUS_FAILED;
        }
        text = whole ? field_to_plaintext(field) : field_box_to_plaintext(field, slot_name(a.operands[0]).c_str());
    } else {
        // A switch was given when option_value is not null. --no-turbo is tested the other way
        // round, because the argument is true when Turbo stays on.
        text = field_export_rle(field, option_value(a, "--two-races") != nullptr,
                                option_value(a, "--no-turbo") == nullptr, whole);
    }
    return write_text_output(out, text) ? 0 : STATUS_FAILED;
}

bool write_text_output(const char* path, const std::string& text)
{
    if (std::strcmp(path, "-") == 0) {
        // fwrite may do no more than fill the stream's buffer, so the flush is needed for an error
        // such as a full disk to reach the exit status.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            complain("cannot write to standard output: %s", std::strerror(errno));
            return false;
        }
        return true;
    }
    // Replaced whole through a file of its own beside it: OUT itself is never
    // opened, so a FIFO or device there is refused, a full disk leaves it.
    return report_write(path, file_replace(path, text.data(), text.size()));
}
