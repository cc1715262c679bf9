// The monotonic clock behind clock_ms and the poll's timing.
#include <ctime>

#include "platform/clock.h"
#include "platform/sdl/sdl_window.h"

std::uint64_t sdl_now_us()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::uint64_t(t.tv_sec) * 1'000'000u + std::uint64_t(t.tv_nsec) / 1000u;
}

std::uint32_t clock_ms() { return static_cast<std::uint32_t>(sdl_now_us() / 1000u); }
