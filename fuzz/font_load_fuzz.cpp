// Loading the font, whatever stands at "fnt/rf16.fnt" (with nothing
// installed elsewhere). Byte 0 of the input
// chooses what is there; the rest is the file's bytes. A regular file of at
// least one byte gives its first 4,096 bytes as glyph rows and zeros after
// them; anything else (nothing, an empty file, a folder, a FIFO, a device)
// gives the built-in copy of the shipped font. The load never blocks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/builtin_font.h"
#include "platform/files.h"
#include "ui/font.h"

namespace {
enum Kind { REGULAR, LINK_TO_REGULAR, FOLDER, FIFO, DEVICE, NOTHING, KINDS };
const char* const FONT = "fnt/rf16.fnt";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_enter_temp_folder();
    fuzz_check(mkdir("fnt", 0755) == 0, "the font folder can be made");
    // Nothing installed: the current folder's font or the built-in copy.
    file_set_data_folder("nothing-installed");
    fuzz_check(builtin_font_size == sizeof glyph_table, "the built-in font is whole");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Kind kind = size == 0 ? NOTHING : static_cast<Kind>(data[0] % KINDS);
    const std::uint8_t* bytes = size == 0 ? data : data + 1;
    const std::size_t length = size == 0 ? 0 : size - 1;

    fuzz_remove(FONT);
    fuzz_remove("fnt/real.fnt");
    switch (kind) {
    case REGULAR: fuzz_write_file(FONT, bytes, length); break;
    case LINK_TO_REGULAR:
        fuzz_write_file("fnt/real.fnt", bytes, length);
        fuzz_check(symlink("real.fnt", FONT) == 0, "the link can be made");
        break;
    case FOLDER: fuzz_check(mkdir(FONT, 0755) == 0, "the folder can be made"); break;
    case FIFO: fuzz_check(mkfifo(FONT, 0644) == 0, "the FIFO can be made"); break;
    case DEVICE: fuzz_check(symlink("/dev/zero", FONT) == 0, "the link can be made"); break;
    case NOTHING: case KINDS: break;
    }

    std::memset(glyph_table, 0xA5, sizeof glyph_table);  // what an earlier load left
    load_font();

    const auto* table = &glyph_table[0][0];
    const bool from_file = (kind == REGULAR || kind == LINK_TO_REGULAR) && length > 0;
    if (!from_file) {
        fuzz_check(std::memcmp(table, builtin_font, sizeof glyph_table) == 0 && font_origin[0] == 0,
                   "the built-in copy stands in for a file without glyphs");
        return 0;
    }
    const std::size_t filled = std::min(length, sizeof glyph_table);
    fuzz_check(std::memcmp(table, bytes, filled) == 0, "the glyphs are the file's first bytes");
    for (std::size_t i = filled; i < sizeof glyph_table; ++i)
        fuzz_check(table[i] == 0, "the rows past a short file are zero");
    return 0;
}
