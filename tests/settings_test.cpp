// The settings file: its lines, a broken file, the round trip through the
// file and its atomic write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "platform/file_replace.h"

namespace {
namespace fs = std::filesystem;

// What parsing text onto the defaults gives, and the warnings it wrote.
Settings parsed(const std::string& text, std::string& warnings)
{
    // The parser writes its warnings to a C stream, so a temporary file stands in for standard
    // error and is read back into the string. Settings starts from its defaults, so a line the
    // parser skips leaves the default to be compared.
    Settings s;
    std::FILE* out = std::tmpfile();
    settings_parse(text, s, "life.conf", out);
    // The same stream is written and then read; C requires a reposition between the two, and
    // without it the reading would start at the end.
    std::rewind(out);
    char line[512];
    warnings.clear();
    // A warning longer than the buffer arrives in several pieces, and joining them gives the whole
    // line back.
    while (std::fgets(line, sizeof line, out))
        warnings += line;
    std::fclose(out);
    return s;
}

class SettingsOnDisk : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string of our own;
        // afterwards name holds the folder really created, a fresh one for each test.
        std::string name = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST(Settings, KeysValuesAndLinesThatAreNotUnderstood)
{
    // The last number is how many lines are refused, one warning for each. Comments and blank
    // lines give none, and a last line without a newline is still read. A refused line doesn't end
    // the parse: after "colour = red" and "just words" the width 1024 is still taken, and "= 3"
    // makes the third warning. Refused values leave the defaults, as all five lines of the "width
    // = -5" case do.
    struct Case {
        const char* text;
        int width, height;
        bool full_screen;
        int scale;
        int warnings;
    } cases[] = {
        {"", 0, 0, false, SCALE_WHOLE, 0},
        {"width = 1000\nheight = 700\n", 1000, 700, false, SCALE_WHOLE, 0},
        {"  width=800 \r\n# a comment\n\nfullscreen = yes\nscale = fit", 800, 0, true, SCALE_FIT, 0},
        {"scale = 3\nfullscreen = no\n", 0, 0, false, 3, 0},
        {"scale = auto\n", 0, 0, false, SCALE_WHOLE, 0},
        {"width = -5\nheight = 12x\nscale = 0\nscale = 17\nfullscreen = 1\n", 0, 0, false,
         SCALE_WHOLE, 5},
        {"colour = red\njust words\nwidth = 1024\n= 3\n", 1024, 0, false, SCALE_WHOLE, 3},
        {"width = 99999999999999999999\n", 0, 0, false, SCALE_WHOLE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string warnings;
        Settings s = parsed(c.text, warnings);
        EXPECT_EQ(s.window.width, c.width);
        EXPECT_EQ(s.window.height, c.height);
        EXPECT_EQ(s.window.full_screen, c.full_screen);
        EXPECT_EQ(s.window.scale, c.scale);
        int lines = 0;
        for (char ch : warnings)
            lines += ch == '\n';
        EXPECT_EQ(lines, c.warnings) << warnings;
    }
}

TEST(Settings, AWarningNamesTheFileTheLineAndWhatItSaid)
{
    std::string warnings;
    parsed("width = 800\nscale = huge\n", warnings);
    EXPECT_EQ(warnings, "life: life.conf, строка 2: непонятная строка пропущена: scale = huge\n");
    // Control bytes are escaped (a terminal would obey them), a long line is cut.
    parsed("scale = \x1b]0;owned\x07\xc2\x9b" "2J\n" + std::string(60'000, 'x') + "\n", warnings);
    // Each control byte becomes \x and two capital hex digits, also the two bytes C2 9B, which are
    // one control character in UTF-8. The 60,000 x's are cut to 80 and an ellipsis, and the long
    // line still counts as a single line, number 2, with a single warning.
    EXPECT_EQ(warnings, "life: life.conf, строка 1: непонятная строка пропущена: "
                        "scale = \\x1B]0;owned\\x07\\xC2\\x9B2J\n"
                        "life: life.conf, строка 2: непонятная строка пропущена: " +
                            std::string(80, 'x') + "…\n");
}

TEST(Settings, AWindowSizeTheWindowCannotHaveIsBroughtToOneItCan)
{
    // The width is held to 640..16384 and the height to 480..16384, both ends included. Each side
    // is brought in range by itself with its own warning: 65535 x 479 becomes 16384 x 480 with
    // two, 16385 x 600 changes only the width with one.
    struct Case {
        const char* text;
        int width, height;
        int warnings;
    } cases[] = {
        {"width = 640\nheight = 480\n", 640, 480, 0},
        {"width = 16384\nheight = 16384\n", 16384, 16384, 0},
        {"width = 16385\nheight = 600\n", 16384, 600, 1},
        {"width = 1\nheight = 1\n", 640, 480, 2},
        {"width = 65535\nheight = 479\n", 16384, 480, 2},
    };
    for (const Case& c : cases) {
        std::string warnings;
        Settings s = parsed(c.text, warnings);
        EXPECT_EQ(s.window.width, c.width) << c.text;
        EXPECT_EQ(s.window.height, c.height) << c.text;
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
    }
    std::string warnings;
    // A number out of range is understood but altered, so its message gives the value and what was
    // taken instead, without the line number that a skipped line gets.
    parsed("width = 16385\n", warnings);
    EXPECT_EQ(warnings, "life: life.conf: width = 16385 — окно не бывает больше, взято 16384\n");
}

TEST(Settings, ARewriteKeepsTheUsersLinesAndUpdatesTheProgramsOwn)
{
    Settings s;
    s.window = {1000, 700, false, 2};
    s.pace = 25;
    // Known keys are rewritten where they stand, even when the old value was unreadable ("scale =
    // huge" becomes "scale = 2"), while comments, blank lines and unknown lines stay. Keys not
    // found are appended in the order of the first case. In the second case "# end" had no
    // newline, so it gains one before "fullscreen" and "pace" follow. Rewritten lines keep their
    // CR LF; appended ones end in a bare LF.
    struct Case {
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"", "width = 1000\nheight = 700\nfullscreen = no\nscale = 2\npace = 25\nlang = ru\n"},
        {"# mine\n\ncolour = red\n  width=1 \nscale = huge\nlang = ru\nheight = 9\n# end",
         "# mine\n\ncolour = red\nwidth = 1000\nscale = 2\nlang = ru\nheight = 700\n# end\n"
         "fullscreen = no\npace = 25\n"},
        {"width = 5\r\nsomething\r\n",
         "width = 1000\r\nsomething\r\nheight = 700\nfullscreen = no\nscale = 2\npace = 25\nlang = ru\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings_rewrite(c.text, s), c.rewritten) << c.text;
    // A rewrite of its own text changes nothing.
    const std::string own = settings_format(s);
    // Without this, repeated exits could keep adding or reordering lines in a file the user never
    // touched.
    EXPECT_EQ(settings_rewrite(own, s), own);
}

TEST(Settings, ThePace)
{
    // A pace is a whole number from 1 to 1,000,000 or the word max. Both neighbours of the range,
    // 0 and 1,000,001, fall back to the default instead of being brought to the nearest limit as a
    // window size is.
    struct Case {
        const char* text;
        std::uint32_t pace;
        int warnings;
    } cases[] = {{"pace = 1\n", 1, 0},         {"pace = max\n", PACE_MAX, 0},
                 {"pace = 1000000\n", 1'000'000, 0}, {"pace = 0\n", PACE_DEFAULT, 1},
                 {"pace = 1000001\n", PACE_DEFAULT, 1}, {"pace = fast\n", PACE_DEFAULT, 1}};
    for (const Case& c : cases) {
        std::string warnings;
        EXPECT_EQ(parsed(c.text, warnings).pace, c.pace) << c.text;
        // Only whether there was a warning is compared here, not how many.
        EXPECT_EQ(warnings.empty(), c.warnings == 0) << c.text;
    }
}

TEST(Settings, TheLanguage)
{
    // The codes are matched by case, so "EN" is refused like the unknown "de"; both leave the
    // default, Russian, and give a warning.
    struct Case {
        const char* text;
        Language language;
        bool warned;
    } cases[] = {{"", LANGUAGE_RU, false},           {"lang = en\n", LANGUAGE_EN, false},
                 {"lang = ru\n", LANGUAGE_RU, false}, {"lang=en\n", LANGUAGE_EN, false},
                 {"lang = EN\n", LANGUAGE_RU, true},  {"lang = de\n", LANGUAGE_RU, true}};
    for (const Case& c : cases) {
        std::string warnings;
        EXPECT_EQ(parsed(c.text, warnings).language, c.language) << c.text;
        EXPECT_EQ(!warnings.empty(), c.warned) << c.text;
    }
    for (Language l : {LANGUAGE_RU, LANGUAGE_EN}) {
        Settings s;
        s.language = l;
        std::string warnings;
        EXPECT_EQ(parsed(settings_format(s), warnings).language, l);
        EXPECT_EQ(warnings, "");
    }
}

TEST(Settings, FormattedSettingsReadBackTheSame)
{
    for (int scale : {SCALE_WHOLE, SCALE_FIT, 1, 4}) {
        Settings s;
        // One of the four rounds carries PACE_MAX, so both the special pace and a plain number go
        // through the text. Full screen is likewise on in one round only, at scale 4.
        s.pace = scale == 1 ? PACE_MAX : 250;
        s.window = {1234, 567, scale == 4, scale};
        std::string warnings;
        Settings back = parsed(settings_format(s), warnings);
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(back.window.width, 1234);
        EXPECT_EQ(back.window.height, 567);
        EXPECT_EQ(back.window.full_screen, scale == 4);
        EXPECT_EQ(back.window.scale, scale);
        EXPECT_EQ(back.pace, s.pace);
    }
}

TEST(Settings, ThePathsFollowTheDesktopsFolders)
{
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const char* old_home = std::getenv("HOME");
    // setenv may invalidate what getenv returned, so the values are copied before the first
    // change. The old pointers serve afterwards only to tell a variable that was unset from one
    // that was empty.
    std::string keep_config = old_config ? old_config : "", keep_home = old_home ? old_home : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    EXPECT_EQ(settings_path(), "/elsewhere/config/life/life.conf");
    setenv("XDG_DATA_HOME", "/elsewhere/data", 1);
    EXPECT_EQ(user_data_folder(), "/elsewhere/data/life");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(user_data_folder(), "/home/someone/.local/share/life");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
    EXPECT_EQ(settings_path(), "/home/someone/.config/life/life.conf");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "/home/someone/.config/life/life.conf");
    // With neither an absolute XDG_CONFIG_HOME nor HOME there is no folder to build on, and the
    // path comes back empty.
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "");
    old_config ? setenv("XDG_CONFIG_HOME", keep_config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    old_home ? setenv("HOME", keep_home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(SettingsOnDisk, SavedIntoAMissingFolderAndLoadedBack)
{
    // Neither "config" nor "life" exists yet, so the save has to create two levels of folders.
    const fs::path path = dir / "config" / "life" / "life.conf";
    Settings s;
    s.window = {1000, 700, true, SCALE_FIT};
    ASSERT_TRUE(settings_save(path.string(), s));
    Settings back;
    settings_load(path.string(), back);
    EXPECT_EQ(back.window.width, 1000);
    EXPECT_EQ(back.window.height, 700);
    EXPECT_TRUE(back.window.full_screen);
    EXPECT_EQ(back.window.scale, SCALE_FIT);
    // Nothing but the file itself is left beside it.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(path.parent_path()))
        entries += e.path().filename() != "life.conf";
    EXPECT_EQ(entries, 0);
}

// A save that cannot rename over the file removes its temporary file.
TEST_F(SettingsOnDisk, AMissingFileChangesNothingAndAFolderInItsPlaceIsLeftAlone)
{
    Settings s;
    // 321 is neither the default width nor one a parse would let through, as the minimum is 640,
    // so finding it again shows that the load left the setting alone.
    s.window.width = 321;
    settings_load((dir / "nothing.conf").string(), s);
    EXPECT_EQ(s.window.width, 321);
    fs::create_directory(dir / "life.conf");
    settings_load((dir / "life.conf").string(), s);
    EXPECT_EQ(s.window.width, 321);
    // Something inside the folder lets the test see that the failed save did not empty or replace
    // it.
    fs::create_directory(dir / "life.conf" / "inside");
    EXPECT_FALSE(settings_save((dir / "life.conf").string(), s));
    EXPECT_TRUE(fs::is_directory(dir / "life.conf" / "inside"));
    // The one entry is the folder life.conf; a temporary file left by the failed save would make
    // it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

namespace {
std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const fs::path& p, const std::string& text)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the text is on disk when put returns.
    std::ofstream(p, std::ios::binary) << text;
}

// What the standard error of f says.
std::string said_by(const std::function<void()>& f)
{
    // Descriptor 2 itself is redirected, not the stderr stream, so output is caught however f
    // writes it. Flushing first sends older buffered text to the real standard error instead of
    // into the capture.
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    f();
    // What f left in the buffer must reach the capture before descriptor 2 is put back.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The duplicated descriptor shares its file position with capture, which f's output has moved
    // to the end.
    std::rewind(capture);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, capture))
        text += buffer;
    std::fclose(capture);
    return text;
}
}  // namespace

// A start (load) and an exit (save of what was loaded, with the window the
// user left), for each kind of file a user may have at the settings' name.
TEST_F(SettingsOnDisk, AStartAndAnExitLeaveTheUsersFileTheirs)
{
    // The length is given because the bytes include zeros; built from the bare literal, the string
    // would stop at the first one.
    const std::string junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string large(70 * 1024, '#');
    // One "#", 65,479 x's and the 10 bytes of the pace line make 65,490, under the limit of
    // 65,536. A rewrite would append width, height, fullscreen, scale and lang, 65 bytes in all,
    // and reach 65,555.
    const std::string near_limit = "#" + std::string(65490 - 2 - 9, 'x') + "\npace = 5\n";
    struct Case {
        // The name is also the case's folder under dir, so it must be unique and hold no slash.
        const char* name;
        std::function<void(const fs::path&)> make;
        bool written;              // the exit wrote the file
        const char* warning;       // part of what the start and the exit say ("" nothing)
        std::string after;         // what the file holds after the exit ("" not looked at)
        // The width after the load and before the exit sets 1000. It is 0 where the file gives
        // none or is refused as a whole: the "not UTF-8" file has a good "width = 800" line, yet
        // nothing of it is taken.
        int width_loaded;
    } cases[] = {
        {"comment and unknown key",
         [](const fs::path& p) { put(p, "# my window\ncolour = red\nwidth = 800\nheight = 600\n"); },
         true, "colour = red", "# my window\ncolour = red\nwidth = 1000\nheight = 700\nfullscreen = no\n"
                   "scale = auto\npace = " + std::to_string(PACE_DEFAULT) + "\nlang = ru\n", 800},
        {"70 KB", [&](const fs::path& p) { put(p, large); }, false, "больше 64 КБ", large, 0},
        // Read (it is under 64 KB) but not rewritten past 64 KB: every start
        // after would refuse it.
        {"65,490 bytes", [&](const fs::path& p) { put(p, near_limit); }, false, "стал бы больше 64 КБ", near_limit, 0},
        // An editor's byte-order mark: the first key is read, the mark kept, no key written twice.
        {"byte-order mark", [](const fs::path& p) { put(p, "\xEF\xBB\xBFwidth = 800\nheight = 600\n"); }, true, "",
         "\xEF\xBB\xBFwidth = 1000\nheight = 700\nfullscreen = no\nscale = auto\npace = " +
             std::to_string(PACE_DEFAULT) + "\nlang = ru\n", 800},
        {"binary junk", [&](const fs::path& p) { put(p, junk); }, false, "нулевые байты", junk, 0},
        {"not UTF-8", [](const fs::path& p) { put(p, "width = 800\n\xff\xfe\n"); }, false,
         "не текст UTF-8", "width = 800\n\xff\xfe\n", 0},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false,
         "не обычный файл", "", 0},
        {"width = 16385",
         [](const fs::path& p) { put(p, "width = 16385\nheight = 600\n"); }, true,
         "width = 16385", "", 16384},
        {"width = 1", [](const fs::path& p) { put(p, "width = 1\nheight = 1\n"); }, true,
         "width = 1 ", "", 640},
        {"missing", [](const fs::path&) {}, true, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name / "life.conf";
        fs::create_directories(path.parent_path());
        c.make(path);
        Settings s;
        // Load and save run in one capture, so a complaint made by both would show as two lines.
        const std::string said = said_by([&] {
            settings_load(path.string(), s);
            EXPECT_EQ(s.window.width, c.width_loaded);
            s.window.width = 1000;
            s.window.height = 700;
            EXPECT_EQ(settings_save(path.string(), s), c.written);
        });
        if (*c.warning) {
            EXPECT_NE(said.find(c.warning), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        // A refused file must be reported as left alone, in a single line for the start and the
        // exit together.
        if (!c.written) {
            EXPECT_NE(said.find("оставлен как есть"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
        }
        // The FIFO has no expected text and is not opened here; reading one without a writer would
        // block the test.
        if (!c.after.empty()) {
            EXPECT_EQ(contents(path), c.after);
        }
        if (c.written) {
            // Reading into fresh settings shows that the new size came from the file, also in the
            // cases whose text is not compared.
            Settings back;
            settings_peek(path.string(), back);
            EXPECT_EQ(back.window.width, 1000);
            EXPECT_EQ(back.window.height, 700);
        }
        std::size_t beside = 0;
        for (const auto& e : fs::directory_iterator(path.parent_path()))
            beside += e.path().filename() != "life.conf";
        EXPECT_EQ(beside, 0u) << "nothing left beside the file";
    }
    // The save must not have renamed a regular file over the FIFO.
    EXPECT_TRUE(fs::is_fifo(dir / "FIFO" / "life.conf"));
}

// The file a link points to is rewritten and the link stays; a replaced
// file keeps its mode; a leftover of a killed write is removed, the user's
// own look-alike is not.
TEST_F(SettingsOnDisk, ALinkStaysALinkTheModeIsKeptLeftoversGo)
{
    const fs::path real = dir / "real.conf", link = dir / "life.conf";
    put(real, "# kept\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The target is relative, so it is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real.conf", link);
    char leftover[FILE_PATH_SIZE];
    // The leftover's name is built from the real file's path, not the link's, because the
    // temporary file belongs beside the file that gets replaced.
    ASSERT_TRUE(file_temp_name(real.c_str(), 12345, 0, leftover, sizeof leftover));
    put(leftover, "width = 1\n");
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    put(dir / "real.conf.XXXXXX", "a user's file");
    Settings s;
    s.window = {900, 600, false, SCALE_WHOLE};
    ASSERT_TRUE(settings_save(link.string(), s));
    EXPECT_TRUE(fs::is_symlink(link));
    // rfind from position 0 tests only how the text begins; the keys appended after the height are
    // not compared.
    EXPECT_EQ(contents(real).rfind("# kept\nwidth = 900\nheight = 600\n", 0), 0u) << contents(real);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(dir / "real.conf.XXXXXX"));
}
