// Census lines and their summary.
#include "slot_tool/census_report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Writes the results of soups as CSV lines, reads such lines back, and folds results into a
// summary printed as text. A SoupResult leaves through append_census_line and returns through
// parse_census_line, which also checks that its numbers agree with each other. add_to_summary
// takes results one at a time in any order; settled_percentile and summary_text then only read
// what it gathered.
const char* const CENSUS_HEADER = "index,outcome,settled,period,red,green,largest\n";

namespace {
// Indexed by SoupOutcome, so the order must be that of the enumerators: the parser casts the index
// it finds back to the enum. The words are also the file format, and changing one makes lines
// written earlier unreadable.
const char* const OUTCOME_NAMES[3] = {"empty", "periodic", "running"};

// A decimal number from text[at] up to the next comma or the end, no sign,
// no leading zeros but "0" itself; at moves past the comma.
bool read_number(const std::string& text, std::size_t& at, std::int64_t most, std::int64_t& value)
{
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // With at most 18 digits strtoll cannot overflow. "0" passes; an empty field and "007" do not.
    if (end == at || end - at > 18 || (text[at] == '0' && end - at > 1))
        return false;
    value = std::strtoll(text.c_str() + at, nullptr, 10);
    if (value > most)
        return false;
    // at is left on the character after the digits, for read_comma or the end-of-line test to look
    // at; on failure it has not moved.
    at = end;
    return true;
}

bool read_comma(const std::string& text, std::size_t& at)
{
    if (at >= text.size() || text[at] != ',')
        return false;
    ++at;
    return true;
}
}  // namespace

void append_census_line(const SoupResult& r, std::string& out)
{
    // Wide enough with every number at its type's longest: 20 + 8 + 20 + 4 * 11 characters, six
    // commas, the line break and the closing null make 100.
    char line[160];
    if (r.outcome == SOUP_RUNNING)
        std::snprintf(line, sizeof line, "%lld,running,,,%d,%d,%d\n", static_cast<long long>(r.index), r.red,
                      r.green, r.largest);
    else
        std::snprintf(line, sizeof line, "%lld,%s,%lld,%d,%d,%d,%d\n", static_cast<long long>(r.index),
                      OUTCOME_NAMES[r.outcome], static_cast<long long>(r.settled), r.period, r.red, r.green,
                      r.largest);
    out += line;
}

// Reads into locals and fills r only after the last check, so a refused line leaves r as it was.
bool parse_census_line(const std::string& line, SoupResult& r)
{
    constexpr std::int64_t MOST = 999'999'999'999'999'999;
    std::size_t at = 0;
    std::int64_t index = 0, settled = 0, period = 0, red = 0, green = 0, largest = 0;
    if (!read_number(line, at, MOST, index) || !read_comma(line, at))
        return false;
    int outcome = -1;
    for (int k = 0; k < 3; ++k) {
        const std::size_t n = std::strlen(OUTCOME_NAMES[k]);
        // After read_comma at is at most line.size(), so compare cannot throw. The comma makes the
        // match a whole word; once a name has matched, at stands on that comma and no later name
        // can match.
        if (line.compare(at, n, OUTCOME_NAMES[k]) == 0 && at + n < line.size() && line[at + n] == ',') {
            outcome = k;
            at += n;
        }
    }
    if (outcome < 0 || !read_comma(line, at))
        return false;
    // A running soup has nothing between these commas: in "7,running,,,12,0,40" one comma was read
    // above and two are read here, and settled and period stay 0.
    if (outcome == SOUP_RUNNING) {
        if (!read_comma(line, at) || !read_comma(line, at))
            return false;
    } else if (!read_number(line, at, MOST, settled) || !read_comma(line, at) ||
               !read_number(line, at, GENERATIONS_REMEMBERED, period) || period < 1 || !read_comma(line, at)) {
        return false;
    }
    // The end test refuses anything after the last number, a carriage return included. The counts
    // must also fit the outcome: "5,empty,12,1,0,0,340" passes, but with 3 red cells it would not.
    if (!read_number(line, at, FIELD_CELLS, red) || !read_comma(line, at) ||
        !read_number(line, at, FIELD_CELLS, green) || !read_comma(line, at) ||
        !read_number(line, at, FIELD_CELLS, largest) || at != line.size() || red + green > FIELD_CELLS ||
        red + green > largest || (outcome == SOUP_EMPTY && (red + green != 0 || period != 1)) ||
        (outcome != SOUP_EMPTY && red + green == 0))
        return false;
    r.index = index;
    r.outcome = static_cast<SoupOutcome>(outcome);
    r.settled = settled;
    r.period = static_cast<std::int32_t>(period);
    r.red = static_cast<std::int32_t>(red);
    r.green = static_cast<std::int32_t>(green);
    r.largest = static_cast<std::int32_t>(largest);
    return true;
}

void add_to_summary(CensusSummary& s, const SoupResult& r)
{
    ++s.soups;
    ++s.outcomes[r.outcome];
    if (r.red > 0 && r.green > 0)
        ++s.both;
    else if (r.red > 0)
        ++s.red_only;
    else if (r.green > 0)
        ++s.green_only;
    else
        ++s.neither;
    if (s.lowest_index < 0 || r.index < s.lowest_index)
        s.lowest_index = r.index;
    s.highest_index = std::max(s.highest_index, r.index);
    // Counted in the outcomes and races above, but without a settling generation or period it must
    // not reach the maps below.
    if (r.outcome == SOUP_RUNNING) {
        if (s.first_running < 0 || r.index < s.first_running)
            s.first_running = r.index;
        return;
    }
    ++s.settled[r.settled];
    ++s.settled_soups;
    if (r.outcome == SOUP_EMPTY)
        ++s.emptied[r.settled];
    else
        ++s.periods[r.period];
    // any_settled is asked first because longest starts with settled 0 and index 0: a first soup 5
    // that settled at generation 0 would not beat that and would go unrecorded.
    if (!s.any_settled || r.settled > s.longest.settled ||
        (r.settled == s.longest.settled && r.index < s.longest.index))
        s.longest = r;
    s.any_settled = true;
}

std::int64_t settled_percentile(const CensusSummary& s, int percent)
{
    if (s.settled_soups == 0)
        return 0;
    // 1-based, rounded up
    const std::int64_t rank = std::max<std::int64_t>((s.settled_soups * percent + 99) / 100, 1);
    // The map runs in rising generations. With 3 soups settled at 10 and 4 at 25, the median's
    // rank is (7 * 50 + 99) / 100 = 4; below becomes 3, then 7, and 25 is returned.
    std::int64_t below = 0;
    for (const auto& [generation, count] : s.settled) {
        below += count;
        if (below >= rank)
            return generation;
    }
    return s.settled.rbegin()->first;
}

namespace {
// Declared apart because GCC refuses the attribute in this place on a definition; with it the
// compiler checks the arguments against the format.
void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

}  // namespace

std::string share_text(std::int64_t part, std::int64_t whole)
{
    const double share = whole > 0 ? 100.0 * double(part) / double(whole) : 0.0;
    char text[32];
    // One decimal would print 1 of 3,000 (0.033) as 0.0%, and 2,999 of 3,000 (99.967) as 100.0%. A
    // true none or all passes both tests.
    if (part > 0 && share < 0.05)
        return "<0.1%";
    if (part < whole && share >= 99.95)
        return ">99.9%";
    std::snprintf(text, sizeof text, "%.1f%%", share);
    return text;
}

std::string summary_text(const CensusSummary& s, bool two_races)
{
    std::string out;
    if (s.soups == 0)
        return "no soups\n";
    append(out, "soups: %lld (index %lld to %lld)\n", static_cast<long long>(s.soups),
           static_cast<long long>(s.lowest_index), static_cast<long long>(s.highest_index));
    for (int k = 0; k < 3; ++k)
        append(out, "  %-10s %10lld  %6s\n", OUTCOME_NAMES[k], static_cast<long long>(s.outcomes[k]),
               share_text(s.outcomes[k], s.soups).c_str());
    if (two_races) {
        out += "the last generation of each soup:\n";
        const std::pair<const char*, std::int64_t> races[] = {
            {"red only", s.red_only}, {"green only", s.green_only}, {"both", s.both}, {"neither", s.neither}};
        for (const auto& [name, count] : races)
            append(out, "  %-10s %10lld  %6s\n", name, static_cast<long long>(count), share_text(count, s.soups).c_str());
    }
    if (!s.periods.empty()) {
        // The commonest periods first, the shorter of two as common.
        std::vector<std::pair<std::int64_t, std::int32_t>> common;
        // Counts are negated so that one rising sort puts the largest count first and, among
        // equals, the shortest period.
        for (const auto& [period, count] : s.periods)
            common.push_back({-count, period});
        std::sort(common.begin(), common.end());
        out += "periods (soups):";
        for (std::size_t k = 0; k < common.size() && k < 8; ++k)
            append(out, "%s %d (%lld)", k == 0 ? "" : ",", common[k].second,
                   static_cast<long long>(-common[k].first));
        if (common.size() > 8)
            append(out, " and %zu more", common.size() - 8);
        out += "\n";
    }
    if (s.any_settled) {
        append(out, "settling generation (of the %lld soups that settled): median %lld, 90th percentile %lld\n",
               static_cast<long long>(s.settled_soups), static_cast<long long>(settled_percentile(s, 50)),
               static_cast<long long>(settled_percentile(s, 90)));
        append(out, "longest-lived: soup %lld, %s from generation %lld", static_cast<long long>(s.longest.index),
               s.longest.outcome == SOUP_EMPTY ? "empty" : "periodic", static_cast<long long>(s.longest.settled));
        if (s.longest.outcome == SOUP_PERIODIC)
            append(out, " with period %d", s.longest.period);
        out += "\n";
    }
    if (s.first_running >= 0)
        append(out, "still running at the end: %lld soups, the first of them soup %lld\n",
               static_cast<long long>(s.outcomes[SOUP_RUNNING]), static_cast<long long>(s.first_running));
    return out;
}
