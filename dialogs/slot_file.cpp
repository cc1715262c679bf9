// The slot files: field written and read as 100 columns of 100 bytes.
#include "dialogs/slots.h"

#include <cstdio>
#include <unistd.h>

#include "life/field.h"
#include "platform/files.h"

const char* const slot_file_names[SLOT_COUNT] = {
    "save0.dat", "save1.dat", "save2.dat", "save3.dat", "save4.dat",
    "save5.dat", "save6.dat", "save7.dat", "save8.dat", "save9.dat",
};

namespace {
// Where a save writes before the rename puts the file in the slot's place.
const char* const slot_temp_names[SLOT_COUNT] = {
    "save0.tmp", "save1.tmp", "save2.tmp", "save3.tmp", "save4.tmp",
    "save5.tmp", "save6.tmp", "save7.tmp", "save8.tmp", "save9.tmp",
};

bool write_columns(std::FILE* f)
{
    for (int b = 0; b < FIELD_SIDE; ++b)
        if (std::fwrite(field + FIELD_SIDE * b, 1, FIELD_SIDE, f) != FIELD_SIDE)
            return false;
    // On the disk before the rename, or a crash could leave an empty slot.
    return std::fflush(f) == 0 && fsync(fileno(f)) == 0;
}

void remove_file(const char* dos_name)
{
    char path[4096];
    if (file_path(dos_name, path, sizeof path))
        std::remove(path);
}
}  // namespace

bool save_slot(int slot)
{
    const char* temp = slot_temp_names[slot];
    // Written beside the slot and renamed over it, so a full disk or a
    // read-only folder leaves the old slot whole instead of truncated.
    std::FILE* f = file_open(temp, "wb");
    if (!f)
        return false;
    bool written = write_columns(f);
    if (std::fclose(f) != 0)
        written = false;
    char from[4096], to[4096];
    if (written && file_path(temp, from, sizeof from) &&
        file_path(slot_file_names[slot], to, sizeof to) && std::rename(from, to) == 0)
        return true;
    remove_file(temp);
    return false;
}

bool load_slot(int slot)
{
    // Read only: a slot that may be read but not written still loads.
    std::FILE* f = file_open(slot_file_names[slot], "rb");
    if (!f)
        return false;
    for (int b = 0; b < FIELD_SIDE; ++b)
        if (std::fread(field + FIELD_SIDE * b, 1, FIELD_SIDE, f) != FIELD_SIDE)
            break;  // a short file fills field as far as it goes
    std::fclose(f);
    return true;
}
