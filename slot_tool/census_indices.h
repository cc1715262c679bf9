// The soups' indices a set of census lines holds, to say whether it is a
// whole census: every soup of its range once, none missing, none twice.
#pragma once
#include <cstdint>
#include <vector>

// The indices as they came, as runs of consecutive ones: shards joined in
// any order take a run each, however many lines they hold.
struct IndexRuns {
    struct Run {
        std::int64_t first, end;  // first .. end - 1
    };
    std::vector<Run> runs;
};

void add_index(IndexRuns& seen, std::int64_t index);

// A stretch of indices first .. last that was seen times times (0: missing).
struct IndexStretch {
    std::int64_t first, last;
    std::int64_t times;
};

// What the indices are against the range first .. end - 1: the stretches
// missing from it, those seen more than once, and those seen outside it,
// each in rising order, with the soups they count.
struct IndexCheck {
    std::vector<IndexStretch> missing, repeated, outside;
    std::int64_t missing_soups = 0, repeated_soups = 0, outside_soups = 0;  // the extra lines of repeats
};

IndexCheck check_indices(const IndexRuns& seen, std::int64_t first, std::int64_t end);
