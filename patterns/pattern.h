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
};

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

// Empties f, then puts pattern cell (i, j) on field cell ((left + i) mod 100,
// (top + j) mod 100): the pattern wraps round the torus. A two-state
// pattern's live cells become race; other patterns' states go in as they are.
void pattern_place(const Pattern& p, int left, int top, std::uint8_t race, Field f);
