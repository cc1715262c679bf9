// The census of random fields: the fate of hand-made fields, the soups'
// generator, and `life-slot census` as a user runs it (its lines against
// `life-slot run` of the same soups, its jobs and shards, its options, its
// plot, an interruption).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "each_vector_code.h"
#include "life/field.h"
#include "named_case.h"
#include "platform/screen.h"
#include "png_decode.h"
#include "slot_tool/census_soup.h"
#include "tool_folder.h"
#include "ui/palette.h"

namespace fs = std::filesystem;

namespace {

// --- hand-made fields through run_soup ---------------------------------

struct Cell {
    // Field coordinates, 0 to 99 each, as cell_index takes them.
    int x, y;
    std::uint8_t race;
};

// A starting field, the rules to run it by and the result expected. The name sits in the base
// class, hence the inner braces around it in the table.
struct FateCase : NamedCase {
    std::vector<Cell> cells;
    CensusRules rules;
    SoupOutcome outcome;
    // The first generation that belongs to the final cycle: 0 for a blinker, which is in its cycle
    // from the start, and 2 for the row of four, which is a beehive from generation 2 on.
    std::int64_t settled;
    // An empty field counts as period 1. red and green are the counts at the end, largest the
    // highest population of any generation, the starting one included: a lone cell that dies still
    // gives 1.
    std::int32_t period, red, green, largest;
};

// The default of 2000 generations leaves ample room for the longest period in the table, the
// glider's 400.
CensusRules rules_of(bool two_races, bool turbo, std::int64_t generations = 2000)
{
    CensusRules r;
    r.step.two_races = two_races;
    r.step.turbo = turbo;
    r.generations = generations;
    return r;
}

// Three cells in a column; the next generation is the row 49..51 at y = 50, and the one after is
// the column again, so the period is 2 and the population stays 3.
const std::vector<Cell> BLINKER = {{50, 49, RED}, {50, 50, RED}, {50, 51, RED}};
// A glider moves one cell diagonally every 4 generations, so crossing the 100 cells of the torus
// takes 400. It has five cells in each of its phases, which is why the run cut off at 399 also
// ends with 5 red.
const std::vector<Cell> GLIDER = {{1, 0, RED}, {2, 1, RED}, {0, 2, RED}, {1, 2, RED}, {2, 2, RED}};

// After the rules each row gives outcome, settled, period, red, green and largest. block_still
// uses the four corners of the field, which touch across both edges of the torus and so form one
// block.
const FateCase fate_cases[] = {
    {{"nothing"}, {}, rules_of(false, true), SOUP_EMPTY, 0, 1, 0, 0, 0},
    {{"lone_cell_dies"}, {{10, 10, RED}}, rules_of(false, true), SOUP_EMPTY, 1, 1, 0, 0, 1},
    {{"domino_dies_two_races"}, {{10, 10, GREEN}, {10, 11, GREEN}}, rules_of(true, false), SOUP_EMPTY, 1, 1, 0, 0, 2},
    {{"block_still"}, {{0, 0, RED}, {0, 99, RED}, {99, 0, RED}, {99, 99, RED}}, rules_of(false, false),
     SOUP_PERIODIC, 0, 1, 4, 0, 4},
    // Three cells of a block become the block in one generation.
    {{"pre_block"}, {{20, 20, RED}, {21, 20, RED}, {20, 21, RED}}, rules_of(false, true), SOUP_PERIODIC, 1, 1, 4, 0,
     4},
    {{"blinker"}, BLINKER, rules_of(false, true), SOUP_PERIODIC, 0, 2, 3, 0, 3},
    {{"blinker_full_scan"}, BLINKER, rules_of(false, false), SOUP_PERIODIC, 0, 2, 3, 0, 3},
    // A row of four becomes a 2 x 3 block, then a beehive (4, 6, 6 cells).
    {{"row_of_four_to_beehive"}, {{30, 30, RED}, {31, 30, RED}, {32, 30, RED}, {33, 30, RED}},
     rules_of(false, true), SOUP_PERIODIC, 2, 1, 6, 0, 6},
    // A glider on the torus comes back to its place after 400 generations.
    {{"glider_period_400"}, GLIDER, rules_of(false, true), SOUP_PERIODIC, 0, 400, 5, 0, 5},
    {{"glider_not_yet_back"}, GLIDER, rules_of(false, true, 399), SOUP_RUNNING, 0, 0, 5, 0, 5},
    // A green blinker beside a red block under the two-race rules.
    {{"two_races_blinker_and_block"},
     {{50, 49, GREEN}, {50, 50, GREEN}, {50, 51, GREEN}, {10, 10, RED}, {10, 11, RED}, {11, 10, RED}, {11, 11, RED}},
     rules_of(true, true), SOUP_PERIODIC, 0, 2, 4, 3, 7},
    // Under one-race Turbo a green cell alone beside no red one dies at once.
    {{"green_blinker_one_race_turbo"},
     {{50, 49, GREEN}, {50, 50, GREEN}, {50, 51, GREEN}}, rules_of(false, true), SOUP_EMPTY, 1, 1, 0, 0, 3},
};

class Fate : public ::testing::TestWithParam<FateCase> {};

// Each case in every instruction set of the engine the processor has.
TEST_P(Fate, OutcomeSettlingAndPeriod)
{
    const FateCase& c = GetParam();
    static Field grid;
    std::memset(grid, EMPTY, sizeof grid);
    for (const Cell& cell : c.cells)
        grid[cell_index(cell.x, cell.y)] = cell.race;
    const VectorCode saved = vector_code_in_use();
    for (VectorCode code : EACH_VECTOR_CODE) {
        if (!vector_code_available(code))
            continue;
        SCOPED_TRACE(VECTOR_CODE_NAMES[int(code)]);
        use_vector_code(code);
        const SoupResult r = run_soup(grid, c.rules);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != SOUP_RUNNING) {
            EXPECT_EQ(r.settled, c.settled);
            EXPECT_EQ(r.period, c.period);
        }
        EXPECT_EQ(r.red, c.red);
        EXPECT_EQ(r.green, c.green);
        EXPECT_EQ(r.largest, c.largest);
    }
    use_vector_code(saved);
}

// Soups and their fates the same in every instruction set.
TEST(Soup, EveryInstructionSetMakesAndRunsTheSameSoups)
{
    static Field plain, other;
    const VectorCode saved = vector_code_in_use();
    CensusRules rules;
    rules.step.two_races = true;
    rules.generations = 3000;
    for (std::int64_t index = 0; index < 6; ++index) {
        use_vector_code(VectorCode::PORTABLE);
        make_soup(3, index, 2000, true, plain);
        const SoupResult expected = run_soup(plain, rules);
        for (VectorCode code : EACH_VECTOR_CODE) {
            if (!vector_code_available(code))
                continue;
            use_vector_code(code);
            make_soup(3, index, 2000, true, other);
            ASSERT_EQ(std::memcmp(plain, other, sizeof plain), 0) << "soup " << index;
            const SoupResult r = run_soup(other, rules);
            EXPECT_EQ(r.outcome, expected.outcome);
            EXPECT_EQ(r.settled, expected.settled);
            EXPECT_EQ(r.period, expected.period);
            EXPECT_EQ(r.red, expected.red);
            EXPECT_EQ(r.largest, expected.largest);
        }
    }
    use_vector_code(saved);
}

INSTANTIATE_TEST_SUITE_P(Census, Fate, ::testing::ValuesIn(fate_cases), case_name);

// Varies one argument of make_soup at a time: the race switch between one and two, nothing between
// two and again, the index between two and other.
TEST(Soup, LivePositionsAndRacesFromSeedIndexAndDensityAlone)
{
    static Field one, two, again, other;
    make_soup(7, 123, 3500, false, one);
    make_soup(7, 123, 3500, true, two);
    make_soup(7, 123, 3500, true, again);
    make_soup(7, 124, 3500, true, other);
    int live = 0, green = 0, same_as_next = 0;
    for (int k = 0; k < FIELD_CELLS; ++k) {
        ASSERT_TRUE(one[k] == EMPTY || one[k] == RED);
        // The second race must only colour the live cells, never move them: a cell is live in both
        // fields or in neither.
        ASSERT_EQ(one[k] != EMPTY, two[k] != EMPTY) << "cell " << k;
        live += one[k] != EMPTY;
        green += two[k] == GREEN;
        same_as_next += two[k] == other[k];
    }
    EXPECT_EQ(std::memcmp(two, again, sizeof two), 0);
    // 35 % of 10,000 cells, half of them green, within five standard deviations.
    EXPECT_NEAR(live, 3500, 240);
    // The centre is half the cells actually live, so the spread of live does not count twice. For
    // 3500 cells the deviation is about 30, and five of them, about 148, fit within 160.
    EXPECT_NEAR(green, live / 2, 160);
    // Two independent fields at 35 % agree in about 4,840 cells: 42.25 % both empty and 6.1 % of
    // the same race. The same field twice would give 10,000, so 7,000 separates the two clearly.
    EXPECT_LT(same_as_next, 7000);  // the next index is another field

    // The ends of the density range have to be exact: not one live cell at 0, and not one empty
    // cell at DENSITY_WHOLE.
    make_soup(7, 123, 0, true, one);
    make_soup(7, 123, DENSITY_WHOLE, false, two);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        ASSERT_EQ(one[k], EMPTY);
        ASSERT_EQ(two[k], RED);
    }
}

// --- life-slot census from outside --------------------------------------

std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field_text;
    // The added comma closes the last field, so "a,,b" gives three fields, the middle one empty.
    // Quotes have no special meaning.
    for (char c : line + ",") {
        if (c == ',') {
            fields.push_back(field_text);
            field_text.clear();
        } else {
            field_text += c;
        }
    }
    return fields;
}

class CensusTool : public ToolFolder {
protected:
    std::string census_lines(const std::string& arguments, const char* name)
    {
        const ToolResult r = run("census " + arguments + " -o " + name);
        EXPECT_EQ(r.status, 0) << arguments << "\n" << r.err;
        return read_text(dir / name);
    }

    // The counts `life-slot run` prints after n generations of the slot.
    std::string counts_after(const std::string& slot, long long n, const std::string& switches,
                             const std::string& out_slot = "")
    {
        const ToolResult r = run("run " + slot + " -n " + std::to_string(n) + " " + switches +
                             (out_slot.empty() ? "" : " -o " + out_slot));
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string prefix = "generation " + std::to_string(n) + ": ";
        EXPECT_EQ(r.out.rfind(prefix, 0), 0u) << r.out;
        return r.out.substr(prefix.size());
    }
};

struct SettingCase : NamedCase {
    const char* switches;
};

const SettingCase setting_cases[] = {
    {{"one_race_turbo"}, ""},
    {{"one_race_full_scan"}, "--no-turbo"},
    {{"two_races_turbo"}, "--two-races"},
    {{"two_races_full_scan"}, "--two-races --no-turbo"},
    {{"two_races_foe_allowance_1"}, "--two-races --foe-allowance 1"},
};

class CensusSettings : public CensusTool, public ::testing::WithParamInterface<SettingCase> {};

// The same lines with 1 and 4 jobs and from two shards; each line what
// `life-slot run` makes of the kept soup: the counts at the end, the same
// field one period later, and (for a soup that settled after generation 0)
// not yet the same one generation earlier.
TEST_P(CensusSettings, LinesAgreeAcrossJobsShardsAndRun)
{
    const std::string switches = GetParam().switches;
    // A thin start and a limit of 900 are meant to give soups that settle and soups that do not;
    // the last two checks of the test make sure of both.
    const std::string common = "--density 12 --generations 900 --seed 5 " + switches;
    const std::string whole = census_lines(common + " --soups 16 --jobs 1", "one.csv");
    EXPECT_EQ(census_lines(common + " --soups 16 --jobs 4", "four.csv"), whole);
    const std::string first = census_lines(common + " --soups 7 --jobs 3", "a.csv");
    const std::string second = census_lines(common + " --first 7 --soups 9 --jobs 2", "b.csv");
    // The shards hold soups 0 to 6 and 7 to 15. The second one's header is cut off, so the joined
    // text must equal the whole byte for byte.
    EXPECT_EQ(first + second.substr(second.find('\n') + 1), whole);

    const std::vector<std::string> lines = lines_of(whole);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "index,outcome,settled,period,red,green,largest");
    const std::string& run_switches = switches;  // run takes the census's switches
    int periodic = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const std::vector<std::string> f = fields_of(lines[k]);
        ASSERT_EQ(f.size(), 7u);
        ASSERT_EQ(f[0], std::to_string(k - 1));
        // Only what shapes the starting field is passed on: index, density, seed and the number of
        // races. Turbo, the foe allowance and the generation limit matter later, in run.
        const std::string keep = "census --keep " + f[0] + " soup.dat --density 12 --seed 5 " +
                                 (switches.find("--two-races") != std::string::npos ? "--two-races" : "");
        ASSERT_EQ(run(keep).status, 0);
        const std::string counts = "red " + f[4] + ", green " + f[5] + "\n";
        if (f[1] == "running") {
            // An unsettled soup's counts are those at the generation limit, so run goes the same
            // 900 generations.
            EXPECT_EQ(counts_after("soup.dat", 900, run_switches), counts);
            continue;
        }
        const long long settled = std::stoll(f[2]), period = std::stoll(f[3]);
        // The line's counts must hold at the settling generation and one period later: with
        // settled 40 and period 2, at generations 40 and 42.
        EXPECT_EQ(counts_after("soup.dat", settled + period, run_switches, "later.dat"), counts);
        EXPECT_EQ(counts_after("soup.dat", settled, run_switches, "settled.dat"), counts);
        if (f[1] == "empty") {
            EXPECT_EQ(period, 1);
            EXPECT_EQ(counts, "red 0, green 0\n");
        } else {
            ++periodic;
            // Equal counts could be chance, so the two slot files are compared as well: the whole
            // field has to be the same.
            EXPECT_EQ(read_text(dir / "settled.dat"), read_text(dir / "later.dat"));
        }
        // If the generation before settled matched its partner one period later, the cycle would
        // have begun earlier. With settled 2 and period 1, generations 1 and 2 must differ. A soup
        // settled at 0 has no generation before.
        if (settled > 0) {
            counts_after("soup.dat", settled - 1, run_switches, "before.dat");
            counts_after("soup.dat", settled + period - 1, run_switches, "before_later.dat");
            EXPECT_NE(read_text(dir / "before.dat"), read_text(dir / "before_later.dat"));
        }
    }
    EXPECT_GT(periodic, 0) << "the table should hold soups that settle";
    EXPECT_NE(whole.find(",running,"), std::string::npos) << "and soups that do not";
}

INSTANTIATE_TEST_SUITE_P(Census, CensusSettings, ::testing::ValuesIn(setting_cases), case_name);

TEST_F(CensusTool, SummaryOfJoinedShardsIsTheSummaryOfTheWhole)
{
    const ToolResult whole = run("census --two-races --density 10 --generations 800 --soups 12 -o whole.csv");
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(run("census --two-races --density 10 --generations 800 --soups 5 -o a.csv").status, 0);
    ASSERT_EQ(run("census --two-races --density 10 --generations 800 --first 5 --soups 7 -o b.csv").status, 0);
    {
        std::ofstream joined(dir / "joined.csv", std::ios::binary);
        joined << read_text(dir / "b.csv") << read_text(dir / "a.csv");  // in any order, headers kept
    }
    const ToolResult from = run("census --from joined.csv --two-races");
    ASSERT_EQ(from.status, 0) << from.err;
    // Everything after each one's first line (the settings, the file's name).
    auto body = [](const std::string& text) { return text.substr(text.find('\n') + 1); };
    EXPECT_EQ(body(from.out), body(whole.out));
    EXPECT_NE(whole.out.find("soups: 12 (index 0 to 11)"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("red only"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("median"), std::string::npos) << whole.out;
    EXPECT_EQ(whole.err.find('\r'), std::string::npos) << "no progress line without a terminal";

    std::ofstream(dir / "bad.csv") << "index,outcome,settled,period,red,green,largest\n3,periodic,5,0,1,0,9\n";
    const ToolResult bad = run("census --from bad.csv");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.csv, line 2"), std::string::npos) << bad.err;
}

TEST_F(CensusTool, BadOptionsGiveStatusTwo)
{
    for (const char* arguments :
         {"--soups -1", "--soups many", "--density 101", "--density 3.125", "--density -5", "--generations x",
          "--foe-allowance 256", "--jobs 0", "--seed -1", "--first -3", "--colour red", "extra",
          "--keep 3", "--keep x 3", "--keep 3 4 -o out.csv", "--from a.csv --density 4", "--from a.csv --plot -",
          "--from a.csv --soups x", "--plot -"}) {
        const ToolResult r = run(std::string("census ") + arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.err;
        EXPECT_NE(r.err.find("life-slot: "), std::string::npos) << arguments;
    }
    EXPECT_TRUE(fs::is_empty(dir / ".stdout") || read_text(dir / ".stdout").empty());
}

TEST_F(CensusTool, PlotIsAnIndexedPictureInTheScreensColours)
{
    const ToolResult r = run("census --two-races --density 10 --generations 600 --soups 30 --plot plot.png");
    ASSERT_EQ(r.status, 0) << r.err;
    const Decoded d = decode(dir / "plot.png");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, SCREEN_WIDTH);
    EXPECT_EQ(d.height, SCREEN_HEIGHT);
    EXPECT_EQ(d.colour_type, 3);  // indexed
    EXPECT_LE(d.colours, 16u);
    // Every pixel one of the screen's colours; the bars of periodic soups
    // (blue), the text (black) and the races' shares (red, green) among them.
    bool seen[16] = {};
    for (std::size_t p = 0; p + 2 < d.rgb.size(); p += 3) {
        const std::uint32_t rgb = std::uint32_t{d.rgb[p]} << 16 | std::uint32_t{d.rgb[p + 1]} << 8 | d.rgb[p + 2];
        int index = -1;
        for (int c = 0; c < 16; ++c)
            if (screen_palette[c] == rgb)
                index = c;
        ASSERT_GE(index, 0) << "pixel " << p / 3;
        seen[index] = true;
    }
    for (std::int16_t c : {COLOUR_BLACK, COLOUR_BLUE, COLOUR_RED, COLOUR_GREEN, COLOUR_WHITE, COLOUR_LIGHT_GREY})
        EXPECT_TRUE(seen[c]) << "colour " << c;
}

// With a terminal on standard error (script(1) gives one), a line of
// progress rewritten in place, at most five times a second.
TEST_F(CensusTool, ProgressLineOnlyOnATerminal)
{
    if (std::system("command -v script >/dev/null") != 0)
        GTEST_SKIP() << "script(1) is not installed";
    // The inner redirection drops the summary and leaves only standard error on the terminal that
    // script provides. With -e script returns the census's own status, so the check below covers
    // the census too.
    const std::string command = "cd '" + dir.string() + "' && script -qec \"'" LIFE_SLOT
                                "' census --soups 4000 --generations 3000 --jobs 1 >/dev/null\" /dev/null "
                                ">terminal.txt 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string out = read_text(dir / "terminal.txt");
    // Puts each update on a line of its own, so the text printed with a failed check can be read.
    for (char& c : out)
        if (c == '\r')
            c = '\n';
    std::size_t updates = 0;
    for (std::size_t at = 0; (at = out.find(" of 4000 soups, ", at)) != std::string::npos; ++at)
        ++updates;
    const std::size_t time_at = out.find("4000 soups in ");
    ASSERT_NE(time_at, std::string::npos) << out;
    // 14 is the length of "4000 soups in ", so the number read is the one right after it.
    const double seconds = std::atof(out.c_str() + time_at + 14);
    // Five updates a second, and two more as slack for the ends: a census of 2 seconds may show at
    // most 12.
    EXPECT_LE(double(updates), seconds * 5 + 2) << out;
    // The first line comes after 200 ms; a census that took longer shows it.
    if (seconds > 0.5) {
        EXPECT_GE(updates, 1u) << out;
        EXPECT_NE(out.find(" a second, "), std::string::npos) << out;
        EXPECT_NE(out.find(" left"), std::string::npos) << out;
    }
}

// What a terminal on a child's standard error has shown so far: read for at
// most wait_ms, or until the child has closed it (then false).
bool read_terminal(int master, std::string& shown, int wait_ms)
{
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0)
        return true;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0)
        return false;  // EIO once the child's side is closed
    shown.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// The soups the last progress line of shown counts as arrived, or -1.
long long soups_arrived(const std::string& shown)
{
    const std::size_t of = shown.rfind(" of 100000 soups");
    if (of == std::string::npos)
        return -1;
    std::size_t start = of;
    while (start > 0 && shown[start - 1] >= '0' && shown[start - 1] <= '9')
        --start;
    return std::atoll(shown.c_str() + start);
}

// Ctrl+C in a terminal reaches the census and its workers at once (its
// process group); a kill reaches the census alone. Either way the lines
// below the first unfinished soup are written, the same as a census of
// just those soups, and the message says where to go on. The census runs
// with a terminal on its standard error, whose progress line tells when
// soups have come in: the interruption comes after the first dozen.
TEST_F(CensusTool, InterruptedCensusWritesTheLinesBelowTheFirstUnfinishedSoup)
{
    for (const bool whole_group : {true, false}) {
        SCOPED_TRACE(whole_group ? "the process group" : "the census alone");
        const std::string arguments =
            "census --soups 100000 --generations 100000 --density 35 --jobs 3 -o cut.csv";
        const std::string command = "cd '" + dir.string() + "' && exec '" LIFE_SLOT "' " + arguments;
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const std::string terminal = ptsname(master);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setpgid(0, 0);
            const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY);
            if (slave < 0 || dup2(slave, STDERR_FILENO) < 0)
                _exit(126);
            close(slave);
            close(master);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);
        std::string err;
        for (int waited = 0; waited < 60'000 && soups_arrived(err) < 12; waited += 50)
            if (!read_terminal(master, err, 50))
                break;
        const long long arrived = soups_arrived(err);
        kill(whole_group ? -pid : pid, SIGINT);
        while (read_terminal(master, err, 10'000)) {
        }
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_GE(arrived, 12) << "no dozen soups came in within a minute:\n" << err;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 130);
        const std::vector<std::string> cut = lines_of(read_text(dir / "cut.csv"));
        ASSERT_GE(cut.size(), 1u);
        const std::size_t soups = cut.size() - 1;
        EXPECT_NE(err.find("interrupted: "), std::string::npos) << err;
        EXPECT_NE(err.find("--first " + std::to_string(soups) + " --soups " + std::to_string(100000 - soups)),
                  std::string::npos)
            << err;
        // A dozen in from three jobs: the first soups are among them.
        ASSERT_GT(soups, 0u) << err;
        const std::string again =
            "census --soups " + std::to_string(soups) + " --generations 100000 --density 35 -o again.csv";
        ASSERT_EQ(run(again).status, 0);
        EXPECT_EQ(read_text(dir / "cut.csv"), read_text(dir / "again.csv"));
    }
}

}  // namespace
