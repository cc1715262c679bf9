// The cost of a poll on the headless platform, of a mouse reading through
// it, and of composing one frame (screen memory to 32-bit colour with the
// arrow), the share of a present that does not depend on the window system.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "ui/mouse.h"

static void BM_HeadlessPoll(benchmark::State& state)
{
    headless_reset();
    for (auto _ : state)
        display_poll();
}
BENCHMARK(BM_HeadlessPoll);

static void BM_HeadlessMouseRead(benchmark::State& state)
{
    headless_reset();
    MouseState m;
    mouse_reset(m);
    for (auto _ : state) {
        mouse_read(m);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_HeadlessMouseRead);

static void BM_FrameCompose(benchmark::State& state)
{
    headless_reset();
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            screen_pixels[y][x] = std::uint8_t((x ^ y) & 15);
    std::int16_t status, buttons;
    mouse_driver_reset(status, buttons);
    mouse_driver_show();
    std::vector<std::uint32_t> frame(std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (auto _ : state) {
        frame_compose(frame.data(), SCREEN_WIDTH);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCompose)->Unit(benchmark::kMicrosecond);
