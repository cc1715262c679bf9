// Patterns as other Life programs keep them: a rectangle of cell states read
// from RLE, plaintext or Life 1.06 (and 1.05) text (or taken whole from a slot file),
// placed on the torus, and the field written back as RLE or plaintext.
#pragma once
#include <cstddef>
#include <cstdint>

#include "life/field.h"

// A pattern is at most as large as the field.
constexpr int PATTERN_MAX_SIDE = FIELD_SIDE;
// Larger files are refused unread: any 100 x 100 pattern in any of the
// formats, comments and all, is far smaller.
constexpr std::size_t PATTERN_MAX_FILE_BYTES = 1u << 20;

struct Pattern {
    int width = 0, height = 0;  // 0..100 each
    // True when the file has only dead and live cells (live = 1): they take
    // the race they are placed with. False: every state is a cell byte as it is.
    bool two_state = true;
    Field cells{};  // pattern cell (x, y) at x * 100 + y, as in a Field
    // The rule the file names, as it writes it ("B36/S23", "LifeHistory",
    // "B3/S23:T72,48"); "" when it names none.
    char rule[80] = "";
    // The place the file gives its top-left cell, in the coordinates of
    // other programs' bounded grid of 100 x 100 (cells -50 .. 49): an RLE
    // file's "#CXRLE Pos=X,Y".
    bool has_position = false;
    long long position_x = 0, position_y = 0;
    // What the file says of the pattern in its comment lines (RLE's #N, #C
    // and #O, plaintext's '!' lines), joined by " / ", control characters
    // left out, cut at the end of the array; "" when it says nothing.
    char comments[240] = "";
    // What an RLE file got wrong that is read as Golly reads it: no closing
    // '!' (the pattern ends with the text), cells past the header's x or y
    // (the pattern is as large as its cells).
    bool lacks_end_mark = false;
    bool past_header = false;
    int header_width = 0, header_height = 0;
};

// Adds the text [begin, end) of a comment line to p.comments, after a
// " / " when something is there already; blanks at both ends are dropped.
void pattern_add_comment(Pattern& p, const char* begin, const char* end);

// The kinds of fault, for callers that say why in words of their own.
enum PatternErrorKind : std::uint8_t {
    PATTERN_MALFORMED,       // a fault at line and column: message says what was expected
    PATTERN_TOO_LARGE,       // a pattern of more than 100 x 100 cells
    PATTERN_NOT_A_PATTERN,   // text of none of the formats, or bytes no text holds
    PATTERN_EMPTY,           // nothing but blanks
    PATTERN_FILE_TOO_LARGE,  // more than PATTERN_MAX_FILE_BYTES
    PATTERN_DIRECTORY,
    PATTERN_NOT_REGULAR,     // a FIFO, a device, a socket
    PATTERN_UNREADABLE,      // it could not be opened or read: system_error is the errno
};

// What is wrong with a file, and where: line and column count from 1; both
// are 0 when the file as a whole is at fault (empty, binary, too large).
struct PatternError {
    PatternErrorKind kind = PATTERN_MALFORMED;
    int system_error = 0;
    int line = 0, column = 0;
    char message[200] = "";
};

// Reads a pattern from the bytes of a file, in whichever format they hold:
// RLE (two-state or multi-state), plaintext, Life 1.06 (or 1.05), or a slot file (10,000
// bytes holding bytes no text holds, taken as a 100 x 100 multi-state pattern).
// False, with error set and out holding no particular value, when they are none.
bool pattern_parse(const char* bytes, std::size_t size, Pattern& out, PatternError& error);

// The same for the file at path (a regular file of at most
// PATTERN_MAX_FILE_BYTES; a directory, a device or a FIFO is refused unopened
// or without blocking). error names no line when the file cannot be read.
bool pattern_read_file(const char* path, Pattern& out, PatternError& error);

// The top-left cell that centres the pattern on the field.
void pattern_centre(const Pattern& p, int& left, int& top);

// Where the pattern's top-left cell goes: the file's own place when it gives
// one (other programs' cell (X, Y) is the field's cell ((X + 50) mod 100,
// (Y + 50) mod 100)), else the place that centres it.
void pattern_origin(const Pattern& p, int& left, int& top);

// What the program will not do as the file says, or read otherwise than
// strictly, in one line of the language's words: a rule other than B3/S23
// (for a file of more states, none of the four rule settings the program
// ships), a grid other than the 100 x 100 torus (named for what it is: a
// torus of another size, an infinite tube, a bounded plane, ...), the dying
// states of a Generations rule or other states beyond 2 (neither race), an
// RLE file without its closing '!' or with cells past its header's size.
// False, with out empty, when there is nothing to say. The cells are
// imported as they are.
bool pattern_warning(const Pattern& p, char* out, std::size_t size);

// Empties f, then puts pattern cell (i, j) on field cell ((left + i) mod 100,
// (top + j) mod 100): the pattern wraps round the torus. A two-state
// pattern's live cells become race; other patterns' states go in as they are.
void pattern_place(const Pattern& p, int left, int top, std::uint8_t race, Field f);
