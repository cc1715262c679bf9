// The Save and Load commands as the user meets them: the slot dialog, the
// files it leaves on disk, and what a load makes of the files it finds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// Every file of the folder by name, with its contents.
std::map<std::string, Bytes> folder(const fs::path& dir)
{
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = read_file(e.path()).value_or(Bytes{});
    return files;
}

void choose(Point command, int slot, const char* note)
{
    click(command, note);
    click(dialog_button(slot), "slot button");
}
void save_to(int slot) { choose(SAVE_BUTTON, slot, "Сохранить"); }
void load_from(int slot) { choose(LOAD_BUTTON, slot, "Загрузить"); }

// Runs body in a forked child and gives its exit status. With unprivileged,
// the child runs as "nobody" when the tests run as root, so that permission
// bits stop it the way they stop a user.
constexpr int CHILD_STILL_PRIVILEGED = 97;
int run_in_child(bool unprivileged, const std::function<int()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            uid_t uid = pw ? pw->pw_uid : 65534;
            gid_t gid = pw ? pw->pw_gid : 65534;
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(CHILD_STILL_PRIVILEGED);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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
    ::testing::Values(PressCase{"TopLeftOfTheFirst", {120, 45}, 0},
                      PressCase{"BottomRightOfTheFirst", {244, 67}, 0},
                      PressCase{"GapBelowTheFirst", {120, 68}, NOTHING},
                      PressCase{"GapAboveTheTenth", {182, 331}, NOTHING},
                      PressCase{"Tenth", {182, 344}, 9},
                      PressCase{"LeftOfTheButtons", {119, 56}, NOTHING},
                      PressCase{"RightOfTheButtons", {245, 56}, NOTHING},
                      PressCase{"ElsewhereInTheBox", {400, 300}, NOTHING},
                      PressCase{"BelowTheBox", {182, 460}, NOTHING},
                      PressCase{"CancelTopLeft", {120, 365}, CANCEL},
                      PressCase{"CancelBottomRight", {244, 387}, CANCEL}),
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
    ::testing::Values(FileCase{"Missing", std::nullopt}, FileCase{"Empty", Bytes{}},
                      FileCase{"OneAndAHalfColumns", Bytes(150, GREEN)},
                      FileCase{"ShortMidColumn", pattern_cut_to(1, 1234)},
                      FileCase{"Whole", pattern(4)},
                      FileCase{"Long", pattern_cut_to(7, 10'050)}),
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
    ::testing::Values(PermissionCase{"ReadOnly", fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read,
                                     true},
                      PermissionCase{"Unreadable", fs::perms::owner_write | fs::perms::group_write |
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
                         ::testing::Values(FailureCase{"ReadOnlyFolder", true, true, RLIM_INFINITY},
                                           FailureCase{"DiskFullAfterFourThousandBytes", false,
                                                       false, 4'000},
                                           FailureCase{"DiskFullAtOnce", false, false, 0}),
                         case_name);
}  // namespace
