// Recognising a pattern file by its content and handing it to its reader.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "patterns/pattern.h"
#include "patterns/pattern_edit.h"
#include "patterns/readers.h"
#include "patterns/text_cursor.h"
#include "platform/files.h"
#include "platform/gunzip.h"
#include "words/words.h"

namespace {
// Bytes that no pattern text holds (tab, line feed and carriage return are text).
bool is_binary_byte(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F; }

// Returns the place rather than a yes or no, so that the refusal can name the byte and its offset.
// Bytes from 0x80 up pass as text, which lets UTF-8 comments through.
const char* first_binary_byte(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (is_binary_byte(static_cast<unsigned char>(bytes[i])))
            return bytes + i;
    return nullptr;
}

// Whether the rest of the line holds only plaintext cells ('.', 'O', '*').
bool line_is_plaintext_row(const TextCursor& c)
{
    for (const char* p = c.at; p != c.end && *p != '\n'; ++p)
        if (*p != '.' && *p != 'O' && *p != '*' && !is_blank(*p))
            return false;
    return true;
}

// Wider than the cell symbols alone: run counts, row ends and the end mark can also open an RLE
// body that has no header.
bool is_rle_symbol(char ch)
{
    return is_digit(ch) || ch == 'b' || ch == 'o' || ch == '$' || ch == '!' || ch == '.' ||
           (ch >= 'A' && ch <= 'X') || (ch >= 'p' && ch <= 'y');
}

// The caller must have checked that there are exactly FIELD_CELLS bytes. They are copied as they
// stand, one state per byte, hence two_state is false.
void take_slot_file(const char* bytes, Pattern& out)
{
    out.width = FIELD_SIDE;
    out.height = FIELD_SIDE;
    out.two_state = false;
    std::memcpy(out.cells, bytes, FIELD_CELLS);
}
}  // namespace

bool pattern_parse(const char* bytes, std::size_t size, Pattern& out, PatternError& error)
{
    out = Pattern{};
    error = PatternError{};
    // Tested before anything else, so no later step scans or unpacks an oversized input.
    if (size > PATTERN_MAX_FILE_BYTES)
        return pattern_fail_file(error, PATTERN_FILE_TOO_LARGE, words().patterns.file_too_large, PATTERN_MAX_SIDE,
                                 PATTERN_MAX_SIDE, static_cast<long long>(size));
    if (is_gzip(bytes, size)) {
        // Unpacked whole and read once more; a damaged one is refused, never
        // taken for a slot file of 10,000 bytes.
        static std::string unpacked;
        const Gunzipped g = gunzip(bytes, size, unpacked, PATTERN_MAX_FILE_BYTES);
        const PatternWords& w = words().patterns;
        if (g.outcome == GUNZIP_TOO_LARGE)
            return pattern_fail_file(error, PATTERN_FILE_TOO_LARGE, w.gzip_too_large, PATTERN_MAX_FILE_BYTES >> 20);
        if (g.outcome == GUNZIP_DAMAGED && g.why)
            return pattern_fail_file(error, PATTERN_NOT_A_PATTERN, w.gzip_damaged_because, g.why);
        if (g.outcome == GUNZIP_DAMAGED)
            return pattern_fail_file(error, PATTERN_NOT_A_PATTERN, "%s", w.gzip_damaged);
        // Refusing a second layer keeps the recursion below to one level, and keeps the static
        // string from being overwritten while the inner call still reads from it.
        if (is_gzip(unpacked.data(), unpacked.size()))
            return pattern_fail_file(error, PATTERN_NOT_A_PATTERN, "%s", w.gzip_in_gzip);
        return pattern_parse(unpacked.data(), unpacked.size(), out, error);
    }
    // Size alone does not make a slot file: 10,000 bytes without a binary byte go on to the text
    // formats.
    if (const char* b = first_binary_byte(bytes, size)) {
        if (size == FIELD_CELLS) {
            take_slot_file(bytes, out);
            return true;
        }
        return pattern_fail_file(error, PATTERN_NOT_A_PATTERN, words().patterns.binary, static_cast<unsigned char>(*b),
                                 static_cast<long long>(b - bytes), FIELD_CELLS, static_cast<long long>(size));
    }

    TextCursor c{bytes, bytes + size};
    if (cursor_starts_with(c, "\xEF\xBB\xBF"))  // a byte order mark some editors write
        c.at += 3;
    // The first line that is not blank tells the format.
    TextCursor first = c;
    // Only this copy moves ahead. The readers get c, still at the start, so they see the leading
    // lines themselves and count lines from the top.
    while (!cursor_done(first) && cursor_line_blank(first))
        cursor_skip_line(first);
    cursor_skip_blanks(first);
    if (cursor_done(first))
        return pattern_fail_file(error, PATTERN_EMPTY, "%s", words().patterns.empty);

    // The exact signatures must come before the general '#' test further down, which would hand
    // "#Life 1.06" to the RLE reader.
    if (cursor_starts_with(first, "[M2]"))
        return read_macrocell(c, out, error);
    if (cursor_starts_with(first, "#MCell"))
        return read_mcell(c, out, error);
    if (cursor_starts_with(first, "#Life 1.06"))
        return read_life_106(c, out, error);
    if (cursor_starts_with(first, "#Life 1.05"))
        return read_life_105(c, out, error);
    char ch = cursor_peek(first);
    if (ch == '#' || (ch == 'x' && (cursor_peek(TextCursor{first.at + 1, first.end}) == '=' ||
                                    is_blank(cursor_peek(TextCursor{first.at + 1, first.end})))))
        return read_rle(c, out, error);
    // Comes before the headerless RLE test because '.' and 'O' are RLE symbols too: "OO." is taken
    // as plaintext, while "OO!" fails the row test and becomes RLE with two cells of state 15.
    if (ch == '!' || line_is_plaintext_row(first))
        return read_plaintext(c, out, error);
    // Ordinary words can begin with these letters as well, so a '!' is also required, on this line
    // or a later one.
    if (is_rle_symbol(ch) && std::memchr(first.at, '!', static_cast<std::size_t>(first.end - first.at)))
        return read_rle(c, out, error);
    char seen[32];
    pattern_fail(error, first.line, first.column, words().patterns.no_format, describe_char(first, seen, sizeof seen));
    // Assigned after pattern_fail, so this kind stands whatever that call left there.
    error.kind = PATTERN_NOT_A_PATTERN;
    return false;
}

bool pattern_read_file(const char* path, Pattern& out, PatternError& error)
{
    out = Pattern{};
    error = PatternError{};
    // One byte more than the limit, in case the file grew since it was looked at.
    static char buffer[PATTERN_MAX_FILE_BYTES + 1];
    const FileRead r = file_read_regular(path, buffer, sizeof buffer);
    if (r.directory)
        return pattern_fail_file(error, PATTERN_DIRECTORY, "%s", words().patterns.directory);
    if (r.not_regular)
        return pattern_fail_file(error, PATTERN_NOT_REGULAR, "%s", words().patterns.not_regular);
    // Must precede the conversion to size_t below, which would turn a negative count into a huge
    // size.
    if (r.bytes < 0) {
        error.system_error = r.error;
        return pattern_fail_file(error, PATTERN_UNREADABLE,
                                 r.opened ? words().patterns.cannot_read : words().patterns.cannot_open,
                                 std::strerror(r.error));
    }
    if (static_cast<unsigned long long>(r.file_size) > PATTERN_MAX_FILE_BYTES)
        return pattern_fail_file(error, PATTERN_FILE_TOO_LARGE, words().patterns.file_too_large, PATTERN_MAX_SIDE,
                                 PATTERN_MAX_SIDE, r.file_size);
    // If the read filled the extra byte, size is one past the limit and pattern_parse refuses it.
    const std::size_t size = static_cast<std::size_t>(r.bytes);
    return pattern_parse(buffer, size, out, error);
}

void pattern_centre(const Pattern& p, int& left, int& top)
{
    // An odd remainder rounds towards the top left: width 3 gives (100 - 3) / 2 = 48, so columns
    // 48 to 50.
    left = (FIELD_SIDE - p.width) / 2;
    top = (FIELD_SIDE - p.height) / 2;
}

void pattern_origin(const Pattern& p, int& left, int& top)
{
    if (!p.has_position) {
        pattern_centre(p, left, top);
        return;
    }
    // Position (0, 0) is field cell (50, 50). The second remainder wraps negative values, since %
    // keeps the sign: -60 + 50 = -10, then -10 + 100 = 90.
    const long long half = FIELD_SIDE / 2;
    left = static_cast<int>((((p.position_x + half) % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE);
    top = static_cast<int>((((p.position_y + half) % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE);
}

void pattern_place(const Pattern& p, int left, int top, std::uint8_t race, Field f)
{
    // Whatever the field held is lost; pattern_paste then writes onto an empty one.
    std::memset(f, EMPTY, FIELD_CELLS);
    pattern_paste(p, left, top, race, f);
}

void pattern_add_comment(Pattern& p, const char* begin, const char* end)
{
    // Line ends count as blank because read_plaintext passes a range that includes the line feed.
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (begin != end && blank(*begin))
        ++begin;
    while (end != begin && blank(end[-1]))
        --end;
    // Leaving here keeps a blank comment from adding a lone separator.
    if (begin == end)
        return;
    std::size_t n = std::strlen(p.comments);
    const std::size_t room = sizeof p.comments - 1;
    if (n > 0)
        for (const char* sep = " / "; *sep && n < room; ++sep)
            p.comments[n++] = *sep;
    // Stops early only when the room runs out, so begin != end afterwards means the text was cut.
    for (; begin != end && n < room; ++begin)
        if (*begin == '\t')
            p.comments[n++] = ' ';
        else if (static_cast<unsigned char>(*begin) >= 0x20 && *begin != 0x7F)
            p.comments[n++] = *begin;
    // A cut never leaves half a UTF-8 character.
    if (begin != end)
        while (n > 0 && (static_cast<unsigned char>(p.comments[n - 1]) & 0xC0) == 0x80)
            --n;
    // The loop above removed the continuation bytes; this removes their lead byte. A complete
    // character right at the cut goes too, while an ASCII one stays.
    if (begin != end && n > 0 && static_cast<unsigned char>(p.comments[n - 1]) >= 0xC0)
        --n;
    p.comments[n] = '\0';
}
