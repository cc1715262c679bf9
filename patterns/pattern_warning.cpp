// What a pattern file asks for that the program does not do: another rule,
// another grid, states that are neither race.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "patterns/pattern.h"
#include "patterns/readers.h"
#include "patterns/rule_names.h"
#include "words/words.h"

namespace {
// The digits of a rule part, as a set of neighbour counts: bit n for n.
unsigned digit_set(const std::string& digits)
{
    unsigned set = 0;
    for (char d : digits)
        set |= 1u << (d - '0');
    return set;
}

// B3/S23 in any of the spellings Life programs write: "B3/S23", "b3s23",
// "S23/B3", "23/3" (survival first), "Life".
bool is_life(std::string rule)
{
    std::string r;
    for (char ch : rule)
        if (ch != ' ')
            r += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (r == "life" || r == "conway" || r == "conway's life" || r == "conwayslife")
        return true;
    std::string birth, survival;
    bool has_letters = r.find_first_of("bs") != std::string::npos;
    if (has_letters) {
        std::string* part = nullptr;
        for (char ch : r) {
            if (ch == 'b')
                part = &birth;
            else if (ch == 's')
                part = &survival;
            else if (ch >= '0' && ch <= '8' && part)
                *part += ch;
            else if (ch != '/')
                return false;
        }
    } else {
        std::size_t slash = r.find('/');
        if (slash == std::string::npos || r.find('/', slash + 1) != std::string::npos)
            return false;
        survival = r.substr(0, slash);
        birth = r.substr(slash + 1);
        if ((survival + birth).find_first_not_of("012345678") != std::string::npos)
            return false;
    }
    return digit_set(birth) == (1u << 3) && digit_set(survival) == ((1u << 2) | (1u << 3));
}

bool is_program_rule(const std::string& rule)
{
    for (bool two_races : {false, true})
        for (bool turbo : {false, true})
            if (strcasecmp(rule.c_str(), rule_name(two_races, turbo)) == 0)
                return true;
    return false;
}

// A bounded torus grid written "T100,100" or "T100", as its two sides; false for any other grid.
bool torus_sides(const std::string& grid, long& width, long& height)
{
    if (grid.size() < 2 || (grid[0] != 'T' && grid[0] != 't'))
        return false;
    char* end = nullptr;
    width = std::strtol(grid.c_str() + 1, &end, 10);
    height = width;
    if (*end == ',')
        height = std::strtol(end + 1, &end, 10);
    return *end == '\0' && end != grid.c_str() + 1;
}

}  // namespace

bool rule_grid_is_field(const char* rule)
{
    const char* colon = std::strchr(rule, ':');
    long width = 0, height = 0;
    return colon && torus_sides(colon + 1, width, height) && width == FIELD_SIDE && height == FIELD_SIDE;
}

namespace {
void add(std::string& line, const char* text)
{
    if (!line.empty())
        line += "; ";
    line += text;
}
}  // namespace

bool pattern_warning(const Pattern& p, char* out, std::size_t size)
{
    const PatternWords& w = words().patterns;
    std::string line;
    char part[256];
    // Quoted as ASCII: a rule's name is, and a stray byte must not reach a
    // terminal or the window's title.
    std::string rule = p.rule;
    for (char& ch : rule)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
            ch = '?';
    const std::size_t colon = rule.find(':');
    std::string body = rule.substr(0, colon), grid = colon == std::string::npos ? "" : rule.substr(colon + 1);
    while (!body.empty() && body.back() == ' ')
        body.pop_back();
    if (!body.empty() && !is_life(body) && (p.two_state || !is_program_rule(body))) {
        std::snprintf(part, sizeof part, p.two_state ? w.warn_rule : w.warn_rule_of_states, body.c_str());
        add(line, part);
    }
    long width = 0, height = 0;
    if (!grid.empty()) {
        if (!torus_sides(grid, width, height))
            std::snprintf(part, sizeof part, w.warn_grid, grid.c_str());
        else if (width != FIELD_SIDE || height != FIELD_SIDE)
            std::snprintf(part, sizeof part, w.warn_torus, width, height);
        else
            part[0] = '\0';
        if (part[0])
            add(line, part);
    }
    if (!p.two_state) {
        long beyond = 0;
        for (int i = 0; i < p.width; ++i)
            for (int j = 0; j < p.height; ++j)
                beyond += p.cells[i * FIELD_SIDE + j] > GREEN;
        if (beyond > 0) {
            std::snprintf(part, sizeof part, w.warn_beyond_two, beyond);
            add(line, part);
        }
    }
    std::snprintf(out, size, "%s", line.c_str());
    return !line.empty();
}
