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
    long long file_size = 0;  // a loaded file's size: more than bytes when it is longer
    int warning = 0;        // a saved slot whose close or folder flush failed after
                            // it was put in place: that errno (it is saved, but may
                            // not be on the disk yet)
};

// Replaces the file at path with field, whole or not at all, by the one way
// the program replaces a file (platform/file_replace.h): a temporary file
// beside it renamed over it; a symbolic link (a slot kept elsewhere) is
// followed and stays, the slot keeps its mode, and leftovers of killed saves
// are removed. On failure the old file is untouched. Once the new file is in
// place the save has succeeded; a later flush failure is only a warning.
SlotResult save_field_file(const char* path);

// Reads the regular file at path into field from its start: a short file
// fills what it holds (bytes says how much), bytes past 10,000 are ignored,
// values go in unchanged. Never blocks on a FIFO or device. On any failure
// field is untouched.
SlotResult load_field_file(const char* path);

// The same for slot 0 .. 9 in the current folder.
SlotResult save_slot(int slot);
SlotResult load_slot(int slot);
