// census --from on a file of any bytes, as lines written before. A line is
// taken only as census writes it: written again it is the same line. The
// file is summed up when every line is the header or a census line, the
// last one ends and the lines hold every soup from the lowest index to the
// highest once; otherwise the summary fails, with a message; never a crash.
// An input of odd length is drawn as the plot as well.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "slot_tool/arguments.h"
#include "slot_tool/census_report.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_enter_temp_folder();
    fuzz_check(std::freopen("/dev/null", "w", stdout) != nullptr, "the summaries go nowhere");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool all_lines = text.empty() || text.back() == '\n';
    std::vector<std::int64_t> indices;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        SoupResult r;
        if (line + "\n" == CENSUS_HEADER)
            continue;
        if (!parse_census_line(line, r)) {
            all_lines = false;
            continue;
        }
        std::string written;
        append_census_line(r, written);
        fuzz_check(written == line + "\n", "a line read is the line census writes");
        indices.push_back(r.index);
    }
    std::sort(indices.begin(), indices.end());
    for (std::size_t k = 1; k < indices.size(); ++k)
        all_lines = all_lines && indices[k] == indices[k - 1] + 1;

    fuzz_remove("lines.csv");
    fuzz_write_file("lines.csv", data, size);
    const int status = census_from_file("lines.csv", size % 2 ? "plot.png" : nullptr, false, CensusRange{});
    fuzz_check(status == (all_lines ? 0 : STATUS_FAILED),
               "the status says whether the lines were a whole census's lines");
    return 0;
}
