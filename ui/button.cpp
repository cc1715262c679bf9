// Push buttons: the raised and pressed looks and pointer tracking.
#include "ui/button.h"

#include <cstdlib>
#include <cstring>

#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/palette.h"

namespace {
constexpr std::int16_t WIDTH = 125;
constexpr std::int16_t HEIGHT = 23;

std::int16_t at(std::int16_t base, int offset) { return static_cast<std::int16_t>(base + offset); }

// The face, then the top-left edges in one colour and the bottom-right in the
// other: swapping the two colours and shifting the label gives the pressed look.
void draw(const Button& b, std::int16_t top_left, std::int16_t bottom_right, int label_dx,
          int label_dy)
{
    const std::int16_t x = b.x, y = b.y;
    setfillstyle(SOLID_FILL, b.face_colour);
    bar(x, y, at(x, WIDTH - 1), at(y, HEIGHT - 1));
    setcolor(top_left);
    line(x, y, at(x, 124), y);
    line(x, at(y, 1), at(x, 123), at(y, 1));
    line(x, y, x, at(y, 22));
    line(at(x, 1), y, at(x, 1), at(y, 21));
    setcolor(bottom_right);
    line(at(x, 1), at(y, 22), at(x, 124), at(y, 22));
    line(at(x, 2), at(y, 21), at(x, 124), at(y, 21));
    line(at(x, 124), at(y, 1), at(x, 124), at(y, 22));
    line(at(x, 123), at(y, 2), at(x, 123), at(y, 22));
    if (b.text != nullptr)
        draw_text(b.text, at(x, label_dx), at(y, label_dy));
}
}  // namespace

void button_create(Button& button, const char* label, std::int16_t x, std::int16_t y)
{
    button.state = 0;
    button.x = x;
    button.y = y;
    // Should the copy fail, the button is drawn without its label.
    std::size_t size = std::strlen(label) + 1;
    button.text = static_cast<char*>(std::malloc(size));
    if (button.text != nullptr)
        std::memcpy(button.text, label, size);
    button.face_colour = COLOUR_LIGHT_GREY;
    button.shadow_colour = COLOUR_BLUE;
    button.light_colour = COLOUR_LIGHT_CYAN;
    button_draw_up(button);
}

void button_draw_up(Button& button) { draw(button, button.light_colour, button.shadow_colour, 4, 4); }

void button_draw_down(Button& button)
{
    draw(button, button.shadow_colour, button.light_colour, 6, 5);
}

std::int16_t button_track(Button& button, std::int16_t px, std::int16_t py)
{
    bool inside = button.x <= px && px <= button.x + (WIDTH - 1) && button.y <= py &&
                  py <= button.y + (HEIGHT - 1);
    if (inside) {
        button.state = 1;
        button_draw_down(button);
    } else if (button.state == 1) {
        button.state = 0;
        button_draw_up(button);
    }
    return button.state;
}

void button_destroy(Button& button)
{
    std::free(button.text);
    button.text = nullptr;
}
