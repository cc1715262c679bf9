// The Save and Load commands as the user meets them: the slot dialog, the
// files it leaves on disk, and what a load makes of the files it finds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/slot_file.h"
#include "platform/file_replace.h"
#include "tests/child_process.h"
#include "tests/dialog_session.h"
#include "tests/named_case.h"

using namespace session;
namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<std::uint8_t>;
constexpr int CANCEL = 10;
constexpr int NOTHING = -1;

// A field for slot s that no other slot has, with every byte value in it.
Bytes pattern(int s)
{
    Bytes b(FIELD_CELLS);
    for (int k = 0; k < FIELD_CELLS; ++k)
        b[k] = static_cast<std::uint8_t>(k * 37 + k / 100 + s * 101);
    return b;
}

// Ordinary cells, as a user paints them.
Bytes painted()
{
    Bytes b(FIELD_CELLS, EMPTY);
    for (int k = 0; k < FIELD_CELLS; k += 7)
        b[k] = (k / 7) % 3 == 0 ? GREEN : RED;
    return b;
}

void set_field(const Bytes& b) { std::copy(b.begin(), b.end(), field); }
Bytes field_now() { return Bytes(field, field + FIELD_CELLS); }

std::string slot_name(int s) { return "save" + std::to_string(s) + ".dat"; }

void write_file(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::optional<Bytes> read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry of the folder by name, with its contents: a regular file's
// bytes, or for anything else what it is (a link's target is not followed,
// a FIFO is never opened).
std::map<std::string, Bytes> folder(const fs::path& dir)
{
    auto tag = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto status = e.symlink_status();
        Bytes& entry = files[e.path().filename().string()];
        if (fs::is_symlink(status))
            entry = tag("link to " + fs::read_symlink(e.path()).string());
        else if (fs::is_regular_file(status))
            entry = read_file(e.path()).value_or(Bytes{});
        else
            entry = tag(fs::is_directory(status) ? "folder" : "other");
    }
    return files;
}

void choose(Point command, int slot, const char* note)
{
    click(command, note);
    click(dialog_button(slot), "slot button");
}
void save_to(int slot) { choose(SAVE_BUTTON, slot, "Сохранить"); }
void load_from(int slot) { choose(LOAD_BUTTON, slot, "Загрузить"); }

class Slots : public InTempDir {};

TEST_F(Slots, EverySlotKeepsAllItsBytesColumnByColumnAndGivesThemBack)
{
    // Half of the slots hold a longer file already: a save replaces it whole.
    for (int s = 0; s < 10; s += 2)
        write_file(slot_name(s), Bytes(12'000, 0xEE));
    for (int s = 0; s < 10; ++s) {
        at_reading(dialog_button(s), 0, [s] { set_field(pattern(s)); });
        save_to(s);
    }
    click(EXIT_BUTTON, "Выход");
    run_session();

    std::map<std::string, Bytes> want;
    for (int s = 0; s < 10; ++s)
        want[slot_name(s)] = pattern(s);  // byte k is cell k = column k / 100, row k % 100
    EXPECT_EQ(folder(dir_), want) << "exactly the ten slot files, nothing left beside them";

    headless_reset();
    std::vector<Bytes> loaded(10);
    for (int s : {3, 0, 9, 1, 8, 2, 7, 4, 6, 5}) {
        load_from(s);
        at_reading(dialog_button(s), 0, [&loaded, s] { loaded[s] = field_now(); });
    }
    click(EXIT_BUTTON, "Выход");
    run_session([] { set_field(painted()); });
    for (int s = 0; s < 10; ++s)
        EXPECT_TRUE(loaded[s] == pattern(s)) << "slot " << s;
}

TEST_F(Slots, CancelOpensNoFileAndLeavesTheField)
{
    for (int s : {0, 4, 9})
        write_file(slot_name(s), pattern(s));
    const auto before = folder(dir_);
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& e : fs::directory_iterator(dir_))
        fs::last_write_time(e.path(), old_time);

    choose(SAVE_BUTTON, CANCEL, "Сохранить, Отменить");
    choose(LOAD_BUTTON, CANCEL, "Загрузить, Отменить");
    click(EXIT_BUTTON, "Выход");
    run_session([] { set_field(painted()); });

    EXPECT_EQ(folder(dir_), before);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(fs::last_write_time(e.path()), old_time) << e.path();
    EXPECT_TRUE(field_now() == painted());
    EXPECT_TRUE(view_shows_field());
}

// Where a press lands in the dialog. After a press that chooses nothing the
// user presses "Поле  6": had the first press chosen, that second press would
// edit a cell instead, and another slot would have been written.
struct PressCase : NamedCase {
    Point at;
    int chosen;  // a slot, CANCEL or NOTHING
};

class SlotButtonPress : public InTempDir, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SlotButtonPress, ChoosesTheButtonUnderThePointerOrNothing)
{
    const PressCase& c = GetParam();
    click(SAVE_BUTTON, "Сохранить");
    click(c.at, c.name);
    if (c.chosen == NOTHING)
        click(dialog_button(5), "Поле  6");
    click(EXIT_BUTTON, "Выход");
    run_session([] { set_field(painted()); });

    std::map<std::string, Bytes> want;
    const int written = c.chosen == NOTHING ? 5 : c.chosen;
    if (written != CANCEL)
        want[slot_name(written)] = painted();
    EXPECT_EQ(folder(dir_), want);
    EXPECT_TRUE(field_now() == painted());
}

INSTANTIATE_TEST_SUITE_P(
    Points, SlotButtonPress,
    ::testing::Values(PressCase{{"TopLeftOfTheFirst"}, {120, 45}, 0},
                      PressCase{{"BottomRightOfTheFirst"}, {244, 67}, 0},
                      PressCase{{"GapBelowTheFirst"}, {120, 68}, NOTHING},
                      PressCase{{"GapAboveTheTenth"}, {182, 331}, NOTHING},
                      PressCase{{"Tenth"}, {182, 344}, 9},
                      PressCase{{"LeftOfTheButtons"}, {119, 56}, NOTHING},
                      PressCase{{"RightOfTheButtons"}, {245, 56}, NOTHING},
                      PressCase{{"ElsewhereInTheBox"}, {400, 300}, NOTHING},
                      PressCase{{"BelowTheBox"}, {182, 460}, NOTHING},
                      PressCase{{"CancelTopLeft"}, {120, 365}, CANCEL},
                      PressCase{{"CancelBottomRight"}, {244, 387}, CANCEL}),
    case_name);

TEST_F(Slots, DialogIsAWhiteBoxWithElevenRaisedButtons)
{
    bool looked = false;
    click(LOAD_BUTTON, "Загрузить");
    at_reading(LOAD_BUTTON, 0, [&] {
        looked = true;
        EXPECT_TRUE(dialog_box_with_raised_buttons(CANCEL + 1));
    });
    click(dialog_button(CANCEL), "Отменить");
    click(EXIT_BUTTON, "Выход");
    run_session([] { set_field(painted()); });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(view_shows_field()) << "the view is repainted after the dialog";
}

// What Load makes of the file it finds in slot 2; the field held painted() before.
struct FileCase : NamedCase {
    std::optional<Bytes> file;  // none: the slot was never saved
};

class LoadedFile : public InTempDir, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadedFile, FillsTheFieldFromItsStartAndNoFurther)
{
    const FileCase& c = GetParam();
    if (c.file)
        write_file(slot_name(2), *c.file);
    load_from(2);
    click(EXIT_BUTTON, "Выход");
    run_session([] { set_field(painted()); });

    Bytes want = painted();
    if (c.file)
        std::copy_n(c.file->begin(), std::min<std::size_t>(c.file->size(), FIELD_CELLS),
                    want.begin());
    EXPECT_TRUE(field_now() == want);
    EXPECT_TRUE(view_shows_field());
    EXPECT_EQ(read_file(slot_name(2)), c.file) << "loading leaves the file as it was";
}

// The first n bytes of slot s's pattern, or the pattern with more after it.
Bytes pattern_cut_to(int s, std::size_t n)
{
    Bytes b = pattern(s);
    b.resize(n, 0xAB);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadedFile,
    ::testing::Values(FileCase{{"Missing"}, std::nullopt}, FileCase{{"Empty"}, Bytes{}},
                      FileCase{{"OneAndAHalfColumns"}, Bytes(150, GREEN)},
                      FileCase{{"ShortMidColumn"}, pattern_cut_to(1, 1234)},
                      FileCase{{"Whole"}, pattern(4)},
                      FileCase{{"Long"}, pattern_cut_to(7, 10'050)}),
    case_name);

// Loading as a user to whom the slot file is readable but not writable, or
// writable but not readable.
struct PermissionCase : NamedCase {
    fs::perms mode;
    bool loads;
};

class LoadWithPermissions : public InTempDir,
                            public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(LoadWithPermissions, ReadsWhatMayBeReadAndLeavesTheFieldOtherwise)
{
    const PermissionCase& c = GetParam();
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::group_exec);
    write_file(slot_name(2), pattern(2));
    fs::permissions(slot_name(2), c.mode);

    const int status = run_in_child(true, [&] {
        // The restriction must hold for this user, or the case proves nothing.
        const int probe = open("save2.dat", c.loads ? O_WRONLY : O_RDONLY);
        if (probe >= 0)
            return 98;
        load_from(2);
        click(EXIT_BUTTON, "Выход");
        run_session([] { set_field(painted()); });
        return field_now() == (c.loads ? pattern(2) : painted()) && view_shows_field() ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "97: could not become another user; 98: the file was not "
                            "restricted; 1: the field is not what the file allows";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LoadWithPermissions,
    ::testing::Values(PermissionCase{{"ReadOnly"}, fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read,
                                     true},
                      PermissionCase{{"Unreadable"}, fs::perms::owner_write | fs::perms::group_write |
                                                       fs::perms::others_write,
                                     false}),
    case_name);

// A save that fails for real part way or at once: the old slot stays whole and
// nothing is left beside it.
struct FailureCase : NamedCase {
    bool unprivileged;
    bool read_only_folder;
    rlim_t file_size_limit;  // RLIM_INFINITY: none
};

class FailingSave : public InTempDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingSave, LeavesTheOldSlotWhole)
{
    const FailureCase& c = GetParam();
    const fs::path slots = dir_ / "slots";
    fs::create_directory(slots);
    write_file(slots / slot_name(3), pattern(3));
    const auto before = folder(slots);
    const auto all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                     fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, all);
    fs::permissions(slots, c.read_only_folder ? all & ~fs::perms::owner_write : all);
    fs::current_path(slots);

    const int status = run_in_child(c.unprivileged, [&] {
        if (c.file_size_limit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            const rlimit limit{c.file_size_limit, c.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 96;
        }
        // The failure must be real for this process, or the case proves nothing.
        const int probe = open("probe", O_CREAT | O_WRONLY, 0600);
        if (probe >= 0) {
            const Bytes big(FIELD_CELLS, 1);
            const bool whole = write(probe, big.data(), big.size()) == ssize_t(big.size());
            close(probe);
            unlink("probe");
            if (whole)
                return 98;
        }
        save_to(3);
        click(EXIT_BUTTON, "Выход");
        run_session([] { set_field(painted()); });
        return 0;
    });
    fs::current_path(dir_);
    ASSERT_EQ(status, 0) << "96: no file size limit; 97: could not become another user; "
                            "98: the save could not have failed";
    EXPECT_EQ(folder(slots), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingSave,
                         ::testing::Values(FailureCase{{"ReadOnlyFolder"}, true, true, RLIM_INFINITY},
                                           FailureCase{{"DiskFullAfterFourThousandBytes"}, false,
                                                       false, 4'000},
                                           FailureCase{{"DiskFullAtOnce"}, false, false, 0}),
                         case_name);

// The user's way in: "Загрузить", "Поле  1" with a FIFO at save0.dat, then
// "Сохранить", "Поле  1". The program goes on (the child ends before its
// deadline), the field stays as it was, and the FIFO is left alone.
TEST_F(Slots, AFifoAtTheSlotFreezesNeitherLoadNorSave)
{
    ASSERT_EQ(mkfifo("save0.dat", 0644), 0);
    const int status = run_in_child(false, [] {
        load_from(0);
        save_to(0);
        click(EXIT_BUTTON, "Выход");
        run_session([] { set_field(painted()); });
        return field_now() == painted() && view_shows_field() ? 0 : 1;
    }, 10'000);
    EXPECT_NE(status, CHILD_HUNG) << "the program froze in a dialog";
    EXPECT_EQ(status, 0) << "the field or the view changed";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status("save0.dat")));
    EXPECT_EQ(folder(dir_).size(), 1u) << "nothing left beside the FIFO";
}

// What stands at a slot's name, and what a save and a load of that slot make
// of it. Each case runs in a child with a deadline: a save or load that
// blocks (on a FIFO) fails the case instead of hanging the test.
struct StandingCase : NamedCase {
    std::function<void()> plant;  // puts it at "save3.dat", in the test's folder
    SlotFault save_fault;
    int save_error;
    SlotFault load_fault;
    int load_error;
    std::size_t load_bytes;
};

class WhatStandsAtTheSlot : public InTempDir,
                            public ::testing::WithParamInterface<StandingCase> {};

TEST_P(WhatStandsAtTheSlot, SaveAndLoadSayWhyAndNeverWait)
{
    const StandingCase& c = GetParam();
    fs::create_directory("elsewhere");
    c.plant();
    const auto before = folder(dir_);
    const int status = run_in_child(false, [&] {
        set_field(painted());
        const SlotResult load = load_slot(3);
        if (load.fault != c.load_fault || load.error != c.load_error ||
            load.bytes != c.load_bytes)
            return 1;
        const Bytes loaded = field_now();
        set_field(painted());
        if (c.load_bytes == 0 && loaded != painted())
            return 2;  // a load that reads nothing leaves field as it was
        const SlotResult save = save_slot(3);
        if (save.fault != c.save_fault || save.error != c.save_error)
            return 3;
        if (save.fault == SLOT_OK && (load_slot(3).bytes != SLOT_FILE_SIZE || field_now() != painted()))
            return 4;
        return 0;
    }, 10'000);
    ASSERT_NE(status, CHILD_HUNG) << "a save or load waited for good";
    ASSERT_EQ(status, 0) << "1: load result, 2: field after a failed load, 3: save result, "
                            "4: the saved field does not load back";
    if (c.save_fault != SLOT_OK) {
        EXPECT_EQ(folder(dir_), before) << "a refused save leaves the folder as it was";
    }
}

void plant_fifo(const char* path) { ASSERT_EQ(mkfifo(path, 0644), 0); }

INSTANTIATE_TEST_SUITE_P(
    Things, WhatStandsAtTheSlot,
    ::testing::Values(
        StandingCase{{"Nothing"}, [] {}, SLOT_OK, 0, SLOT_SYSTEM, ENOENT, 0},
        StandingCase{{"ShortFile"}, [] { write_file(slot_name(3), Bytes(150, GREEN)); }, SLOT_OK,
                     0, SLOT_OK, 0, 150},
        StandingCase{{"Folder"}, [] { fs::create_directory(slot_name(3)); }, SLOT_NOT_REGULAR, 0,
                     SLOT_NOT_REGULAR, 0, 0},
        StandingCase{{"FolderWithAFileInIt"},
                     [] {
                         fs::create_directory(slot_name(3));
                         write_file(fs::path(slot_name(3)) / "keep", pattern(1));
                     },
                     SLOT_NOT_REGULAR, 0, SLOT_NOT_REGULAR, 0, 0},
        StandingCase{{"Fifo"}, [] { plant_fifo("save3.dat"); }, SLOT_NOT_REGULAR, 0,
                     SLOT_NOT_REGULAR, 0, 0},
        StandingCase{{"LinkToAFifo"},
                     [] {
                         plant_fifo("elsewhere/pipe");
                         fs::create_symlink("elsewhere/pipe", slot_name(3));
                     },
                     SLOT_NOT_REGULAR, 0, SLOT_NOT_REGULAR, 0, 0},
        StandingCase{{"LinkToADevice"}, [] { fs::create_symlink("/dev/zero", slot_name(3)); },
                     SLOT_NOT_REGULAR, 0, SLOT_NOT_REGULAR, 0, 0},
        StandingCase{{"DanglingLink"},
                     [] { fs::create_symlink("elsewhere/new.dat", slot_name(3)); }, SLOT_OK, 0,
                     SLOT_SYSTEM, ENOENT, 0},
        StandingCase{{"LinkLoop"},
                     [] {
                         fs::create_symlink("../save3.dat", "elsewhere/back");
                         fs::create_symlink("elsewhere/back", slot_name(3));
                     },
                     SLOT_SYSTEM, ELOOP, SLOT_SYSTEM, ELOOP, 0}),
    case_name);

// The names a save of slot 3 tries, in order, when its names come from seed.
std::vector<std::string> temp_names_of_slot_3(std::uint64_t seed)
{
    std::vector<std::string> names;
    for (int i = 0; i < FILE_TEMP_ATTEMPTS; ++i) {
        char name[256];
        EXPECT_TRUE(file_temp_name("save3.dat", seed, i, name, sizeof name));
        names.push_back(name);
    }
    return names;
}

// Things planted at the temporary names a save may choose: a link to a file
// of the user's, a FIFO, a file of the user's, a folder. Planted at all but
// the last name, the save takes the last; planted at every name, it fails.
// Either way nothing planted is opened, followed or changed.
struct PlantCase : NamedCase {
    void (*plant)(const std::string& at);
};

class PlantedAtTheTempNames : public InTempDir, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(PlantedAtTheTempNames, AreNeverOpenedFollowedOrChanged)
{
    const PlantCase& c = GetParam();
    constexpr std::uint64_t SEED = 0x5eed;
    const auto names = temp_names_of_slot_3(SEED);
    std::set<std::string> distinct(names.begin(), names.end());
    ASSERT_EQ(distinct.size(), names.size()) << "every attempt tries a new name";
    fs::create_directory("user");
    write_file("user/letter.txt", pattern(8));
    // The names earlier versions wrote through, a user's own files now.
    write_file("save3.tmp", pattern(6));
    write_file("save0.tmp", pattern(7));

    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "planted at every name" : "planted at all but the last");
        write_file(slot_name(3), pattern(3));
        for (int i = 0; i < FILE_TEMP_ATTEMPTS - (all ? 0 : 1); ++i)
            if (!fs::exists(fs::symlink_status(names[i])))
                c.plant(names[i]);
        const auto before = folder(dir_);
        const auto user_before = folder("user");
        const int status = run_in_child(false, [&] {
            file_temp_seed = SEED;
            set_field(painted());
            const SlotResult r = save_slot(3);
            return r.fault == SLOT_OK ? 0 : r.fault == SLOT_SYSTEM && r.error == EEXIST ? 1 : 2;
        }, 10'000);
        ASSERT_NE(status, CHILD_HUNG) << "the save waited on something planted";
        EXPECT_EQ(status, all ? 1 : 0) << "0: saved, 1: failed with EEXIST, 2: other";
        auto after = folder(dir_);
        auto want = before;
        if (!all)
            want[slot_name(3)] = painted();
        EXPECT_EQ(after, want) << "only the slot changed";
        EXPECT_EQ(folder("user"), user_before);
        for (int i = 0; i < FILE_TEMP_ATTEMPTS - (all ? 0 : 1); ++i)
            EXPECT_TRUE(fs::exists(fs::symlink_status(names[i]))) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedAtTheTempNames,
    ::testing::Values(
        PlantCase{{"LinkToAUsersFile"},
                  [](const std::string& at) { fs::create_symlink("user/letter.txt", at); }},
        PlantCase{{"DanglingLink"},
                  [](const std::string& at) { fs::create_symlink("user/new.txt", at); }},
        PlantCase{{"Fifo"}, [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        PlantCase{{"UsersFile"}, [](const std::string& at) { write_file(at, pattern(9)); }},
        PlantCase{{"Folder"}, [](const std::string& at) { fs::create_directory(at); }}),
    case_name);

// A user who keeps a slot elsewhere and links it in: a save replaces the file
// the link points to, the link stays, and a load reads through it.
struct LinkCase : NamedCase {
    const char* link;    // what save3.dat points to
    const char* target;  // the file that ends up holding the field, from the test's folder
    bool target_exists;
};

class LinkedSlot : public InTempDir, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedSlot, SaveReplacesTheLinkedFileAndKeepsTheLink)
{
    const LinkCase& c = GetParam();
    fs::create_directories("kept/deeper");
    fs::create_symlink("deeper/real.dat", "kept/chain");
    const std::string link = c.link[0] == '@' ? (dir_ / (c.link + 1)).string() : c.link;
    fs::create_symlink(link, slot_name(3));
    if (c.target_exists)
        write_file(c.target, pattern(3));

    set_field(painted());
    const SlotResult saved = save_slot(3);
    EXPECT_EQ(saved.fault, SLOT_OK);
    EXPECT_EQ(saved.error, 0);
    ASSERT_TRUE(fs::is_symlink(slot_name(3)));
    EXPECT_EQ(fs::read_symlink(slot_name(3)).string(), link) << "the link is kept as it was";
    EXPECT_EQ(read_file(c.target), painted());
    std::map<std::string, Bytes> beside_target;
    for (const auto& e : fs::directory_iterator(fs::path(c.target).parent_path()))
        if (!fs::is_symlink(e.symlink_status()))
            beside_target[e.path().filename().string()] = read_file(e.path()).value_or(Bytes{});
    EXPECT_EQ(beside_target.size(), fs::path(c.target).parent_path() == "" ? 0u : 1u)
        << "nothing left beside the linked file";

    set_field(pattern(0));
    EXPECT_EQ(load_slot(3).bytes, std::size_t{SLOT_FILE_SIZE});
    EXPECT_TRUE(field_now() == painted());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedSlot,
    ::testing::Values(LinkCase{{"Relative"}, "kept/deeper/real.dat", "kept/deeper/real.dat", true},
                      LinkCase{{"Absolute"}, "@kept/deeper/real.dat", "kept/deeper/real.dat", true},
                      LinkCase{{"ThroughAChain"}, "kept/chain", "kept/deeper/real.dat", true},
                      LinkCase{{"ToAFileNotYetThere"}, "kept/deeper/real.dat",
                               "kept/deeper/real.dat", false}),
    case_name);

// Two copies of the program saving the same slot over and over while a third
// reads it: every reading is the old slot or one of the two fields, whole.
TEST_F(Slots, TwoCopiesSavingOneSlotLeaveItOldOrNewNeverTorn)
{
    constexpr int SAVES = 300;
    write_file(slot_name(5), pattern(5));
    const Bytes a = pattern(1), b = painted();
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        std::fflush(stdout);
        writers[w] = fork();
        if (writers[w] == 0) {
            set_field(w == 0 ? a : b);
            for (int i = 0; i < SAVES; ++i)
                if (save_slot(5).fault != SLOT_OK)
                    _exit(1);
            _exit(0);
        }
    }
    int readings = 0, torn = 0, running = 2;
    int statuses[2] = {-1, -1};
    while (running > 0) {
        const auto now = read_file(slot_name(5));
        ++readings;
        if (!now || (*now != pattern(5) && *now != a && *now != b))
            ++torn;
        for (int w = 0; w < 2; ++w)
            if (statuses[w] == -1 && waitpid(writers[w], &statuses[w], WNOHANG) == writers[w])
                --running;
    }
    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(WIFEXITED(statuses[w]) && WEXITSTATUS(statuses[w]) == 0) << "writer " << w;
    EXPECT_GT(readings, 10);
    EXPECT_EQ(torn, 0) << "of " << readings << " readings";
    const auto left = folder(dir_);
    ASSERT_EQ(left.size(), 1u) << "no temporary file left";
    EXPECT_TRUE(left.begin()->second == a || left.begin()->second == b);
}

// What a save of slot 3 does with temporary files found beside it: only
// those that are certainly left by a killed save of that slot are removed.
TEST_F(Slots, ASaveRemovesOnlyItsOwnOldLeftovers)
{
    const auto names = temp_names_of_slot_3(0xdead);
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(6);
    auto plant = [&](const std::string& name, const Bytes& bytes, bool aged) {
        write_file(name, bytes);
        if (aged)
            fs::last_write_time(name, old);
    };
    // The slot 4 name with slot 3's digits: the check digits do not match.
    std::string wrong_check = names[2];
    wrong_check.replace(0, 5, "save4");
    std::string changed_digit = names[3];
    changed_digit[10] = changed_digit[10] == '0' ? '1' : '0';

    plant(names[0], Bytes(SLOT_FILE_SIZE, RED), true);  // removed
    plant(names[1], Bytes(4'000, RED), true);           // removed: a save killed half way
    plant(names[4], Bytes(SLOT_FILE_SIZE, RED), false);  // kept: may be a save about to lock it
    plant(names[5], Bytes((1 << 20) + 1, RED), true);  // kept: bigger than anything written
    plant(wrong_check, Bytes(10, RED), true);
    plant(changed_digit, Bytes(10, RED), true);
    plant("save3.dat.0123456789ab.tmp", Bytes(10, RED), true);
    plant("user-file", Bytes(20, RED), true);
    fs::create_hard_link("user-file", names[6]);  // kept: another name of a user's file
    fs::create_symlink("user-file", names[7]);    // kept: a link
    plant(names[8], Bytes(SLOT_FILE_SIZE, RED), true);  // kept: a save under way holds it
    const int held = open(names[8].c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    fs::last_write_time(names[6], old);
    const auto before = folder(dir_);

    set_field(painted());
    const SlotResult saved = save_slot(3);
    close(held);
    ASSERT_EQ(saved.fault, SLOT_OK);
    auto want = before;
    want.erase(names[0]);
    want.erase(names[1]);
    want[slot_name(3)] = painted();
    EXPECT_EQ(folder(dir_), want);
}

// Once the new slot is in place the save has succeeded: a folder its user
// may write but not read cannot be flushed after the rename, and that is a
// warning, not a failed save that would claim the slot was left as it was.
TEST_F(Slots, AFolderThatCannotBeFlushedAfterTheRenameIsOnlyAWarning)
{
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::group_exec);
    fs::create_directory("wx");
    write_file("wx/save3.dat", pattern(3));
    fs::permissions("wx/save3.dat", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::others_read);
    fs::permissions("wx", fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                              fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
    const int status = run_in_child(true, [] {
        set_field(painted());
        const SlotResult r = save_field_file("wx/save3.dat");
        return r.fault != SLOT_OK ? 1 : r.warning != EACCES ? 2 : 0;
    });
    fs::permissions("wx", fs::perms::owner_all);
    EXPECT_EQ(status, 0) << "97: could not become another user; 1: reported as a failure; "
                            "2: no warning";
    EXPECT_EQ(read_file("wx/save3.dat"), painted()) << "the slot is the new field";
    EXPECT_EQ(std::distance(fs::directory_iterator("wx"), fs::directory_iterator()), 1);
}

// A replaced slot keeps its permissions, whatever the umask; a new one gets
// those of a new file under the umask.
TEST_F(Slots, AReplacedSlotKeepsItsModeANewOneTakesTheUmask)
{
    write_file(slot_name(1), pattern(1));
    fs::permissions(slot_name(1), fs::perms::owner_read);
    write_file(slot_name(3), pattern(3));
    fs::permissions(slot_name(3), fs::perms::owner_read | fs::perms::owner_write);
    set_field(painted());
    const mode_t old_mask = umask(027);
    const SlotResult r = save_slot(1);
    const SlotResult fresh = save_slot(2);
    const SlotResult private_one = save_slot(3);
    umask(old_mask);
    EXPECT_EQ(r.fault, SLOT_OK);
    EXPECT_EQ(fresh.fault, SLOT_OK);
    EXPECT_EQ(private_one.fault, SLOT_OK);
    EXPECT_EQ(fs::status(slot_name(1)).permissions(), fs::perms::owner_read);
    EXPECT_EQ(fs::status(slot_name(2)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(slot_name(3)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(slot_name(1)), painted()) << "a read-only slot is still replaced";
}
}  // namespace
