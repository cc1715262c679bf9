// census --from: the summary and the plot of lines written before, of one
// census or of several joined.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "slot_tool/arguments.h"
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
}  // namespace

int census_from_file(const char* path, const char* plot, bool two_races)
{
    std::FILE* in = file_open_input(path);
    if (!in) {
        complain("cannot read %s: %s", path, std::strerror(errno));
        return STATUS_FAILED;
    }
    CensusSummary summary;
    std::string line;
    long long number = 0;
    bool ok = true;
    for (int c = 0; ok && (c = std::fgetc(in)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        ++number;
        SoupResult r;
        if (line + "\n" == CENSUS_HEADER) {
            // the header, at the top and again wherever shards were joined whole
        } else if (parse_census_line(line, r)) {
            add_to_summary(summary, r);
            two_races = two_races || r.green > 0;
        } else {
            complain("%s, line %lld: not a census line: '%.60s'", path, number, line.c_str());
            ok = false;
        }
        line.clear();
    }
    if (ok && !line.empty()) {
        complain("%s, line %lld: the last line has no line break", path, number + 1);
        ok = false;
    }
    if (ok && std::ferror(in)) {
        complain("cannot read %s: %s", path, std::strerror(errno));
        ok = false;
    }
    file_close_input(in);
    if (!ok)
        return STATUS_FAILED;
    if (!write_text_output("-", "census of " + plain_name(path) + "\n" + summary_text(summary, two_races)))
        return STATUS_FAILED;
    CensusPlot picture;
    if (!open_census_plot(picture, plot))
        return STATUS_FAILED;
    if (!finish_census_plot(picture, summary, two_races, "Census of " + plain_name(path)))
        return STATUS_FAILED;
    return 0;
}

