// A census's results as text: one CSV line a soup, read back as well, and
// the summary of any set of lines (one census, or shards joined).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "slot_tool/census_soup.h"

// The header line, with its line break.
extern const char* const CENSUS_HEADER;

// The longest line append_census_line writes, without its line break: an
// index and a settling generation of 18 digits, "periodic", a period of 4
// digits and three counts of 5, with their six commas.
constexpr std::size_t CENSUS_LINE_MOST = 18 + 8 + 18 + 4 + 3 * 5 + 6;

// "index,outcome,settled,period,red,green,largest" and a line break; a
// running soup's settled and period are left empty.
void append_census_line(const SoupResult& r, std::string& out);

// One line (without its line break) back into r. False for anything that is
// not a line append_census_line writes.
bool parse_census_line(const std::string& line, SoupResult& r);

// What the lines tell as a whole.
struct CensusSummary {
    std::int64_t soups = 0;
    std::int64_t outcomes[3] = {};  // by SoupOutcome
    // The last generation computed, by the races alive in it.
    std::int64_t red_only = 0, green_only = 0, both = 0, neither = 0;
    // The soups that settled and those of them that became empty, counted by
    // the generation they settled at: as many entries as distinct generations,
    // however many soups, so that a census's memory stays flat.
    std::map<std::int64_t, std::int64_t> settled, emptied;
    std::int64_t settled_soups = 0;
    std::map<std::int32_t, std::int64_t> periods;  // periodic soups by their period
    SoupResult longest;                 // the settled soup that settled last (the lowest index of a tie)
    bool any_settled = false;
    std::int64_t first_running = -1;  // the lowest index of a running soup
    std::int64_t lowest_index = -1, highest_index = -1;
};

void add_to_summary(CensusSummary& s, const SoupResult& r);

// The value of nearest rank: the smallest settling generation that at least
// percent % of the settled soups reach; 0 when none settled.
std::int64_t settled_percentile(const CensusSummary& s, int percent);

// part of whole as a percentage with one decimal, "12.3%"; a share that
// would round to 0.0 or 100.0 without being so is "<0.1%" or ">99.9%".
std::string share_text(std::int64_t part, std::int64_t whole);

// The summary as lines of text; with two_races, the races of the last fields.
std::string summary_text(const CensusSummary& s, bool two_races);

// Draws the summary as a 640 x 480 picture in the screen's 16 colours with
// the program's graphics operations and font, and writes it as an indexed
// PNG into the open file fd. title is its heading, one or two lines (plain
// ASCII, a line break between them). False, with errno set, when the write
// failed.
bool write_census_plot(int fd, const CensusSummary& s, bool two_races, const std::string& title);

// The soups a census --from is to find: first .. first + soups - 1, or with
// soups -1 (not given) from first (-1: the lowest index found) to the
// highest index found.
struct CensusRange {
    std::int64_t first = -1, soups = -1;
};

// census --from FILE: the summary of the lines in the file (or "-",
// standard input), and with plot the picture; with two_races, or when a
// line has green cells, the races of the last fields. Only a whole census
// of the range is summed: soups missing, repeated or outside the range are
// named instead, with status 1. The exit status.
int census_from_file(const char* path, const char* plot, bool two_races, const CensusRange& range);
