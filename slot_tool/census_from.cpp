// census --from: the summary and the plot of lines written before, of one
// census or of several joined, once they are found to be a whole census.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "slot_tool/arguments.h"
#include "slot_tool/census_indices.h"
#include "slot_tool/census_output.h"
#include "slot_tool/census_report.h"
#include "slot_tool/commands.h"

namespace {
// The readable part of a file name for the plot's title.
std::string plain_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::string name;
    for (const char* c = slash ? slash + 1 : path; *c; ++c)
        name += *c >= ' ' && *c <= '~' ? *c : '?';
    return name;
}

// The readable part of a line for a message.
std::string plain_text(const std::string& line)
{
    std::string text;
    for (char c : line.substr(0, 60))
        text += c >= ' ' && c <= '~' ? c : '?';
    return text;
}

std::string stretch_text(const IndexStretch& s)
{
    return s.first == s.last ? "soup " + std::to_string(s.first)
                             : "soups " + std::to_string(s.first) + " to " + std::to_string(s.last);
}

// At most this many stretches of a kind are named, then how many more there are.
constexpr std::size_t STRETCHES_NAMED = 20;

void name_stretches(const char* path, const std::vector<IndexStretch>& list, const char* what)
{
    for (std::size_t k = 0; k < list.size() && k < STRETCHES_NAMED; ++k) {
        const std::string how = list[k].times > 1 ? "there " + std::to_string(list[k].times) + " times" : what;
        complain("%s: %s %s %s", path, stretch_text(list[k]).c_str(), list[k].first == list[k].last ? "is" : "are",
                 how.c_str());
    }
    if (list.size() > STRETCHES_NAMED)
        complain("%s: and %zu more stretches %s", path, list.size() - STRETCHES_NAMED, what);
}

// Reads the lines into the summary and the indices; false, with a message,
// at the first line that is not a census line or when the file cannot be read.
bool read_lines(std::FILE* in, const char* path, CensusSummary& summary, IndexRuns& seen, bool& two_races)
{
    std::string line;
    long long number = 0;
    for (int c = 0; (c = getc_unlocked(in)) != EOF;) {
        if (c != '\n') {
            if (line.size() >= CENSUS_LINE_MOST) {
                complain("%s, line %lld: longer than a census line (at most %zu characters): '%s...'", path,
                         number + 1, CENSUS_LINE_MOST, plain_text(line).c_str());
                return false;
            }
            line += static_cast<char>(c);
            continue;
        }
        ++number;
        SoupResult r;
        if (line + "\n" == CENSUS_HEADER) {
            // the header, at the top and again wherever shards were joined whole
        } else if (parse_census_line(line, r)) {
            add_to_summary(summary, r);
            add_index(seen, r.index);
            two_races = two_races || r.green > 0;
        } else {
            complain("%s, line %lld: not a census line: '%s'", path, number, plain_text(line).c_str());
            return false;
        }
        line.clear();
    }
    if (std::ferror(in)) {
        complain("cannot read %s: %s", path, std::strerror(errno));
        return false;
    }
    if (!line.empty()) {
        complain("%s, line %lld: the last line has no line break", path, number + 1);
        return false;
    }
    return true;
}
}  // namespace

int census_from_file(const char* path, const char* plot, bool two_races, const CensusRange& range)
{
    std::FILE* in = file_open_input(path);
    if (!in) {
        complain("cannot read %s: %s", path, std::strerror(errno));
        return STATUS_FAILED;
    }
    CensusPlot picture;
    if (!open_census_plot(picture, plot)) {
        file_close_input(in);
        return STATUS_FAILED;
    }
    CensusSummary summary;
    IndexRuns seen;
    const bool read = read_lines(in, path, summary, seen, two_races);
    file_close_input(in);
    if (!read) {
        drop_census_plot(picture);
        return STATUS_FAILED;
    }

    // A whole census of its range, or nothing summed.
    const std::int64_t first = range.first >= 0 ? range.first : std::max<std::int64_t>(summary.lowest_index, 0);
    const std::int64_t end = range.soups >= 0 ? first + range.soups : summary.highest_index + 1;
    const IndexCheck check = check_indices(seen, first, std::max(end, first));
    if (check.missing_soups + check.repeated_soups + check.outside_soups > 0) {
        name_stretches(path, check.missing, "missing");
        name_stretches(path, check.repeated, "there more than once");  // each says how often
        name_stretches(path, check.outside, range.soups >= 0 ? "outside --first and --soups" : "below --first");
        complain("%s is not a whole census of soups %lld to %lld: %lld missing, %lld lines repeated, %lld "
                 "outside; nothing is summed",
                 path, static_cast<long long>(first), static_cast<long long>(end - 1),
                 static_cast<long long>(check.missing_soups), static_cast<long long>(check.repeated_soups),
                 static_cast<long long>(check.outside_soups));
        drop_census_plot(picture);
        return STATUS_FAILED;
    }
    if (!write_text_output("-", "census of " + plain_name(path) + "\n" + summary_text(summary, two_races))) {
        drop_census_plot(picture);
        return STATUS_FAILED;
    }
    if (!finish_census_plot(picture, summary, two_races, "Census of " + plain_name(path)))
        return STATUS_FAILED;
    return 0;
}
