// The settings file on the disk: read only when it is a whole text file of
// the program's size, rewritten at exit through the one way a file is
// replaced, keeping every line the program does not own.
#include "config/settings.h"

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "words/words.h"

namespace {
constexpr std::size_t LARGEST_SETTINGS = 64 * 1024;
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Said once: the start says it, the exit only when the start had not (the
// file was changed meanwhile).
bool said_left_alone = false;

void make_parent_folders(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        file_make_folders(path.substr(0, slash).c_str());  // failures show when the file is made
}

void say_left_alone(const std::string& path, const SettingsFile& f)
{
    said_left_alone = true;
    std::fprintf(stderr, "life: ");
    std::fprintf(stderr, words().say.settings_not_a_file, path.c_str(), f.why.c_str());
    std::fputc('\n', stderr);
}

std::string unreadable(int error)
{
    char why[300];
    std::snprintf(why, sizeof why, words().say.settings_why_unreadable, error_text(error));
    return why;
}
}  // namespace

SettingsFile settings_read_file(const std::string& path)
{
    SettingsFile f;
    f.text.resize(LARGEST_SETTINGS + 1);
    const FileRead r = file_read_regular(path.c_str(), f.text.data(), f.text.size());
    if (r.not_regular) {
        f.kind = SETTINGS_FOREIGN;
        f.why = words().say.settings_why_not_regular;
        f.text.clear();
        return f;
    }
    if (r.bytes < 0 && !r.opened && r.error == ENOENT) {
        f.text.clear();
        return f;
    }
    const long n = r.bytes;
    const int error = r.error;
    f.kind = SETTINGS_FOREIGN;
    if (n < 0)
        f.why = unreadable(error);
    else if (static_cast<std::size_t>(n) > LARGEST_SETTINGS)
        f.why = words().say.settings_why_too_large;
    else if (f.text.resize(static_cast<std::size_t>(n)); f.text.find('\0') != std::string::npos)
        f.why = words().say.settings_why_nul;
    else if (!settings_text_is_utf8(f.text))
        f.why = words().say.settings_why_not_utf8;
    else
        f.kind = SETTINGS_TEXT;
    if (f.kind != SETTINGS_TEXT)
        f.text.clear();
    if (f.text.compare(0, 3, BYTE_ORDER_MARK) == 0) {
        f.byte_order_mark = true;  // read past, or it would hide the first key
        f.text.erase(0, 3);
    }
    return f;
}

namespace {
void load(const std::string& path, Settings& settings, bool quiet)
{
    const SettingsFile f = settings_read_file(path);
    if (f.kind == SETTINGS_FOREIGN && !quiet)
        say_left_alone(path, f);
    if (f.kind == SETTINGS_TEXT)
        settings_parse(f.text, settings, path.c_str(), quiet ? nullptr : stderr);
}
}  // namespace

void settings_load(const std::string& path, Settings& settings) { load(path, settings, false); }

void settings_peek(const std::string& path, Settings& settings) { load(path, settings, true); }

bool settings_save(const std::string& path, const Settings& settings)
{
    // Read again: what the user changed in the file while the program ran
    // is kept as well.
    const SettingsFile f = settings_read_file(path);
    if (f.kind == SETTINGS_FOREIGN) {
        if (!said_left_alone)
            say_left_alone(path, f);
        return false;
    }
    make_parent_folders(path);
    const std::string text = (f.byte_order_mark ? BYTE_ORDER_MARK : "") +
                             (f.kind == SETTINGS_TEXT ? settings_rewrite(f.text, settings) : settings_format(settings));
    if (f.kind == SETTINGS_TEXT && text == (f.byte_order_mark ? BYTE_ORDER_MARK : "") + f.text)
        return true;  // nothing changed: the file is not touched
    const MessageWords& say = words().say;
    if (text.size() > LARGEST_SETTINGS) {
        // Written, it would be refused at every start after: left as it is.
        std::fprintf(stderr, "life: ");
        std::fprintf(stderr, say.settings_would_grow, path.c_str());
        std::fputc('\n', stderr);
        return false;
    }
    const ReplaceResult r = file_replace(path.c_str(), text.data(), text.size());
    char line[4400] = "";
    if (r.fault == REPLACE_NOT_REGULAR)
        std::snprintf(line, sizeof line, say.settings_not_regular, path.c_str());
    else if (r.fault != REPLACE_OK)
        std::snprintf(line, sizeof line, say.settings_not_saved, path.c_str(), error_text(r.error));
    else if (r.warning != 0)
        std::snprintf(line, sizeof line, say.settings_not_on_disk, path.c_str(), error_text(r.warning));
    if (*line)
        std::fprintf(stderr, "life: %s\n", line);
    return r.fault == REPLACE_OK;
}
