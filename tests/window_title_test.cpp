// The window's title: the step count, the population and the pace after
// edits, commands, runs and keys, and a notice that runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run_mode.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "dialog_session.h"
#include "platform/clock.h"

using namespace session;

namespace {
Point cell(int x, int y) { return {cell_px(x), cell_px(y)}; }

std::string title_for(long steps, const std::string& population, const std::string& speed)
{
    return "Жизнь — шаг " + std::to_string(steps) + " — клеток " + population + " — " + speed;
}

class WindowTitle : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        step_count = 0;
        pace = PACE_DEFAULT;
    }
    // Remembers the title at the next reading under the given name.
    void look(const char* name)
    {
        at_reading({560, 300}, 0, [this, name] { seen[name] = headless_title(); });
    }
    // Holds still in a run until the scripted clock reads ms, keeping the
    // title and step_count of the last reading.
    void watch_run_until(std::uint32_t ms)
    {
        headless_add(hold_until(560, 300, 0, [this, ms] {
            during = headless_title();
            steps_then = step_count;
            return clock_ms() >= ms;
        }, "run"));
    }
    // The step count the title watched during the run shows.
    long shown_steps() const
    {
        return std::stol(during.substr(during.find("шаг ") + std::string("шаг ").size()));
    }
    std::map<std::string, std::string> seen;
    std::string during;
    std::uint32_t steps_then = 0;
};

TEST_F(WindowTitle, FollowsEditsClearLoadAndRuns)
{
    std::vector<std::uint8_t> slot(FIELD_CELLS, EMPTY);
    for (int k = 0; k < 7; ++k)
        slot[k * 1000] = k < 5 ? RED : GREEN;
    std::ofstream("save0.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(slot.data()), FIELD_CELLS);

    look("start");
    // A blinker, then one green cell.
    for (int y = 10; y <= 12; ++y)
        click(cell(10, y), "blinker");
    look("painted");
    click(SELECTOR, "green");
    click(cell(50, 50), "green cell");
    look("green");
    click(cell(50, 50), "erased");
    look("erased");
    click(RUN_BUTTON, "start");
    headless_add(hold_until(560, 300, 0, [] { return step_count >= 5; }, "run"));
    click(RUN_BUTTON, "stop");
    look("run");
    click(LOAD_BUTTON, "Load");
    click(dialog_button(0), "slot 1");
    look("loaded");
    click(CLEAR_BUTTON, "Clear");
    look("cleared");
    click(EXIT_BUTTON);
    pace = PACE_MAX;
    run_session();

    EXPECT_EQ(seen["start"], title_for(0, "0", "без ограничения скорости"));
    EXPECT_EQ(seen["painted"], title_for(0, "3", "без ограничения скорости"));
    EXPECT_EQ(seen["green"], title_for(0, "4: красных 3, зелёных 1", "без ограничения скорости"));
    EXPECT_EQ(seen["erased"], title_for(0, "3", "без ограничения скорости"));
    ASSERT_FALSE(seen["run"].empty());
    std::string after_run = seen["run"];
    long run_steps = std::stol(after_run.substr(after_run.find("шаг ") + std::string("шаг ").size()));
    EXPECT_GE(run_steps, 5);
    EXPECT_EQ(after_run, title_for(run_steps, "3", "без ограничения скорости") + " — повтор с шага 0, период 2")
        << "the blinker still has three cells, and it repeats";
    EXPECT_EQ(seen["loaded"], title_for(run_steps, "7: красных 5, зелёных 2", "без ограничения скорости"))
        << "a load keeps the step count";
    EXPECT_EQ(seen["cleared"], title_for(0, "0", "без ограничения скорости"));
}

TEST_F(WindowTitle, KeepsUpWithARunAndThePaceKeys)
{
    pace = 60;
    look("at 60");
    ScriptStep faster = hold(560, 300, 0, 1, "+");
    faster.window_key = WINDOW_KEY_FASTER;
    headless_add(faster);
    look("at 120");
    click(RUN_BUTTON, "start");
    // Half a second into the run, the title is at most WINDOW_TITLE_EVERY_MS behind.
    watch_run_until(500);
    ScriptStep slower = hold(560, 300, 0, 1, "- during the run");
    slower.window_key = WINDOW_KEY_SLOWER;
    headless_add(slower);
    look("slower");
    click(RUN_BUTTON, "stop");
    click(EXIT_BUTTON);
    run_session();

    EXPECT_EQ(seen["at 60"], title_for(0, "0", "60 шаг/с"));
    EXPECT_EQ(seen["at 120"], title_for(0, "0", "120 шаг/с"));
    long shown = shown_steps();
    EXPECT_GT(shown, 0);
    EXPECT_GE(shown + long(WINDOW_TITLE_EVERY_MS * 120 / 1000) + 1, long(steps_then))
        << "the title shows a recent count during the run";
    EXPECT_NE(seen["slower"].find("— 60 шаг/с"), std::string::npos) << seen["slower"];
}

TEST_F(WindowTitle, FollowsARunAtMax)
{
    pace = PACE_MAX;
    click(RUN_BUTTON, "start");
    // One generation a scripted millisecond: at 1.5 s the title is no more
    // than a refresh and 64 generations behind.
    watch_run_until(1500);
    click(RUN_BUTTON, "stop");
    click(EXIT_BUTTON);
    run_session();
    long shown = shown_steps();
    EXPECT_GE(shown + long(WINDOW_TITLE_EVERY_MS) + 64, long(steps_then)) << during;
    EXPECT_LE(shown, long(steps_then));
}

TEST_F(WindowTitle, ANoticeShowsForAFewSecondsThenGoes)
{
    at_reading({560, 300}, 0, [] { window_title_notice("Снимок: life-20260101-120000.png"); });
    look("notice");
    headless_add(hold_until(560, 300, 0, [] { return clock_ms() >= NOTICE_MS + 500; }, "wait"));
    look("gone");
    click(EXIT_BUTTON);
    run_session();
    EXPECT_EQ(seen["notice"],
              title_for(0, "0", "60 шаг/с") + " — Снимок: life-20260101-120000.png");
    EXPECT_EQ(seen["gone"], title_for(0, "0", "60 шаг/с"));
}
}  // namespace

namespace {
void write_slot(const char* name, int red, int green, int other)
{
    std::vector<std::uint8_t> slot(FIELD_CELLS, EMPTY);
    int k = 0;
    for (int i = 0; i < red; ++i)
        slot[k++] = RED;
    for (int i = 0; i < green; ++i)
        slot[k++] = GREEN;
    for (int i = 0; i < other; ++i)
        slot[k++] = static_cast<std::uint8_t>(3 + i % 253);  // every value but 0, 1 and 2
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(slot.data()), FIELD_CELLS);
}
}  // namespace

// Bytes other programs wrote are live for the one-race rules but neither
// race: the title counts red and green and names the others apart.
TEST_F(WindowTitle, NamesCellsOfOtherValuesApart)
{
    write_slot("save0.dat", 6, 6, 1411);
    write_slot("save1.dat", 5, 0, 3);
    write_slot("save2.dat", 0, 0, 2);
    const char* names[] = {"both races", "red only", "others only"};
    for (int i = 0; i < 3; ++i) {
        click(LOAD_BUTTON, "Load");
        click(dialog_button(i), names[i]);
        look(names[i]);
    }
    click(EXIT_BUTTON);
    pace = PACE_MAX;
    run_session();
    EXPECT_EQ(seen["both races"], title_for(0, "12: красных 6, зелёных 6 (прочих 1411)", "без ограничения скорости"));
    EXPECT_EQ(seen["red only"], title_for(0, "5 (прочих 3)", "без ограничения скорости"));
    EXPECT_EQ(seen["others only"], title_for(0, "0 (прочих 2)", "без ограничения скорости"));
}

// A message about a slot goes as soon as a later save or load succeeds, on
// any slot; a new message replaces the one before at once.
TEST_F(WindowTitle, ASlotMessageGoesWhenALaterSlotCommandSucceeds)
{
    write_slot("save4.dat", 3, 0, 0);
    click(LOAD_BUTTON, "Load");
    click(dialog_button(3), "slot 4, no file");
    look("failed load");
    click(LOAD_BUTTON, "Load");
    click(dialog_button(2), "slot 3, no file either");
    look("failed again");
    click(LOAD_BUTTON, "Load");
    click(dialog_button(4), "slot 5");
    look("good load");
    std::filesystem::create_directory("save6.dat");  // a folder where the slot file goes
    click(SAVE_BUTTON, "Save");
    click(dialog_button(6), "slot 7, a folder");
    look("failed save");
    click(SAVE_BUTTON, "Save");
    click(dialog_button(1), "slot 2");
    look("good save");
    click(EXIT_BUTTON);
    pace = PACE_MAX;
    run_session();
    const std::string plain = title_for(0, "3", "без ограничения скорости");
    EXPECT_EQ(seen["failed load"], title_for(0, "0", "без ограничения скорости") +
                                       " — Не удалось загрузить поле 4: файла save3.dat нет");
    EXPECT_EQ(seen["failed again"], title_for(0, "0", "без ограничения скорости") +
                                        " — Не удалось загрузить поле 3: файла save2.dat нет");
    EXPECT_EQ(seen["good load"], plain);
    EXPECT_NE(seen["failed save"].find(" — Не удалось сохранить поле 7"), std::string::npos) << seen["failed save"];
    EXPECT_EQ(seen["good save"], plain);
}
