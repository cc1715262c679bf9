/*
 * Lists the built-in patterns on a page and hands back a copy of the one picked. The first call
 * turns each library entry into a line, a note and a parsed pattern, kept in static vectors for
 * later calls. These run in step, so the index the page returns picks the pattern directly.
 */
#include "app/library_choice.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/list_page.h"
#include "patterns/pattern_library.h"
#include "words/words.h"

bool library_choice(MouseState& mouse, Pattern& chosen)
{
    const EditWords& w = words().edit;
    // Each pattern's line: its name and kind; its note: its size and cells.
    static std::vector<std::string> lines, notes;
    static std::vector<const char*> line_of, note_of;
    static std::vector<Pattern> patterns;
    if (patterns.empty())
        for (int i = 0; i < PATTERN_LIBRARY_SIZE; ++i) {
            const LibraryPattern& p = PATTERN_LIBRARY[i];
            const std::string text = library_rle_file(p);
            Pattern pattern;
            PatternError error;
            pattern_parse(text.data(), text.size(), pattern, error);  // the library's own: it parses
            long cells = 0;
            for (std::uint8_t v : pattern.cells)
                cells += v != EMPTY;
            char line[64], note[64];
            std::snprintf(line, sizeof line, "%-20s%s", p.name, w.library_kinds[p.kind]);
            std::snprintf(note, sizeof note, w.library_note, pattern.width, pattern.height, cells);
            lines.push_back(line);
            notes.push_back(note);
            patterns.push_back(pattern);
        }
    // The pointers are taken only once lines and notes have stopped growing, as a push_back may
    // move the strings and leave earlier pointers dangling.
    line_of.clear();
    note_of.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line_of.push_back(lines[i].c_str());
        note_of.push_back(notes[i].c_str());
    }
    const ListPage page = {line_of.data(), note_of.data(), static_cast<int>(lines.size()), w.library_title,
                           w.library_page, w.library_prompt};
    mouse_hide(mouse);
    const int i = list_page(page);
    mouse_show(mouse);
    // A negative index means nothing was picked, and chosen stays as it was.
    if (i < 0)
        return false;
    chosen = patterns[static_cast<std::size_t>(i)];
    return true;
}
