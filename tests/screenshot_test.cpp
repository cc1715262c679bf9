// Screenshots: F12 at any time writes screen memory into the program's
// folder under a name that never replaces a file, and the title says so or
// says why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/window_title.h"
#include "platform/display.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/window.h"
#include "png_decode.h"

namespace {
namespace fs = std::filesystem;

// Each test gets a fresh temporary directory whose "shots" folder is made the program's folder,
// then resets the headless platform and starts the program. Screenshots are taken either through a
// queued key and a poll or by calling the writer with a fixed time. The results are read from the
// folder's listing, the composed title and the decoded picture.
class Screenshot : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "screenshot_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        // The fixture does not create "shots" itself. The tests write straight into it and list
        // it, so they count on this call to have made it.
        ASSERT_TRUE(file_use_folder((dir / "shots").c_str()));
        headless_reset();
        start_up();
        // The expected names spell TAKEN as 015500, which is its time of day in UTC. In another
        // zone the literals would not match.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        file_use_folder("");
        fs::remove_all(dir);
    }
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "shots"))
            names.push_back(e.path().filename().string());
        // A directory iterator gives no particular order, so the names are sorted before they are
        // compared as a list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// 2026-12-21 01:55:00 UTC.
constexpr std::time_t TAKEN = 1'797'818'100;
}  // namespace

TEST_F(Screenshot, TheKeyWritesScreenMemoryIntoTheFolderAndTheTitleNamesIt)
{
    // Neighbours in a row differ by 3 modulo 16 and the rows shift at every second y, so a moved
    // or transposed picture does not match. Pixel (5, 4) holds (15 + 2) % 16 = 1.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            screen_pixels[y][x] = static_cast<std::uint8_t>((x * 3 + y / 2) % 16);
    window_key_push(WINDOW_KEY_SCREENSHOT);
    display_poll();  // the key is handled at the poll point
    const auto names = files();
    ASSERT_EQ(names.size(), 1u);
    // The key uses the current time, so just the shape is checked. The exact length also rules out
    // a "-2" suffix.
    EXPECT_EQ(names[0].size(), std::string("life-YYYYMMDD-HHMMSS.png").size()) << names[0];
    EXPECT_EQ(names[0].rfind("life-20", 0), 0u) << names[0];
    EXPECT_NE(std::string(window_title_compose()).find("снимок экрана: " + names[0]), std::string::npos)
        << window_title_compose();

    EXPECT_TRUE(shows_screen(decode(dir / "shots" / names[0])));
}

TEST_F(Screenshot, ANameThatIsTakenIsNeverReplaced)
{
    std::ofstream(dir / "shots" / "life-20261221-015500.png") << "the user's own";
    // A directory takes a name as a file does. The first call finds the plain name taken and gives
    // -2; the second passes -2 and this -3 and gives -4.
    fs::create_directory(dir / "shots" / "life-20261221-015500-3.png");
    char path[4096];
    for (const char* expected : {"life-20261221-015500-2.png", "life-20261221-015500-4.png"}) {
        ASSERT_TRUE(screenshot_write(TAKEN, path, sizeof path));
        EXPECT_EQ(fs::path(path), dir / "shots" / expected);
    }
    std::ifstream kept(dir / "shots" / "life-20261221-015500.png");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the user's own");
    EXPECT_TRUE(decode(dir / "shots" / "life-20261221-015500-4.png").ok);
}

// What a killed screenshot left (its temporary file, unlocked and old) is
// removed by the next one; a link at the name is a name taken, never followed.
TEST_F(Screenshot, TheNextScreenshotRemovesWhatAKilledOneLeftAndFollowsNoLink)
{
    const fs::path shots = dir / "shots";
    char leftover[FILE_PATH_SIZE];
    ASSERT_TRUE(file_temp_name((shots / "life.png").c_str(), 99, 0, leftover, sizeof leftover));
    std::ofstream(leftover) << "half a picture";
    // A leftover counts as abandoned when it is old, so the file just written is dated back a
    // minute.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    // The link dangles: a check that followed it would call the name free, and a write through it
    // would create elsewhere.png.
    fs::create_symlink(dir / "elsewhere.png", shots / "life-20261221-015500.png");
    char path[4096];
    ASSERT_TRUE(screenshot_write(TAKEN, path, sizeof path));
    EXPECT_EQ(fs::path(path), shots / "life-20261221-015500-2.png");
    // The "-2" name comes first because '-' sorts before '.'.
    EXPECT_EQ(files(), (std::vector<std::string>{"life-20261221-015500-2.png", "life-20261221-015500.png"}));
    EXPECT_FALSE(fs::exists(dir / "elsewhere.png"));
    EXPECT_TRUE(shows_screen(decode(path)));
}

TEST_F(Screenshot, AFolderThatIsGoneIsSaidInTheTitleAndNothingIsLeft)
{
    fs::remove_all(dir / "shots");
    window_key_push(WINDOW_KEY_SCREENSHOT);
    display_poll();
    // The name between the two checked pieces holds the current time, so the message is matched in
    // parts.
    EXPECT_NE(std::string(window_title_compose())
                  .find("Не удалось записать снимок экрана life-"),
              std::string::npos)
        << window_title_compose();
    EXPECT_NE(std::string(window_title_compose()).find(".png: нет такого файла или папки"), std::string::npos)
        << window_title_compose();
    EXPECT_FALSE(fs::exists(dir / "shots"));
}
