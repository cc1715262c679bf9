// run --plot: the populations of a run drawn by the program's own plot and
// written as an indexed PNG of the plot's box.
#include <cstring>

#include "platform/png_file.h"
#include "platform/screen.h"
#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"

bool write_population_plot(const char* path, const std::vector<PopulationSample>& samples, bool two_races,
                           long long last, const Census& end)
{
    std::int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    load_font();
    char note[96];
    population_plot_note(end.red + end.green + end.other == 0, 0, 0, note, sizeof note);
    PlotMarks marks;
    marks.two_races = two_races;
    marks.current_step = last;
    marks.note = note[0] ? note : nullptr;
    draw_population_plot(samples.data(), static_cast<int>(samples.size()), marks);
    const ReplaceResult written =
        write_screen_square(path, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT - DIALOG_LEFT + 1);
    closegraph();
    return report_write(path, written);
}
