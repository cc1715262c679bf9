// The pattern readers on any bytes. Whatever the input, a read either fails
// with a message (and a line and column inside the text when it names one)
// or gives a pattern that fits the field, with only 0 and 1 in a two-state
// one and nothing outside its size; and that pattern, placed on the field
// and written back as RLE (and as plaintext when it can be), reads back as
// the same field; the live box with its place reads back onto the same
// cells too, and whatever the file asks for is said in one line.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "life/field.h"
#include "patterns/pattern.h"
#include "patterns/pattern_write.h"

namespace {
Pattern pattern, again;
Field placed, back;

void place_whole(const Pattern& p, Field f)
{
    int left, top;
    pattern_centre(p, left, top);
    pattern_place(p, left, top, RED, f);
}

void check_reads_back(const std::string& text)
{
    PatternError error;
    fuzz_check(pattern_parse(text.data(), text.size(), again, error), "a written field reads back");
    fuzz_check(again.width == FIELD_SIDE && again.height == FIELD_SIDE, "a written field is 100 x 100");
    place_whole(again, back);
    fuzz_check(std::memcmp(placed, back, FIELD_CELLS) == 0, "a written field reads back unchanged");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PatternError error;
    const char* text = reinterpret_cast<const char*>(data);
    if (!pattern_parse(text, size, pattern, error)) {
        fuzz_check(error.message[0] != '\0', "a failure says why");
        fuzz_check(error.line >= 0 && error.column >= 0 && (error.line == 0) == (error.column == 0),
                   "a failure names a line and a column together or neither");
        fuzz_check(error.kind != PATTERN_MALFORMED || error.line > 0, "a malformed file names its line");
        fuzz_check(error.kind != PATTERN_UNREADABLE, "bytes in memory are never unreadable");
        return 0;
    }
    fuzz_check(pattern.width >= 0 && pattern.width <= FIELD_SIDE && pattern.height >= 0 &&
                   pattern.height <= FIELD_SIDE,
               "a pattern fits the field");
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y) {
            std::uint8_t state = pattern.cells[x * FIELD_SIDE + y];
            fuzz_check(state == 0 || (x < pattern.width && y < pattern.height), "no cell outside the pattern");
            fuzz_check(!pattern.two_state || state <= 1, "a two-state pattern holds 0 and 1 alone");
        }
    char warning[600];
    pattern_warning(pattern, warning, sizeof warning);
    fuzz_check(std::strchr(warning, '\n') == nullptr, "a warning is one line");
    place_whole(pattern, placed);
    check_reads_back(field_to_rle(placed, "RedGreen-OneRace-Turbo:T100,100"));
    const std::string boxed = field_box_to_rle(placed, "RedGreen-OneRace-Turbo:T100,100");
    fuzz_check(pattern_parse(boxed.data(), boxed.size(), again, error), "a written box reads back");
    int left, top;
    pattern_origin(again, left, top);
    pattern_place(again, left, top, RED, back);
    fuzz_check(std::memcmp(placed, back, FIELD_CELLS) == 0, "a written box reads back onto its cells");
    if (field_is_two_state(placed))
        check_reads_back(field_to_plaintext(placed));
    return 0;
}
