// The generation procedures, ns per generation, on an empty field, a single
// glider and a 35 % random soup: in bytes (generation/<procedure>/<field>,
// step_field), in bits in each instruction set the processor has
// (bits/<set>/<procedure>/<field>, step_bits with the changed cells, each
// generation on its own; run/<set>/<procedure>/<field>, the same as a run
// steps them, step_bit_run, where columns that repeat are left alone; its
// soup_settled is the soup 5,000 generations on), and the yardstick kernel
// of their rules, the state in bits
// (kernel/<procedure>/<field>, bench/bit_state_kernel.h); turbo against the
// full scan of the same rules on fields of 0 to 10,000 live cells, in bytes
// (sweep/<rules>/<cells>) and in bits (bits_sweep/<rules>/<cells>), each in
// turns; the conversions between bytes and planes and the byte step in each
// instruction set (bytes/<set>/<conversion>, bytes/<set>/<procedure>/soup);
// beside them copy_field_to_shown and a plain 10,000-byte memcpy for
// scale.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "bench/bit_state_kernel.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"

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

// Populations of the density sweep, up to every cell live.
const int SWEEP[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1000, 2000, 3500, 5000, 7500, 10000};
constexpr int SWEEP_POINTS = sizeof SWEEP / sizeof SWEEP[0];
Field sweep_fields[SWEEP_POINTS];

// n RED cells at random places.
void make_sweep_fields()
{
    std::mt19937 random(14);
    for (int i = 0; i < SWEEP_POINTS; ++i) {
        int cells[FIELD_CELLS];
        for (int k = 0; k < FIELD_CELLS; ++k)
            cells[k] = k;
        std::shuffle(cells, cells + FIELD_CELLS, random);
        std::memset(sweep_fields[i], EMPTY, FIELD_CELLS);
        for (int k = 0; k < SWEEP[i]; ++k)
            sweep_fields[i][cells[k]] = RED;
    }
}

// Two steps timed in turns on the same field, restored before every
// generation: batches of one, then the other, then the restore alone, the
// fastest batch of each kept, the restore taken off. Under a loaded machine
// the turns see the same conditions, so their ratio holds where their times
// wander.
void in_turns(benchmark::State& state, void (*first)(), void (*second)(), const std::uint8_t* start)
{
    constexpr int BATCH = 40;
    auto batch = [&](void (*step)()) {
        const auto t = std::chrono::steady_clock::now();
        for (int g = 0; g < BATCH; ++g) {
            std::memcpy(field, start, FIELD_CELLS);
            if (step != nullptr)
                step();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t).count() / BATCH;
    };
    double best[3] = {1e18, 1e18, 1e18};
    for (auto _ : state) {
        best[0] = std::min(best[0], batch(first));
        best[1] = std::min(best[1], batch(second));
        best[2] = std::min(best[2], batch(nullptr));
    }
    const double a = std::max(best[0] - best[2], 1.0), b = std::max(best[1] - best[2], 1.0);
    state.counters["first_ns"] = a;
    state.counters["second_ns"] = b;
    state.counters["ratio"] = a / b;
}

// ---- The field in bits ----

const StepRules RULES[4] = {{.two_races = false, .turbo = false},
                            {.two_races = false, .turbo = true},
                            {.two_races = true, .turbo = false},
                            {.two_races = true, .turbo = true}};

// step_bits under `rules` in instruction set `code`, from `start`, the
// state restored every `restore_every` generations (0: never); the changed
// cells asked for, as run mode asks.
void bits_generation(benchmark::State& state, VectorCode code, int rules, const std::uint8_t* start, int restore_every)
{
    const VectorCode saved = vector_code_in_use();
    use_vector_code(code);
    static BitField from, planes[2];
    static BitPlane changed;
    bits_of_field(start, from);
    planes[0] = from;
    int current = 0, since_restore = 0;
    for (auto _ : state) {
        if (restore_every != 0 && since_restore++ % restore_every == 0)
            planes[current] = from;
        step_bits(RULES[rules], planes[current], planes[1 - current], &changed);
        current = 1 - current;
        benchmark::ClobberMemory();
    }
    use_vector_code(saved);
}

// The same generations as a run steps them (step_bit_run, the changed cells
// into two planes in turn, as run mode gives them), the run started again at
// each restore; with `warm_up`, that many generations before the timing.
void run_generation(benchmark::State& state, VectorCode code, int rules, const std::uint8_t* start, int restore_every,
                    int warm_up)
{
    const VectorCode saved = vector_code_in_use();
    use_vector_code(code);
    static BitField from;
    static BitRun run;
    static BitPlane changed[2];
    bits_of_field(start, from);
    run.planes[run.current] = from;
    bit_run_restart(run);
    for (int g = 0; g < warm_up; ++g)
        step_bit_run(run, RULES[rules], &changed[g % 2]);
    int since_restore = 0, turn = 0;
    for (auto _ : state) {
        if (restore_every != 0 && since_restore++ % restore_every == 0) {
            run.planes[run.current] = from;
            bit_run_restart(run);
        }
        step_bit_run(run, RULES[rules], &changed[turn]);
        turn = 1 - turn;
        benchmark::ClobberMemory();
    }
    use_vector_code(saved);
}

// The yardstick kernel on the same fields: the one-race kernel for the
// one-race rules (on fields of RED cells the full scan and turbo agree), the
// two-race kernel with the limit of each two-race rule.
void kernel_generation(benchmark::State& state, int rules, const std::uint8_t* start, int restore_every)
{
    using namespace bit_state_kernel;
    if (!available()) {
        state.SkipWithError("the processor has no AVX-512");
        return;
    }
    static bit_state_kernel::Plane red0, green0, red[2], green[2];
    plane_of(start, RED, red0);
    plane_of(start, GREEN, green0);
    red[0] = red0, green[0] = green0;
    const unsigned limit = rules == 3 ? foe_allowance + 1u : 2;
    int current = 0, since_restore = 0;
    for (auto _ : state) {
        if (restore_every != 0 && since_restore++ % restore_every == 0)
            red[current] = red0, green[current] = green0;
        if (rules >= 2)
            two_races(red[current], green[current], red[1 - current], green[1 - current], limit);
        else
            one_race(red[current], red[1 - current]);
        current = 1 - current;
        benchmark::ClobberMemory();
    }
}

// Turbo and the full scan in bits, in turns on the same field, as in_turns.
void bits_in_turns(benchmark::State& state, int turbo_rules, int full_rules, const std::uint8_t* start)
{
    constexpr int BATCH = 40;
    static BitField from, to;
    static BitPlane changed;
    bits_of_field(start, from);
    auto batch = [&](int rules) {
        const auto t = std::chrono::steady_clock::now();
        for (int g = 0; g < BATCH; ++g) {
            step_bits(RULES[rules], from, to, &changed);
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t).count() / BATCH;
    };
    double best[2] = {1e18, 1e18};
    for (auto _ : state) {
        best[0] = std::min(best[0], batch(turbo_rules));
        best[1] = std::min(best[1], batch(full_rules));
    }
    state.counters["first_ns"] = best[0];
    state.counters["second_ns"] = best[1];
    state.counters["ratio"] = best[0] / best[1];
}

const char* const CODE_NAMES[] = {"portable", "sse2", "avx2", "avx512", "simd128"};

// ---- The conversions between the byte grids and the planes ----

// One conversion of the soup in instruction set `code`: the byte step's
// read (every plane and the copy of the old field) and write (RED and GREEN
// with the changed cells, into a field that differs from them), a run's
// start and end (the field to its column planes and back), the redraw's
// comparison of two grids, the test of an empty field and the test the byte
// path makes after each step, whether the field can go back to bits (each
// reads every byte).
enum Conversion { TO_PLANES, TO_BYTES, FIELD_TO_BITS, BITS_TO_FIELD, DIFFERING, IS_EMPTY, ONLY_CELLS };

void conversion(benchmark::State& state, VectorCode code, Conversion which)
{
    const VectorCode saved = vector_code_in_use();
    use_vector_code(code);
    static Plane live, red, green, changed;
    static Field copy, grid, other, empty = {};
    static BitField bits;
    pack_planes(soup, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green);
    std::memcpy(other, soup, sizeof other);
    std::mt19937 random(3);
    for (int n = 0; n < 1000; ++n)
        other[random() % FIELD_CELLS] ^= 1;
    bits_of_field(soup, bits);
    for (auto _ : state) {
        switch (which) {
        case TO_PLANES: pack_planes(soup, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, copy); break;
        case TO_BYTES:
            std::memcpy(grid, other, sizeof grid);
            unpack_planes({.a = red, .value_a = RED, .b = green, .value_b = GREEN, .changed = changed}, grid);
            break;
        case FIELD_TO_BITS: bits_of_field(soup, bits); break;
        case BITS_TO_FIELD: field_of_bits(bits, grid); break;
        case DIFFERING: differing_cells(soup, other, changed); break;
        case IS_EMPTY: benchmark::DoNotOptimize(grid_is_empty(empty)); break;
        case ONLY_CELLS: benchmark::DoNotOptimize(holds_only_cells(soup)); break;
        }
        benchmark::ClobberMemory();
    }
    use_vector_code(saved);
}

// The byte step (step_field) in instruction set `code`, the soup restored
// before every generation.
void byte_generation(benchmark::State& state, VectorCode code, void (*step)())
{
    const VectorCode saved = vector_code_in_use();
    use_vector_code(code);
    generation(state, step, soup, 1);
    use_vector_code(saved);
}

const bool registered = [] {
    static Field empty = {};
    make_sweep_fields();
    for (const Procedure& p : PROCEDURES) {
        const std::string name = p.name;
        benchmark::RegisterBenchmark(("generation/" + name + "/empty").c_str(), generation, p.step, empty, 0);
        benchmark::RegisterBenchmark(("generation/" + name + "/glider").c_str(), generation, p.step, glider, 0);
        benchmark::RegisterBenchmark(("generation/" + name + "/soup").c_str(), generation, p.step, soup, 1);
        benchmark::RegisterBenchmark(("generation/" + name + "/soup_run").c_str(), generation, p.step, soup,
                                     SOUP_RUN);
    }
    // Turbo in turns with the full scan of the same rules (first: turbo,
    // second: the full scan) at each population, RED cells at random.
    for (int rules = 0; rules < 2; ++rules)
        for (int i = 0; i < SWEEP_POINTS; ++i)
            benchmark::RegisterBenchmark(
                (std::string(rules == 0 ? "sweep/one_race/" : "sweep/two_races/") + std::to_string(SWEEP[i])).c_str(),
                in_turns, PROCEDURES[2 * rules + 1].step, PROCEDURES[2 * rules].step, sweep_fields[i])
                ->Iterations(400);
    // In bits: every procedure in every instruction set the processor has,
    // and the yardstick kernel.
    for (VectorCode code : {VectorCode::PORTABLE, VectorCode::SSE2, VectorCode::AVX2, VectorCode::AVX512}) {
        if (!vector_code_available(code))
            continue;
        for (int r = 0; r < 4; ++r) {
            const std::string name = std::string("bits/") + CODE_NAMES[int(code)] + "/" + PROCEDURES[r].name;
            benchmark::RegisterBenchmark((name + "/empty").c_str(), bits_generation, code, r, empty, 0);
            benchmark::RegisterBenchmark((name + "/glider").c_str(), bits_generation, code, r, glider, 0);
            benchmark::RegisterBenchmark((name + "/soup_run").c_str(), bits_generation, code, r, soup, SOUP_RUN);
        }
    }
    // As a run steps: on the soup restored every 1,000 generations, and on the
    // soup settled (5,000 generations on: still lifes, blinkers, gliders).
    for (VectorCode code : {VectorCode::PORTABLE, VectorCode::SSE2, VectorCode::AVX2, VectorCode::AVX512}) {
        if (!vector_code_available(code))
            continue;
        for (int r = 0; r < 4; ++r) {
            const std::string name = std::string("run/") + CODE_NAMES[int(code)] + "/" + PROCEDURES[r].name;
            benchmark::RegisterBenchmark((name + "/glider").c_str(), run_generation, code, r, glider, 0, 0);
            benchmark::RegisterBenchmark((name + "/soup_run").c_str(), run_generation, code, r, soup, SOUP_RUN, 0);
            benchmark::RegisterBenchmark((name + "/soup_settled").c_str(), run_generation, code, r, soup, 0, 5000);
        }
    }
    const char* const conversions[] = {"to_planes", "to_bytes",  "field_to_bits", "bits_to_field",
                                       "differing", "is_empty", "only_cells"};
    for (VectorCode code : {VectorCode::PORTABLE, VectorCode::SSE2, VectorCode::AVX2, VectorCode::AVX512}) {
        if (!vector_code_available(code))
            continue;
        const std::string name = std::string("bytes/") + CODE_NAMES[int(code)] + "/";
        for (int c = 0; c <= ONLY_CELLS; ++c)
            benchmark::RegisterBenchmark((name + conversions[c]).c_str(), conversion, code, Conversion(c));
        for (const Procedure& p : PROCEDURES)
            benchmark::RegisterBenchmark((name + p.name + "/soup").c_str(), byte_generation, code, p.step);
    }
    for (int r = 0; r < 4; ++r) {
        const std::string name = std::string("kernel/") + PROCEDURES[r].name;
        benchmark::RegisterBenchmark((name + "/empty").c_str(), kernel_generation, r, empty, 0);
        benchmark::RegisterBenchmark((name + "/glider").c_str(), kernel_generation, r, glider, 0);
        benchmark::RegisterBenchmark((name + "/soup_run").c_str(), kernel_generation, r, soup, SOUP_RUN);
    }
    for (int rules = 0; rules < 2; ++rules)
        for (int i = 0; i < SWEEP_POINTS; ++i)
            benchmark::RegisterBenchmark((std::string(rules == 0 ? "bits_sweep/one_race/" : "bits_sweep/two_races/") +
                                          std::to_string(SWEEP[i]))
                                             .c_str(),
                                         bits_in_turns, 2 * rules + 1, 2 * rules, sweep_fields[i])
                ->Iterations(400);
    benchmark::RegisterBenchmark("copy_field_to_shown", copy_to_shown);
    benchmark::RegisterBenchmark("memcpy_10000", memcpy_10000);
    return patterns_ready;
}();

}  // namespace
