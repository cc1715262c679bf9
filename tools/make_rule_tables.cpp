// Writes the four rule settings as rule-table files that other Life programs
// (Golly's RuleLoader) read: data/rules/<name>.rule. Every transition is taken
// from the program's own generation procedures: a cell with r RED and g GREEN
// neighbours is set on an empty field, one generation is run, and the cell's
// new state is read back. The rules depend on the two counts alone, which the
// tool checks on a second arrangement of the same neighbours before it
// writes "symmetries:permute".
//
// Usage: make_rule_tables FOLDER   (writes the four files into FOLDER)
#include <cstdio>
#include <cstring>
#include <string>

#include "life/field.h"
#include "life/generation.h"
#include "patterns/rule_names.h"
#include "platform/file_replace.h"

namespace {
constexpr int CX = 50, CY = 50;
// The eight neighbours, in two different orders.
constexpr int AROUND[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int SHUFFLED[8] = {6, 1, 4, 7, 0, 3, 5, 2};

std::uint8_t next_state(const StepRules& rules, std::uint8_t centre, int red, int green, bool shuffled)
{
    clear_field();
    field[CX * FIELD_SIDE + CY] = centre;
    for (int i = 0; i < red + green; ++i) {
        const int* d = AROUND[shuffled ? SHUFFLED[i] : i];
        field[(CX + d[0]) * FIELD_SIDE + CY + d[1]] = i < red ? RED : GREEN;
    }
    step_field(rules, nullptr, nullptr);
    return field[CX * FIELD_SIDE + CY];
}

const char* procedure_name(bool two_races, bool turbo)
{
    if (two_races)
        return turbo ? "step_two_races_turbo" : "step_two_races";
    return turbo ? "step_one_race_turbo" : "step_one_race";
}

bool write_table(const std::string& folder, bool two_races, bool turbo)
{
    foe_allowance = 0;
    const StepRules rules = rules_of_switches(two_races, turbo);
    std::string text = std::string("@RULE ") + rule_name(two_races, turbo) + "\n\n";
    text += std::string("The Life program's ") + (two_races ? "two-race" : "one-race") + " rules" +
            (turbo ? " with Turbo on" : " with Turbo off") + ", on its 100 x 100 torus: run as\n" +
            rule_name(two_races, turbo) + ":T100,100. State 1 is a red cell, 2 a green one.\n" +
            "Written by tools/make_rule_tables from the procedure " + procedure_name(two_races, turbo) + ".\n\n";
    text += "@TABLE\nn_states:3\nneighborhood:Moore\nsymmetries:permute\n";
    text += "# cell, its eight neighbours, the cell's next state; unlisted cells keep their state\n";
    for (int centre = EMPTY; centre <= GREEN; ++centre)
        for (int red = 0; red <= 8; ++red)
            for (int green = 0; red + green <= 8; ++green) {
                std::uint8_t next = next_state(rules, static_cast<std::uint8_t>(centre), red, green, false);
                if (next != next_state(rules, static_cast<std::uint8_t>(centre), red, green, true) || next > GREEN) {
                    std::fprintf(stderr, "make_rule_tables: %s does not depend on the counts alone\n",
                                 procedure_name(two_races, turbo));
                    return false;
                }
                if (next == centre)
                    continue;
                text += std::to_string(centre);
                for (int i = 0; i < 8; ++i)
                    text += i < red ? ",1" : i < red + green ? ",2" : ",0";
                text += ',';
                text += std::to_string(next);
                text += '\n';
            }
    // The view's colours: white empty cells, red and green live ones.
    text += "\n@COLORS\n0 255 255 255\n1 170 0 0\n2 0 170 0\n";

    std::string path = folder + "/" + rule_name(two_races, turbo) + ".rule";
    const ReplaceResult written = file_replace(path.c_str(), text.data(), text.size());
    if (written.fault != REPLACE_OK) {
        std::fprintf(stderr, "make_rule_tables: cannot write %s: %s\n", path.c_str(),
                     written.fault == REPLACE_NOT_REGULAR ? "not a regular file" : std::strerror(written.error));
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_rule_tables FOLDER\n");
        return 2;
    }
    for (bool two_races : {false, true})
        for (bool turbo : {false, true})
            if (!write_table(argv[1], two_races, turbo))
                return 1;
    return 0;
}
