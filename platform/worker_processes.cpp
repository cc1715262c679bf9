// Worker processes made by fork, items handed out through a counter in
// memory they share, records sent back through one pipe each.
#include "platform/worker_processes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"

namespace {
// The handler only sets this flag; run_workers looks at it on each turn of its loop and does the
// stopping there, outside signal context.
volatile std::sig_atomic_t stop_requested = 0;
void request_stop(int) { stop_requested = 1; }

char failure_text[160] = "";

// Each message is the item's number followed by its record; a message is at
// most PIPE_BUF bytes, so a worker's write of it is never split.
constexpr std::size_t ITEM_BYTES = sizeof(std::int64_t);
// With the 8-byte item number the longest message is 264 bytes, below the 512 that POSIX
// guarantees for PIPE_BUF.
constexpr std::size_t MOST_RECORD_BYTES = 256;

// What a worker holds, in the memory shared with the calling process: the
// item it computes, or one of these. A worker that dies holding an item
// whose record has not come loses that item; one that dies holding none
// loses nothing.
constexpr std::int64_t HOLDS_NONE = -1;    // between items, or done
constexpr std::int64_t HOLDS_TAKING = -2;  // taking the next item from the counter

// How long records gather in the pipes between reads.
constexpr long GATHER_NS = 1'000'000;

// The shared memory: the counter of the next item, then what each worker holds.
struct Shared {
    std::atomic<std::int64_t>* slots;
    std::atomic<std::int64_t>& next() const { return slots[0]; }
    std::atomic<std::int64_t>& held(int worker) const { return slots[1 + worker]; }
};

std::size_t shared_bytes(int jobs) { return sizeof(std::atomic<std::int64_t>) * static_cast<std::size_t>(jobs + 1); }

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    bool reaped = false;
    int status = 0;
    std::int64_t last_sent = -1;       // the item of its last record read
    std::vector<std::uint8_t> unread;  // bytes of a message not yet complete
};

[[noreturn]] void worker_main(const WorkerJob& job, const Shared& shared, int slot, int fd)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::uint8_t message[ITEM_BYTES + MOST_RECORD_BYTES] = {};
    std::atomic<std::int64_t>& held = shared.held(slot);
    for (;;) {
        held.store(HOLDS_TAKING);
        const std::int64_t item = shared.next().fetch_add(1);
        if (item >= job.count)
            break;
        held.store(item);
        job.work(item, message + ITEM_BYTES, job.context);
        std::memcpy(message, &item, ITEM_BYTES);
        if (!file_write_all(fd, message, ITEM_BYTES + job.record_size))
            _exit(1);
    }
    held.store(HOLDS_NONE);
    _exit(0);
}

std::int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1'000'000;
}

// The calling process's side of a run.
struct Run {
    const WorkerJob& job;
    std::vector<Worker> workers;
    std::int64_t taken = 0;
    bool taking = true;    // take has not asked to stop
    bool stopping = false; // the workers are being ended
    bool lost = false;     // a worker died holding an item
    bool interrupted = false;
};

// Reads what the worker's pipe holds and hands over the complete messages.
// False at the end of the pipe (the worker has ended).
bool read_worker(Run& run, Worker& w)
{
    std::uint8_t buffer[16384];
    const ssize_t n = read(w.fd, buffer, sizeof buffer);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    w.unread.insert(w.unread.end(), buffer, buffer + n);
    const std::size_t message = ITEM_BYTES + run.job.record_size;
    std::size_t used = 0;
    for (; w.unread.size() - used >= message; used += message) {
        std::int64_t item;
        std::memcpy(&item, w.unread.data() + used, ITEM_BYTES);
        w.last_sent = item;
        if (!run.taking)
            continue;
        ++run.taken;
        if (!run.job.take(item, w.unread.data() + used + ITEM_BYTES, run.job.context))
            run.taking = false;
    }
    w.unread.erase(w.unread.begin(), w.unread.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

void reap(Worker& w)
{
    while (waitpid(w.pid, &w.status, 0) < 0 && errno == EINTR) {
    }
    w.reaped = true;
}

bool ended_well(const Worker& w) { return WIFEXITED(w.status) && WEXITSTATUS(w.status) == 0; }

void say_how_it_ended(const Worker& w)
{
    if (WIFSIGNALED(w.status))
        std::snprintf(failure_text, sizeof failure_text, "worker process %d was killed by signal %d (%s)",
                      static_cast<int>(w.pid), WTERMSIG(w.status), strsignal(WTERMSIG(w.status)));
    else
        std::snprintf(failure_text, sizeof failure_text, "worker process %d ended with status %d",
                      static_cast<int>(w.pid), WIFEXITED(w.status) ? WEXITSTATUS(w.status) : -1);
}

// The worker's pipe has ended, so every record it sent has been read: it
// is reaped, and a worker that did not end well is looked at. One ended by
// SIGINT or SIGTERM from outside interrupts the run; one that died holding
// an item whose record never came fails it; one that held none lost nothing,
// and the others go on.
void worker_ended(Run& run, Worker& w, const Shared& shared, int slot)
{
    close(w.fd);
    w.fd = -1;
    reap(w);
    if (ended_well(w) || run.stopping)
        return;
    if (WIFSIGNALED(w.status) && (WTERMSIG(w.status) == SIGINT || WTERMSIG(w.status) == SIGTERM)) {
        run.interrupted = true;
        return;
    }
    const std::int64_t held = shared.held(slot).load();
    if (held == HOLDS_TAKING || (held >= 0 && held != w.last_sent)) {
        run.lost = true;
        say_how_it_ended(w);
    }
}

// Ends the workers still running at once; what they sent before is still read.
void stop_workers(Run& run)
{
    for (const Worker& w : run.workers)
        if (!w.reaped)
            kill(w.pid, SIGKILL);
    run.stopping = true;
}
}  // namespace

int processor_count()
{
    cpu_set_t set;
    // The affinity mask counts only processors this process may run on; the online count is the
    // fallback.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

const char* workers_failure() { return failure_text; }

WorkersEnd run_workers(int jobs, const WorkerJob& job)
{
    failure_text[0] = '\0';
    if (jobs < 1 || job.record_size == 0 || job.record_size > MOST_RECORD_BYTES) {
        std::snprintf(failure_text, sizeof failure_text, "%d workers with records of %zu bytes cannot be run",
                      jobs, job.record_size);
        return WORKERS_FAILED;
    }
    void* mapping = mmap(nullptr, shared_bytes(jobs), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        std::snprintf(failure_text, sizeof failure_text, "no memory to share with the workers: %s",
                      std::strerror(errno));
        return WORKERS_FAILED;
    }
    const Shared shared{static_cast<std::atomic<std::int64_t>*>(mapping)};
    new (&shared.next()) std::atomic<std::int64_t>(0);
    for (int k = 0; k < jobs; ++k)
        new (&shared.held(k)) std::atomic<std::int64_t>(HOLDS_NONE);

    stop_requested = 0;
    struct sigaction stop = {}, old_int = {}, old_term = {};
    stop.sa_handler = request_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &old_int);
    sigaction(SIGTERM, &stop, &old_term);
    std::fflush(stdout);

    Run run{job, {}};
    bool not_started = false;
    for (int k = 0; k < jobs; ++k) {
        int ends[2];
        if (pipe(ends) != 0) {
            std::snprintf(failure_text, sizeof failure_text, "cannot make a pipe for a worker: %s",
                          std::strerror(errno));
            not_started = true;
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            for (const Worker& w : run.workers)
                close(w.fd);
            worker_main(job, shared, k, ends[1]);
        }
        const int error = errno;
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            std::snprintf(failure_text, sizeof failure_text, "cannot start a worker process: %s",
                          std::strerror(error));
            not_started = true;
            break;
        }
        Worker w;
        w.pid = pid;
        w.fd = ends[0];
        run.workers.push_back(std::move(w));
    }
    if (not_started)
        shared.next().store(job.count);  // the workers started end after their item

    std::int64_t last_tick = now_ms();
    for (;;) {
        if (!run.stopping && (stop_requested || run.interrupted || run.lost || !run.taking))
            stop_workers(run);
        std::vector<pollfd> open;
        for (const Worker& w : run.workers)
            if (w.fd >= 0)
                open.push_back({w.fd, POLLIN, 0});
        if (open.empty())
            break;
        poll(open.data(), open.size(), 200);
        // Records are let gather for a moment before they are read: a
        // worker sharing the processor with this process is then not
        // interrupted at every record it sends (the pipes hold thousands).
        if (!run.stopping) {
            const timespec gather = {0, GATHER_NS};
            nanosleep(&gather, nullptr);
        }
        for (std::size_t k = 0; k < run.workers.size(); ++k) {
            Worker& w = run.workers[k];
            if (w.fd < 0)
                continue;
            for (const pollfd& p : open)
                if (p.fd == w.fd && (p.revents & (POLLIN | POLLHUP | POLLERR)) && !read_worker(run, w)) {
                    worker_ended(run, w, shared, static_cast<int>(k));
                    break;
                }
        }
        if (job.tick && run.taking && now_ms() - last_tick >= 200) {
            last_tick = now_ms();
            if (!job.tick(job.context))
                run.taking = false;
        }
    }

    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    munmap(mapping, shared_bytes(jobs));
    if (!run.taking)
        return WORKERS_STOPPED;
    if (run.taken == job.count)
        return WORKERS_DONE;  // everything is in, whatever came after
    if (stop_requested || run.interrupted)
        return WORKERS_INTERRUPTED;
    if (failure_text[0] == '\0')
        std::snprintf(failure_text, sizeof failure_text, "the workers ended with %lld of %lld items undone",
                      static_cast<long long>(job.count - run.taken), static_cast<long long>(job.count));
    return WORKERS_FAILED;
}
