// The settings file: parsing, formatting, reading and the atomic write.
#include "app/settings.h"

#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Cuts spaces, tabs and carriage returns from both ends, so a file with CRLF line ends parses like
// one with plain newlines. Blanks inside the text stay.
std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    // Text of blanks alone ends here; going on would call substr with npos as its start, which
    // throws.
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A decimal number in [low, high], nothing else.
bool whole_number(const std::string& text, long low, long high, int& out)
{
    // Nine digits stay below 2^31, so strtol cannot overflow even where long has 32 bits. The
    // digits-only test also refuses the signs and leading blanks that strtol would accept. Leading
    // zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < low || v > high)
        return false;
    // Written only on success, so a refused value leaves the setting as it was.
    out = static_cast<int>(v);
    return true;
}

constexpr int LARGEST_WINDOW = 65535;

// One key: false when the key is unknown or the value is bad.
bool apply(const std::string& key, const std::string& value, Settings& s)
{
    WindowSettings& w = s.window;
    if (key == "width")
        return whole_number(value, 1, LARGEST_WINDOW, w.width);
    if (key == "height")
        return whole_number(value, 1, LARGEST_WINDOW, w.height);
    if (key == "fullscreen") {
        if (value != "yes" && value != "no")
            return false;
        w.full_screen = value == "yes";
        return true;
    }
    if (key == "scale")
        return scale_of_text(value.c_str(), w.scale);
    if (key == "pace")
        return pace_of_text(value.c_str(), s.pace);
    if (key == "lang")
        return language_of_text(value.c_str(), s.language);
    return false;
}

void make_parent_folders(const std::string& path)
{
    // Each prefix that ends before a slash is made in turn, parent before child: "/a/b/life.conf"
    // makes "/a", then "/a/b". Starting at 1 skips the root's slash, and the file's own name is
    // never made a folder because no slash follows it.
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0777);  // failures show when the file is made
}

}  // namespace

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
    // whole_number writes an int, so the value passes through n, and out changes only once the
    // text is accepted.
    int n;
    if (!whole_number(text, 1, PACE_HIGHEST, n))
        return false;
    out = static_cast<std::uint32_t>(n);
    return true;
}

std::string scale_text(int scale)
{
    // The reverse of scale_of_text. SCALE_FIT has to be tested first, since the line below turns
    // whatever is not positive into "auto".
    if (scale == SCALE_FIT)
        return "fit";
    return scale > 0 ? std::to_string(scale) : "auto";
}

namespace {
// An XDG base folder: the variable when it is absolute (a relative one is
// to be ignored), else the default below HOME; "" without either.
std::string base_folder(const char* variable, const char* below_home)
{
    // A variable that is set but empty fails the slash test too and falls back to HOME.
    const char* set = std::getenv(variable);
    if (set && set[0] == '/')
        return set;
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return std::string(home) + below_home;
    return "";
}
}  // namespace

std::string user_data_folder()
{
    std::string base = base_folder("XDG_DATA_HOME", "/.local/share");
    // An empty base stays empty; appending to it would give "/life", a folder at the root.
    return base.empty() ? "" : base + "/life";
}

std::string settings_path()
{
    std::string base = base_folder("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? "" : base + "/life/life.conf";
}

void settings_parse(const std::string& text, Settings& settings, const char* file_name,
                    std::FILE* warnings)
{
    std::size_t at = 0;
    // Blank lines and remarks are counted too, so the number in a warning is the line's place in
    // the file. When a key occurs twice, the later good line wins.
    for (int number = 1; at < text.size(); ++number) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = trim(text.substr(at, end - at));
        // For a last line without a newline this is one past the text's size, which ends the loop.
        at = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        // The split is at the first '=', so any further one belongs to the value: "pace = 10=2"
        // gives the value "10=2", which is refused.
        std::size_t eq = line.find('=');
        if (eq != std::string::npos &&
            apply(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), settings))
            continue;
        if (warnings)
            std::fprintf(warnings, "life: %s, строка %d: непонятная строка пропущена: %s\n",
                         file_name, number, line.c_str());
    }
}

std::string settings_format(const Settings& settings)
{
    const WindowSettings& w = settings.window;
    std::string text = "# Настройки life, записываются при выходе из программы.\n";
    // A size that is not positive is left out, because whole_number would refuse it at the next
    // load and cause a warning.
    if (w.width > 0 && w.height > 0)
        text += "width = " + std::to_string(w.width) + "\nheight = " + std::to_string(w.height) + "\n";
    text += std::string("fullscreen = ") + (w.full_screen ? "yes" : "no") + "\n";
    text += "scale = " + scale_text(w.scale) + "\n";
    text += "pace = " + (settings.pace == PACE_MAX ? std::string("max") : std::to_string(settings.pace)) + "\n";
    text += std::string("lang = ") + language_text(settings.language) + "\n";
    return text;
}

namespace {
void load(const std::string& path, Settings& settings, bool quiet)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat can tell
    // that it is not a regular file.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    std::string text;
    // Only a regular file of a sensible size is a settings file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 65536) {
        char buffer[4096];
        ssize_t n;
        // read may deliver less than the buffer holds, so the pieces are joined until it returns 0
        // or an error.
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, std::size_t(n));
    } else {
        if (!quiet)
            std::fprintf(stderr, "life: %s — не файл настроек, он оставлен как есть\n", path.c_str());
    }
    close(fd);
    // For a file refused above, text is still empty, so the settings keep their values.
    settings_parse(text, settings, path.c_str(), quiet ? nullptr : stderr);
}
}  // namespace

void settings_load(const std::string& path, Settings& settings) { load(path, settings, false); }

void settings_peek(const std::string& path, Settings& settings) { load(path, settings, true); }

bool settings_save(const std::string& path, const Settings& settings)
{
    // The folders come first because the replacement file is created beside the old one.
    make_parent_folders(path);
    const std::string text = settings_format(settings);
    const ReplaceResult r = file_replace(path.c_str(), text.data(), text.size());
    if (r.fault == REPLACE_NOT_REGULAR)
        std::fprintf(stderr, "life: настройки не сохранены: %s — не обычный файл, он оставлен как есть\n",
                     path.c_str());
    else if (r.fault != REPLACE_OK)
        std::fprintf(stderr, "life: не удалось сохранить настройки в %s: %s\n", path.c_str(),
                     error_text(r.error));
    else if (r.warning != 0)
        std::fprintf(stderr, "life: настройки записаны в %s, но, может быть, ещё не на диске: %s\n",
                     path.c_str(), error_text(r.warning));
    // A warning alone still counts as saved: the new text is in place, though perhaps not yet on
    // the disk.
    return r.fault == REPLACE_OK;
}
