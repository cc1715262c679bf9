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

// Each message is the item's number followed by its record; a message is at
// most PIPE_BUF bytes, so a worker's write of it is never split.
constexpr std::size_t ITEM_BYTES = sizeof(std::int64_t);
// With the 8-byte item number the longest message is 264 bytes, below the 512 that POSIX
// guarantees for PIPE_BUF.
constexpr std::size_t MOST_RECORD_BYTES = 256;

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::vector<std::uint8_t> unread;  // bytes of a message not yet complete
};

// Leaves through _exit, so the child neither flushes stdio buffers copied from the parent nor runs
// its exit handlers.
[[noreturn]] void worker_main(const WorkerJob& job, std::atomic<std::int64_t>& next, int fd)
{
    // The handler inherited through fork would only set the child's own copy of the flag, which
    // nothing here reads.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::uint8_t message[ITEM_BYTES + MOST_RECORD_BYTES];
    for (;;) {
        // Each claim is unique across processes. With count 3 and two workers the claims are 0 to
        // 4; 3 and 4 end the workers.
        const std::int64_t item = next.fetch_add(1);
        if (item >= job.count)
            break;
        job.work(item, message + ITEM_BYTES, job.context);
        std::memcpy(message, &item, ITEM_BYTES);
        if (!file_write_all(fd, message, ITEM_BYTES + job.record_size))
            _exit(1);
    }
    _exit(0);
}

std::int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1'000'000;
}

// Reads what the worker's pipe holds and hands over the complete messages.
// False at the end of the pipe (the worker has ended).
bool read_worker(Worker& w, const WorkerJob& job)
{
    std::uint8_t buffer[16384];
    const ssize_t n = read(w.fd, buffer, sizeof buffer);
    // An interrupted read keeps the pipe open; other errors count as its end.
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    w.unread.insert(w.unread.end(), buffer, buffer + n);
    const std::size_t message = ITEM_BYTES + job.record_size;
    std::size_t used = 0;
    // A read can end inside a message: with 16-byte messages, 40 bytes give two records and leave
    // 8 in unread for the next call.
    for (; w.unread.size() - used >= message; used += message) {
        std::int64_t item;
        std::memcpy(&item, w.unread.data() + used, ITEM_BYTES);
        job.take(item, w.unread.data() + used + ITEM_BYTES, job.context);
    }
    w.unread.erase(w.unread.begin(), w.unread.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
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

// take and tick run in the calling process, work in the children. Records arrive as items finish,
// not in item order.
WorkersEnd run_workers(int jobs, const WorkerJob& job)
{
    if (jobs < 1 || job.record_size == 0 || job.record_size > MOST_RECORD_BYTES)
        return WORKERS_FAILED;
    // The mapping must be shared: fork would give each worker a private copy of ordinary memory,
    // and every worker would do all items.
    void* shared = mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return WORKERS_FAILED;
    auto* next = new (shared) std::atomic<std::int64_t>(0);

    stop_requested = 0;
    struct sigaction stop = {}, old_int = {}, old_term = {};
    stop.sa_handler = request_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &old_int);
    sigaction(SIGTERM, &stop, &old_term);
    std::fflush(stdout);

    bool failed = false;
    std::vector<Worker> workers;
    for (int k = 0; k < jobs; ++k) {
        int ends[2];
        if (pipe(ends) != 0) {
            failed = true;
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            // A read end kept here would stop an earlier worker from noticing that the parent's
            // end is gone.
            for (const Worker& w : workers)
                close(w.fd);
            worker_main(job, *next, ends[1]);
        }
        // While the parent held a write end, read would never report the end of the pipe and the
        // loop below would not finish.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            failed = true;
            break;
        }
        Worker w;
        w.pid = pid;
        w.fd = ends[0];
        workers.push_back(std::move(w));
    }
    if (failed)
        next->store(job.count);  // the workers started end after their item

    bool killed = false;
    std::int64_t last_tick = now_ms();
    for (;;) {
        // Killed workers' pipes close, which ends the loop. None is reaped before then, so the
        // pids still name these workers.
        if (stop_requested && !killed) {
            for (const Worker& w : workers)
                kill(w.pid, SIGKILL);
            killed = true;
        }
        std::vector<pollfd> open;
        for (const Worker& w : workers)
            if (w.fd >= 0)
                open.push_back({w.fd, POLLIN, 0});
        if (open.empty())
            break;
        // The timeout lets the stop flag and tick be served while no records come.
        poll(open.data(), open.size(), 200);
        for (Worker& w : workers) {
            if (w.fd < 0)
                continue;
            for (const pollfd& p : open)
                if (p.fd == w.fd && (p.revents & (POLLIN | POLLHUP | POLLERR)) && !read_worker(w, job)) {
                    close(w.fd);
                    w.fd = -1;
                }
        }
        if (job.tick && now_ms() - last_tick >= 200) {
            last_tick = now_ms();
            job.tick(job.context);
        }
    }

    bool interrupted = stop_requested != 0;
    // Reaping follows draining, since a worker blocked on a full pipe would never exit.
    for (const Worker& w : workers) {
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Ctrl+C reaches the terminal's whole foreground group, so a worker may die of it
        // directly; that is an interruption, not a failure.
        if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM))
            interrupted = true;
        else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && !killed)
            failed = true;
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    munmap(shared, sizeof(std::atomic<std::int64_t>));
    // Failure outranks interruption when both happened.
    if (failed)
        return WORKERS_FAILED;
    return interrupted ? WORKERS_INTERRUPTED : WORKERS_DONE;
}
