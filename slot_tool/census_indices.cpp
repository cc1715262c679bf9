// The indices of census lines against the range they should cover.
#include "slot_tool/census_indices.h"

#include <algorithm>
#include <utility>

void add_index(IndexRuns& seen, std::int64_t index)
{
    if (!seen.runs.empty() && seen.runs.back().end == index)
        ++seen.runs.back().end;
    else
        seen.runs.push_back({index, index + 1});
}

namespace {
// Adds a stretch to list, joined to the one before when they meet and were
// seen as often.
void note(std::vector<IndexStretch>& list, std::int64_t first, std::int64_t last, std::int64_t times)
{
    if (!list.empty() && list.back().last + 1 == first && list.back().times == times)
        list.back().last = last;
    else
        list.push_back({first, last, times});
}
}  // namespace

IndexCheck check_indices(const IndexRuns& seen, std::int64_t first, std::int64_t end)
{
    // Each run adds one at its first index and takes it away at its end: between
    // two neighbouring edges every index was seen as many times as the sum says.
    std::vector<std::pair<std::int64_t, int>> edges;
    edges.reserve(seen.runs.size() * 2 + 2);
    for (const IndexRuns::Run& r : seen.runs) {
        edges.push_back({r.first, 1});
        edges.push_back({r.end, -1});
    }
    edges.push_back({first, 0});
    edges.push_back({end, 0});
    std::sort(edges.begin(), edges.end());
    IndexCheck check;
    std::int64_t times = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        times += edges[k].second;
        const std::int64_t from = edges[k].first, to = edges[k + 1].first;  // from .. to - 1
        if (from == to)
            continue;
        const bool inside = from >= first && to <= end;
        if (!inside && times > 0) {
            note(check.outside, from, to - 1, times);
            check.outside_soups += (to - from) * times;
        } else if (inside && times == 0) {
            note(check.missing, from, to - 1, 0);
            check.missing_soups += to - from;
        } else if (inside && times > 1) {
            note(check.repeated, from, to - 1, times);
            check.repeated_soups += (to - from) * (times - 1);
        }
    }
    return check;
}
