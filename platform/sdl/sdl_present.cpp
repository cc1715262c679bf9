// Presenting a frame: screen memory and the pointer into the texture, the
// texture scaled into its letterbox.
#include "platform/frame.h"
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

void sdl_present()
{
    const std::uint64_t start_us = sdl_now_us();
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
    ++sdl.presents;
    sdl.present_us += sdl_now_us() - start_us;
}

std::uint64_t window_presents() { return sdl.presents; }
std::uint64_t window_present_us() { return sdl.present_us; }
const char* window_renderer_name() { return sdl.renderer_name; }
