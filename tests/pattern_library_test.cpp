// The built-in patterns against what is known of them: their populations,
// periods and motion on the torus, each stepped by the engine's one-race rules.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "life/field.h"
#include "life/generation.h"
#include "patterns/pattern.h"
#include "patterns/pattern_library.h"

namespace {
// Known facts of a pattern in the phase drawn: its cells, and its period
// (the generations until the same cells come back, moved by a spaceship).
struct Known {
    const char* name;
    int cells;
    int period;  // 0: none within the test's reach (guns, methuselahs)
    bool moves;
};

const Known KNOWN[] = {
    {"block", 4, 1, false},         {"beehive", 6, 1, false},        {"loaf", 7, 1, false},
    {"boat", 5, 1, false},          {"ship", 6, 1, false},           {"tub", 4, 1, false},
    {"pond", 8, 1, false},          {"barge", 6, 1, false},          {"long-boat", 7, 1, false},
    {"snake", 6, 1, false},         {"aircraft-carrier", 6, 1, false}, {"eater-1", 7, 1, false},
    {"blinker", 3, 2, false},       {"toad", 6, 2, false},           {"beacon", 8, 2, false},
    {"clock", 6, 2, false},         {"pulsar", 48, 3, false},        {"pentadecathlon", 12, 15, false},
    {"figure-eight", 18, 8, false}, {"octagon-2", 16, 5, false},     {"koks-galaxy", 48, 8, false},
    {"glider", 5, 4, true},         {"lwss", 9, 4, true},            {"mwss", 11, 4, true},
    {"hwss", 13, 4, true},          {"gosper-glider-gun", 36, 0, false}, {"simkin-glider-gun", 36, 0, false},
    {"r-pentomino", 5, 0, false},   {"acorn", 7, 0, false},          {"diehard", 7, 0, false},
    {"b-heptomino", 7, 0, false},   {"pi-heptomino", 7, 0, false},   {"thunderbird", 6, 0, false},
    {"rabbits", 9, 0, false},       {"herschel", 7, 0, false},
};

void PrintTo(const Known& k, std::ostream* os) { *os << k.name; }

// The library's pattern centred in field, as `life-slot library NAME SLOT` puts it.
void place(const char* name)
{
    const LibraryPattern* p = library_find(name);
    ASSERT_NE(p, nullptr) << name;
    std::string text = library_rle_file(*p);
    Pattern pattern;
    PatternError error;
    ASSERT_TRUE(pattern_parse(text.data(), text.size(), pattern, error)) << name << ": " << error.message;
    EXPECT_TRUE(pattern.two_state);
    EXPECT_STREQ(pattern.rule, "B3/S23");
    int left = 0, top = 0;
    pattern_centre(pattern, left, top);
    pattern_place(pattern, left, top, RED, field);
}

int population()
{
    int n = 0;
    for (std::uint8_t c : field)
        n += c != EMPTY;
    return n;
}

void step() { step_field(rules_of_switches(false, false), nullptr, nullptr); }

// True when b is a copy of a shifted by (dx, dy) on the torus.
bool shifted(const Field a, const Field b, int dx, int dy)
{
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (a[cell_index(x, y)] !=
                b[cell_index((x + dx + FIELD_SIDE) % FIELD_SIDE, (y + dy + FIELD_SIDE) % FIELD_SIDE)])
                return false;
    return true;
}

// The smallest shift of a onto b within a few cells, or false.
bool shift_of(const Field a, const Field b, int& dx, int& dy)
{
    for (dx = -4; dx <= 4; ++dx)
        for (dy = -4; dy <= 4; ++dy)
            if (shifted(a, b, dx, dy))
                return true;
    return false;
}

class LibraryFacts : public testing::TestWithParam<Known> {};

TEST_P(LibraryFacts, PopulationPeriodAndMotionAreTheKnownOnes)
{
    const Known& k = GetParam();
    place(k.name);
    EXPECT_EQ(population(), k.cells);
    if (k.period == 0)
        return;
    static Field first;
    std::memcpy(first, field, sizeof first);
    for (int g = 1; g <= k.period; ++g) {
        step();
        int dx = 0, dy = 0;
        bool same = shift_of(first, field, dx, dy);
        if (g < k.period) {
            EXPECT_FALSE(same) << k.name << " repeats after " << g << " generations, not " << k.period;
        } else {
            ASSERT_TRUE(same) << k.name << " is not itself again after " << k.period << " generations";
            EXPECT_EQ(dx != 0 || dy != 0, k.moves) << k.name << " moved by " << dx << "," << dy;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPattern, LibraryFacts, testing::ValuesIn(KNOWN),
                         [](const testing::TestParamInfo<Known>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

TEST(Library, EveryPatternIsKnownToTheTestAndNamedInLowerCaseWordsJoinedByHyphens)
{
    std::set<std::string> known;
    for (const Known& k : KNOWN)
        known.insert(k.name);
    std::set<std::string> names;
    for (int i = 0; i < PATTERN_LIBRARY_SIZE; ++i) {
        const LibraryPattern& p = PATTERN_LIBRARY[i];
        EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
        EXPECT_TRUE(known.count(p.name)) << p.name << " has no known facts here";
        for (const char* c = p.name; *c; ++c)
            EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || (*c == '-' && c != p.name))
                << p.name;
        EXPECT_GT(std::strlen(p.note), 10u) << p.name;
    }
    EXPECT_EQ(names, known);
    EXPECT_EQ(library_find("no-such-pattern"), nullptr);
}

// A gun adds one glider (five cells) each period, the gun itself the same.
TEST(Library, GunsFireAGliderEachPeriod)
{
    struct Gun {
        const char* name;
        int period, periods;
    };
    for (Gun gun : {Gun{"gosper-glider-gun", 30, 3}, Gun{"simkin-glider-gun", 120, 2}}) {
        place(gun.name);
        for (int k = 1; k <= gun.periods; ++k) {
            for (int g = 0; g < gun.period; ++g)
                step();
            EXPECT_EQ(population(), 36 + 5 * k) << gun.name << " after " << k * gun.period << " generations";
        }
    }
}

TEST(Library, DiehardVanishesAfter130Generations)
{
    place("diehard");
    for (int g = 1; g < 130; ++g)
        step();
    EXPECT_GT(population(), 0) << "diehard gone before generation 130";
    step();
    EXPECT_EQ(population(), 0);
}
}  // namespace
