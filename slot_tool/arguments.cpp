// Parsing life-slot's command line and naming its files.
#include "slot_tool/arguments.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/slot_file.h"

namespace {
// Shared by complain and usage_error, which differ in the tail they pass: a bare line break, or a
// line break and the pointer to --help. The callers keep va_start and va_end, since args can't be
// used again once vfprintf has read it.
void vcomplain(const char* format, va_list args, const char* after)
{
    std::fputs("life-slot: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputs(after, stderr);
}
}  // namespace

void complain(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vcomplain(format, args, "\n");
    va_end(args);
}

int usage_error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vcomplain(format, args, "\nTry 'life-slot --help'.\n");
    va_end(args);
    return STATUS_USAGE;
}

bool parse_arguments(int argc, char** argv, int first, const KnownOption* known, Arguments& out)
{
    // The table ends at the entry without a name. That entry is left out of the count, so a table
    // without it would be read past its end.
    std::size_t count = 0;
    while (known[count].name)
        ++count;
    for (const CommandLineWord& word : read_command_line(argc, argv, first, {known, count})) {
        switch (word.kind) {
        case LINE_OPERAND:
            out.operands.push_back(word.value);
            break;
        case LINE_OPTION:
            // The name stored is the table's own spelling, not the word typed, so option_value
            // finds the option whichever way its value was attached.
            out.options.push_back({known[word.option].name, word.value});
            break;
        case LINE_UNKNOWN_OPTION:
            usage_error("unknown option '%.*s'", static_cast<int>(word.name_length), word.text);
            return false;
        case LINE_MISSING_VALUE:
            usage_error("option '%s' needs a value", known[word.option].name);
            return false;
        case LINE_UNWANTED_VALUE:
            usage_error("option '%s' takes no value", known[word.option].name);
            return false;
        }
    }
    return true;
}

const char* option_value(const Arguments& a, const char* name)
{
    // The loop runs to the end instead of stopping at the first match, so "--seed 1 --seed 2"
    // gives "2".
    const char* value = nullptr;
    for (const Option& o : a.options)
        if (std::strcmp(o.name, name) == 0)
            value = o.value;
    return value;
}

std::string slot_path(const char* operand)
{
    // The test of the second character keeps "12" and "3.dat" as paths. An empty operand fails the
    // first test and comes back as an empty path.
    if (operand[0] >= '0' && operand[0] <= '9' && operand[1] == '\0')
        return slot_file_names[operand[0] - '0'];
    return operand;
}

namespace {
const char* slot_fault_text(const SlotResult& r)
{
    return r.fault == SLOT_NOT_REGULAR ? "it is not a regular file" : std::strerror(r.error);
}
}  // namespace

bool read_slot(const char* operand)
{
    std::string path = slot_path(operand);
    // Clearing comes before the load, so what the field held is gone even when the read fails.
    clear_field();
    SlotResult r = load_field_file(path.c_str());
    if (r.fault != SLOT_OK) {
        complain("cannot read the slot file %s: %s", path.c_str(), slot_fault_text(r));
        return false;
    }
    // A file of the wrong length is still a successful read: both warnings fall through to true.
    if (r.bytes < FIELD_CELLS)
        complain("warning: %s holds %zu bytes, not %d: the rest of the field is empty", path.c_str(),
                 r.bytes, FIELD_CELLS);
    else if (r.file_size > FIELD_CELLS)
        complain("warning: %s holds %lld bytes, not %d: the bytes past %d are ignored", path.c_str(),
                 r.file_size, FIELD_CELLS, FIELD_CELLS);
    return true;
}

bool write_slot(const char* operand)
{
    std::string path = slot_path(operand);
    SlotResult r = save_field_file(path.c_str());
    // The slot's fault is turned into a ReplaceFault so that report_write words it as it does for
    // other files. Faults other than a non-regular file count as system errors, explained by
    // r.error.
    const ReplaceFault fault = r.fault == SLOT_OK            ? REPLACE_OK
                               : r.fault == SLOT_NOT_REGULAR ? REPLACE_NOT_REGULAR
                                                             : REPLACE_SYSTEM;
    return report_write(("the slot file " + path).c_str(), {fault, r.error, r.warning});
}

bool report_write(const char* what, const ReplaceResult& r)
{
    if (r.fault == REPLACE_NOT_REGULAR) {
        complain("cannot write %s: it is not a regular file (it is left as it is)", what);
        return false;
    }
    if (r.fault != REPLACE_OK) {
        complain("cannot write %s: %s (it is left as it was)", what, std::strerror(r.error));
        return false;
    }
    // The file is already in place here, so a failed flush is a warning and the result stays true.
    if (r.warning != 0)
        complain("warning: %s is written, but flushing it to the disk failed: %s", what,
                 std::strerror(r.warning));
    return true;
}

namespace {
bool is_digit_char(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool parse_number(const char* text, long long min, long long max, long long& value)
{
    // strtoll would skip leading blanks and take a plus sign. Looking at the first characters
    // refuses " 5", "+5", an empty text and null.
    if (!text || !(is_digit_char(text[0]) || (text[0] == '-' && is_digit_char(text[1]))))
        return false;
    // strtoll reports overflow through errno but doesn't clear it on success, so an older error
    // would look like an overflow.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return false;
    value = v;
    return true;
}

bool parse_cell(const char* text, int& x, int& y)
{
    // The split is at the first comma: "3,4,5" leaves "4,5" for y, which parse_number refuses. x
    // and y are set only once both halves are good.
    const char* comma = std::strchr(text, ',');
    if (!comma)
        return false;
    std::string first(text, comma);
    long long a, b;
    if (!parse_number(first.c_str(), 0, FIELD_SIDE - 1, a) || !parse_number(comma + 1, 0, FIELD_SIDE - 1, b))
        return false;
    x = static_cast<int>(a);
    y = static_cast<int>(b);
    return true;
}

std::string census_text(const Census& c)
{
    // Three 64-bit counts of up to 20 characters and 20 characters of words make 80, so the text
    // fits.
    char text[96];
    if (c.other != 0)
        std::snprintf(text, sizeof text, "red %ld, green %ld, other %ld", c.red, c.green, c.other);
    else
        std::snprintf(text, sizeof text, "red %ld, green %ld", c.red, c.green);
    return text;
}

bool race_option(const Arguments& a, std::uint8_t& race)
{
    // Set before the option is looked at, so race is RED after a refused value too; the result
    // tells the two apart.
    race = RED;
    const char* r = option_value(a, "--race");
    if (!r || std::strcmp(r, "red") == 0)
        return true;
    if (std::strcmp(r, "green") == 0) {
        race = GREEN;
        return true;
    }
    usage_error("--race is red or green, not '%s'", r);
    return false;
}
