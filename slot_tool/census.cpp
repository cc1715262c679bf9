// census: many soups run by the program's own procedures on every
// processor, one line about each in index order, and their summary.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "life/field.h"
#include "platform/worker_processes.h"
#include "slot_tool/arguments.h"
#include "slot_tool/census_output.h"
#include "slot_tool/census_report.h"
#include "slot_tool/census_soup.h"
#include "slot_tool/commands.h"

namespace {
// The highest soup index, and the highest count for --generations and for --soups with --from. Two
// such numbers add up to 2 * 10^15, far inside 64 bits, so first + soups can't overflow.
constexpr long long MOST = 1'000'000'000'000'000LL;

// Everything that makes the soups and their lines.
struct CensusSettings {
    std::uint64_t seed = 1;
    // In hundredths of a percent: 3500 is 35%.
    std::int32_t density = 3500;
    std::int64_t first = 0, soups = 1000;
    CensusRules rules;
};

// The census while it runs, in the calling process: the soups' results put
// back in index order as they arrive, each line written out as its turn comes.
struct CensusRun {
    CensusSettings settings;
    CensusLines lines;
    CensusSummary summary;
    std::unordered_map<std::int64_t, SoupResult> early;  // arrived before a lower index
    std::int64_t in_order = 0;                           // soups first .. first + in_order - 1 are in
    // Counts the records waiting in early as well, so it runs ahead of in_order. The progress line
    // uses it, while the advice on where to go on uses in_order.
    std::int64_t arrived = 0;
    bool progress = false;
    std::chrono::steady_clock::time_point start;
};

// A soup's record in the worker's pipe: the fields one after another, so
// that every byte sent is set (a SoupResult has padding).
constexpr std::size_t SOUP_RECORD_BYTES = 8 + 8 + 4 + 4 + 4 + 4 + 1;

// The offsets must match those in unpack_soup and add up to SOUP_RECORD_BYTES: 8 + 8 + 4 * 4 + 1 =
// 33, within the 256 a WorkerJob allows. A worker is a copy of this process, so the bytes need no
// fixed order.
void pack_soup(const SoupResult& r, std::uint8_t* out)
{
    std::memcpy(out, &r.index, 8);
    std::memcpy(out + 8, &r.settled, 8);
    std::memcpy(out + 16, &r.period, 4);
    std::memcpy(out + 20, &r.red, 4);
    std::memcpy(out + 24, &r.green, 4);
    std::memcpy(out + 28, &r.largest, 4);
    // One byte carries the outcome, so its values must stay within 0 to 255.
    out[32] = r.outcome;
}

SoupResult unpack_soup(const std::uint8_t* in)
{
    SoupResult r;
    std::memcpy(&r.index, in, 8);
    std::memcpy(&r.settled, in + 8, 8);
    std::memcpy(&r.period, in + 16, 4);
    std::memcpy(&r.red, in + 20, 4);
    std::memcpy(&r.green, in + 24, 4);
    std::memcpy(&r.largest, in + 28, 4);
    r.outcome = static_cast<SoupOutcome>(in[32]);
    return r;
}

// Must be called for the soup whose item number is in_order, as the lines and the summary rely on
// that order. The summary and the counter move on before the line is added, so they include a soup
// whose line is then refused; after a write error the caller therefore goes by
// census_soups_written.
bool take_in_order(CensusRun& run, const SoupResult& r)
{
    add_to_summary(run.summary, r);
    ++run.in_order;
    return add_census_line(run.lines, r);
}

// Runs in a worker on that process's own copy of the CensusRun. It reads the settings there, and
// its result travels back only through record.
void work_soup(std::int64_t item, void* record, void* context)
{
    const CensusSettings& s = static_cast<CensusRun*>(context)->settings;
    // One field for each worker process, used again for soup after soup. The workers share no
    // globals, so it needs no lock.
    static Field soup;
    // Items count from 0, soups from --first: item 5 with --first 1000 is soup 1005.
    const std::int64_t index = s.first + item;
    make_soup(s.seed, index, s.density, s.rules.step.two_races, soup);
    SoupResult r = run_soup(soup, s.rules);
    // run_soup isn't given the index, so it is filled in here before the record is packed.
    r.index = index;
    pack_soup(r, static_cast<std::uint8_t*>(record));
}

// Runs in the calling process and turns the order of arrival into index order. If items 0, 2 and 1
// arrive, 0 is taken at once, 2 waits in early, and 1 is taken with 2 right behind it. False, from
// a line that could not be added, ends the workers.
bool take_soup(std::int64_t item, const void* record, void* context)
{
    CensusRun& run = *static_cast<CensusRun*>(context);
    const SoupResult r = unpack_soup(static_cast<const std::uint8_t*>(record));
    ++run.arrived;
    // Both numbers count from 0, whatever --first is. An item is handed out once, so one that
    // isn't next in order must be a later one.
    if (item != run.in_order) {
        run.early.emplace(item, r);
        return true;
    }
    if (!take_in_order(run, r))
        return false;
    // Taking a soup moves in_order on, so the search is made anew for each step and stops at the
    // first gap.
    for (auto next = run.early.find(run.in_order); next != run.early.end(); next = run.early.find(run.in_order)) {
        // Copied before the erase, which destroys the stored result.
        const SoupResult early = next->second;
        run.early.erase(next);
        if (!take_in_order(run, early))
            return false;
    }
    return true;
}

// The steady clock doesn't jump when the system's time is set, so the rate and the time left stay
// sensible.
double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Between records: the lines so far go out, and the progress line is shown.
bool tick(void* context)
{
    CensusRun& run = *static_cast<CensusRun*>(context);
    // Done before the progress test, so lines go out without a terminal too. A failed write
    // returns false, which ends the run instead of computing soups whose lines can't be kept.
    if (!write_census_block(run.lines))
        return false;
    if (!run.progress)
        return true;
    const double seconds = seconds_since(run.start);
    // With no time passed or nothing arrived yet, the rate or the time left is shown as 0 instead
    // of dividing by zero. With 250 of 1000 soups in after 10 seconds, the rate is 25 and the 750
    // others need 30 seconds, shown as 0:30.
    const double rate = seconds > 0 ? double(run.arrived) / seconds : 0;
    const long long left = rate > 0 ? static_cast<long long>(double(run.settings.soups - run.arrived) / rate) : 0;
    // The carriage return goes back to the start of the line and the escape sequence clears what
    // follows, so a shorter text leaves nothing of the longer one before it.
    std::fprintf(stderr, "\r%lld of %lld soups, %.0f a second, %lld:%02lld left\033[K",
                 static_cast<long long>(run.arrived), static_cast<long long>(run.settings.soups), rate, left / 60,
                 left % 60);
    return true;
}

// "35", "37.5", "0.25": a percentage with at most two decimals, in hundredths.
bool parse_density(const char* text, std::int32_t& hundredths)
{
    const char* point = std::strchr(text, '.');
    std::string whole(text, point ? point : text + std::strlen(text));
    long long units = 0, fraction = 0;
    // parse_number takes "-0" as 0, so the sign is tested separately; otherwise "-0.5" would pass
    // as 0.5. An empty whole part is refused, so ".5" must be written "0.5".
    if (!parse_number(whole.c_str(), 0, 100, units) || whole[0] == '-')
        return false;
    if (point) {
        const std::size_t digits = std::strlen(point + 1);
        // The sign is tested here too, as "5.-0" has two characters after the point that parse as
        // 0.
        if (digits < 1 || digits > 2 || !parse_number(point + 1, 0, 99, fraction) || point[1] == '-')
            return false;
        // A single digit is tenths: "37.5" becomes 3700 + 50 = 3750, while "37.05" becomes 3705.
        if (digits == 1)
            fraction *= 10;
    }
    // The whole part may be 100 with a fraction after it, so the sum has to be tested as well:
    // "100.5" comes to 10050.
    if (units * 100 + fraction > DENSITY_WHOLE)
        return false;
    hundredths = static_cast<std::int32_t>(units * 100 + fraction);
    return true;
}

// Turns hundredths back into a percentage: 3500 gives "35%", 3750 "37.50%" and 3705 "37.05%",
// where the padding keeps the zero.
std::string density_text(std::int32_t hundredths)
{
    char text[32];
    if (hundredths % 100 == 0)
        std::snprintf(text, sizeof text, "%d%%", hundredths / 100);
    else
        std::snprintf(text, sizeof text, "%d.%02d%%", hundredths / 100, hundredths % 100);
    return text;
}

std::string rules_text(const CensusRules& r)
{
    std::string text = r.step.two_races ? "two races" : "one race";
    text += r.step.turbo ? ", Turbo" : ", full scan";
    // The allowance is named only for two races with Turbo; other rules leave it out even when
    // --foe-allowance was given.
    if (r.step.two_races && r.step.turbo)
        text += ", foe allowance " + std::to_string(r.step.foe_allowance);
    return text;
}

// The census's settings and jobs from its options; STATUS_USAGE, with the
// message, for a bad value.
int read_settings(const Arguments& a, CensusSettings& s, int& jobs)
{
    // A flag's value is an empty text, not null, so presence is what counts. --no-turbo works the
    // other way round: its absence turns Turbo on.
    s.rules.step.two_races = option_value(a, "--two-races") != nullptr;
    s.rules.step.turbo = option_value(a, "--no-turbo") == nullptr;
    long long value = 0;
    // Here and below, a setting is changed only after its text has parsed, so an absent option
    // leaves the default from CensusSettings.
    if (const char* t = option_value(a, "--soups")) {
        if (!parse_number(t, 0, 1'000'000'000, value))
            return usage_error("--soups takes a whole number from 0 to 1000000000, not '%s'", t);
        s.soups = value;
    }
    if (const char* t = option_value(a, "--first")) {
        if (!parse_number(t, 0, MOST, value))
            return usage_error("--first takes a soup's index from 0 to %lld, not '%s'", MOST, t);
        s.first = value;
    }
    if (const char* t = option_value(a, "--density"))
        if (!parse_density(t, s.density))
            return usage_error("--density takes a percentage from 0 to 100 with at most two decimals, not '%s'", t);
    if (const char* t = option_value(a, "--generations")) {
        if (!parse_number(t, 0, MOST, value))
            return usage_error("--generations takes a whole number from 0 to %lld, not '%s'", MOST, t);
        s.rules.generations = value;
    }
    if (const char* t = option_value(a, "--seed")) {
        // parse_number works in signed 64 bits, so the seed stops at the largest such number
        // although its field is unsigned.
        if (!parse_number(t, 0, 9'223'372'036'854'775'807LL, value))
            return usage_error("--seed takes a whole number from 0 to 9223372036854775807, not '%s'", t);
        s.seed = static_cast<std::uint64_t>(value);
    }
    if (const char* t = option_value(a, "--foe-allowance")) {
        // The limit is what the 8-bit field can hold, so the cast loses nothing.
        if (!parse_number(t, 0, 255, value))
            return usage_error("--foe-allowance takes a whole number from 0 to 255, not '%s'", t);
        s.rules.step.foe_allowance = static_cast<std::uint8_t>(value);
    }
    // One worker for each usable processor unless --jobs says otherwise.
    jobs = processor_count();
    if (const char* t = option_value(a, "--jobs")) {
        if (!parse_number(t, 1, 1024, value))
            return usage_error("--jobs takes a whole number from 1 to 1024, not '%s'", t);
        jobs = static_cast<int>(value);
    }
    return 0;
}

const char* const CENSUS_USAGE =
    "census [--soups N] [--first K] [--density P] [--generations G] [--seed S] [--two-races] "
    "[--no-turbo] [--foe-allowance A] [--jobs J] [-o FILE] [--plot FILE.png]; "
    "census --keep I SLOT [...]; census --from FILE [--first K] [--soups N] [--plot FILE.png] [--two-races]";
}  // namespace

// Runs one of three tasks: --from sums up lines already written, --keep puts a single soup into a
// slot, and otherwise a census is run. --from is settled first, before the settings are read,
// because most of them have no meaning for it.
int command_census(int argc, char** argv)
{
    static const KnownOption known[] = {
        {"--soups", true},         {"--first", true},  {"--density", true},   {"--generations", true},
        {"--seed", true},          {"--two-races", false}, {"--no-turbo", false}, {"--foe-allowance", true},
        {"--jobs", true},          {"-o", true},       {"--plot", true},      {"--keep", true},
        {"--from", true},          {nullptr, false}};
    Arguments a;
    // Parsing starts at 2, after the program's name and the subcommand.
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    const char* from = option_value(a, "--from");
    const char* keep = option_value(a, "--keep");
    const char* plot = option_value(a, "--plot");
    const bool two_races = option_value(a, "--two-races") != nullptr;
    if (from) {
        // Options that make or run soups are refused, not ignored, so nobody takes the summary for
        // one made with them.
        for (const Option& o : a.options)
            if (std::strcmp(o.name, "--from") != 0 && std::strcmp(o.name, "--plot") != 0 &&
                std::strcmp(o.name, "--two-races") != 0 && std::strcmp(o.name, "--first") != 0 &&
                std::strcmp(o.name, "--soups") != 0)
                return usage_error("census --from reads lines written before and takes only --first, --soups, "
                                   "--plot and --two-races, not %s", o.name);
        if (!a.operands.empty())
            return usage_error("census --from takes no operand: %s", CENSUS_USAGE);
        if (plot && std::strcmp(plot, "-") == 0)
            return usage_error("--plot needs a file name");
        // The soups the lines must hold, each once; several censuses joined may
        // hold more than one census does.
        CensusRange range;
        long long value = 0;
        if (const char* t = option_value(a, "--first")) {
            if (!parse_number(t, 0, MOST, value))
                return usage_error("--first takes a soup's index from 0 to %lld, not '%s'", MOST, t);
            range.first = value;
        }
        if (const char* t = option_value(a, "--soups")) {
            if (!parse_number(t, 0, MOST, value))
                return usage_error("--soups takes a whole number from 0 to %lld, not '%s'", MOST, t);
            range.soups = value;
            // census_from_file takes a negative first as not given and starts at the lowest index
            // it finds. With --soups alone the range must start at 0, or soups missing at the
            // beginning would go unnoticed.
            range.first = std::max<std::int64_t>(range.first, 0);
        }
        return census_from_file(from, plot, two_races, range);
    }
    // The --keep message has no place for the usage text passed along with it; printf-style
    // formatting ignores the extra argument.
    if (a.operands.size() != (keep ? 1u : 0u))
        return usage_error(keep ? "census --keep needs the soup's index and a SLOT: --keep I SLOT"
                                : "census takes no operand: %s",
                           CENSUS_USAGE);

    CensusSettings s;
    int jobs = 1;
    if (read_settings(a, s, jobs) != 0)
        return STATUS_USAGE;
    if (plot && std::strcmp(plot, "-") == 0)
        return usage_error("--plot needs a file name");

    if (keep) {
        long long value = 0;
        if (!parse_number(keep, 0, MOST, value))
            return usage_error("--keep takes a soup's index from 0 to %lld, not '%s'", MOST, keep);
        if (option_value(a, "-o") || plot)
            return usage_error("census --keep writes one soup into a slot and runs no census: no -o or --plot");
        // The arguments are those work_soup passes for this index, so the same seed, density and
        // --two-races give the soup the census ran, as it was before its first generation. It goes
        // into the global field, which write_slot saves.
        make_soup(s.seed, value, s.density, two_races, field);
        if (!write_slot(a.operands[0]))
            return STATUS_FAILED;
        std::printf("soup %lld (density %s, seed %llu, %s) written to %s: %s\n", value, density_text(s.density).c_str(),
                    static_cast<unsigned long long>(s.seed), two_races ? "two races" : "one race",
                    slot_path(a.operands[0]).c_str(), census_text(census(field)).c_str());
        return 0;
    }

    // Where the results go is settled before the first soup: a name that
    // cannot be written ends the census at once, with nothing computed.
    const char* out = option_value(a, "-o");
    const bool lines_to_stdout = out && std::strcmp(out, "-") == 0;
    CensusRun run;
    run.settings = s;
    if (!open_census_lines(run.lines, out))
        return STATUS_FAILED;
    CensusPlot picture;
    // The lines are already open at this point, so they have to be dropped when the plot can't be
    // opened.
    if (!open_census_plot(picture, plot)) {
        drop_census_lines(run.lines);
        return STATUS_FAILED;
    }
    // A reader of standard output that goes away is a failed write, said as one.
    struct sigaction ignore = {}, old_pipe = {};
    // With SIGPIPE ignored, writing to a closed pipe returns an error that the code below can
    // report, where the default would end the process without a word.
    ignore.sa_handler = SIG_IGN;
    if (lines_to_stdout)
        sigaction(SIGPIPE, &ignore, &old_pipe);
    run.progress = standard_error_is_terminal();
    run.start = std::chrono::steady_clock::now();
    WorkerJob job;
    job.count = s.soups;
    job.record_size = SOUP_RECORD_BYTES;
    job.work = work_soup;
    job.take = take_soup;
    job.tick = tick;
    job.context = &run;
    // A census of no soups starts no workers and counts as done.
    const WorkersEnd end = s.soups > 0 ? run_workers(jobs, job) : WORKERS_DONE;
    const double seconds = seconds_since(run.start);
    // Wipes the progress line, so that the messages below start on an empty one.
    if (run.progress)
        std::fputs("\r\033[K", stderr);
    // Writes the lines added since the last tick. It comes before the error and the count are
    // read, because this write can fail too.
    write_census_block(run.lines);
    const int write_error = run.lines.error;
    const long long written = static_cast<long long>(census_soups_written(run.lines));
    const ReplaceResult placed = close_census_lines(run.lines);
    // The condition matches the one above: old_pipe holds the former handling only if it was
    // replaced.
    if (lines_to_stdout)
        sigaction(SIGPIPE, &old_pipe, nullptr);

    // The summary goes to standard output, unless the lines do.
    std::string text = "census: " + rules_text(s.rules) + ", density " + density_text(s.density) + ", seed " +
                       std::to_string(s.seed) + ", at most " + std::to_string(s.rules.generations) +
                       " generations a soup\n" + summary_text(run.summary, two_races);
    // report_write is reached only for a named file with no earlier write error. That error gets
    // its own message below, so it isn't reported twice.
    bool all_written = write_error == 0 && (out == nullptr || lines_to_stdout || report_write(out, placed));
    // The summary is written before all_written is looked at, so it goes out even if placing the
    // lines failed. With the lines on standard output it goes to standard error, which keeps them
    // free of other text.
    if (lines_to_stdout)
        std::fputs(text.c_str(), stderr);
    else
        all_written = write_text_output("-", text) && all_written;
    // Names the soups taken in order, not those asked for: --first 100 with 50 in order gives
    // "100-149", even if more were wanted.
    std::string title = "Census of soups " + std::to_string(s.first) + "-" +
                        std::to_string(s.first + run.in_order - 1) + "\n" + rules_text(s.rules) + ", " +
                        density_text(s.density) + " live, seed " + std::to_string(s.seed) + ", at most " +
                        std::to_string(s.rules.generations) + " generations";
    // The call stands to the left of &&, so the plot is finished even when an earlier output
    // failed.
    all_written = finish_census_plot(picture, run.summary, two_races, title) && all_written;

    const long long first = static_cast<long long>(s.first), soups = static_cast<long long>(s.soups);
    // Tested before the way the workers ended: a failed write may have stopped them through take
    // or tick, or have come in the last block after all of them were done.
    if (write_error != 0) {
        // Stopped at the first write that failed: what is out is whole lines, and
        // the soups after them are the ones to go on with.
        const long long next = first + written;
        // With --first 100 --soups 50 and 20 soups written, the advice is --first 120 --soups 30.
        // If the file was not replaced, none of the new lines are in it, so the advice is the
        // whole range again.
        if (lines_to_stdout)
            complain("cannot write to standard output: %s: the lines of the %lld soups below %lld are written "
                     "whole; go on with --first %lld --soups %lld",
                     std::strerror(write_error), written, next, next, first + soups - next);
        else if (placed.fault == REPLACE_OK)
            complain("cannot write %s: %s: it holds the lines of the %lld soups below %lld; go on with --first "
                     "%lld --soups %lld",
                     out, std::strerror(write_error), written, next, next, first + soups - next);
        else
            complain("cannot write %s: %s (it is left as it was); go on with --first %lld --soups %lld", out,
                     std::strerror(write_error), first, soups);
        return STATUS_FAILED;
    }
    if (end == WORKERS_DONE) {
        if (!all_written)
            return STATUS_FAILED;  // its message is the last word
        // Goes to standard error, so that standard output holds just the summary or the lines.
        std::fprintf(stderr, "%lld soups in %.2f s: %.0f a second with %d jobs\n", soups, seconds,
                     seconds > 0 ? double(s.soups) / seconds : 0.0, jobs);
        return 0;
    }
    // Results still waiting in early behind a gap are not counted and have to be computed again.
    // With --first 0 --soups 100, if soups 0 to 39 and 42 are in, the advice is --first 40 --soups
    // 60.
    const long long next = first + static_cast<long long>(run.in_order);
    if (end == WORKERS_FAILED)
        complain("%s", workers_failure());
    complain("%s: the lines of the %lld soups below %lld are written; go on with --first %lld --soups %lld",
             end == WORKERS_INTERRUPTED ? "interrupted" : "a worker process ended abnormally",
             static_cast<long long>(run.in_order), next, next, soups - static_cast<long long>(run.in_order));
    // 130 is the shell's usual status for a program ended by Ctrl+C, 128 plus signal number 2.
    // SIGTERM gives it as well, since both signals end the run as WORKERS_INTERRUPTED.
    return end == WORKERS_INTERRUPTED ? 130 : STATUS_FAILED;
}
