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

// A grid as Golly writes it after the rule's ':': its letter (T torus, P
// plane, K Klein bottle, C cross-surface, S sphere) and its sides, 0 for
// endless ("T0,68" is a tube, "P0,0" the plane); a Klein bottle's twisted
// side carries a '*'. False for any other text.
bool grid_sides(const std::string& grid, char& kind, long& width, long& height)
{
    if (grid.size() < 2)
        return false;
    kind = static_cast<char>(std::toupper(static_cast<unsigned char>(grid[0])));
    if (std::strchr("TPKCS", kind) == nullptr || !std::isdigit(static_cast<unsigned char>(grid[1])))
        return false;
    char* end = nullptr;
    width = std::strtol(grid.c_str() + 1, &end, 10);
    height = width;
    if (*end == '*')
        ++end;
    if (*end == ',' && std::isdigit(static_cast<unsigned char>(end[1]))) {
        height = std::strtol(end + 1, &end, 10);
        if (*end == '*')
            ++end;
    }
    return *end == '\0' && width >= 0 && height >= 0 && width <= 1'000'000'000 && height <= 1'000'000'000;
}

// What a grid is, in words, into part; part empty for the field's own torus.
void describe_grid(const std::string& grid, char* part, std::size_t size)
{
    const PatternWords& w = words().patterns;
    char kind = 0;
    long width = 0, height = 0;
    char shape[160];
    if (!grid_sides(grid, kind, width, height)) {
        std::snprintf(part, size, w.warn_grid, grid.c_str());
        return;
    }
    if (kind == 'T' && width == FIELD_SIDE && height == FIELD_SIDE) {
        part[0] = '\0';
        return;
    }
    if (kind == 'T' && width > 0 && height > 0) {
        std::snprintf(part, size, w.warn_torus, width, height);
        return;
    }
    if ((kind == 'T' || kind == 'P') && width == 0 && height == 0)
        std::snprintf(shape, sizeof shape, "%s", w.shape_plane_endless);
    else if (kind == 'T')
        std::snprintf(shape, sizeof shape, width == 0 ? w.shape_tube_rows : w.shape_tube_columns,
                      width == 0 ? height : width);
    else if (kind == 'P' && width > 0 && height > 0)
        std::snprintf(shape, sizeof shape, w.shape_plane, width, height);
    else if (kind == 'P')
        std::snprintf(shape, sizeof shape, width == 0 ? w.shape_strip_rows : w.shape_strip_columns,
                      width == 0 ? height : width);
    else if (kind == 'K')
        std::snprintf(shape, sizeof shape, w.shape_klein, width, height);
    else if (kind == 'C')
        std::snprintf(shape, sizeof shape, w.shape_cross, width, height);
    else
        std::snprintf(shape, sizeof shape, w.shape_sphere, width, width);
    std::snprintf(part, size, w.warn_grid_shape, shape, grid.c_str());
}

// The number of states of a Generations rule ("345/2/4" as MCell writes
// it, "B2/S345/C4" or "B2/S345/G4"), or 0 for a rule of no such form.
int generations_states(const std::string& rule)
{
    std::string r;
    for (char ch : rule)
        if (ch != ' ')
            r += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::size_t first = r.find('/'), second = first == std::string::npos ? first : r.find('/', first + 1);
    std::string states;
    if (second != std::string::npos && r.find('/', second + 1) == std::string::npos &&
        r.substr(0, second).find_first_not_of("012345678/") == std::string::npos) {
        states = r.substr(second + 1);  // survival/birth/states, all digits
    } else if (r.find('b') != std::string::npos) {
        const std::size_t at = r.find_first_of("cg");
        if (at == std::string::npos)
            return 0;
        states = r.substr(at + 1);
        const std::size_t end = states.find_first_not_of("0123456789");
        if (end != std::string::npos) {
            if (states.substr(end).find_first_not_of("/bs012345678") != std::string::npos)
                return 0;
            states.erase(end);
        }
    }
    if (states.empty() || states.size() > 3 || states.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int n = std::atoi(states.c_str());
    return n >= 2 && n <= 256 ? n : 0;
}

}  // namespace

bool rule_grid_is_field(const char* rule)
{
    const char* colon = std::strchr(rule, ':');
    long width = 0, height = 0;
    char kind = 0;
    return colon && grid_sides(colon + 1, kind, width, height) && kind == 'T' && width == FIELD_SIDE &&
           height == FIELD_SIDE;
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
    if (!grid.empty()) {
        describe_grid(grid, part, sizeof part);
        if (part[0])
            add(line, part);
    }
    if (!p.two_state) {
        // A Generations rule's states from 2 on are dying cells: said as
        // such, not as stray bytes.
        const int generations = generations_states(body);
        long dying = 0, beyond = 0;
        for (int i = 0; i < p.width; ++i)
            for (int j = 0; j < p.height; ++j) {
                const std::uint8_t state = p.cells[i * FIELD_SIDE + j];
                dying += generations > 2 && state >= 2;
                beyond += state > GREEN;
            }
        if (dying > 0)
            std::snprintf(part, sizeof part, w.warn_dying, dying, generations - 1);
        else if (beyond > 0)
            std::snprintf(part, sizeof part, w.warn_beyond_two, beyond);
        if (dying > 0 || beyond > 0)
            add(line, part);
    }
    if (p.past_header) {
        std::snprintf(part, sizeof part, w.warn_past_header, p.header_width, p.header_height, p.width, p.height);
        add(line, part);
    }
    if (p.lacks_end_mark)
        add(line, w.warn_no_end);
    std::snprintf(out, size, "%s", line.c_str());
    return !line.empty();
}
