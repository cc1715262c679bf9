// Presenting a frame: screen memory and the pointer into the texture, the
// texture scaled into its letterbox.
#include <bit>
#include <cstring>
#include <initializer_list>

#include "platform/frame.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_stats.h"

namespace {
// The texture to scale into the box: screen memory itself, sharp, when the
// box is a whole multiple of it; otherwise screen memory enlarged sharp by
// the next whole number (or as it is, to shrink it), scaled smoothly.
SDL_Texture* smooth_source()
{
    int by = letterbox_upscale(sdl.box);
    SDL_SetTextureScaleMode(sdl.texture, by == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (by <= 1)
        return sdl.texture;
    if (sdl.upscaled_by != by) {
        if (sdl.upscaled)
            SDL_DestroyTexture(sdl.upscaled);
        sdl.upscaled = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH * by,
                                         SCREEN_HEIGHT * by);
        sdl.upscaled_by = sdl.upscaled ? by : 0;
        if (!sdl.upscaled)
            return sdl.texture;  // no target textures here: smooth from screen memory
        SDL_SetTextureScaleMode(sdl.upscaled, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(sdl.renderer, sdl.upscaled);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    return sdl.upscaled;
}
void present_whole()
{
    void* pixels;
    int pitch;
    if (SDL_LockTexture(sdl.texture, nullptr, &pixels, &pitch) == 0) {
        frame_compose(static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(sdl.texture);
    }
    SDL_Texture* source = smooth_source();  // before the window is drawn on
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &output_w, &output_h);
    if (sdl.box.x > 0 || sdl.box.y > 0 || sdl.box.width < output_w || sdl.box.height < output_h) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);  // the letterbox border
        SDL_RenderClear(sdl.renderer);
    }
    SDL_Rect to{sdl.box.x, sdl.box.y, sdl.box.width, sdl.box.height};
    SDL_RenderCopy(sdl.renderer, source, nullptr, &to);
    SDL_RenderPresent(sdl.renderer);
}

// The arrow as last presented: where it was must be drawn again when it
// moves or goes.
struct ArrowPlace {
    bool shown;
    int x, y;
};
ArrowPlace last_arrow{false, 0, 0};

ArrowPlace arrow_now()
{
    ArrowPlace a{mouse_driver_visible(), 0, 0};
    mouse_driver_pointer(a.x, a.y);
    return a;
}

// A part of the screen, both corners included.
struct Area {
    int left, top, right, bottom;
};

// The part of each marked tile whose pixels differ from what was presented
// (drop_unchanged_tiles fills it for the tiles whose marks it leaves).
Area tile_box[SCREEN_TILES_Y][SCREEN_TILES_X];

// The areas written since the last present: runs of marked tiles along each
// row of tiles, each run as the box round the parts of its tiles that
// changed, a run joined to the one above it when they span the same columns
// and meet; and the arrow's old and new places when it moved or went. Empty
// when nothing says what changed.
int changed_areas(Area* areas, int most)
{
    int n = 0;
    for (int ty = 0; ty < SCREEN_TILES_Y; ++ty) {
        const std::uint32_t bits = screen_dirty_tiles[ty];
        for (int tx = 0; tx < SCREEN_TILES_X;) {
            if (((bits >> tx) & 1) == 0) {
                ++tx;
                continue;
            }
            Area run = tile_box[ty][tx];
            int end = tx;
            while (end + 1 < SCREEN_TILES_X && ((bits >> (end + 1)) & 1)) {
                ++end;
                const Area& b = tile_box[ty][end];
                run = {run.left, run.top < b.top ? run.top : b.top, b.right,
                       run.bottom > b.bottom ? run.bottom : b.bottom};
            }
            tx = end + 1;
            bool joined = false;
            for (int i = 0; i < n && !joined; ++i)
                if (areas[i].left == run.left && areas[i].right == run.right && areas[i].bottom == run.top - 1) {
                    areas[i].bottom = run.bottom;
                    joined = true;
                }
            if (!joined && n < most)
                areas[n++] = run;
        }
    }
    const ArrowPlace now = arrow_now();
    if (now.shown != last_arrow.shown || now.x != last_arrow.x || now.y != last_arrow.y)
        for (const ArrowPlace& a : {last_arrow, now})
            if (a.shown && n < most) {
                const Area arrow{a.x, a.y, a.x + ARROW_WIDTH - 1, a.y + ARROW_HEIGHT - 1};
                if (arrow.right >= 0 && arrow.bottom >= 0 && arrow.left < SCREEN_WIDTH && arrow.top < SCREEN_HEIGHT)
                    areas[n++] = {arrow.left < 0 ? 0 : arrow.left, arrow.top < 0 ? 0 : arrow.top,
                                  arrow.right >= SCREEN_WIDTH ? SCREEN_WIDTH - 1 : arrow.right,
                                  arrow.bottom >= SCREEN_HEIGHT ? SCREEN_HEIGHT - 1 : arrow.bottom};
            }
    return n;
}

// Screen memory as the window last showed it: a tile that was written but
// holds what it held needs no sending.
std::uint8_t presented[SCREEN_HEIGHT][SCREEN_WIDTH];

void remember_presented() { std::memcpy(presented, screen_pixels, sizeof presented); }

// Clears the marks of the tiles whose pixels are what was presented, notes
// in tile_box the part of each other tile that is not, and takes those
// pixels as presented from now on.
void drop_unchanged_tiles()
{
    static_assert(SCREEN_TILE % 8 == 0, "a tile's row is whole words");
    static_assert(std::endian::native == std::endian::little, "pixel c + i is byte i of a word");
    for (int ty = 0; ty < SCREEN_TILES_Y; ++ty)
        for (int tx = 0; tx < SCREEN_TILES_X; ++tx) {
            if (((screen_dirty_tiles[ty] >> tx) & 1) == 0)
                continue;
            const int x0 = tx * SCREEN_TILE, y0 = ty * SCREEN_TILE;
            int top = -1, bottom = -1, left = SCREEN_TILE, right = -1;
            for (int r = 0; r < SCREEN_TILE; ++r)
                for (int c = 0; c < SCREEN_TILE; c += 8) {
                    // Pixel c + i is byte i of the words (little-endian).
                    std::uint64_t now, was;
                    std::memcpy(&now, &screen_pixels[y0 + r][x0 + c], sizeof now);
                    std::memcpy(&was, &presented[y0 + r][x0 + c], sizeof was);
                    const std::uint64_t differ = now ^ was;
                    if (differ == 0)
                        continue;
                    const int first = c + std::countr_zero(differ) / 8, last = c + 7 - std::countl_zero(differ) / 8;
                    left = first < left ? first : left;
                    right = last > right ? last : right;
                    top = top < 0 ? r : top;
                    bottom = r;
                }
            if (top < 0) {
                screen_dirty_tiles[ty] &= ~(std::uint32_t{1} << tx);
                continue;
            }
            tile_box[ty][tx] = {x0 + left, y0 + top, x0 + right, y0 + bottom};
            for (int y = y0 + top; y <= y0 + bottom; ++y)
                std::memcpy(&presented[y][x0 + left], &screen_pixels[y][x0 + left], std::size_t(right - left + 1));
        }
}

// SDL's software renderer draws into the window's own surface, which keeps
// its picture from one present to the next; at a sharp whole scale only the
// changed areas need be converted, enlarged and sent to the window system,
// and they are written into the surface straight, enlarged as they are
// converted.
bool presents_in_part()
{
    return std::strcmp(sdl.renderer_name, "software") == 0 && letterbox_upscale(sdl.box) == 0 &&
           sdl.box.width % SCREEN_WIDTH == 0 && sdl.box.width > 0;
}

// A row of width pixels, pixel_at(x) each, every one by times over into
// out; the usual scales fixed at compile time.
template <int BY, typename PixelAt>
void enlarge_by(int width, int by, PixelAt pixel_at, std::uint32_t* out)
{
    const int times = BY != 0 ? BY : by;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t c = pixel_at(x);
        for (int k = 0; k < times; ++k)
            out[x * times + k] = c;
    }
}

template <typename PixelAt>
void enlarge_row(int width, int by, PixelAt pixel_at, std::uint32_t* out)
{
    switch (by) {
    case 1: return enlarge_by<1>(width, by, pixel_at, out);
    case 2: return enlarge_by<2>(width, by, pixel_at, out);
    case 3: return enlarge_by<3>(width, by, pixel_at, out);
    case 4: return enlarge_by<4>(width, by, pixel_at, out);
    default: return enlarge_by<0>(width, by, pixel_at, out);
    }
}

// Converts, enlarges and sends the areas alone; false when that cannot be
// done (the whole frame is presented instead).
bool present_areas(const Area* areas, int n)
{
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000 ||
        surface->format->Gmask != 0xFF00 || surface->format->Bmask != 0xFF ||
        sdl.box.x + sdl.box.width > surface->w || sdl.box.y + sdl.box.height > surface->h)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    const int by = sdl.box.width / SCREEN_WIDTH;
    SDL_Rect sent[SCREEN_TILES_X * SCREEN_TILES_Y + 2];
    std::uint32_t row[SCREEN_WIDTH];
    std::uint32_t colours[16];
    frame_colours(colours);
    // The rows the arrow lies on are composed with it; the others straight
    // from screen memory.
    int arrow_top = SCREEN_HEIGHT, arrow_bottom = -1;
    if (mouse_driver_visible()) {
        int x, y;
        mouse_driver_pointer(x, y);
        arrow_top = y, arrow_bottom = y + ARROW_HEIGHT - 1;
    }
    for (int i = 0; i < n; ++i) {
        const Area& a = areas[i];
        const int width = a.right - a.left + 1;
        for (int y = a.top; y <= a.bottom; ++y) {
            auto* line = reinterpret_cast<std::uint8_t*>(surface->pixels) +
                         std::ptrdiff_t(sdl.box.y + y * by) * surface->pitch;
            auto* out = reinterpret_cast<std::uint32_t*>(line) + sdl.box.x + a.left * by;
            if (y >= arrow_top && y <= arrow_bottom) {
                frame_compose_area(row, SCREEN_WIDTH, a.left, y, a.right, y);
                enlarge_row(width, by, [&](int x) { return row[x]; }, out);
            } else {
                const std::uint8_t* from = &screen_pixels[y][a.left];
                enlarge_row(width, by, [&](int x) { return colours[from[x] & 15]; }, out);
            }
            for (int k = 1; k < by; ++k)
                std::memcpy(line + std::ptrdiff_t(k) * surface->pitch + std::ptrdiff_t(sdl.box.x + a.left * by) * 4,
                            out, std::size_t(width * by) * 4);
        }
        sent[i] = {sdl.box.x + a.left * by, sdl.box.y + a.top * by, width * by, (a.bottom - a.top + 1) * by};
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurfaceRects(sdl.window, sent, n) == 0;
}
}  // namespace

void sdl_place_picture()
{
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(sdl.window, &window_w, &window_h);
    if (SDL_GetRendererOutputSize(sdl.renderer, &output_w, &output_h) != 0) {
        output_w = window_w;
        output_h = window_h;
    }
    sdl.box = letterbox_place(output_w, output_h, sdl_settings.scale);
    sdl.points_to_pixels_x = window_w > 0 ? float(output_w) / float(window_w) : 1.0f;
    sdl.points_to_pixels_y = window_h > 0 ? float(output_h) / float(window_h) : 1.0f;
}

void sdl_present(bool whole)
{
    const std::uint64_t start_us = sdl_now_us();
    Area areas[SCREEN_TILES_X * SCREEN_TILES_Y + 2];
    int n = 0;
    bool in_part = !whole && presents_in_part();
    if (in_part) {
        drop_unchanged_tiles();
        n = changed_areas(areas, SCREEN_TILES_X * SCREEN_TILES_Y + 2);
        // Nothing to send when the tiles hold what they held and the arrow is where it was.
        in_part = n == 0 || present_areas(areas, n);
    }
    if (!in_part) {
        present_whole();
        remember_presented();
    }
    std::memset(screen_dirty_tiles, 0, sizeof screen_dirty_tiles);
    last_arrow = arrow_now();
    ++sdl.presents;
    sdl.present_us += sdl_now_us() - start_us;
}

std::uint64_t window_presents() { return sdl.presents; }
std::uint64_t window_present_us() { return sdl.present_us; }
const char* window_renderer_name() { return sdl.renderer_name; }
