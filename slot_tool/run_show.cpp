// run: generations of a slot's field by the program's own procedures;
// show: the field as text.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/population_plot.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"

namespace {
// A plot's column is about a pixel: more samples than this say no more.
constexpr long long PLOT_SAMPLES = 100'000;
}  // namespace

// Options are all checked before the slot is read, so a bad one ends the command with the field
// untouched. The run then goes in spans: each steps the field up to the next generation that must
// be sampled or printed, and output happens between spans. The plot and the -o slot come last,
// from the final field.
int command_run(int argc, char** argv)
{
    static const KnownOption known[] = {{"-n", true},     {"--two-races", false}, {"--no-turbo", false},
                                       {"-o", true},     {"--every", true},      {"--time", false},
                                       {"--foe-allowance", true}, {"--plot", true}, {nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.size() != 1)
        return usage_error("run needs one SLOT: life-slot run SLOT -n N [--two-races] [--no-turbo] "
                           "[--foe-allowance A] [-o OUT] [--every K] [--time] [--plot OUT.png]");
    constexpr long long MOST = 1'000'000'000'000LL;
    long long generations = 0, every = 0;
    const char* n = option_value(a, "-n");
    if (!n)
        return usage_error("run needs the number of generations: -n N");
    if (!parse_number(n, 0, MOST, generations))
        return usage_error("-n takes a whole number of generations from 0 to %lld, not '%s'", MOST, n);
    if (const char* k = option_value(a, "--every"))
        if (!parse_number(k, 1, MOST, every))
            return usage_error("--every takes a whole number of generations from 1 on, not '%s'", k);
    // foe_allowance is the value start-up gives it unless the option says
    // otherwise; only the two-race Turbo step reads it.
    long long foes = 0;
    if (const char* f = option_value(a, "--foe-allowance"))
        if (!parse_number(f, 0, 255, foes))
            return usage_error("--foe-allowance takes a whole number from 0 to 255, not '%s'", f);
    if (!read_slot(a.operands[0]))
        return STATUS_FAILED;
    foe_allowance = static_cast<std::uint8_t>(foes);
    const StepRules rules =
        rules_of_switches(option_value(a, "--two-races") != nullptr, option_value(a, "--no-turbo") == nullptr);
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{};
    // The generations in bits once the field holds cells alone (at once, for
    // any field of cells); field's bytes written only where they are read.
    static BitField planes[2];
    int current = 0;
    // A field with other bytes in it starts on the slower path, step_field on bytes, and moves to
    // bits as soon as only cells are left.
    bool in_bits = holds_only_cells(field);
    if (in_bits)
        bits_of_field(field, planes[current]);
    // The plot's samples: every generation, every K-th with --every K, or
    // as many as a long run needs to keep at most PLOT_SAMPLES of them.
    const char* plot = option_value(a, "--plot");
    // The division rounds up: 250,000 generations give (250,000 + 99,999) / 100,000 = 3, so every
    // third one is sampled. Zero means no plot, and the loop below then ignores the stride.
    const long long stride = !plot ? 0 : every ? every : std::max(1LL, (generations + PLOT_SAMPLES - 1) / PLOT_SAMPLES);
    std::vector<PopulationSample> samples;
    // Counts come from the planes once in_bits is set, because with a plot the bytes of field lag
    // behind until the last generation.
    auto sample = [&](long long generation) {
        Census c;
        if (in_bits) {
            c.red = population_of(planes[current].red);
            c.green = population_of(planes[current].green);
        } else {
            c = census(field);
        }
        samples.push_back({generation, static_cast<std::int32_t>(c.red), static_cast<std::int32_t>(c.green)});
        if (every)
            std::printf("%lld,%ld,%ld\n", generation, c.red, c.green);
    };
    if (plot) {
        if (every)
            std::printf("generation,red,green\n");
        sample(0);
    }
    for (long long done = 0; done < generations;) {
        // The next multiple of every above done, capped at the end: with --every 10 and -n 25 the
        // spans end at 10, 20 and 25.
        long long next = every ? std::min(generations, (done / every + 1) * every) : generations;
        if (stride)
            next = std::min(next, (done / stride + 1) * stride);
        Clock::time_point start = Clock::now();
        // The test after each step can end this loop in mid-span; the bit loop below then finishes
        // the same span.
        while (done < next && !in_bits) {
            step_field(rules, nullptr, nullptr);
            ++done;
            if (holds_only_cells(field)) {
                bits_of_field(field, planes[current]);
                in_bits = true;
            }
        }
        if (in_bits && done < next) {
            for (; done < next; ++done) {
                // The two planes take turns: the step reads one and writes the other, and the flip
                // makes the new generation current.
                step_bits(rules, planes[current], planes[1 - current], nullptr);
                current = 1 - current;
            }
            // Without a plot, field is refreshed at each span's end for the census printed there.
            // The last generation is written back in either case, since the closing census, the
            // plot's note and -o all read field.
            if (!plot || done == generations)  // the plot's samples are taken from the bits
                field_of_bits(planes[current], field);
        }
        // The time includes conversions between bytes and bits, but not sampling or printing.
        stepping += Clock::now() - start;
        if (plot) {
            // The last generation is sampled even when it is no multiple of the stride, so the
            // plot reaches the end of the run.
            if (done % stride == 0 || done == generations)
                sample(done);
        } else if (every && done < generations) {
            std::printf("generation %lld: %s\n", done, census_text(census(field)).c_str());
        }
    }
    // With both --plot and --every the last row was already printed by sample, so this line is
    // left out.
    if (!plot || !every)
        std::printf("generation %lld: %s\n", generations, census_text(census(field)).c_str());
    if (option_value(a, "--time") && generations > 0)
        std::printf("%.1f ns per generation\n",
                    std::chrono::duration<double, std::nano>(stepping).count() / double(generations));
    std::fflush(stdout);
    // A plot that fails to be written ends the command before -o writes its slot.
    if (plot && !write_population_plot(plot, samples, rules.two_races, generations, census(field)))
        return STATUS_FAILED;
    if (const char* out = option_value(a, "-o"))
        if (!write_slot(out))
            return STATUS_FAILED;
    return 0;
}

int command_show(int argc, char** argv)
{
    static const KnownOption known[] = {{nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.size() != 1)
        return usage_error("show needs one SLOT: life-slot show SLOT");
    if (!read_slot(a.operands[0]))
        return STATUS_FAILED;
    std::string text;
    text.reserve(FIELD_SIDE * (FIELD_SIDE + 1) + 64);
    for (int y = 0; y < FIELD_SIDE; ++y) {
        for (int x = 0; x < FIELD_SIDE; ++x) {
            // The field is stored column by column, so the cell at x 2, y 3 is at 2 * FIELD_SIDE +
            // 3, while the text goes row by row.
            std::uint8_t v = field[x * FIELD_SIDE + y];
            text += v == EMPTY ? '.' : v == RED ? 'R' : v == GREEN ? 'G' : '?';
        }
        text += '\n';
    }
    text += census_text(census(field)) + "\n";
    return write_text_output("-", text) ? 0 : STATUS_FAILED;
}
