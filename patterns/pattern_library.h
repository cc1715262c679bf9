// The built-in patterns: the classic still lifes, oscillators, spaceships,
// guns and methuselahs of Conway's Life, by name, each with a one-line note,
// as RLE that the program's own reader takes.
#pragma once
#include <string>

// In the order of the words' library_kinds.
enum LibraryKind : unsigned char {
    LIBRARY_STILL_LIFE,
    LIBRARY_OSCILLATOR,
    LIBRARY_SPACESHIP,
    LIBRARY_GUN,
    LIBRARY_METHUSELAH,
};

struct LibraryPattern {
    const char* name;  // lower-case words joined by hyphens: "gosper-glider-gun"
    LibraryKind kind;
    const char* note;  // one line, English
    const char* rle;   // the cells as an RLE body, ended by '!'
};

extern const LibraryPattern PATTERN_LIBRARY[];
extern const int PATTERN_LIBRARY_SIZE;

// The pattern of that name; nullptr when the library has none.
const LibraryPattern* library_find(const char* name);

// The pattern as a whole RLE file: its name and note as #N and #C lines, the
// header with its size and the rule B3/S23, then the cells.
std::string library_rle_file(const LibraryPattern& p);
