// The field as a file for the page's buttons and for keeping: as RLE (what `life-slot
// export` writes of it, under the rule of the switches, on the torus) for a
// link or a download. Called from the page's script while the program waits in a
// poll, so the field is a whole generation. Only the page's program has
// this (its link options export it). The screen's PNG for the page is
// written at the program's poll (platform/web/web_png_request.cpp).
#include <cstdint>
#include <string>

#include "app/history_plot.h"
#include "app/modes.h"
#include "app/run_mode.h"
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

// The population plot's data (app/history_plot.h) for the page's chart
// in the panel, gathered anew: 32-bit words {the samples' count, two
// races on, a step marked, the marked step, the samples' address}; each
// sample a PopulationSample (its step's low word first, red, green). Valid
// until the next call.
extern "C" const std::uint32_t* web_populations()
{
    static std::uint32_t header[5];
    const HistoryPlot plot = history_plot(run_generation_in_bits());
    header[0] = static_cast<std::uint32_t>(plot.count);
    header[1] = plot.marks.two_races;
    header[2] = plot.marks.current_step >= 0;
    header[3] = static_cast<std::uint32_t>(plot.marks.current_step);
    header[4] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(plot.samples));
    return header;
}
