// library: the built-in patterns listed, one printed as RLE, or one written
// centred into a slot.
#include <cstdio>
#include <string>

#include "patterns/pattern.h"
#include "patterns/pattern_library.h"
#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"
#include "words/words.h"

// Lists the built-in patterns, prints one or stores one, chosen by the number of operands: none, a
// name, or a name and a slot. A stored pattern goes through the shared field, which is filled
// first and then written to the slot.
int command_library(int argc, char** argv)
{
    static const KnownOption known[] = {{"--race", true}, {nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.size() > 2)
        return usage_error("library takes at most a NAME and a SLOT: life-slot library [NAME [SLOT]] "
                           "[--race red|green]");
    if (a.operands.empty()) {
        for (int i = 0; i < PATTERN_LIBRARY_SIZE; ++i) {
            const LibraryPattern& p = PATTERN_LIBRARY[i];
            std::printf("%-18s %-11s %s\n", p.name, words().edit.library_kinds[p.kind], p.note);
        }
        return 0;
    }
    const LibraryPattern* chosen = library_find(a.operands[0]);
    if (!chosen) {
        complain("the library has no pattern '%s'; 'life-slot library' lists them", a.operands[0]);
        return STATUS_FAILED;
    }
    // One text serves both ways: it is printed as it is, or parsed again below, so that the slot
    // is filled by the same parser that reads pattern files from standard input.
    std::string text = library_rle_file(*chosen);
    if (a.operands.size() == 1)
        return write_text_output("-", text) ? 0 : STATUS_FAILED;

    // The race is read only on the way to a slot; the list and the printed RLE do not depend on
    // it.
    std::uint8_t race = RED;
    if (!race_option(a, race))
        return STATUS_USAGE;
    Pattern pattern;
    PatternError error;
    if (!pattern_parse(text.data(), text.size(), pattern, error)) {  // the library's own text: never
        complain("library pattern %s: %s", chosen->name, error.message);
        return STATUS_FAILED;
    }
    int left = 0, top = 0;
    pattern_centre(pattern, left, top);
    pattern_place(pattern, left, top, race, field);
    return write_slot(a.operands[1]) ? 0 : STATUS_FAILED;
}
