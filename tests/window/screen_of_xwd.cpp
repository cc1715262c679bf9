// Reads an xwd screenshot of the program's window back as its 640 x 480
// screen, for the window tests: one palette index per screen pixel, sampled
// at the centre of the pixel's square in the window (the picture's place in
// the window is given).
//
//   screen_of_xwd convert SHOT.xwd LEFT TOP WIDTH HEIGHT OUT.idx
//       OUT.idx: 640 * 480 bytes, row after row; 255 where the window shows a
//       colour that is not one of the 16 (a message names the first).
//   screen_of_xwd png OUT.idx OUT.png
//       the screen as a PNG file, to look at (255 shows as magenta).
//   screen_of_xwd border SHOT.xwd LEFT TOP WIDTH HEIGHT
//       prints how many window pixels outside the picture are not black.
//   screen_of_xwd count OUT.idx COLOUR LEFT TOP RIGHT BOTTOM
//       prints how many screen pixels of the rectangle (corners included)
//       have the colour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/screen.h"

namespace {
constexpr int W = SCREEN_WIDTH, H = SCREEN_HEIGHT;
// Lies outside the palette's 0 to 15, so it cannot be mistaken for a real colour index in an index
// file.
constexpr std::uint8_t STRANGE = 255;

// Ends the process with status 2, the same as a usage error. Being noreturn, it lets callers go on
// without a failure branch after it.
[[noreturn]] void quit(const std::string& message)
{
    std::fprintf(stderr, "screen_of_xwd: %s\n", message.c_str());
    std::exit(2);
}

// Reads in blocks until fread returns 0, so the length need not be known beforehand. An empty file
// gives an empty vector, which the size tests in read_shot and read_idx then refuse.
std::vector<std::uint8_t> read_file(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        quit(std::string(path) + ": cannot be read");
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    return data;
}

// An xwd file (version 7) of 32-bit pixels, as 0xRRGGBB words.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    // Row after row from the top left, with no bounds check: callers keep x and y inside width and
    // height.
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Shot read_shot(const char* path)
{
    const std::vector<std::uint8_t> data = read_file(path);
    // Header words are read high byte first, whatever the byte order of the pixels. The highest
    // word used is 19, ending at byte 79, so the 100-byte test below covers them all; it has to
    // come before the first call.
    auto field = [&](int i) {
        std::size_t k = std::size_t(4 * i);
        return std::uint32_t(data[k]) << 24 | std::uint32_t(data[k + 1]) << 16 |
               std::uint32_t(data[k + 2]) << 8 | data[k + 3];
    };
    if (data.size() < 100 || field(1) != 7)
        quit(std::string(path) + ": not an xwd file of version 7");
    Shot s;
    s.width = int(field(4)), s.height = int(field(5));
    const std::uint32_t byte_order = field(7), bits = field(11), bytes_per_line = field(12);
    const std::uint32_t masks[3] = {field(14), field(15), field(16)};
    if (bits != 32)
        quit(std::string(path) + ": " + std::to_string(bits) + " bits per pixel, only 32 are read");
    // The pixels follow the header, whose own length is word 0, and a colour table of 12 bytes an
    // entry. With a 100-byte header and 256 colours they start at 100 + 3072 = 3172.
    const std::size_t start = field(0) + 12 * std::size_t(field(19));
    if (data.size() < start + std::size_t(bytes_per_line) * std::size_t(s.height))
        quit(std::string(path) + ": shorter than its pixels");
    int shifts[3];
    for (int c = 0; c < 3; ++c) {
        shifts[c] = 0;
        // Finds the lowest set bit of each mask: 0xFF0000 gives 16, 0xFF00 gives 8. A zero mask
        // keeps shift 0; without that test the loop would never meet a set bit.
        while (masks[c] != 0 && !((masks[c] >> shifts[c]) & 1))
            ++shifts[c];
    }
    s.rgb.resize(std::size_t(s.width) * std::size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        // Steps by the stored row length, not by 4 * width, since rows may be padded at the end.
        const std::uint8_t* row = &data[start + std::size_t(y) * bytes_per_line];
        for (int x = 0; x < s.width; ++x) {
            const std::uint8_t* p = row + 4 * x;
            // Byte order 0 means the low byte comes first; otherwise the high byte does.
            const std::uint32_t v = byte_order == 0
                                        ? std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                              std::uint32_t(p[1]) << 8 | p[0]
                                        : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                              std::uint32_t(p[2]) << 8 | p[3];
            std::uint32_t c = 0;
            // Takes red, green and blue in turn. With masks 0xFF0000, 0xFF00 and 0xFF, v =
            // 0xFF123456 grows through 0x12 and 0x1234 to 0x123456; the unused top byte drops out,
            // so it cannot spoil the comparison with the palette.
            for (int k = 0; k < 3; ++k)
                c = c << 8 | ((v & masks[k]) >> shifts[k]);
            s.rgb[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] = c;
        }
    }
    return s;
}

// Only an exact match counts; if two palette entries were equal, the lower index would win.
std::uint8_t index_of(std::uint32_t rgb)
{
    for (int i = 0; i < 16; ++i)
        if (screen_palette[i] == rgb)
            return std::uint8_t(i);
    return STRANGE;
}

int convert(const char* shot_path, int left, int top, int width, int height, const char* out)
{
    const Shot shot = read_shot(shot_path);
    // Has to precede the sampling, because Shot::at does not check its arguments.
    if (left < 0 || top < 0 || width < 1 || height < 1 || left + width > shot.width ||
        top + height > shot.height)
        quit(std::string(shot_path) + ": the picture is not inside the " +
             std::to_string(shot.width) + "x" + std::to_string(shot.height) + " window");
    std::vector<std::uint8_t> indices(std::size_t(W) * H);
    bool strange_told = false;
    for (int y = 0; y < H; ++y) {
        // The centre of screen row y, scaled to the picture and rounded down. At height 960 rows
        // 0, 1 and 479 sample offsets 1, 3 and 959; at height 480 row y samples offset y. Columns
        // work the same way.
        const int wy = top + ((2 * y + 1) * height) / (2 * H);
        for (int x = 0; x < W; ++x) {
            const std::uint32_t c = shot.at(left + ((2 * x + 1) * width) / (2 * W), wy);
            const std::uint8_t i = index_of(c);
            // Tells only of the first strange pixel in row order; the conversion still goes on and
            // returns 0.
            if (i == STRANGE && !strange_told) {
                std::fprintf(stderr, "screen pixel %d,%d shows 0x%06X, not a palette colour\n", x,
                             y, unsigned(c));
                strange_told = true;
            }
            indices[std::size_t(y) * W + std::size_t(x)] = i;
        }
    }
    std::FILE* f = std::fopen(out, "wb");
    // The tests run left to right, so a failed open never reaches fwrite. fclose counts too, since
    // buffered bytes may fail to be written only then.
    if (!f || std::fwrite(indices.data(), 1, indices.size(), f) != indices.size() ||
        std::fclose(f) != 0)
        quit(std::string(out) + ": cannot be written");
    return 0;
}

std::vector<std::uint8_t> read_idx(const char* path)
{
    std::vector<std::uint8_t> data = read_file(path);
    // Exactly 307200 bytes, which lets png and count index by row and column without asking the
    // size again.
    if (data.size() != std::size_t(W) * H)
        quit(std::string(path) + ": not a 640 x 480 screen");
    return data;
}

int png(const char* idx, const char* out)
{
    std::vector<std::uint8_t> indices = read_idx(idx);
    std::uint32_t palette[17];
    std::memcpy(palette, screen_palette, sizeof screen_palette);
    // One slot past the 16 screen colours, for pixels without a palette index.
    palette[16] = 0xFF00FF;
    for (std::uint8_t& i : indices)
        i = i < 16 ? i : 16;
    if (png_write_indexed(out, W, H, indices.data(), palette, 17).fault != REPLACE_OK)
        quit(std::string(out) + ": cannot be written");
    return 0;
}

int border(const char* shot_path, int left, int top, int width, int height)
{
    const Shot shot = read_shot(shot_path);
    long lit = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // Right and bottom edges are exclusive: left 10 and width 5 take columns 10 to 14 as
            // inside.
            const bool inside = left <= x && x < left + width && top <= y && y < top + height;
            lit += !inside && shot.at(x, y) != 0;
        }
    std::printf("%ld\n", lit);
    return 0;
}

int count(const char* idx, int colour, int left, int top, int right, int bottom)
{
    const std::vector<std::uint8_t> data = read_idx(idx);
    long n = 0;
    // The position tests stand before the lookup, so parts of the rectangle off the screen count
    // as nothing: columns 630 to 650 can add at most 10 a row. A rectangle with right < left or
    // bottom < top gives 0.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += x >= 0 && x < W && y >= 0 && y < H && data[std::size_t(y) * W + std::size_t(x)] == colour;
    std::printf("%ld\n", n);
    return 0;
}

int number(const char* text)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Refuses text without digits and text with anything after them, such as "12px". A minus sign
    // passes, so "-1" is left to the command to judge.
    if (end == text || *end != '\0')
        quit(std::string("not a number: ") + text);
    return int(v);
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    // argc includes the program name and the command, so 8 means six operands. A known command
    // with the wrong number of operands falls through to the usage text.
    if (command == "convert" && argc == 8)
        return convert(argv[2], number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]),
                       argv[7]);
    if (command == "png" && argc == 4)
        return png(argv[2], argv[3]);
    if (command == "border" && argc == 7)
        return border(argv[2], number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]));
    if (command == "count" && argc == 8)
        return count(argv[2], number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]),
                     number(argv[7]));
    std::fprintf(stderr,
                 "usage: screen_of_xwd convert SHOT.xwd LEFT TOP WIDTH HEIGHT OUT.idx\n"
                 "       screen_of_xwd png OUT.idx OUT.png\n"
                 "       screen_of_xwd border SHOT.xwd LEFT TOP WIDTH HEIGHT\n"
                 "       screen_of_xwd count OUT.idx COLOUR LEFT TOP RIGHT BOTTOM\n");
    return 2;
}
