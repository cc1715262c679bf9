// The desktop window: screen memory presented through SDL2.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool quit_requested = false;

void present()
{
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            row[x] = 0xFF000000u | screen_palette[screen_pixels[y][x] & 15];
    }
    SDL_UnlockTexture(texture);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    screen_changed = false;
    mouse_driver_pointer_changed = false;
}

void handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        quit_requested = true;
        break;
    case SDL_MOUSEMOTION:
        input_motion(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        std::uint16_t bit = e.button.button == SDL_BUTTON_LEFT    ? BUTTON_LEFT
                            : e.button.button == SDL_BUTTON_RIGHT ? BUTTON_RIGHT
                            : e.button.button == SDL_BUTTON_MIDDLE ? BUTTON_MIDDLE
                                                                   : 0;
        if (bit) {
            input_motion(e.button.x, e.button.y);
            input_button(bit, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    }
    default:
        break;
    }
}
}  // namespace

bool display_open()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        SDL_Quit();
        return false;
    }
    window = SDL_CreateWindow("Life", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_Quit();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                SCREEN_WIDTH, SCREEN_HEIGHT);
    return true;
}

void display_close()
{
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr, renderer = nullptr, window = nullptr;
    SDL_Quit();
}

void display_poll()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    input_apply();
    if (quit_requested) {
        display_close();
        std::exit(0);
    }
    if (screen_changed || mouse_driver_pointer_changed)
        present();
}

std::uint32_t clock_ms() { return SDL_GetTicks(); }
