// The field and the screen as files for the page's buttons: the field as RLE
// (what `life-slot export` writes of it, under the rule of the switches) for
// a link or a download, the screen as the indexed PNG that F12 and
// `life-slot picture` write. Called from the page's script while the
// program waits in a poll, so the field is a whole generation. Only the
// page's program has these (its link options export them).
#include <string>

#include "app/modes.h"
#include "life/field.h"
#include "patterns/pattern_write.h"
#include "patterns/rule_names.h"
#include "platform/png_file.h"

namespace {
std::string text;
}

extern "C" {
const char* web_field_rle()
{
    text = field_box_to_rle(field, rule_name(two_races != 0, turbo != 0));
    return text.c_str();
}

// Writes the screen into an in-memory file and names it; "" when it could not.
const char* web_screen_png()
{
    const char* path = "/screen.png";
    return png_write_screen(path).fault == REPLACE_OK ? path : "";
}
}
