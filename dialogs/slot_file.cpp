// The slot files: field written whole through a temporary file, read only
// from a regular file; nothing planted in the slot folder can make a save
// write elsewhere or make a save or a load wait.
#include "dialogs/slot_file.h"

#include <cerrno>
#include <cstring>

#include "life/field.h"
#include "platform/file_replace.h"
#include "platform/files.h"

const char* const slot_file_names[SLOT_COUNT] = {
    "save0.dat", "save1.dat", "save2.dat", "save3.dat", "save4.dat",
    "save5.dat", "save6.dat", "save7.dat", "save8.dat", "save9.dat",
};

namespace {
SlotResult failed(int error) { return {.fault = SLOT_SYSTEM, .error = error}; }
}  // namespace

SlotResult save_field_file(const char* path)
{
    const ReplaceResult r = file_replace(path, field, SLOT_FILE_SIZE);
    if (r.fault == REPLACE_NOT_REGULAR)
        return {.fault = SLOT_NOT_REGULAR};  // a directory or FIFO in the way is left alone
    if (r.fault != REPLACE_OK)
        return failed(r.error);
    return {.fault = SLOT_OK, .bytes = SLOT_FILE_SIZE, .warning = r.warning};
}

SlotResult load_field_file(const char* path)
{
    std::uint8_t bytes[SLOT_FILE_SIZE];
    const FileRead r = file_read_regular(path, bytes, sizeof bytes);
    if (r.not_regular)
        return {.fault = SLOT_NOT_REGULAR};
    if (r.bytes < 0)
        return failed(r.error);
    const long n = r.bytes;
    // A short file fills field as far as it goes; the rest keeps its cells.
    std::memcpy(field, bytes, static_cast<std::size_t>(n));
    return {.fault = SLOT_OK, .bytes = static_cast<std::size_t>(n), .file_size = r.file_size};
}

SlotResult save_slot(int slot)
{
    char path[FILE_PATH_SIZE];
    if (!file_path(slot_file_names[slot], path, sizeof path))
        return failed(ENAMETOOLONG);
    return save_field_file(path);
}

SlotResult load_slot(int slot)
{
    char path[FILE_PATH_SIZE];
    if (!file_path(slot_file_names[slot], path, sizeof path))
        return failed(ENAMETOOLONG);
    return load_field_file(path);
}
