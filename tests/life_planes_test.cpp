// The bit planes under the generation procedures, in every instruction set
// the processor can run: every byte value packed at every cell position the
// vector code treats apart (the start and end of each vector and of the
// grid), and the bytes unpacked from planes as the rule says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"

namespace {
const VectorCode CODES[] = {VectorCode::PORTABLE, VectorCode::SSE2, VectorCode::AVX2, VectorCode::AVX512,
                            VectorCode::SIMD128};
const char* const CODE_NAMES[] = {"portable", "SSE2", "AVX2", "AVX-512", "SIMD128"};
}  // namespace

// Test listings and failures name the instruction set, not the enum's bytes
// (the operator stands beside the enum's own namespace, where lookup finds it).
static std::ostream& operator<<(std::ostream& os, VectorCode code) { return os << CODE_NAMES[int(code)]; }

namespace {

bool bit(const Plane p, int k) { return (p[FIRST_WORD + k / 64] >> (k % 64)) & 1; }

// A grid of random bytes, every value 0..255 among them, each value also at
// the first and last cells of the grid.
std::vector<std::uint8_t> every_byte_grid(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> g(FIELD_CELLS);
    for (auto& b : g)
        b = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 3);
    for (int v = 0; v < 256; ++v)
        g[(v * 39) % FIELD_CELLS] = static_cast<std::uint8_t>(v);
    g[0] = 255, g[FIELD_CELLS - 1] = 3, g[FIELD_CELLS - 16] = GREEN, g[FIELD_CELLS - 17] = RED;
    return g;
}

class Planes : public ::testing::TestWithParam<VectorCode> {
protected:
    void SetUp() override
    {
        if (!vector_code_available(GetParam()))
            GTEST_SKIP() << "the processor has no " << CODE_NAMES[int(GetParam())];
        saved = vector_code_in_use();
        use_vector_code(GetParam());
    }
    void TearDown() override { use_vector_code(saved); }
    VectorCode saved = VectorCode::PORTABLE;
};

TEST_P(Planes, EveryByteValueAnswersEachQuestion)
{
    for (unsigned seed : {1u, 2u}) {
        const std::vector<std::uint8_t> g = every_byte_grid(seed);
        static Plane live, red, green;
        std::memset(live, 0xA5, sizeof live);  // the words round the cells must be cleared
        // The copy made in the same pass: every byte, over a grid that
        // agrees with some, and nothing past the grid.
        std::vector<std::uint8_t> copy = every_byte_grid(seed + 10);
        copy.resize(FIELD_CELLS + 64, 0x5A);
        pack_planes(g.data(), LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, copy.data());
        ASSERT_TRUE(std::equal(g.begin(), g.end(), copy.begin())) << "the copy";
        ASSERT_EQ(std::count(copy.begin() + FIELD_CELLS, copy.end(), 0x5A), 64) << "copied past the grid";
        for (int k = 0; k < FIELD_CELLS; ++k) {
            ASSERT_EQ(bit(live, k), g[k] != 0) << "live, cell " << k << " byte " << int(g[k]);
            ASSERT_EQ(bit(red, k), g[k] == RED) << "red, cell " << k << " byte " << int(g[k]);
            ASSERT_EQ(bit(green, k), g[k] == GREEN) << "green, cell " << k << " byte " << int(g[k]);
        }
        for (const Plane* p : {&live, &red, &green}) {
            for (int w = 0; w < FIRST_WORD; ++w)
                ASSERT_EQ((*p)[w], 0u) << "word " << w;
            for (int k = FIELD_CELLS; k < 64 * CELL_WORDS + 64 * PLANE_PAD; ++k)
                ASSERT_FALSE(bit(*p, k)) << "bit past the cells " << k;
        }
    }
}

TEST_P(Planes, UnpackingWritesValuesAndKeptBytes)
{
    std::mt19937 random(7);
    const std::vector<std::uint8_t> kept = every_byte_grid(3);
    static Plane a, b, keep, marks;
    for (Plane* p : {&a, &b, &keep, &marks})
        for (auto& w : *p)
            w = random() | std::uint64_t{random()} << 32;  // bits past the cells too: ignored
    // a and keep never both set on a cell in the procedures; here they may be.
    for (bool with_b : {false, true})
        for (bool with_keep : {false, true})
            for (bool with_also : {false, true}) {
                SCOPED_TRACE(std::string("b ") + (with_b ? "yes" : "no") + ", keep " + (with_keep ? "yes" : "no") +
                             ", also " + (with_also ? "yes" : "no"));
                std::vector<std::uint8_t> out(FIELD_CELLS + 64, 0x77), also(FIELD_CELLS + 64, 0x66);
                std::vector<std::uint8_t> marks_out(FIELD_CELLS + 64, 0x44);  // marks along when b is there
                // also is the kept grid itself when both are there, as in step_one_race.
                std::vector<std::uint8_t> kept_copy = kept;
                kept_copy.resize(FIELD_CELLS + 64, 0x55);
                std::uint8_t* also_grid = with_also ? (with_keep ? kept_copy.data() : also.data()) : nullptr;
                const std::vector<std::uint8_t> also_before =
                    also_grid != nullptr ? std::vector<std::uint8_t>(also_grid, also_grid + FIELD_CELLS)
                                         : std::vector<std::uint8_t>();
                static Plane changed;
                std::memset(changed, 0xA5, sizeof changed);  // every bit written, those past the cells 0
                unpack_planes({.a = a,
                               .value_a = 9,
                               .b = with_b ? b : nullptr,
                               .value_b = 0x30,
                               .keep = with_keep ? keep : nullptr,
                               .kept = kept_copy.data(),
                               .marks = with_b ? marks : nullptr,
                               .marks_out = marks_out.data(),
                               .changed = with_also ? changed : nullptr},
                              out.data(), also_grid);
                for (int k = 0; k < FIELD_CELLS; ++k) {
                    std::uint8_t expected = 0;
                    if (bit(a, k))
                        expected |= 9;
                    if (with_b && bit(b, k))
                        expected |= 0x30;
                    if (with_keep && bit(keep, k))
                        expected |= kept[k];
                    ASSERT_EQ(out[k], expected) << "cell " << k;
                    if (also_grid != nullptr) {
                        ASSERT_EQ(also_grid[k], expected) << "also, cell " << k;
                        ASSERT_EQ(bit(changed, k), also_before[k] != expected) << "changed, cell " << k;
                    }
                    ASSERT_EQ(marks_out[k], with_b ? (bit(marks, k) ? 1 : 0) : 0x44) << "marks, cell " << k;
                }
                if (with_also) {
                    for (int w = 0; w < FIRST_WORD; ++w)
                        ASSERT_EQ(changed[w], 0u) << "changed, word " << w;
                    for (int k = FIELD_CELLS; k < 64 * CELL_WORDS + 64 * PLANE_PAD; ++k)
                        ASSERT_FALSE(bit(changed, k)) << "changed, bit past the cells " << k;
                }
                for (int k = FIELD_CELLS; k < FIELD_CELLS + 64; ++k) {
                    ASSERT_EQ(out[k], 0x77) << "written past the grid at " << k;
                    ASSERT_EQ(also[k], 0x66);
                    ASSERT_EQ(kept_copy[k], 0x55);
                    ASSERT_EQ(marks_out[k], 0x44);
                }
            }
}

TEST_P(Planes, DifferingCellsAreTheBytesThatDiffer)
{
    std::vector<std::uint8_t> x = every_byte_grid(4), y = x;
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n)
        y[random() % FIELD_CELLS] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    y[0] ^= 0x80, y[FIELD_CELLS - 1] ^= 1;
    static Plane d;
    differing_cells(x.data(), y.data(), d);
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(bit(d, k), x[k] != y[k]) << "cell " << k;
    for (int k = FIELD_CELLS; k < 64 * CELL_WORDS; ++k)
        ASSERT_FALSE(bit(d, k)) << "bit past the cells " << k;
}

// The generations themselves in each instruction set: the same bytes as in
// the one the processor chose, generation after generation, with every
// byte value in the field.
TEST_P(Planes, GenerationsAreTheSameInEveryInstructionSet)
{
    struct Procedure {
        void (*step)();
        const char* name;
    };
    const Procedure procedures[] = {{step_one_race, "step_one_race"},
                                    {step_one_race_turbo, "step_one_race_turbo"},
                                    {step_two_races, "step_two_races"},
                                    {step_two_races_turbo, "step_two_races_turbo"}};
    for (const Procedure& p : procedures) {
        const std::vector<std::uint8_t> start = every_byte_grid(6);
        std::vector<std::uint8_t> expected_field;
        for (VectorCode code : {GetParam(), saved}) {
            use_vector_code(code);
            std::memcpy(field, start.data(), FIELD_CELLS);
            for (int g = 0; g < 30; ++g)
                p.step();
            if (code == GetParam())
                expected_field.assign(field, field + FIELD_CELLS);
        }
        EXPECT_EQ(std::vector<std::uint8_t>(field, field + FIELD_CELLS), expected_field) << p.name;
        use_vector_code(GetParam());
    }
}

std::string test_name(const ::testing::TestParamInfo<VectorCode>& code)
{
    const char* names[] = {"Portable", "Sse2", "Avx2", "Avx512", "Simd128"};
    return names[int(code.param)];
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Planes, ::testing::ValuesIn(CODES), test_name);

}  // namespace
