// A reading position in a pattern file's text, with its line and column for
// the messages, shared by the readers of the three text formats.
#pragma once
#include <cstddef>

#include "patterns/pattern.h"

struct TextCursor {
    const char* at;
    const char* end;
    int line = 1, column = 1;
};

inline bool cursor_done(const TextCursor& c) { return c.at == c.end; }
inline char cursor_peek(const TextCursor& c) { return c.at == c.end ? '\0' : *c.at; }

// Moves past one character, keeping count of lines and columns.
inline char cursor_next(TextCursor& c)
{
    char ch = *c.at++;
    if (ch == '\n') {
        ++c.line;
        c.column = 1;
    } else {
        ++c.column;
    }
    return ch;
}

// Moves to the start of the next line (or the end of the text).
inline void cursor_skip_line(TextCursor& c)
{
    while (!cursor_done(c) && cursor_next(c) != '\n') {
    }
}

inline bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v'; }
inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Moves past blanks (not past the line's end).
inline void cursor_skip_blanks(TextCursor& c)
{
    while (!cursor_done(c) && is_blank(cursor_peek(c)))
        cursor_next(c);
}

// Whether the text at the cursor begins with word.
bool cursor_starts_with(const TextCursor& c, const char* word);

// The rest of the line, blanks at both ends left out, appended to the text
// already in text (cut to fit size); the cursor ends at the line's end.
void cursor_append_line(TextCursor& c, char* text, std::size_t size);

// The same into an empty text.
inline void cursor_copy_line(TextCursor& c, char* text, std::size_t size)
{
    text[0] = '\0';
    cursor_append_line(c, text, size);
}

// A whole number for what (words for the messages), after blanks: a sign
// first when signed_too. Fails at its first digit when it is over limit,
// and where the digits should be when there are none.
bool cursor_read_number(TextCursor& c, const char* what, long long limit, bool signed_too, long long& value,
                        PatternError& error);

// Whether the rest of the current line is blank.
inline bool cursor_line_blank(const TextCursor& c)
{
    for (const char* p = c.at; p != c.end && *p != '\n'; ++p)
        if (!is_blank(*p))
            return false;
    return true;
}

// Sets error at (line, column) with a printf-style message; returns false.
bool pattern_fail(PatternError& error, int line, int column, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The same for a fault of the whole file, of the given kind.
bool pattern_fail_file(PatternError& error, PatternErrorKind kind, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The character at the cursor, quoted for a message: 'x', or "the end of the
// line", or "the end of the file".
const char* describe_char(const TextCursor& c, char* buffer, std::size_t size);

// The size message shared by the readers.
bool pattern_too_large(PatternError& error, int line, int column, long long width, long long height);
