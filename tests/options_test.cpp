// The command line: what each one starts, prints and ends with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/options.h"

namespace {
// Everything one call of options_read gave: its result, the options it filled in and the text it
// wrote to each of its two streams. The tests get it from read_line and compare it with their case
// tables, so a failing case can also show the program's own message.
struct Outcome {
    OptionsOutcome outcome;
    Options options;
    std::string out, err;
};

// Runs options_read on a command line written without the program's name. args is taken by value
// because the name is put in front of it. The vector is gone on return, but its strings are the
// callers' literals, so a pointer to an argument's text kept in the options stays valid.
Outcome read_line(std::vector<const char*> args)
{
    // Element 0 of an argv is the program's name: {"--pace", "5"} goes in as three strings.
    args.insert(args.begin(), "life");
    Outcome o;
    char *out_text = nullptr, *err_text = nullptr;
    std::size_t out_size = 0, err_size = 0;
    // open_memstream lets options_read write to an ordinary FILE* while the text gathers in a
    // growing buffer that belongs to the caller.
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    o.outcome = options_read(static_cast<int>(args.size()), args.data(), o.options, out, err);
    // The buffer pointers and sizes are only sure to be up to date after a flush or a close, so
    // both streams are closed before their text is copied.
    std::fclose(out);
    std::fclose(err);
    o.out = out_text;
    o.err = err_text;
    // fclose leaves the buffers allocated, and the strings above hold copies by now.
    std::free(out_text);
    std::free(err_text);
    return o;
}

// Without a newline find gives npos, and substr then returns the whole string.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }
// The usage text's first line: first on standard output after --help, second on standard error
// after a bad command line. It is Russian, like the messages below, so the comparisons hold only
// while the program speaks Russian.
const std::string USAGE_HEAD = "Использование: life [ПАРАМЕТРЫ]";

// A command line that is accepted, and the pace it must leave in the options.
struct Good {
    std::vector<const char*> args;
    std::uint32_t pace;
};

TEST(Options, StartWithThePaceTheyName)
{
    // Covers no option at all, the value after a space and after '=', both ends of the range, and
    // a repeated option, where the last one counts: 5 then 7 gives 7.
    for (const Good& g : {Good{{}, PACE_DEFAULT}, Good{{"--pace", "1"}, 1},
                          Good{{"--pace", "max"}, PACE_MAX}, Good{{"--pace=250"}, 250},
                          Good{{"--pace", "1000000"}, 1'000'000},
                          Good{{"--pace", "5", "--pace", "7"}, 7}}) {
        Outcome o = read_line(g.args);
        EXPECT_EQ(o.outcome, OPTIONS_START) << o.err;
        EXPECT_EQ(o.options.pace, g.pace);
        EXPECT_EQ(o.out + o.err, "") << "a good command line prints nothing";
    }
}

TEST(Options, HelpAndVersionAnswerOnStandardOutputAndEnd)
{
    // The first element names its type and the others are converted to it. The third line shows
    // that a valid option before --help does not keep the usage from being printed.
    for (auto args : {std::vector<const char*>{"--help"}, {"-h"}, {"--pace", "5", "--help"}}) {
        Outcome o = read_line(args);
        EXPECT_EQ(o.outcome, OPTIONS_DONE);
        EXPECT_EQ(options_exit_status(o.outcome), 0);
        EXPECT_EQ(first_line(o.out), USAGE_HEAD);
        for (const char* name : {"--pace N|max", "--fullscreen", "--window", "--scale N|fit|auto",
                                 "--dir ПАПКА", "--user-dir", "--help", "--version"})
            EXPECT_NE(o.out.find(name), std::string::npos) << name << " in the usage";
        EXPECT_EQ(o.err, "");
    }
    Outcome v = read_line({"--version"});
    EXPECT_EQ(v.outcome, OPTIONS_DONE);
    // The whole output is compared, newline included, so nothing else may be printed with the
    // version.
    EXPECT_EQ(v.out, "life 1.0\n");
}

// The window and folder options, and how the command line wins over the
// remembered settings: only what it gives replaces them.
TEST(Options, WindowAndFolderOptionsOverTheRememberedSettings)
{
    // A command line and what must hold after it is applied. dir and user_dir are read from the
    // options themselves, where the later of --dir and --user-dir cancels the earlier.
    struct Case {
        std::vector<const char*> args;
        int full_screen, scale, width;  // settings after options_apply over remembered ones
        std::uint32_t pace;
        const char* dir;
        bool user_dir;
    } cases[] = {
        // Remembered: 1000 x 700, full screen, scale fit, pace 5.
        {{}, 1, SCALE_FIT, 1000, 5, nullptr, false},
        {{"--window"}, 0, SCALE_FIT, 1000, 5, nullptr, false},
        {{"--window", "--fullscreen"}, 1, SCALE_FIT, 1000, 5, nullptr, false},
        {{"--scale", "3"}, 1, 3, 0, 5, nullptr, false},  // opens at 3x, not the size kept
        {{"--scale=auto"}, 1, SCALE_WHOLE, 1000, 5, nullptr, false},
        {{"--scale", "fit", "--pace", "max"}, 1, SCALE_FIT, 1000, PACE_MAX, nullptr, false},
        {{"--dir", "a b/c"}, 1, SCALE_FIT, 1000, 5, "a b/c", false},
        {{"--dir", "x", "--user-dir"}, 1, SCALE_FIT, 1000, 5, nullptr, true},
        {{"--user-dir", "--dir=y"}, 1, SCALE_FIT, 1000, 5, "y", false},
    };
    for (const Case& c : cases) {
        Outcome o = read_line(c.args);
        ASSERT_EQ(o.outcome, OPTIONS_START) << o.err;
        Settings s;
        // Each case starts from fresh remembered values that differ from what most options set, so
        // a field that was wrongly touched shows. With --window only full_screen changes: the
        // scale stays SCALE_FIT, the width 1000 and the pace 5.
        s.window = {1000, 700, true, SCALE_FIT};
        s.pace = 5;
        options_apply(o.options, s);
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(s.window.full_screen, c.full_screen == 1) << what;
        EXPECT_EQ(s.window.scale, c.scale) << what;
        EXPECT_EQ(s.window.width, c.width) << what;
        EXPECT_EQ(s.pace, c.pace) << what;
        // A std::string cannot be built from a null pointer, so a null dir is compared as an empty
        // string on both sides.
        EXPECT_EQ(o.options.dir ? std::string(o.options.dir) : "", c.dir ? c.dir : "") << what;
        EXPECT_EQ(o.options.user_dir, c.user_dir) << what;
    }
}

// --lang over the remembered language, and the language the program speaks
// from its first word: the command line's, else the settings file's.
TEST(Options, TheLanguage)
{
    // mkstemp writes the name it chose over the six X's, so this must be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/life-options-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string remembered_en = "lang = en\n";
    ASSERT_EQ(write(fd, remembered_en.data(), remembered_en.size()), ssize_t(remembered_en.size()));
    close(fd);
    struct Case {
        std::vector<const char*> args;
        Language applied;                       // over remembered Russian
        Language without_file, with_file_en;  // starting_language
    } cases[] = {
        {{}, LANGUAGE_RU, LANGUAGE_RU, LANGUAGE_EN},
        {{"--lang", "en"}, LANGUAGE_EN, LANGUAGE_EN, LANGUAGE_EN},
        {{"--lang=ru"}, LANGUAGE_RU, LANGUAGE_RU, LANGUAGE_RU},
        {{"--lang", "en", "--lang", "ru"}, LANGUAGE_RU, LANGUAGE_RU, LANGUAGE_RU},
        {{"--pace", "5", "--lang=en"}, LANGUAGE_EN, LANGUAGE_EN, LANGUAGE_EN},
    };
    for (const Case& c : cases) {
        Outcome o = read_line(c.args);
        ASSERT_EQ(o.outcome, OPTIONS_START) << o.err;
        // Default settings play the remembered Russian: the case without arguments expects
        // LANGUAGE_RU back.
        Settings s;
        options_apply(o.options, s);
        // starting_language takes the raw command line, not options already read, so the program's
        // name is put in front here as read_line does for its own copy.
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "life");
        const int argc = static_cast<int>(argv.size());
        std::string what = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(s.language, c.applied) << what;
        EXPECT_EQ(starting_language(argc, argv.data(), ""), c.without_file) << what;
        EXPECT_EQ(starting_language(argc, argv.data(), name), c.with_file_en) << what;
    }
    // A bad --lang is no choice: the remembered one holds until the option is refused.
    const char* bad[] = {"life", "--lang", "de", "--bogus"};
    // Neither the unknown language nor the unknown option after it stops the search: the file's
    // "en" is still the answer.
    EXPECT_EQ(starting_language(4, bad, name), LANGUAGE_EN);
    EXPECT_EQ(starting_language(4, bad, ""), LANGUAGE_RU);
    unlink(name);
}

// A refused command line and the first line of its message. A message that ends in a space is only
// the start; the test adds the allowed range to it.
struct Bad {
    std::vector<const char*> args;
    const char* message;
};

TEST(Options, ABadCommandLineSaysWhatIsWrongThenTheUsageAndStartsNothing)
{
    const std::string range = "нужно целое число от 1 до 1000000 или max";
    // The number of twenty nines does not fit in 64 bits and must be refused, not wrapped round.
    // In the line with --bogus before --help the error wins, because it comes first.
    const Bad cases[] = {
        {{"--fast"}, "life: неизвестный параметр «--fast»"},
        {{"--fast=3"}, "life: неизвестный параметр «--fast»"},
        {{"-p"}, "life: неизвестный параметр «-p»"},
        {{"save0.dat"}, "life: лишний аргумент «save0.dat»: программа принимает только параметры"},
        {{"-"}, "life: лишний аргумент «-»: программа принимает только параметры"},
        {{"--", "--pace"}, "life: лишний аргумент «--pace»: программа принимает только параметры"},
        {{"--pace"}, "life: после --pace нужно значение N|max"},
        {{"--pace", "0"}, "life: --pace «0»: "},
        {{"--pace", "1000001"}, "life: --pace «1000001»: "},
        {{"--pace", "99999999999999999999"}, "life: --pace «99999999999999999999»: "},
        {{"--pace", "-5"}, "life: --pace «-5»: "},
        {{"--pace", "+5"}, "life: --pace «+5»: "},
        {{"--pace", "12x"}, "life: --pace «12x»: "},
        {{"--pace", " 12"}, "life: --pace « 12»: "},
        {{"--pace", "MAX"}, "life: --pace «MAX»: "},
        {{"--pace="}, "life: --pace «»: "},
        {{"--help=yes"}, "life: --help не принимает значения"},
        {{"--pace", "5", "--bogus", "--help"}, "life: неизвестный параметр «--bogus»"},
        {{"--scale", "0"}, "life: --scale «0»: нужно целое число от 1 до 16, fit или auto"},
        {{"--scale", "17"}, "life: --scale «17»: нужно целое число от 1 до 16, fit или auto"},
        {{"--scale", "2.5"}, "life: --scale «2.5»: нужно целое число от 1 до 16, fit или auto"},
        {{"--scale", "FIT"}, "life: --scale «FIT»: нужно целое число от 1 до 16, fit или auto"},
        {{"--scale"}, "life: после --scale нужно значение N|fit|auto"},
        {{"--dir"}, "life: после --dir нужно значение ПАПКА"},
        {{"--dir="}, "life: --dir «»: нужно имя папки"},
        {{"--fullscreen=no"}, "life: --fullscreen не принимает значения"},
        {{"--user-dir", "slots"}, "life: лишний аргумент «slots»: программа принимает только параметры"},
        {{"--lang", "de"}, "life: --lang «de»: нужно ru или en"},
        {{"--lang"}, "life: после --lang нужно значение ru|en"},
    };
    for (const Bad& b : cases) {
        Outcome o = read_line(b.args);
        EXPECT_EQ(o.outcome, OPTIONS_BAD) << b.message;
        EXPECT_EQ(options_exit_status(o.outcome), 2);
        std::string want = b.message;
        // "life: --pace «0»: " ends in a space and gets the range text; "life: --lang «de»: нужно
        // ru или en" is compared as it stands.
        if (want.back() == ' ')
            want += range;
        EXPECT_EQ(first_line(o.err), want);
        // The text after the first newline must begin with the usage. Were there no newline, npos
        // + 1 would be 0 and the message itself would be compared, which fails too.
        EXPECT_EQ(first_line(o.err.substr(o.err.find('\n') + 1)), USAGE_HEAD) << b.message;
        EXPECT_EQ(o.out, "") << b.message;
    }
}
}  // namespace
