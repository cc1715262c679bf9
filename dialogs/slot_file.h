// The slot files "save0.dat" .. "save9.dat": 10,000 bytes, byte k = cell k of
// field (column by column), no header. Saved through a fresh temporary file
// renamed over the slot, loaded only from a regular file; every failure says
// why, so that a caller can tell the user.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SLOT_COUNT = 10;
constexpr int SLOT_FILE_SIZE = 10'000;

// The slot's file name, DOS style: "save0.dat" for slot 0.
extern const char* const slot_file_names[SLOT_COUNT];

// How a save or a load ended.
enum SlotFault : std::uint8_t {
    SLOT_OK,           // done (a load may still have found a short file: see bytes)
    SLOT_SYSTEM,       // a system call failed; error holds its errno (ENOENT for
                       // a slot never saved, EACCES, ENOSPC, EROFS, EDQUOT, EIO ...)
    SLOT_NOT_REGULAR,  // a directory, FIFO, device or socket stands at the slot's
                       // name: it is neither read nor replaced
};

struct SlotResult {
    SlotFault fault = SLOT_OK;
    int error = 0;          // the errno of the failed step with SLOT_SYSTEM, else 0
    std::size_t bytes = 0;  // bytes written, or read into field (at most 10,000)
};

// Replaces the file at path with field, whole or not at all: the bytes go
// into a new temporary file beside it, created under a fresh name that
// nothing else has ("<name>.<12 hex digits>.tmp", with the permissions a new
// file gets), which is flushed to the disk, renamed over path, and the folder
// is flushed after the rename. A path that is a symbolic link (a slot kept
// elsewhere) replaces the file the link points to and keeps the link. On
// failure the old file is untouched and the temporary file removed. Files of
// that name pattern left by a killed save are removed when they are certainly
// the program's own and no save holds them: a name whose check digits match,
// a regular file of this user with a single link, no bigger than a slot,
// untouched for five seconds, and not locked (a save locks its temporary
// file until the rename).
SlotResult save_field_file(const char* path);

// Reads the regular file at path into field from its start: a short file
// fills what it holds (bytes says how much), bytes past 10,000 are ignored,
// values go in unchanged. Never blocks on a FIFO or device. On any failure
// field is untouched.
SlotResult load_field_file(const char* path);

// The same for slot 0 .. 9 in the current folder.
SlotResult save_slot(int slot);
SlotResult load_slot(int slot);

// The temporary name a save of target_path tries at the given attempt when
// its names are drawn from seed; for tests, which plant things there.
// False when the name does not fit into out.
bool slot_temp_name(const char* target_path, std::uint64_t seed, int attempt, char* out,
                    std::size_t out_size);
// How many names a save tries before it gives up (EEXIST).
constexpr int SLOT_TEMP_ATTEMPTS = 32;
// The seed of the next saves' temporary names; 0 (the start value) draws a
// fresh random seed at every save. For tests.
extern std::uint64_t slot_temp_seed;
