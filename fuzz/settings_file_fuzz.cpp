// The settings file, whatever it holds: read as the program reads it at
// start-up, then written back and read again. The input is the file's
// bytes. A file the program may understand (a regular file of UTF-8 text
// without NUL, 64 KB at most) is read as it stands, past a leading
// byte-order mark; its values are always ones the window and the run can
// take; the text brought up to them keeps them, and bringing it up again
// changes nothing; a save of them reads back the same, the mark kept, unless
// the file would grow past what the program reads.
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/pace.h"
#include "config/settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/display.h"
#include "words/words.h"

namespace {
std::FILE* warnings = nullptr;

// What a file keeps of the settings: a window size is kept only as both
// sides.
bool same_kept(const Settings& a, const Settings& b)
{
    const bool a_sized = a.window.width > 0 && a.window.height > 0;
    const bool b_sized = b.window.width > 0 && b.window.height > 0;
    if (a_sized != b_sized || (a_sized && (a.window.width != b.window.width || a.window.height != b.window.height)))
        return false;
    return a.window.full_screen == b.window.full_screen && a.window.scale == b.window.scale && a.pace == b.pace &&
           a.language == b.language;
}

bool takeable(const Settings& s)
{
    auto side = [](int v, int least) { return v == 0 || (v >= least && v <= WINDOW_SIDE_MOST); };
    const bool scale = s.window.scale == SCALE_WHOLE || s.window.scale == SCALE_FIT ||
                       (s.window.scale >= 1 && s.window.scale <= LARGEST_SCALE);
    const bool pace = s.pace == PACE_MAX || (s.pace >= 1 && s.pace <= PACE_HIGHEST);
    return side(s.window.width, 640) && side(s.window.height, 480) && scale && pace &&
           static_cast<int>(s.language) < LANGUAGE_COUNT;
}

Settings parsed(const std::string& text)
{
    Settings s;
    settings_parse(text, s, "life.conf", warnings);
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_enter_temp_folder();
    warnings = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz_remove("life.conf");
    fuzz_write_file("life.conf", data, size);

    const SettingsFile f = settings_read_file("life.conf");
    const bool understood = size <= 64 * 1024 && bytes.find('\0') == std::string::npos &&
                            settings_text_is_utf8(bytes);
    fuzz_check(f.kind == (understood ? SETTINGS_TEXT : SETTINGS_FOREIGN), "the kind fits the bytes");
    if (f.kind != SETTINGS_TEXT) {
        fuzz_check(!f.why.empty(), "a foreign file says why");
        return 0;
    }
    const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    fuzz_check(f.byte_order_mark == mark, "a byte-order mark is seen");
    fuzz_check(f.text == bytes.substr(mark ? 3 : 0), "the text is the file's, past the mark");

    const Settings s = parsed(f.text);
    fuzz_check(takeable(s), "the values are ones the program can take");
    const std::string again = settings_rewrite(f.text, s);
    fuzz_check(settings_text_is_utf8(again), "the text stays UTF-8");
    fuzz_check(same_kept(parsed(again), s), "the rewritten text keeps the values");
    fuzz_check(settings_rewrite(again, s) == again, "a second rewrite changes nothing");

    const bool fits = again.size() + (mark ? 3 : 0) <= 64 * 1024;
    fuzz_check(settings_save("life.conf", s) == fits, "the settings are saved when they fit");
    const SettingsFile saved = settings_read_file("life.conf");
    fuzz_check(saved.kind == SETTINGS_TEXT && saved.text == (fits ? again : f.text) && saved.byte_order_mark == mark,
               "the save wrote the rewritten text, the mark kept, or left the file");
    return 0;
}
