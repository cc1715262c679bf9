/*
 * Holds a fixed table of named Life patterns, finds one by name and writes one out as a complete
 * RLE file. The table stores only the RLE body of each pattern, not its size. When a file is
 * written, body_size walks that body to work out the width and height for the header, so a pattern
 * can be added or changed without keeping any numbers in step with it.
 */
#include "patterns/pattern_library.h"

#include <algorithm>
#include <cstring>

// Each pattern in one of its phases, top-left cell first, as it is usually
// drawn. The cells are the patterns' well-known ones; tests check each against
// its known population and period.
const LibraryPattern PATTERN_LIBRARY[] = {
    {"block", LIBRARY_STILL_LIFE, "the smallest still life: four cells in a square", "2o$2o!"},
    {"beehive", LIBRARY_STILL_LIFE, "six cells, the commonest still life after the block", "b2o$o2bo$b2o!"},
    {"loaf", LIBRARY_STILL_LIFE, "seven cells; the third commonest still life", "b2o$o2bo$bobo$2bo!"},
    {"boat", LIBRARY_STILL_LIFE, "five cells: the only five-cell still life", "2o$obo$bo!"},
    {"ship", LIBRARY_STILL_LIFE, "six cells: a boat with a second stern", "2o$obo$b2o!"},
    {"tub", LIBRARY_STILL_LIFE, "four cells round an empty one", "bo$obo$bo!"},
    {"pond", LIBRARY_STILL_LIFE, "eight cells round a square hole", "b2o$o2bo$o2bo$b2o!"},
    {"barge", LIBRARY_STILL_LIFE, "six cells: a tub drawn out along a diagonal", "bo$obo$bobo$2bo!"},
    {"long-boat", LIBRARY_STILL_LIFE, "seven cells: a boat with a longer bow", "bo$obo$bobo$2b2o!"},
    {"snake", LIBRARY_STILL_LIFE, "six cells in two rows", "2obo$ob2o!"},
    {"aircraft-carrier", LIBRARY_STILL_LIFE, "six cells: two hooks joined tail to tail", "2o$o2bo$2b2o!"},
    {"eater-1", LIBRARY_STILL_LIFE, "seven cells that eat a glider striking them and mend themselves",
     "2o$obo$2bo$2b2o!"},

    {"blinker", LIBRARY_OSCILLATOR, "period 2: three cells in a row turning on their middle", "3o!"},
    {"toad", LIBRARY_OSCILLATOR, "period 2: two rows of three, one cell apart", "b3o$3o!"},
    {"beacon", LIBRARY_OSCILLATOR, "period 2: two blocks corner to corner, their inner cells blinking",
     "2o$2o$2b2o$2b2o!"},
    {"clock", LIBRARY_OSCILLATOR, "period 2: six cells turning like a clock's hand", "2bo$obo$bobo$bo!"},
    {"pulsar", LIBRARY_OSCILLATOR, "period 3: 48 cells, four-fold symmetric",
     "2b3o3b3o2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2$2b3o3b3o$o4bobo4bo$o4bobo4bo$o4bobo4bo2$"
     "2b3o3b3o!"},
    {"pentadecathlon", LIBRARY_OSCILLATOR, "period 15: twelve cells in this phase; a row of ten grows into it", "2bo4bo$2ob4ob2o$2bo4bo!"},
    {"figure-eight", LIBRARY_OSCILLATOR, "period 8: two squares of nine cells corner to corner",
     "3o$3o$3o$3b3o$3b3o$3b3o!"},
    {"octagon-2", LIBRARY_OSCILLATOR, "period 5: sixteen cells in an octagon", "3b2o$2bo2bo$bo4bo$o6bo$o6bo$bo4bo$2bo2bo$3b2o!"},
    {"koks-galaxy", LIBRARY_OSCILLATOR, "period 8: four arms of twelve cells turning round a hole",
     "6ob2o$6ob2o$7b2o$2o5b2o$2o5b2o$2o5b2o$2o$2ob6o$2ob6o!"},

    {"glider", LIBRARY_SPACESHIP, "five cells moving one cell diagonally every four generations", "bo$2bo$3o!"},
    {"lwss", LIBRARY_SPACESHIP, "lightweight spaceship: nine cells, two cells along a row every four generations",
     "bo2bo$o$o3bo$4o!"},
    {"mwss", LIBRARY_SPACESHIP, "middleweight spaceship: eleven cells at half the speed of light",
     "3bo$bo3bo$o$o4bo$5o!"},
    {"hwss", LIBRARY_SPACESHIP, "heavyweight spaceship: thirteen cells at half the speed of light",
     "3b2o$bo4bo$o$o5bo$6o!"},

    {"gosper-glider-gun", LIBRARY_GUN, "the first gun found: a new glider every 30 generations",
     "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!"},
    {"simkin-glider-gun", LIBRARY_GUN, "a gun of 36 cells that fires a glider every 120 generations",
     "2o5b2o$2o5b2o2$4b2o$4b2o5$22b2ob2o$21bo5bo$21bo6bo2b2o$21b3o3bo3b2o$26bo4$20b2o$20bo$21b3o$23bo!"},

    {"r-pentomino", LIBRARY_METHUSELAH, "five cells that take over a thousand generations to settle", "b2o$2o$bo!"},
    {"acorn", LIBRARY_METHUSELAH, "seven cells that grow for over five thousand generations on an open plane",
     "bo$3bo$2o2b3o!"},
    {"diehard", LIBRARY_METHUSELAH, "seven cells that vanish after 130 generations", "6bo$2o$bo3b3o!"},
    {"b-heptomino", LIBRARY_METHUSELAH, "seven cells, a common step in the growth of larger patterns",
     "ob2o$3o$bo!"},
    {"pi-heptomino", LIBRARY_METHUSELAH, "seven cells shaped like the letter pi", "3o$obo$obo!"},
    {"thunderbird", LIBRARY_METHUSELAH, "six cells: a row of three above a column of three", "3o2$bo$bo$bo!"},
    {"rabbits", LIBRARY_METHUSELAH, "nine cells that grow for over seventeen thousand generations on an open plane",
     "o3b3o$3o2bo$bo!"},
    {"herschel", LIBRARY_METHUSELAH, "seven cells; the heart of many guns and conduits", "o$3o$obo$2bo!"},
};

// Taken from the array itself, so a new row in the table is counted without a change here.
const int PATTERN_LIBRARY_SIZE = static_cast<int>(sizeof PATTERN_LIBRARY / sizeof PATTERN_LIBRARY[0]);

// Compares the whole name, case included: "glider" is found, "Glider" is not. The result points
// into the table, so it stays valid for the whole run and the caller must not free it; an unknown
// name gives nullptr.
const LibraryPattern* library_find(const char* name)
{
    for (const LibraryPattern& p : PATTERN_LIBRARY)
        if (std::strcmp(p.name, name) == 0)
            return &p;
    return nullptr;
}

namespace {
// The size of an RLE body's rectangle: its widest row and its rows.
void body_size(const char* body, int& width, int& height)
{
    width = 0;
    // Rows are counted by the '$' between them, and the last row has none after it, so the count
    // starts at 1: "2o$2o!" has one '$' and two rows.
    height = 1;
    int row = 0, count = 0;
    for (const char* c = body; *c && *c != '!'; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Digits build up the count until the character they apply to arrives, so "24b" gives
            // 2, then 24, and the 'b' uses it.
            count = count * 10 + (*c - '0');
            continue;
        }
        // A character without a number before it stands for one. The count is then cleared, or it
        // would carry over into the next run.
        int n = count ? count : 1;
        count = 0;
        if (*c == '$') {
            width = std::max(width, row);
            row = 0;
            // A count before '$' ends the row and adds empty ones: "2$" moves on two rows, leaving
            // one blank between, as in the pulsar.
            height += n;
        } else {
            // Every other character counts as cells, dead or live, so the table's bodies must hold
            // no spaces or line breaks. For the beehive, "b2o$o2bo$b2o!", the rows come to 3, 4
            // and 3 cells: 4 wide, 3 high.
            row += n;
        }
    }
    // The last row ends at '!' and not at '$', so it is measured here. Without this the blinker,
    // "3o!", would have a width of 0.
    width = std::max(width, row);
}
}  // namespace

std::string library_rle_file(const LibraryPattern& p)
{
    int width = 0, height = 0;
    // The size has to be known before any cells are written, because the header line comes ahead
    // of the body. The blinker's header reads "x = 3, y = 1, rule = B3/S23".
    body_size(p.rle, width, height);
    std::string text = "#N ";
    text += p.name;
    text += "\n#C ";
    // The name and the note each fill one '#' line, so neither may contain a line break: the rest
    // of it would land on a line without the '#'.
    text += p.note;
    text += "\nx = " + std::to_string(width) + ", y = " + std::to_string(height) + ", rule = B3/S23\n";
    text += p.rle;
    text += '\n';
    return text;
}
