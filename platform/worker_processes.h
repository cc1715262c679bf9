// Work spread over the processors: numbered items computed by worker
// processes, each a copy of this one, so that every global of the program
// (the engine's grids among them) is a worker's own. The caller gets each
// item's record back as it is done, in no particular order, and puts them
// in order itself.
#pragma once
#include <cstddef>
#include <cstdint>

// The processors this process may run on (at least 1).
int processor_count();

// Whether standard error is a terminal (a progress line makes sense there).
bool standard_error_is_terminal();

// What the workers do and where their results go.
struct WorkerJob {
    std::int64_t count = 0;        // items 0 .. count - 1
    std::size_t record_size = 0;   // bytes of one item's record, 1 .. 256
    // Computes item into record (record_size bytes), in a worker.
    void (*work)(std::int64_t item, void* record, void* context) = nullptr;
    // Takes the record of a finished item, in the calling process. False
    // stops the work: the workers are ended at once and nothing more is taken.
    bool (*take)(std::int64_t item, const void* record, void* context) = nullptr;
    // Called in the calling process between records, about every 200 ms;
    // false stops the work as take's false does.
    bool (*tick)(void* context) = nullptr;
    void* context = nullptr;
};

enum WorkersEnd {
    WORKERS_DONE,         // every item's record was taken (however the workers
                          // ended after sending theirs)
    WORKERS_INTERRUPTED,  // Ctrl+C (SIGINT) or SIGTERM: the records that were
                          // complete were taken, the others are lost
    WORKERS_FAILED,       // a worker could not be started, or ended (killed,
                          // crashed, a non-zero status) before every record was
                          // in: the others were ended at once, the records
                          // complete by then were taken
    WORKERS_STOPPED,      // take or tick asked to stop
};

// Runs jobs workers (1 or more). Items are handed out in rising order, each
// to the next worker that is free. Standard output is flushed first so that
// no worker repeats what was buffered. While it runs, SIGINT and SIGTERM end
// the run instead of the process; the handling before is restored after.
// Every worker has ended when it returns.
WorkersEnd run_workers(int jobs, const WorkerJob& job);

// After WORKERS_FAILED: what failed, in a line ("worker process 123 was
// killed by signal 9 (Killed)"); "" after other ends.
const char* workers_failure();
