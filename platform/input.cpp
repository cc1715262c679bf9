// The input queue: a ring of events, applied in order at each poll.
#include "platform/input.h"

#include "platform/mouse_driver.h"

namespace {
enum EventKind : std::uint8_t { MOTION, BUTTON, SHIFT };
struct InputEvent {
    EventKind kind;
    bool down;
    std::uint16_t bits;
    int x, y;
};

constexpr unsigned QUEUE_SIZE = 1024;  // a power of two
InputEvent queue[QUEUE_SIZE];
unsigned head = 0, tail = 0;  // events [head, tail) wait
std::uint16_t shift_bits = 0;

void push(const InputEvent& e)
{
    if (tail - head == QUEUE_SIZE) {
        // Full: coalesce by dropping the oldest motion if there is one at the head.
        if (queue[head % QUEUE_SIZE].kind != MOTION)
            input_apply();
        else
            ++head;
    }
    queue[tail++ % QUEUE_SIZE] = e;
}
}  // namespace

void input_motion(int x, int y) { push({MOTION, false, 0, x, y}); }
void input_button(std::uint16_t bit, bool down) { push({BUTTON, down, bit, 0, 0}); }
void input_shift(std::uint16_t bits) { push({SHIFT, false, bits, 0, 0}); }

bool input_apply()
{
    std::uint16_t changed = 0;
    bool any = false;
    while (head != tail) {
        const InputEvent& e = queue[head % QUEUE_SIZE];
        if (e.kind == BUTTON) {
            std::uint16_t bits = mouse_driver_buttons();
            std::uint16_t now = e.down ? (bits | e.bits) : (bits & ~e.bits);
            if (now != bits) {
                if (changed & e.bits)
                    break;  // this button already changed in this poll: next poll
                changed |= e.bits;
                mouse_driver_set_buttons(now);
            }
        } else if (e.kind == MOTION) {
            mouse_driver_move(e.x, e.y);
        } else {
            shift_bits = e.bits;
        }
        ++head;
        any = true;
    }
    return any;
}

bool input_pending() { return head != tail; }

void input_reset()
{
    head = tail = 0;
    shift_bits = 0;
    mouse_driver_set_buttons(0);
}

std::uint16_t input_shift_bits() { return shift_bits; }
