// The settings file's lines: the keys the program owns, parsing, formatting
// and the rewrite that keeps the user's own lines.
#include "config/settings.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/screen.h"
#include "words/words.h"

namespace {
// Carriage return counts as blank here, so a line from a CRLF file yields the same key and value
// as one ending in a bare newline.
std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    // A line of nothing but blanks has no first character to keep; without this return, substr
    // would be given npos as its start and throw.
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A decimal number in [low, high], nothing else.
bool whole_number(const std::string& text, long low, long high, int& out)
{
    // The length limit comes before the conversion: nine digits, at most 999999999, fit even a
    // 32-bit long, so strtol cannot overflow. Signs, inner spaces and decimal points are refused,
    // while leading zeros pass: "007" is 7. Empty text needs its own test, since a search for a
    // non-digit finds none in it.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < low || v > high)
        return false;
    // Written only on success, so a refused value leaves the caller's earlier setting or default
    // standing.
    out = static_cast<int>(v);
    return true;
}

// The most a width or height line may say. A larger number makes the line a bad one, skipped with
// a warning; a number within it may still be moved into the window's real range at the end of
// settings_parse.
constexpr int LARGEST_WINDOW = 65535;

bool read_width(const std::string& v, Settings& s) { return whole_number(v, 1, LARGEST_WINDOW, s.window.width); }
bool read_height(const std::string& v, Settings& s) { return whole_number(v, 1, LARGEST_WINDOW, s.window.height); }
bool read_full_screen(const std::string& v, Settings& s)
{
    // Matched exactly: "Yes", "1" or "true" make a bad line and leave the setting alone.
    if (v != "yes" && v != "no")
        return false;
    s.window.full_screen = v == "yes";
    return true;
}
bool read_scale(const std::string& v, Settings& s) { return scale_of_text(v.c_str(), s.window.scale); }
bool read_pace(const std::string& v, Settings& s) { return pace_of_text(v.c_str(), s.pace); }
bool read_language(const std::string& v, Settings& s) { return language_of_text(v.c_str(), s.language); }

// "" for a size the scale chooses (0 x 0): no line is written for it.
std::string width_text(const Settings& s)
{
    // Both sides are tested here and in height_text, so the two lines are written together or not
    // at all: 800 x 0 gives neither.
    return s.window.width > 0 && s.window.height > 0 ? std::to_string(s.window.width) : "";
}
std::string height_text(const Settings& s)
{
    return s.window.width > 0 && s.window.height > 0 ? std::to_string(s.window.height) : "";
}
std::string full_screen_text(const Settings& s) { return s.window.full_screen ? "yes" : "no"; }
std::string scale_value_text(const Settings& s) { return scale_text(s.window.scale); }
std::string pace_text(const Settings& s)
{
    // PACE_MAX is 0, and a written "0" would be refused by pace_of_text at the next reading, so it
    // goes out as the word.
    return s.pace == PACE_MAX ? std::string("max") : std::to_string(s.pace);
}
std::string language_value_text(const Settings& s) { return language_text(s.language); }

// The keys the program owns in the file, in the order a new file lists
// them: how each value is read (false for a bad one) and written.
struct SettingKey {
    const char* name;
    bool (*read)(const std::string& value, Settings& settings);
    // An empty result means there is nothing to write: settings_format leaves the key out and
    // settings_rewrite keeps a line the file already has.
    std::string (*text)(const Settings& settings);
};
// Parsing, formatting and rewriting all walk this one table, so a key added here is handled by all
// three. Its order is also the order in which settings_rewrite appends missing keys.
constexpr SettingKey SETTING_KEYS[] = {
    {"width", read_width, width_text},
    {"height", read_height, height_text},
    {"fullscreen", read_full_screen, full_screen_text},
    {"scale", read_scale, scale_value_text},
    {"pace", read_pace, pace_text},
    {"lang", read_language, language_value_text},
};

const SettingKey* key_named(const std::string& name)
{
    for (const SettingKey& k : SETTING_KEYS)
        if (name == k.name)
            return &k;
    return nullptr;
}

// A line's key when it is a "key = value" line ("" for a comment, a blank
// line or a line without '=').
std::string key_of_line(const std::string& line)
{
    if (line.empty() || line[0] == '#')
        return "";
    std::size_t eq = line.find('=');
    // Only the first '=' divides the line. A line such as "= 5" gives an empty key, which matches
    // no name in the table and so counts as unknown.
    return eq == std::string::npos ? "" : trim(line.substr(0, eq));
}

// One UTF-8 sequence at text[at]: its length, 0 when the bytes there are
// not one (a stray continuation byte, an overlong or cut sequence, a
// surrogate, beyond U+10FFFF).
std::size_t utf8_length(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b = byte(at);
    std::size_t n;
    std::uint32_t c;
    if (b < 0x80)
        return 1;
    // Lead bytes C0 and C1 could only begin overlong forms of ASCII, so starting at C2 settles the
    // two-byte case; the overlong test below then needs to look at three and four bytes only.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07u;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is refused without reading past it.
    if (at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 80 A6 starts as 2, becomes 0x80 and ends as
        // 0x2026, the ellipsis.
        c = (c << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    // The lead byte F4 still allows too much: F4 90 80 80 decodes to 0x110000, which the last test
    // refuses.
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    return n;
}

constexpr std::size_t QUOTED_CHARACTERS = 80;
}  // namespace

// Steps from sequence to sequence, so the first bad one ends the search. Empty text passes.
bool settings_text_is_utf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = utf8_length(text, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

std::string quoted_for_terminal(const std::string& text)
{
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Tested only while text remains, so exactly 80 characters come back whole and the
        // ellipsis appears from the 81st on.
        if (characters == QUOTED_CHARACTERS)
            return out + "…";
        const std::size_t n = utf8_length(text, at);
        const auto b = static_cast<std::uint8_t>(text[at]);
        // Control characters (C0, DEL and C1, which a terminal may take for
        // the start of an escape sequence) and bytes that are no character.
        const bool control = b < 0x20 || b == 0x7F ||
                             (n == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) < 0xA0);
        if (n == 0 || control) {
            // A byte that is no character is taken alone, so decoding resumes at the very next
            // byte. A C1 control is a valid two-byte sequence and is escaped whole: C2 85 becomes
            // \xC2\x85, yet counts as one character towards the limit.
            const std::size_t bytes = n == 0 ? 1 : n;
            for (std::size_t i = 0; i < bytes; ++i) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X",
                              static_cast<std::uint8_t>(text[at + i]));
                out += escaped;
            }
            at += bytes;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}

namespace {

}  // namespace

// The words are tried before the number, and on false scale is left as it was. text must not be
// null.
bool scale_of_text(const char* text, int& scale)
{
    if (std::strcmp(text, "auto") == 0)
        scale = SCALE_WHOLE;
    else if (std::strcmp(text, "fit") == 0)
        scale = SCALE_FIT;
    else
        return whole_number(text, 1, LARGEST_SCALE, scale);
    return true;
}

bool pace_of_text(const char* text, std::uint32_t& out)
{
    if (std::strcmp(text, "max") == 0) {
        out = PACE_MAX;
        return true;
    }
    int n;
    // Starting at 1 keeps "0" out, which would otherwise equal PACE_MAX; no limit can be asked for
    // only by its word.
    if (!whole_number(text, 1, PACE_HIGHEST, n))
        return false;
    out = static_cast<std::uint32_t>(n);
    return true;
}

std::string scale_text(int scale)
{
    // Tested before the sign, so SCALE_FIT gets its word whatever its number is. Any other value
    // of zero or below reads "auto".
    if (scale == SCALE_FIT)
        return "fit";
    return scale > 0 ? std::to_string(scale) : "auto";
}

namespace {
// An XDG base folder: the variable when it is absolute (a relative one is
// to be ignored), else the default below HOME; "" without either.
std::string base_folder(const char* variable, const char* below_home)
{
    const char* set = std::getenv(variable);
    if (set && set[0] == '/')
        return set;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the result would be a folder directly under the
    // root, such as "/.config".
    if (home && home[0])
        return std::string(home) + below_home;
    return "";
}
}  // namespace

std::string user_data_folder()
{
    std::string base = base_folder("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? "" : base + "/life";
}

std::string settings_path()
{
    std::string base = base_folder("XDG_CONFIG_HOME", "/.config");
    // The empty result is passed on as it is, since adding to it would name a file under the root.
    // With HOME=/home/u and no XDG_CONFIG_HOME the path is /home/u/.config/life/life.conf.
    return base.empty() ? "" : base + "/life/life.conf";
}

void settings_parse(const std::string& text, Settings& settings, const char* file_name,
                    std::FILE* warnings)
{
    std::size_t at = 0;
    // The number goes up for skipped lines too, so a warning names the line as an editor counts
    // it.
    for (int number = 1; at < text.size(); ++number) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        const SettingKey* key = key_named(key_of_line(line));
        // A key was found, so the line holds an '=' and find cannot fail here. Values are applied
        // as they are met: when a key is repeated, the last good line wins.
        if (key && key->read(trim(line.substr(line.find('=') + 1)), settings))
            continue;
        if (warnings) {
            std::fprintf(warnings, "life: ");
            std::fprintf(warnings, words().say.settings_line_skipped, file_name, number,
                         quoted_for_terminal(line).c_str());
            std::fputc('\n', warnings);
        }
    }
    // A size the window cannot have is brought to one it can.
    struct Side {
        // References into settings, so the correction below changes the caller's record directly.
        int& value;
        int least;
        const char* name;
    } sides[] = {{settings.window.width, SCREEN_WIDTH, "width"},
                 {settings.window.height, SCREEN_HEIGHT, "height"}};
    for (Side& side : sides) {
        const int was = side.value;
        // Zero or below means the scale chooses the size, so it is not raised to the least. This
        // runs once after all the lines, on whatever value each side then has: a width of 300
        // becomes SCREEN_WIDTH, with one warning.
        if (was <= 0 || (was >= side.least && was <= WINDOW_SIDE_MOST))
            continue;
        side.value = was < side.least ? side.least : WINDOW_SIDE_MOST;
        if (warnings) {
            std::fprintf(warnings, "life: ");
            std::fprintf(warnings, was < side.least ? words().say.settings_side_smaller : words().say.settings_side_larger,
                         file_name, side.name, was, side.value);
            std::fputc('\n', warnings);
        }
    }
}

std::string settings_format(const Settings& settings)
{
    std::string text = std::string(words().say.settings_heading) + "\n";
    for (const SettingKey& k : SETTING_KEYS) {
        std::string value = k.text(settings);
        if (!value.empty())
            text += std::string(k.name) + " = " + value + "\n";
    }
    return text;
}

std::string settings_rewrite(const std::string& text, const Settings& settings)
{
    std::string out;
    bool written[std::size(SETTING_KEYS)] = {};
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // Remembered so that a last line without a newline is written back without one.
        const bool ended = end != std::string::npos;
        if (!ended)
            end = text.size();
        // Kept untrimmed: only the key lookup sees the trimmed form, so a line that is not
        // replaced goes back byte for byte.
        const std::string line = text.substr(at, end - at);
        at = ended ? end + 1 : end;
        const SettingKey* key = key_named(key_of_line(trim(line)));
        const std::string value = key ? key->text(settings) : "";
        // The key stays unmarked in this case, but the loop below also finds its value empty and
        // appends nothing.
        if (value.empty()) {  // not the program's line, or nothing to say for it: kept
            out += line + (ended ? "\n" : "");
            continue;
        }
        // key points into SETTING_KEYS, so the difference is its index. A repeated key has each of
        // its lines rewritten with the same value, so it no longer matters which one a later
        // reading takes.
        written[key - SETTING_KEYS] = true;
        // The carriage return belongs to line, which is replaced here, so it has to be put back
        // for the line to keep its CRLF ending.
        const bool crlf = !line.empty() && line.back() == '\r';
        out += std::string(key->name) + " = " + value + (crlf ? "\r" : "") + (ended ? "\n" : "");
    }
    for (std::size_t i = 0; i < std::size(SETTING_KEYS); ++i) {
        const std::string value = SETTING_KEYS[i].text(settings);
        if (written[i] || value.empty())
            continue;
        // Without this, a key appended after an unfinished last line would join it: "# mine" would
        // become "# minepace = 60" and the setting would be lost in a comment.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += std::string(SETTING_KEYS[i].name) + " = " + value + "\n";
    }
    return out;
}
