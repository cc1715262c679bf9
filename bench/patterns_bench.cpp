// Reading and writing whole 100 x 100 fields as pattern files, in the
// process (no start-up, no disk): a 35 % red soup as two-state RLE and as
// plaintext, a field with a red or green cell in every square as
// multi-state RLE, and the placing of a read pattern on the field.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "life/field.h"
#include "patterns/pattern.h"
#include "patterns/pattern_write.h"

namespace {
Field red_soup, two_races;

const bool fields_ready = [] {
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        red_soup[k] = random() % 100 < 35 ? RED : EMPTY;
        two_races[k] = random() % 2 ? RED : GREEN;
    }
    return true;
}();

void write_rle(benchmark::State& state, const std::uint8_t* f)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(field_to_rle(f, "RedGreen-OneRace-Turbo:T100,100"));
}

void write_plaintext(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(field_to_plaintext(red_soup));
}

void read_text(benchmark::State& state, std::string text)
{
    static Pattern p;
    PatternError e;
    for (auto _ : state) {
        if (!pattern_parse(text.data(), text.size(), p, e))
            state.SkipWithError(e.message);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void place(benchmark::State& state)
{
    static Pattern p;
    PatternError e;
    std::string text = field_to_rle(two_races, "R");
    pattern_parse(text.data(), text.size(), p, e);
    static Field f;
    for (auto _ : state) {
        pattern_place(p, 0, 0, RED, f);
        benchmark::DoNotOptimize(f);
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("write/rle_two_state_soup", write_rle, red_soup);
    benchmark::RegisterBenchmark("write/rle_multi_state_full", write_rle, two_races);
    benchmark::RegisterBenchmark("write/plaintext_soup", write_plaintext);
    benchmark::RegisterBenchmark("read/rle_two_state_soup", read_text, field_to_rle(red_soup, "R"));
    benchmark::RegisterBenchmark("read/rle_multi_state_full", read_text, field_to_rle(two_races, "R"));
    benchmark::RegisterBenchmark("read/plaintext_soup", read_text, field_to_plaintext(red_soup));
    benchmark::RegisterBenchmark("place/full_field", place);
    return fields_ready;
}();
}  // namespace
