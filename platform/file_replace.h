// Writing a file whole or not at all. Every file the programs write (slots,
// settings, screenshots, pictures, exported patterns) goes through a draft: a
// new temporary file beside the target, created under a fresh name nothing
// else has ("<name>.<12 hex digits>.tmp"), written, flushed to the disk and
// only then renamed into place, after which the folder is flushed too. The
// target itself is never opened for writing, so a FIFO, a device or a full
// disk at its name can neither stall the write nor lose what is there.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t FILE_PATH_SIZE = 4096;

// How a write ended.
enum ReplaceFault : std::uint8_t {
    REPLACE_OK,           // the new file is in place (see warning)
    REPLACE_SYSTEM,       // a system call failed before that; error holds its errno
                          // (ENOENT for a missing folder, EACCES, ENOSPC, EROFS,
                          // EDQUOT, EIO, EEXIST for a name already taken ...); what
                          // stood at the name is as it was
    REPLACE_NOT_REGULAR,  // a folder, FIFO, device or socket stands at the name (or
                          // at the end of its links): it is left as it is
};

struct ReplaceResult {
    ReplaceFault fault = REPLACE_OK;
    int error = 0;    // the errno of the failed step with REPLACE_SYSTEM, else 0
    int warning = 0;  // with REPLACE_OK: the errno of a close or folder flush that
                      // failed after the rename; the file is in place, but may
                      // not be on the disk yet
};

// A temporary file under way. Plain data; the procedures below own it.
struct FileDraft {
    int fd = -1;
    char target[FILE_PATH_SIZE] = {};  // the file replaced, its links followed
    char temp[FILE_PATH_SIZE] = {};
    char folder[FILE_PATH_SIZE] = {};  // the folder both are in ("." for none)
    bool synced = false;               // the temporary file is on the disk
};

// Starts replacing the file at path. A symbolic link is followed to the file
// it points to, which is the one replaced, and the link stays. The new file
// gets the mode (and, where the system allows it, the owner) of the file it
// replaces; a new one the usual 0666 less the umask. Anything at the name
// that is not a regular file is refused with REPLACE_NOT_REGULAR. A hard
// linked file becomes a file of its own. Before the temporary file is made,
// the ones a killed write of the same name left are removed when they are
// certainly the program's own and no write holds them: a name whose check
// digits match, a regular file of this user with a single link, no bigger
// than 1 MiB, untouched for five seconds and not locked (a draft locks its
// file until it is put in place).
ReplaceResult file_draft_begin(const char* path, FileDraft& draft);

// Starts a new file that will be put in place by file_draft_place: the
// temporary file goes into folder ("" for the current one), named after
// base, whose leftovers are removed as file_draft_begin removes them.
ReplaceResult file_draft_begin_new(const char* folder, const char* base, FileDraft& draft);

// Appends bytes to the draft; false with errno set when a write fails.
bool file_draft_write(FileDraft& draft, const void* bytes, std::size_t size);

// Renames the draft over its target and ends it. On failure the temporary
// file is removed and the target is as it was.
ReplaceResult file_draft_commit(FileDraft& draft);

// Puts the draft in place at path, which must not exist: a file already
// there is never replaced (REPLACE_SYSTEM with EEXIST, and the draft stays
// open for another name). Any other result ends the draft.
ReplaceResult file_draft_place(FileDraft& draft, const char* path);

// Ends a draft without putting it anywhere: its file is removed.
void file_draft_discard(FileDraft& draft);

// The whole replacement in one call: begin, write size bytes, commit.
ReplaceResult file_replace(const char* path, const void* bytes, std::size_t size);

// The temporary name a write of target_path tries at the given attempt when
// its names are drawn from seed; for tests, which plant things there.
// False when the name does not fit into out.
bool file_temp_name(const char* target_path, std::uint64_t seed, int attempt, char* out,
                    std::size_t out_size);
// How many names a write tries before it gives up (EEXIST).
constexpr int FILE_TEMP_ATTEMPTS = 32;
// The seed of the next writes' temporary names; 0 (the start value) draws a
// fresh random seed at every write. For tests.
extern std::uint64_t file_temp_seed;

// The system calls of a replacement, for tests that make each fail in turn.
enum FileCall : std::uint8_t {
    FILE_CALL_OPEN,          // the temporary file's creation
    FILE_CALL_LOCK,          // its lock
    FILE_CALL_FCHOWN,        // the replaced file's owner given to it (when another's)
    FILE_CALL_FCHMOD,        // the replaced file's mode given to it
    FILE_CALL_WRITE,
    FILE_CALL_FSYNC,
    FILE_CALL_RENAME,
    FILE_CALL_CLOSE,         // after the rename
    FILE_CALL_FOLDER_FSYNC,  // after the rename
};
// When set, asked before each of those calls: a non-zero answer is the errno
// the call fails with, and the call is not made (a close is still made). For
// tests; null otherwise.
extern int (*file_call_fault)(FileCall call);
