// The readers' shared reading of lines and their shared messages.
#include "patterns/text_cursor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "words/words.h"

bool cursor_starts_with(const TextCursor& c, const char* word)
{
    const std::size_t n = std::strlen(word);
    // The length test comes first because memcmp would otherwise read past end when fewer than n
    // characters remain.
    return static_cast<std::size_t>(c.end - c.at) >= n && std::memcmp(c.at, word, n) == 0;
}

void cursor_append_line(TextCursor& c, char* text, std::size_t size)
{
    cursor_skip_blanks(c);
    std::size_t n = std::strlen(text);
    while (!cursor_done(c) && cursor_peek(c) != '\n') {
        const char ch = cursor_next(c);
        // Characters that no longer fit are still consumed, so the cursor reaches the line's end
        // whatever size is; with size 8, at most 7 are kept, leaving room for the terminator.
        if (n + 1 < size && ch != '\r')
            text[n++] = ch;
    }
    // The trim runs over the whole text, so blanks that ended it before the call go too if the
    // line adds nothing after them.
    while (n > 0 && is_blank(text[n - 1]))
        --n;
    text[n] = '\0';
}

bool cursor_read_number(TextCursor& c, const char* what, long long limit, bool signed_too, long long& value,
                        PatternError& error)
{
    cursor_skip_blanks(c);
    // Kept from before the sign, so that a number too large is reported where it starts, not at
    // the digit that passed the limit.
    const int line = c.line, column = c.column;
    const bool negative = signed_too && cursor_peek(c) == '-';
    if (negative || (signed_too && cursor_peek(c) == '+'))
        cursor_next(c);
    if (!is_digit(cursor_peek(c))) {
        char seen[32];
        return pattern_fail(error, c.line, c.column, words().patterns.expected_number, what,
                            describe_char(c, seen, sizeof seen));
    }
    value = 0;
    while (is_digit(cursor_peek(c))) {
        // Checking after each digit keeps value at most limit before the next multiplication: with
        // limit 100, "1234" stops at 123, the 4 unread.
        value = value * 10 + (cursor_next(c) - '0');
        if (value > limit)
            return pattern_fail(error, line, column, words().patterns.number_too_large, what);
    }
    // The limit has been applied to the magnitude, so with limit 100 a signed number may go down
    // to -100.
    if (negative)
        value = -value;
    return true;
}

bool pattern_fail(PatternError& error, int line, int column, const char* format, ...)
{
    error.kind = PATTERN_MALFORMED;
    error.line = line;
    error.column = column;
    va_list args;
    va_start(args, format);
    std::vsnprintf(error.message, sizeof error.message, format, args);
    va_end(args);
    return false;
}

bool pattern_fail_file(PatternError& error, PatternErrorKind kind, const char* format, ...)
{
    error.kind = kind;
    // Lines count from 1, so 0 stands for no position.
    error.line = 0;
    error.column = 0;
    va_list args;
    va_start(args, format);
    std::vsnprintf(error.message, sizeof error.message, format, args);
    va_end(args);
    return false;
}

const char* describe_char(const TextCursor& c, char* buffer, std::size_t size)
{
    char ch = cursor_peek(c);
    // Tested before the character itself, since cursor_peek gives '\0' both at the end and for a
    // real zero byte, which is described by its value.
    if (cursor_done(c))
        std::snprintf(buffer, size, "%s", words().patterns.end_of_file);
    else if (ch == '\n' || ch == '\r')
        std::snprintf(buffer, size, "%s", words().patterns.end_of_line);
    else if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
        std::snprintf(buffer, size, words().patterns.byte_format, static_cast<unsigned char>(ch));
    else
        std::snprintf(buffer, size, words().patterns.char_format, ch);
    return buffer;
}

bool pattern_too_large(PatternError& error, int line, int column, long long width, long long height)
{
    pattern_fail(error, line, column, words().patterns.too_large,
                 width, height, PATTERN_MAX_SIDE, PATTERN_MAX_SIDE);
    // Set after pattern_fail, which has just stored PATTERN_MALFORMED.
    error.kind = PATTERN_TOO_LARGE;
    return false;
}
