// life-slot: the program's slot files and the pattern files of other Life
// programs, from the command line. One subcommand per job.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"
#include "words/words.h"

#ifndef LIFE_VERSION
// Picks the subcommand named by the first argument and hands it the whole command line; its return
// value becomes the exit status. Requests for help and for the version are answered here, before a
// subcommand runs. Two tables carry the work: commands maps names to functions, and USAGES holds
// the help text under the same names, so the two must be kept in step. The version is "0" unless
// the build defines one.
#define LIFE_VERSION "0"
#endif

namespace {
// The usage: a head, each command's part (census has three), an end.
const char* const USAGE_SLOT =
    "A SLOT is a slot file's path, or a digit 0-9 for saveN.dat in the current folder.\n";
const char* const USAGE_END =
    "\n"
    "Exit status: 0 done, 1 a file could not be read, parsed or written (the slot\n"
    "file is then left as it was), 2 a bad command line.\n";
// One piece of help text. Several entries may share a command name, and together they make up that
// command's help.
struct CommandUsage {
    const char* command;
    const char* text;
};
// Printed in this order. The names are compared with those in commands: a command without an entry
// here would still run, but its help would show only the head, the note on slots and the exit
// statuses.
const CommandUsage USAGES[] = {
    {"import",
     "  import PATTERN SLOT [--at X,Y] [--race red|green]\n"
     "      an RLE, plaintext (.cells), Life 1.06, macrocell (.mc) or MCell (.mcl)\n"
     "      file, or one of them compressed with gzip (.rle.gz), or - for standard\n"
     "      input, into the slot, centred, at the place its #CXRLE Pos=X,Y (or a\n"
     "      macrocell file's coordinates on the 100 x 100 torus) gives, or with\n"
     "      its top-left corner on cell X,Y; a rule other than B3/S23 (or the four\n"
     "      RedGreen ones), another grid or bytes beyond 2 are warned of, and the\n"
     "      cells imported as the file has them;\n"
     "      a two-state pattern's cells take the race (default red)\n"},
    {"export",
     "  export SLOT [OUT] [--two-races] [--no-turbo] [--whole]\n"
     "      the field as RLE (to standard output without OUT or with -), or as\n"
     "      plaintext when OUT ends in .cells; a field of more than red cells is\n"
     "      multi-state RLE under the rule of the switches (default: one race, Turbo).\n"
     "      The smallest box that holds the live cells and does not cross column\n"
     "      or row 99 (the edge of a bounded grid), with its place\n"
     "      (#CXRLE Pos=X,Y; the cell X,Y of a bounded 100 x 100 grid, -50 .. 49, is\n"
     "      the field's (X+50) mod 100, (Y+50) mod 100) or the slot's name (!Name:);\n"
     "      --whole writes all 100 x 100 cells\n"},
    {"run",
     "  run SLOT -n N [--two-races] [--no-turbo] [--foe-allowance A] [-o OUT]\n"
     "          [--every K] [--time] [--plot OUT.png]\n"
     "      N generations; prints the generation and the population by race at the\n"
     "      end (and every K generations), with --time ns per generation;\n"
     "      -o writes the result to the slot OUT; with two races and Turbo a cell\n"
     "      survives beside A + 1 cells of the other race (default 0: one);\n"
     "      --plot draws the population of each race over the run as an indexed PNG\n"
     "      (every generation, or every K-th with --every K, whose populations then\n"
     "      go to standard output as CSV: generation,red,green)\n"},
    {"show",
     "  show SLOT\n"
     "      the field as 100 lines of 100 characters: . empty, R red, G green,\n"
     "      ? any other byte; then the counts\n"},
    {"picture",
     "  picture SLOT OUT.png [--zoom Z] [--at X,Y] [--view] [--two-races] [--no-turbo]\n"
     "      the program's own screen showing the field, as an indexed PNG: at zoom\n"
     "      Z (1, 2, 5 or 10, default 1) with cell X,Y in the view's top-left corner\n"
     "      (default 0,0), the switches' marks as they say; --view writes the view\n"
     "      square alone (401 x 401 pixels)\n"},
    {"census",
     "  census [--soups N] [--first K] [--density P] [--generations G] [--seed S]\n"
     "         [--two-races] [--no-turbo] [--foe-allowance A] [--jobs J] [-o FILE]\n"
     "         [--plot FILE.png]\n"
     "      N random fields (default 1000) from soup K on (default 0), P percent live\n"
     "      (default 35; red, or with two races red and green alike), each run until\n"
     "      it is empty, repeats an earlier generation (periods up to 2047) or has\n"
     "      run G generations (default 10000), on J processes (default: all\n"
     "      processors); -o writes one CSV line a soup in index order, --plot the\n"
     "      summary as an indexed PNG; the summary goes to standard output\n"},
    {"census",
     "  census --keep I SLOT [--density P] [--seed S] [--two-races]\n"
     "      only writes soup I's starting field into the slot\n"},
    {"census",
     "  census --from FILE [--first K] [--soups N] [--plot FILE.png] [--two-races]\n"
     "      the summary (and the plot) of census lines written before, of one file\n"
     "      or of several joined, when they hold every soup once: from K to K+N-1,\n"
     "      or from the lowest index to the highest; otherwise the soups missing,\n"
     "      repeated or outside the range are named, with status 1\n"},
    {"library",
     "  library [NAME [SLOT]] [--race red|green]\n"
     "      the built-in patterns by name, kind and note; with NAME the pattern as\n"
     "      RLE on standard output; with a SLOT too, the pattern centred in the slot\n"},
};

// The whole usage, or (command not null) that command's parts alone.
void print_usage(const char* command)
{
    std::fputs(command ? "Usage: life-slot\n" : "Usage: life-slot COMMAND ...\n", stdout);
    // The note on slots comes before the list of commands in the whole usage, but after the text
    // when one command is asked for, so that this command's own lines come first.
    if (!command)
        std::fputs(USAGE_SLOT, stdout), std::fputs("\n", stdout);
    // The loop does not stop at the first match, because a command may have several parts:
    // "census" prints three.
    for (const CommandUsage& u : USAGES)
        if (!command || std::strcmp(command, u.command) == 0)
            std::fputs(u.text, stdout);
    if (command)
        std::fputs(USAGE_SLOT, stdout);
    std::fputs(USAGE_END, stdout);
}

bool is_help(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

// A subcommand's name and its function, which gets argc and argv unchanged and so finds its own
// arguments from argv[2] on.
struct Command {
    const char* name;
    int (*run)(int, char**);
};
// Searched both to run a command and to check the name after "help". A new subcommand needs an
// entry here and its text in USAGES.
const Command commands[] = {
    {"import", command_import}, {"export", command_export},   {"run", command_run},
    {"show", command_show},     {"picture", command_picture}, {"census", command_census},
    {"library", command_library},
};
}  // namespace

int main(int argc, char** argv)
{
    // Set before anything can print, since the messages below and the subcommands' own texts may
    // depend on the language.
    language_set(LANGUAGE_EN);  // a command-line tool: its messages and the readers' are English
    if (argc < 2)
        return usage_error("no command given");
    if (is_help(argv[1]) || std::strcmp(argv[1], "help") == 0) {
        // Only the word "help" takes a command name: "help census" prints that command's parts,
        // while "--help census" leaves command null and prints the whole usage.
        const char* command = std::strcmp(argv[1], "help") == 0 && argc > 2 ? argv[2] : nullptr;
        // Checked here because print_usage does not report a name it cannot find; it would print
        // the general lines with no command text between them.
        if (command && std::none_of(std::begin(commands), std::end(commands),
                                    [&](const Command& c) { return std::strcmp(c.name, command) == 0; }))
            return usage_error("unknown command '%s'", command);
        print_usage(command);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("life-slot %s\n", LIFE_VERSION);
        return 0;
    }
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        // "life-slot census --help": that command's usage, whatever else is given.
        for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
            if (is_help(argv[i])) {
                // The command itself is not run, so nothing is read or written. The scan stops at
                // "--": in "show -- --help" the last word is left for the command to handle as an
                // argument.
                print_usage(c.name);
                return 0;
            }
        // The names in the table are distinct, so the first match is the only one. The line after
        // the loop is reached only when no name matched.
        return c.run(argc, argv);
    }
    return usage_error("unknown command '%s'", argv[1]);
}
