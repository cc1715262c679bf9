// `life-slot census` when things go wrong around it: an output it cannot
// write found before the first soup, memory that stays flat however many
// soups, a disk that fills up, a worker process killed, and `--from` on
// joined shards with one missing, one twice or one cut short.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "named_case.h"
#include "tool_folder.h"

namespace fs = std::filesystem;

namespace {

std::size_t count_lines(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// The text after the first line (a census file without its header).
std::string body(const std::string& text) { return text.substr(text.find('\n') + 1); }

// The number after "--first " and after "--soups " in a message; -1 when absent.
long long number_after(const std::string& text, const std::string& what)
{
    const std::size_t at = text.rfind(what);
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + what.size());
}

struct Ran {
    int status;
    std::string err;
    long peak_kb;  // the largest resident size of the census or one of its workers
};

class CensusFaults : public ToolFolder {
protected:
    // Runs a shell command in the folder (LIFE_SLOT in it is the program),
    // its standard error kept; a command still running after 60 s is killed
    // and gives status -1.
    Ran shell(const std::string& command)
    {
        const std::string full = "cd '" + dir.string() + "' && export LIFE_SLOT='" LIFE_SLOT "' && exec " + command;
        const pid_t pid = fork();
        if (pid == 0) {
            if (!freopen((dir / ".stderr").c_str(), "w", stderr))
                _exit(126);
            execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage = {};
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                return {-1, read_text(dir / ".stderr"), usage.ru_maxrss};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(dir / ".stderr"), usage.ru_maxrss};
    }

    std::string census_file(const std::string& arguments, const std::string& name)
    {
        const Ran r = shell("\"$LIFE_SLOT\" census " + arguments + " -o " + name + " >/dev/null");
        EXPECT_EQ(r.status, 0) << arguments << "\n" << r.err;
        return read_text(dir / name);
    }

    std::vector<std::string> names_in(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string()[0] != '.')
                names.push_back(e.path().filename().string());
        return names;
    }
};

// A billion soups of a million generations each would take years: a census
// that ends at all ended before its work.
TEST_F(CensusFaults, AnOutputThatCannotBeWrittenEndsTheCensusBeforeItsFirstSoup)
{
    fs::create_directory(dir / "folder");
    const char* const cases[][2] = {
        {"-o missing/out.csv", "missing/out.csv: No such file or directory"},
        {"-o folder", "folder: it is not a regular file"},
        {"-o out.csv --plot missing/plot.png", "missing/plot.png: No such file or directory"},
        {"--plot folder", "folder: it is not a regular file"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(options);
        const Ran r = shell(std::string("\"$LIFE_SLOT\" census --soups 1000000000 --generations 1000000 ") +
                            options + " >/dev/null");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"folder"}) << "nothing made, no draft left";
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
    }
}

// The lines go out as the soups finish: a million soups need no more memory
// than ten thousand, into a file or onto standard output.
TEST_F(CensusFaults, PeakMemoryOfAMillionSoupsIsThatOfTenThousand)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory aside: the peak grows with the work";
#endif
    for (const char* out : {"-o lines.csv >/dev/null", "-o - >/dev/null"}) {
        SCOPED_TRACE(out);
        auto peak = [&](const char* soups) {
            const Ran r = shell(std::string("\"$LIFE_SLOT\" census --generations 1 --jobs 4 --soups ") + soups +
                                " " + out);
            EXPECT_EQ(r.status, 0) << r.err;
            return r.peak_kb;
        };
        const long small = peak("10000"), large = peak("1000000");
        EXPECT_GT(small, 0);
        // Kept in memory a line takes 50 bytes: 50 MB for the million.
        EXPECT_LT(large, small + 4096) << small << " KB for 10^4 soups, " << large << " KB for 10^6";
    }
}

// A file system of 64 kB fills up part way: the census stops at that write,
// the file holds whole lines of the soups before it, and the census of the
// rest joined to it is the census of them all. Onto a full standard output
// it stops at once the same way.
TEST_F(CensusFaults, AFullDiskStopsTheCensusAtItsFirstFailedWrite)
{
    const std::string whole = census_file("--soups 20000 --generations 1", "whole.csv");
    if (std::system("unshare -rm true 2>/dev/null") != 0)
        GTEST_SKIP() << "this system gives no user namespaces (unshare -rm)";
    fs::create_directory(dir / "small");
    const Ran r = shell("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs small || exit 99\n"
                        "\"$LIFE_SLOT\" census --soups 20000 --generations 1 --jobs 2 -o small/out.csv >/dev/null\n"
                        "status=$?; cp small/out.csv kept.csv; ls -A small >listing; exit $status'");
    ASSERT_NE(r.status, 99) << "no tmpfs: " << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write small/out.csv: No space left on device: it holds the lines of the "),
              std::string::npos)
        << r.err;
    const std::string kept = read_text(dir / "kept.csv");
    const long long first = number_after(r.err, "--first "), soups = number_after(r.err, "--soups ");
    ASSERT_GT(first, 0) << r.err;
    EXPECT_EQ(first + soups, 20000);
    EXPECT_EQ(count_lines(kept), static_cast<std::size_t>(first) + 1);
    EXPECT_EQ(kept.back(), '\n');
    EXPECT_EQ(read_text(dir / "listing"), "out.csv\n") << "no draft left beside it";
    const std::string rest = census_file("--generations 1 --first " + std::to_string(first) + " --soups " +
                                             std::to_string(soups),
                                         "rest.csv");
    EXPECT_EQ(kept + body(rest), whole);

    const Ran full = shell("\"$LIFE_SLOT\" census --soups 3000 --generations 1 -o - >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write to standard output: No space left on device: the lines of the 0 soups "
                            "below 0 are written whole; go on with --first 0 --soups 3000"),
              std::string::npos)
        << full.err;
}

// The PIDs of the processes pid started.
std::vector<pid_t> children_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;)
        children.push_back(child);
    return children;
}

// One worker killed: the others stop at once (the census would run for
// minutes), the file holds the lines of a whole prefix of the soups, and the
// census of the rest from the --first the message gives completes it.
TEST_F(CensusFaults, AKilledWorkerStopsTheOthersAndLeavesAWholePrefix)
{
    const std::string arguments = "--soups 200000 --generations 3000 --seed 9";
    const std::string command = "cd '" + dir.string() + "' && exec '" LIFE_SLOT "' census " + arguments +
                                " --jobs 3 -o cut.csv >/dev/null 2>cut.err";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<pid_t> workers;
    for (int tries = 0; tries < 200 && workers.size() < 3; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        workers = children_of(pid);
    }
    ASSERT_EQ(workers.size(), 3u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // A worker killed as it sends a record (the kill lands when the write is
    // done) held no soup and lost nothing: the census goes on without it. So
    // the next one is killed after a while, until the census ends.
    int status = 0;
    bool ended = false;
    std::vector<pid_t> killed;
    for (pid_t worker : workers) {
        ASSERT_EQ(kill(worker, SIGKILL), 0);
        killed.push_back(worker);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended)
            break;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the census went on after its workers were killed";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = read_text(dir / "cut.err");
    EXPECT_NE(err.find("worker process " + std::to_string(killed.back()) + " was killed by signal 9"),
              std::string::npos)
        << err;
    const std::string cut = read_text(dir / "cut.csv");
    const long long first = number_after(err, "--first "), soups = number_after(err, "--soups ");
    ASSERT_GT(first, 0) << err;
    EXPECT_EQ(first + soups, 200000);
    EXPECT_EQ(count_lines(cut), static_cast<std::size_t>(first) + 1);
    for (pid_t worker : workers)
        EXPECT_NE(kill(worker, 0), 0) << "worker " << worker << " is still running";

    // The prefix and what follows it, as far as a second census of soups goes.
    const std::string more = std::to_string(first + 500);
    const std::string rest = census_file("--soups 500 --generations 3000 --seed 9 --first " + std::to_string(first),
                                         "rest.csv");
    const std::string whole = census_file("--soups " + more + " --generations 3000 --seed 9", "whole.csv");
    EXPECT_EQ(cut + body(rest), whole);
}

}  // namespace

namespace {

struct JoinCase : NamedCase {
    const char* parts;    // shards joined in this order: a digit is the shard of soups 100 k .. 100 k + 99,
                          // c the second shard cut in the middle of a line, z a long run of zero bytes
    const char* options;  // given to census --from beside the joined file
    const char* said;     // "" for a whole census (status 0); else a line of the messages (status 1)
};

const JoinCase join_cases[] = {
    {{"whole_in_any_order"}, "2013", "", ""},
    {{"whole_as_its_range"}, "0123", "--first 0 --soups 400", ""},
    {{"a_shard_missing"}, "013", "", "soups 200 to 299 are missing"},
    {{"the_last_shard_missing"}, "012", "--soups 400", "soups 300 to 399 are missing"},
    {{"a_shard_twice"}, "01123", "", "soups 100 to 199 are there 2 times"},
    {{"missing_and_twice_count_as_they_are"}, "01133", "",
     "is not a whole census of soups 0 to 399: 100 missing, 200 lines repeated, 0 outside; nothing is summed"},
    {{"soups_outside_the_range"}, "0123", "--first 100 --soups 200", "soups 300 to 399 are outside --first and --soups"},
    {{"below_the_first"}, "0123", "--first 100", "soups 0 to 99 are below --first"},
    {{"a_shard_cut_mid_line"}, "0c23", "", "not a census line"},
    {{"a_line_too_long"}, "0z", "", "line 102: longer than a census line (at most 69 characters)"},
};

class JoinedShards : public CensusFaults, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinedShards, FromSumsOnlyAWholeCensusAndNamesWhatIsNot)
{
    const JoinCase& c = GetParam();
    std::string shards[4];
    for (int k = 0; k < 4; ++k)
        shards[k] = census_file("--generations 60 --soups 100 --first " + std::to_string(100 * k),
                                "part" + std::to_string(k) + ".csv");
    const std::string whole = census_file("--generations 60 --soups 400", "whole.csv");
    std::string joined;
    for (const char* p = c.parts; *p; ++p)
        joined += *p == 'c' ? shards[1].substr(0, shards[1].size() / 2)
                  : *p == 'z' ? std::string(1 << 20, '\0')
                              : shards[*p - '0'];
    std::ofstream(dir / "joined.csv", std::ios::binary) << joined;
    const Ran from = shell("\"$LIFE_SLOT\" census --from joined.csv --plot plot.png " + std::string(c.options) +
                           " >from.out");
    if (c.said[0] == '\0') {
        EXPECT_EQ(from.status, 0) << from.err;
        ASSERT_EQ(shell("\"$LIFE_SLOT\" census --from whole.csv >whole.out").status, 0);
        EXPECT_EQ(read_text(dir / "from.out"), "census of joined.csv\n" + body(read_text(dir / "whole.out")));
        EXPECT_TRUE(fs::exists(dir / "plot.png"));
        return;
    }
    EXPECT_EQ(from.status, 1);
    EXPECT_NE(from.err.find("life-slot: joined.csv"), std::string::npos) << from.err;
    EXPECT_NE(from.err.find(c.said), std::string::npos) << from.err;
    EXPECT_EQ(read_text(dir / "from.out"), "") << "nothing summed";
    EXPECT_FALSE(fs::exists(dir / "plot.png"));
    for (const std::string& name : names_in(dir))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left";
}

INSTANTIATE_TEST_SUITE_P(Census, JoinedShards, ::testing::ValuesIn(join_cases), case_name);

}  // namespace
