// The field as a file for the page's buttons and for keeping: as RLE (what `life-slot
// export` writes of it, under the rule of the switches, on the torus) for a
// link or a download. Called from the page's script while the program waits in a
// poll, so the field is a whole generation. Only the page's program has
// this (its link options export it). The screen's PNG for the page is
// written at the program's poll (platform/web/web_png_request.cpp).
#include <cstdint>
#include <string>

#include "app/modes.h"
#include "life/field.h"
#include "patterns/field_export.h"

namespace {
std::string text;
}

extern "C" {
const char* web_field_rle()
{
    text = field_export_rle(field, two_races != 0, turbo != 0, false);
    return text.c_str();
}

// The field's 10,000 cells as a slot file holds them, for the page to keep
// over an exit and a reload.
const std::uint8_t* web_field_cells() { return field; }
}
