// SDL's events into the input queue, in the order they happened, and the
// window's own keys and state changes.
#include <initializer_list>

#include "platform/drop.h"
#include "platform/held_keys.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window.h"

namespace {
unsigned keys_held = 0;
std::uint16_t buttons_held = 0;  // as last pushed into the queue

unsigned key_of(SDL_Scancode code)
{
    switch (code) {
    case SDL_SCANCODE_RSHIFT: return KEY_RSHIFT;
    case SDL_SCANCODE_LSHIFT: return KEY_LSHIFT;
    case SDL_SCANCODE_LCTRL: return KEY_LCTRL;
    case SDL_SCANCODE_RCTRL: return KEY_RCTRL;
    case SDL_SCANCODE_LALT: return KEY_LALT;
    case SDL_SCANCODE_RALT: return KEY_RALT;
    default: return 0;
    }
}

std::uint16_t button_bit(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return BUTTON_LEFT;
    case SDL_BUTTON_RIGHT: return BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE: return BUTTON_MIDDLE;
    default: return 0;
    }
}

// The window's own keys, by the symbol the layout gives the key: "=" is
// the "+" key without Shift on many layouts. A letter is the layout's Latin
// letter, or, where the layout has none there, the letter of the key's place.
WindowKey window_key_of(const SDL_Keysym& key)
{
    switch (key.sym) {
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return WINDOW_KEY_FASTER;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return WINDOW_KEY_SLOWER;
    case SDLK_F12:
    case SDLK_PRINTSCREEN: return WINDOW_KEY_SCREENSHOT;
    case SDLK_SPACE: return WINDOW_KEY_RUN;
    case SDLK_RIGHT: return WINDOW_KEY_RIGHT;
    case SDLK_LEFT: return WINDOW_KEY_LEFT;
    case SDLK_BACKSPACE: return WINDOW_KEY_BACK;
    case SDLK_HOME: return WINDOW_KEY_FIRST;
    case SDLK_F1: return WINDOW_KEY_KEYS_PAGE;
    case SDLK_UP: return WINDOW_KEY_UP;
    case SDLK_DOWN: return WINDOW_KEY_DOWN;
    case SDLK_PAGEUP: return WINDOW_KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return WINDOW_KEY_PAGE_DOWN;
    case SDLK_DELETE: return WINDOW_KEY_DELETE;
    case SDLK_ESCAPE: return WINDOW_KEY_ESCAPE;
    case SDLK_GREATER: return WINDOW_KEY_ROTATE_CLOCKWISE;
    case SDLK_LESS: return WINDOW_KEY_ROTATE_ANTICLOCKWISE;
    // "<" and ">" are Shift with "," and "." on most layouts, whose symbol
    // SDL gives without the Shift.
    case SDLK_PERIOD:
        if (key.mod & KMOD_SHIFT)
            return WINDOW_KEY_ROTATE_CLOCKWISE;
        break;
    case SDLK_COMMA:
        if (key.mod & KMOD_SHIFT)
            return WINDOW_KEY_ROTATE_ANTICLOCKWISE;
        break;
    default: break;
    }
    const bool ctrl = (key.mod & KMOD_CTRL) != 0, alt = (key.mod & (KMOD_ALT | KMOD_GUI)) != 0;
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
        return window_key_of_digit(static_cast<char>(key.sym), ctrl, alt);
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9)
        return window_key_of_digit(static_cast<char>('1' + (key.sym - SDLK_KP_1)), ctrl, alt);
    if (key.sym == SDLK_KP_0)
        return window_key_of_digit('0', ctrl, alt);
    char letter = 0;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        letter = static_cast<char>(key.sym);
    else if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        letter = static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    if (letter)
        return window_key_of_letter(letter, (key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0,
                                    (key.mod & (KMOD_ALT | KMOD_GUI)) != 0);
    // Any other key closes the key page; Enter with Alt is the full-screen switch.
    bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (enter && (key.mod & KMOD_ALT))
        return WindowKey{};
    if (enter)
        return WINDOW_KEY_ENTER;
    return key.sym == SDLK_UNKNOWN ? WindowKey{} : WINDOW_KEY_OTHER;
}

// A window position (window units) to the screen pixel under it.
void pointer_at(int x, int y)
{
    int px = static_cast<int>(float(x) * sdl.points_to_pixels_x);
    int py = static_cast<int>(float(y) * sdl.points_to_pixels_y);
    int sx, sy;
    letterbox_to_screen(sdl.box, px, py, sx, sy);
    input_motion(sx, sy);
}

void toggle_full_screen()
{
    bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop's own mode: the screen's resolution is never changed.
    if (SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        sdl_settings.full_screen = !full;
    sdl_place_picture();
    sdl.damaged = true;
}

void key_event(const SDL_KeyboardEvent& key)
{
    bool down = key.type == SDL_KEYDOWN;
    if (unsigned k = key_of(key.keysym.scancode)) {
        unsigned now = down ? (keys_held | k) : (keys_held & ~k);
        if (shift_bits(now) != shift_bits(keys_held))
            input_shift(shift_bits(now));
        keys_held = now;
        return;
    }
    bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    if (down && !key.repeat && enter && (key.keysym.mod & KMOD_ALT))
        toggle_full_screen();
    if (down)
        if (WindowKey w = window_key_of(key.keysym))
            if (!key.repeat || window_key_repeats(w))
                window_key_push(w);  // held down, a key repeats; one screenshot a press
}

// The size to open at next time: only what the user gave the window, never
// the desktop's size of full screen.
void remember_windowed_size()
{
    if (SDL_GetWindowFlags(sdl.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))
        return;
    SDL_GetWindowSize(sdl.window, &sdl_settings.width, &sdl_settings.height);
}

void window_event(const SDL_WindowEvent& w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        remember_windowed_size();
        sdl_place_picture();
        sdl.damaged = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        sdl_place_picture();
        sdl.damaged = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        sdl.damaged = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys and buttons let go elsewhere would otherwise stay held.
        sdl_release_input();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        sdl.quit = true;
        break;
    default:
        break;
    }
}
}  // namespace

void sdl_release_input()
{
    for (std::uint16_t bit : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE})
        if (buttons_held & bit)
            input_button(bit, false);
    buttons_held = 0;
    if (shift_bits(keys_held) != 0)
        input_shift(0);
    keys_held = 0;
}

void sdl_handle_event(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        sdl.quit = true;
        break;
    case SDL_WINDOWEVENT:
        window_event(e.window);
        break;
    case SDL_MOUSEMOTION:
        pointer_at(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (std::uint16_t bit = button_bit(e.button.button)) {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer_at(e.button.x, e.button.y);
            input_button(bit, down);
            buttons_held = down ? (buttons_held | bit) : (buttons_held & ~bit);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key_event(e.key);
        break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            drop_push(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    default:
        break;
    }
}
