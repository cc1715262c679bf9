// The settings file: its lines, a broken file, the round trip through the
// file and its atomic write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/settings.h"

namespace {
namespace fs = std::filesystem;

// What parsing text onto the defaults gives, and the warnings it wrote.
Settings parsed(const std::string& text, std::string& warnings)
{
    Settings s;
    std::FILE* out = std::tmpfile();
    settings_parse(text, s, "life.conf", out);
    std::rewind(out);
    char line[512];
    warnings.clear();
    while (std::fgets(line, sizeof line, out))
        warnings += line;
    std::fclose(out);
    return s;
}

class SettingsFile : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST(Settings, KeysValuesAndLinesThatAreNotUnderstood)
{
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
}

TEST(Settings, ThePace)
{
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
        EXPECT_EQ(warnings.empty(), c.warnings == 0) << c.text;
    }
}

TEST(Settings, TheLanguage)
{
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
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "");
    old_config ? setenv("XDG_CONFIG_HOME", keep_config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    old_home ? setenv("HOME", keep_home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(SettingsFile, SavedIntoAMissingFolderAndLoadedBack)
{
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
TEST_F(SettingsFile, AMissingFileChangesNothingAndAFolderInItsPlaceIsLeftAlone)
{
    Settings s;
    s.window.width = 321;
    settings_load((dir / "nothing.conf").string(), s);
    EXPECT_EQ(s.window.width, 321);
    fs::create_directory(dir / "life.conf");
    settings_load((dir / "life.conf").string(), s);
    EXPECT_EQ(s.window.width, 321);
    fs::create_directory(dir / "life.conf" / "inside");
    EXPECT_FALSE(settings_save((dir / "life.conf").string(), s));
    EXPECT_TRUE(fs::is_directory(dir / "life.conf" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
