// The yardstick kernel (bench/bit_state_kernel.h) as a process, to set
// beside `life-slot run`: reads a slot file, makes N generations in bits
// and prints the population at the end, as run does.
// Usage: bit_kernel_run SLOT N [--two-races [FOE_LIMIT]]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bit_state_kernel.h"

int main(int argc, char** argv)
{
    using namespace bit_state_kernel;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SLOT N [--two-races [FOE_LIMIT]]\n", argv[0]);
        return 2;
    }
    if (!available()) {
        std::fprintf(stderr, "%s: the processor has no AVX-512\n", argv[0]);
        return 1;
    }
    static std::uint8_t grid[10000];
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in || std::fread(grid, 1, sizeof grid, in) != sizeof grid) {
        std::fprintf(stderr, "%s: not a slot file\n", argv[1]);
        return 1;
    }
    std::fclose(in);
    const long long n = std::atoll(argv[2]);
    const bool two = argc > 3 && std::strcmp(argv[3], "--two-races") == 0;
    const unsigned limit = argc > 4 ? unsigned(std::atoi(argv[4])) : 1;
    static Plane red[2], green[2];
    plane_of(grid, 1, red[0]);
    plane_of(grid, 2, green[0]);
    int c = 0;
    for (long long g = 0; g < n; ++g, c = 1 - c) {
        if (two)
            two_races(red[c], green[c], red[1 - c], green[1 - c], limit);
        else
            one_race(red[c], red[1 - c]);
    }
    std::memset(grid, 0, sizeof grid);
    put_plane(red[c], 1, grid);
    if (two)
        put_plane(green[c], 2, grid);
    long reds = 0, greens = 0;
    for (std::uint8_t b : grid)
        reds += b == 1, greens += b == 2;
    std::printf("generation %lld: red %ld, green %ld\n", n, reds, greens);
    return 0;
}
