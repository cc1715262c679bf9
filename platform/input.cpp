// The input queue: a ring of events; each poll takes the next reading.
#include "platform/input.h"

#include "platform/clock.h"
#include "platform/mouse_driver.h"

namespace {
enum EventKind : std::uint8_t { MOTION, BUTTON, SHIFT };
struct InputEvent {
    EventKind kind;
    bool down;
    std::uint16_t bits;
    int x, y;
    std::uint32_t at_ms;  // clock_ms() when pushed
};

constexpr unsigned QUEUE_SIZE = 1024;  // a power of two
InputEvent queue[QUEUE_SIZE];
unsigned head = 0, tail = 0;  // events [head, tail) wait
std::uint16_t shift_bits = 0;

InputEvent& at(unsigned i) { return queue[i % QUEUE_SIZE]; }

bool is_motion(unsigned i) { return i != tail && at(i).kind == MOTION; }

// Drops the event at i, moving the older ones up behind it.
void remove(unsigned i)
{
    for (; i != head; --i)
        at(i) = at(i - 1);
    ++head;
}

// Full: the oldest position with another position right after it gives way.
// With none (a queue of clicks nobody reads) the oldest event is applied, as
// a reading the program missed.
void make_room()
{
    for (unsigned i = head; i + 1 != tail; ++i)
        if (is_motion(i) && is_motion(i + 1)) {
            remove(i);
            return;
        }
    input_apply();
    if (tail - head == QUEUE_SIZE)
        ++head;
}

void push(InputEvent e)
{
    e.at_ms = clock_ms();
    if (tail - head == QUEUE_SIZE)
        make_room();
    at(tail++) = e;
}

// Positions too old to answer with while a newer one waits behind them.
void drop_stale()
{
    if (!is_motion(head) || !is_motion(head + 1))
        return;  // the usual case, without a look at the clock
    std::uint32_t now = clock_ms();
    while (is_motion(head) && is_motion(head + 1) && now - at(head).at_ms > INPUT_MAX_AGE_MS)
        ++head;
}
}  // namespace

void input_motion(int x, int y) { push({MOTION, false, 0, x, y, 0}); }
void input_button(std::uint16_t bit, bool down) { push({BUTTON, down, bit, 0, 0, 0}); }
void input_shift(std::uint16_t bits) { push({SHIFT, false, bits, 0, 0, 0}); }

bool input_apply()
{
    if (mouse_driver_take_same_instant())
        return true;  // the reading as it stands, the queue left for the next
    drop_stale();
    std::uint16_t changed = 0;  // buttons this reading changed
    bool moved = false;         // this reading moved the pointer
    bool any = false;
    while (head != tail) {
        const InputEvent& e = at(head);
        if (e.kind == BUTTON) {
            std::uint16_t bits = mouse_driver_buttons();
            std::uint16_t now = e.down ? (bits | e.bits) : (bits & ~e.bits);
            if (now != bits) {
                if (changed & e.bits)
                    break;  // this button already changed in this reading: the next one
                changed |= e.bits;
                mouse_driver_set_buttons(now);
            }
        } else if (e.kind == MOTION) {
            bool moves = mouse_driver_would_move(e.x, e.y);
            if (moves && (moved || changed))
                break;  // a new place: the next reading
            mouse_driver_move(e.x, e.y);
            moved = moved || moves;
        } else {
            shift_bits = e.bits;
        }
        ++head;
        any = true;
        // A place reached ends the reading unless button changes follow it.
        if (moved && (head == tail || at(head).kind != BUTTON))
            break;
    }
    return any;
}

bool input_pending() { return head != tail; }
unsigned input_queued() { return tail - head; }

void input_reset()
{
    head = tail = 0;
    mouse_driver_take_same_instant();
    shift_bits = 0;
    mouse_driver_set_buttons(0);
}

std::uint16_t input_shift_bits() { return shift_bits; }
