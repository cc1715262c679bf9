// Presenting a frame: screen memory and the pointer into the texture, the
// texture scaled into its letterbox.
#include "platform/frame.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_stats.h"

void sdl_place_picture()
{
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(sdl.window, &window_w, &window_h);
    if (SDL_GetRendererOutputSize(sdl.renderer, &output_w, &output_h) != 0) {
        output_w = window_w;
        output_h = window_h;
    }
    sdl.box = letterbox_fit(output_w, output_h);
    sdl.points_to_pixels_x = window_w > 0 ? float(output_w) / float(window_w) : 1.0f;
    sdl.points_to_pixels_y = window_h > 0 ? float(output_h) / float(window_h) : 1.0f;
}

void sdl_present()
{
    void* pixels;
    int pitch;
    if (SDL_LockTexture(sdl.texture, nullptr, &pixels, &pitch) == 0) {
        frame_compose(static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(sdl.texture);
    }
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &output_w, &output_h);
    if (sdl.box.x > 0 || sdl.box.y > 0 || sdl.box.width < output_w || sdl.box.height < output_h) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);  // the letterbox border
        SDL_RenderClear(sdl.renderer);
    }
    SDL_Rect to{sdl.box.x, sdl.box.y, sdl.box.width, sdl.box.height};
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &to);
    SDL_RenderPresent(sdl.renderer);
    ++sdl.presents;
}

std::uint64_t window_presents() { return sdl.presents; }
const char* window_renderer_name() { return sdl.renderer_name; }
