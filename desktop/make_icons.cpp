// Draws the program's icon with the program's own view: a glider of red
// cells on the grid at the largest zoom, as the user would paint it, and
// writes it as indexed PNG files at the sizes a desktop asks for.
//   make_icons OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/apps/life.png
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "life/field.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/screen.h"
#include "ui/layout.h"
#include "view/geometry.h"
#include "view/run.h"

namespace {
constexpr int CELLS = 5;      // the icon shows 5 x 5 cells of the view
constexpr int ZOOM = 10;
constexpr int SOURCE = CELLS * 4 * ZOOM + 1;  // with the closing grid line

void draw_glider()
{
    headless_reset();
    start_up();
    zoom = ZOOM;
    view_x = 0;
    view_y = 0;
    for (auto [x, y] : {std::pair{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}})
        field[cell_index(x, y)] = RED;
    clear_shown();
    draw_grid();
    draw_field();
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The size x size picture of the drawn square: each pixel the average of
// the screen pixels it covers (a box filter), or the nearest one when the
// icon is larger than the drawing.
std::vector<Rgb> resample(int size)
{
    std::vector<Rgb> out(std::size_t(size) * size);
    const double step = double(SOURCE) / size;
    for (int oy = 0; oy < size; ++oy)
        for (int ox = 0; ox < size; ++ox) {
            Rgb sum;
            double weight = 0;
            double y0 = oy * step, y1 = (oy + 1) * step, x0 = ox * step, x1 = (ox + 1) * step;
            for (int sy = int(y0); sy < SOURCE && sy < y1; ++sy)
                for (int sx = int(x0); sx < SOURCE && sx < x1; ++sx) {
                    double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                    double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    std::uint32_t c = screen_palette[screen_pixels[VIEW_TOP + sy][VIEW_LEFT + sx] & 15];
                    double w = wx * wy;
                    sum.r += w * double(c >> 16 & 0xFF);
                    sum.g += w * double(c >> 8 & 0xFF);
                    sum.b += w * double(c & 0xFF);
                    weight += w;
                }
            out[std::size_t(oy) * size + ox] = {sum.r / weight, sum.g / weight, sum.b / weight};
        }
    return out;
}

// An indexed picture of the colours: exact when they are 256 or fewer,
// otherwise rounded ever more coarsely until they are.
bool write_indexed(const std::string& path, int size, const std::vector<Rgb>& picture)
{
    for (int drop = 0; drop < 8; ++drop) {
        std::map<std::uint32_t, std::uint8_t> index_of;
        std::vector<std::uint32_t> palette;
        std::vector<std::uint8_t> indices;
        for (const Rgb& p : picture) {
            auto q = [drop](double v) {
                unsigned c = unsigned(v + 0.5) >> drop << drop;
                return c > 255 ? 255u : c;
            };
            std::uint32_t c = q(p.r) << 16 | q(p.g) << 8 | q(p.b);
            auto [it, added] = index_of.emplace(c, std::uint8_t(palette.size()));
            if (added)
                palette.push_back(c);
            if (palette.size() > 256)
                break;
            indices.push_back(it->second);
        }
        if (palette.size() <= 256)
            return png_write_indexed(path.c_str(), size, size, indices.data(), palette.data(),
                                     int(palette.size()))
                       .fault == REPLACE_OK;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons OUT_DIR SIZE...\n");
        return 2;
    }
    draw_glider();
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icons: bad size %s\n", argv[i]);
            return 2;
        }
        std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i];
        file_make_folders((dir + "/apps").c_str());  // a failure shows when the file is written
        if (!write_indexed(dir + "/apps/life.png", size, resample(size))) {
            std::fprintf(stderr, "make_icons: could not write %s/apps/life.png\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
