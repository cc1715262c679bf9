// Every system call of a replacement made to fail in turn, by the hook the
// replacement asks before each: for each, where the old file stays (or the
// new one is in place), its mode, that nothing is left beside it, and what
// the user is told when it is a slot that is saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/slot_messages.h"
#include "dialogs/slot_file.h"
#include "life/field.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "tests/dialog_session.h"

namespace {
FileCall failing_call;
int failing_errno = 0;
int calls_made = 0;

int fail_one(FileCall call)
{
    if (call != failing_call)
        return 0;
    ++calls_made;
    return failing_errno;
}

std::string contents(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FaultCase {
    const char* name;
    FileCall call;
    int error;
    bool replaced;      // the new field is in place (the call came after the rename)
    bool old_owner;     // the slot belongs to another user (so that its owner is given)
    const char* said;   // the start of what the user is told ("" nothing)
};

class FailingCall : public session::InTempDir, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override
    {
        file_call_fault = nullptr;
        session::InTempDir::TearDown();
    }
};

TEST_P(FailingCall, LeavesTheOldSlotOrTheNewOneAndSaysWhich)
{
    const FaultCase& c = GetParam();
    if (c.old_owner && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner";
    const std::string old_slot(FIELD_CELLS, '\1');
    {
        std::ofstream out("save3.dat", std::ios::binary);
        out << old_slot;
    }
    ASSERT_EQ(chmod("save3.dat", 0600), 0);
    const uid_t owner = c.old_owner ? 65534 : geteuid();
    if (c.old_owner) {
        ASSERT_EQ(chown("save3.dat", owner, static_cast<gid_t>(65534)), 0);
    }
    std::memset(field, EMPTY, FIELD_CELLS);
    field[7] = RED;

    failing_call = c.call;
    failing_errno = c.error;
    calls_made = 0;
    file_call_fault = fail_one;
    const SlotResult r = save_slot(3);
    file_call_fault = nullptr;

    ASSERT_EQ(calls_made, 1) << "the call was made once, and failed";
    const std::string now = contents("save3.dat");
    EXPECT_EQ(now == old_slot, !c.replaced) << "the old slot stays exactly when the save failed";
    struct stat st;
    ASSERT_EQ(stat("save3.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a 0600 slot stays 0600";
    if (c.replaced || !c.old_owner) {
        EXPECT_EQ(st.st_uid, c.replaced && c.error == EPERM ? geteuid() : owner);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "nothing left beside the slot";
    const std::string message = slot_message(SlotOutcome{3, true, r});
    if (*c.said) {
        EXPECT_EQ(message.rfind(c.said, 0), 0u) << message;
        EXPECT_NE(message.find(error_text(c.error)), std::string::npos) << message;
    } else {
        EXPECT_EQ(message, "");
    }
}

constexpr const char* NOT_SAVED = "Не удалось сохранить поле 4: ";
constexpr const char* NOT_ON_DISK = "Поле 4 сохранено, но, может быть, ещё не на диске: ";

INSTANTIATE_TEST_SUITE_P(
    EachCall, FailingCall,
    ::testing::Values(FaultCase{"open", FILE_CALL_OPEN, EACCES, false, false, NOT_SAVED},
                      FaultCase{"lock", FILE_CALL_LOCK, ENOLCK, false, false, NOT_SAVED},
                      FaultCase{"fchown", FILE_CALL_FCHOWN, EIO, false, true, NOT_SAVED},
                      // Not allowed to give the owner: the new slot is the user's own.
                      FaultCase{"fchown_not_allowed", FILE_CALL_FCHOWN, EPERM, true, true, ""},
                      FaultCase{"fchmod", FILE_CALL_FCHMOD, EIO, false, false, NOT_SAVED},
                      FaultCase{"write", FILE_CALL_WRITE, ENOSPC, false, false, NOT_SAVED},
                      FaultCase{"fsync", FILE_CALL_FSYNC, EIO, false, false, NOT_SAVED},
                      FaultCase{"rename", FILE_CALL_RENAME, EROFS, false, false, NOT_SAVED},
                      FaultCase{"close", FILE_CALL_CLOSE, EIO, true, false, NOT_ON_DISK},
                      FaultCase{"folder_fsync", FILE_CALL_FOLDER_FSYNC, EIO, true, false, NOT_ON_DISK}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });
}  // namespace
