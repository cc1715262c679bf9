// The generation procedures, ns per generation, on an empty field, a single
// glider and a 35 % random soup; beside them copy_field_to_shown and a plain
// 10,000-byte memcpy for scale.
//
// Every iteration is one generation. generation/<procedure>/soup restores the
// soup before every generation (the restore is one 10,000-byte copy, see
// memcpy_10000), so it measures the dense field each time; .../soup_run
// restores it only every 1,000 generations, so it measures a soup as it
// thins out, the workload bench/compare_with_bgolly.sh gives bgolly. With
// ENGINE_BENCH_PATTERNS set to a directory, the program first writes the
// soup and the glider there as soup.rle and glider.rle (100 x 100 torus),
// for that script.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "life/field.h"
#include "life/generation.h"

namespace {

constexpr int SOUP_RUN = 1000;

Field soup, glider;

void make_patterns()
{
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k)
        soup[k] = random() % 100 < 35 ? RED : EMPTY;
    const int cells[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    std::memset(glider, EMPTY, sizeof glider);
    for (const auto& c : cells)
        glider[(40 + c[0]) * FIELD_SIDE + 40 + c[1]] = RED;
}

// A field as an RLE file of the 100 x 100 torus: rows top to bottom, x left to right.
void write_rle(const std::string& path, const Field f)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fprintf(out, "x = %d, y = %d, rule = B3/S23:T%d,%d\n", FIELD_SIDE, FIELD_SIDE, FIELD_SIDE, FIELD_SIDE);
    int line = 0;
    for (int y = 0; y < FIELD_SIDE; ++y) {
        for (int x = 0; x < FIELD_SIDE; ++x) {
            std::fputc(f[x * FIELD_SIDE + y] != EMPTY ? 'o' : 'b', out);
            if (++line == 70)
                std::fputc('\n', out), line = 0;
        }
        std::fputc(y == FIELD_SIDE - 1 ? '!' : '$', out);
    }
    std::fputc('\n', out);
    std::fclose(out);
}

const bool patterns_ready = [] {
    make_patterns();
    if (const char* dir = std::getenv("ENGINE_BENCH_PATTERNS")) {
        write_rle(std::string(dir) + "/soup.rle", soup);
        write_rle(std::string(dir) + "/glider.rle", glider);
    }
    return true;
}();

// Steps from `start`, restored every `restore_every` generations (0: never).
void generation(benchmark::State& state, void (*step)(), const std::uint8_t* start, int restore_every)
{
    std::memcpy(field, start, sizeof field);
    int since_restore = 0;
    for (auto _ : state) {
        if (restore_every != 0 && since_restore++ % restore_every == 0)
            std::memcpy(field, start, sizeof field);
        step();
        benchmark::ClobberMemory();
    }
}

void copy_to_shown(benchmark::State& state)
{
    std::memcpy(field, soup, sizeof field);
    for (auto _ : state) {
        copy_field_to_shown();
        benchmark::ClobberMemory();
    }
}

void memcpy_10000(benchmark::State& state)
{
    static std::uint8_t from[FIELD_CELLS], to[FIELD_CELLS];
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        std::memcpy(to, from, sizeof to);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}

struct Procedure {
    const char* name;
    void (*step)();
};
const Procedure PROCEDURES[] = {
    {"step_one_race", step_one_race},
    {"step_one_race_turbo", step_one_race_turbo},
    {"step_two_races", step_two_races},
    {"step_two_races_turbo", step_two_races_turbo},
};

const bool registered = [] {
    static Field empty = {};
    for (const Procedure& p : PROCEDURES) {
        const std::string name = p.name;
        benchmark::RegisterBenchmark(("generation/" + name + "/empty").c_str(), generation, p.step, empty, 0);
        benchmark::RegisterBenchmark(("generation/" + name + "/glider").c_str(), generation, p.step, glider, 0);
        benchmark::RegisterBenchmark(("generation/" + name + "/soup").c_str(), generation, p.step, soup, 1);
        benchmark::RegisterBenchmark(("generation/" + name + "/soup_run").c_str(), generation, p.step, soup,
                                     SOUP_RUN);
    }
    benchmark::RegisterBenchmark("copy_field_to_shown", copy_to_shown);
    benchmark::RegisterBenchmark("memcpy_10000", memcpy_10000);
    return patterns_ready;
}();

}  // namespace
