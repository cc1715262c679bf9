// Loading a slot, whatever stands at its name. Byte 0 of the input chooses
// what is there; the rest is the file's bytes. A load never blocks, fills
// field with exactly the file's first bytes (10,000 at most) and leaves the
// other cells; anything but a regular file leaves the whole field as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "dialogs/slot_file.h"
#include "fuzz/fuzz_support.h"
#include "life/field.h"

namespace {
enum Kind { REGULAR, LINK_TO_REGULAR, FOLDER, FIFO, DANGLING_LINK, NOTHING, KINDS };
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_enter_temp_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Kind kind = size == 0 ? NOTHING : static_cast<Kind>(data[0] % KINDS);
    const std::uint8_t* bytes = size == 0 ? data : data + 1;
    const std::size_t length = size == 0 ? 0 : size - 1;
    const char* slot = slot_file_names[4];

    fuzz_remove(slot);
    fuzz_remove("elsewhere.dat");
    switch (kind) {
    case REGULAR: fuzz_write_file(slot, bytes, length); break;
    case LINK_TO_REGULAR:
        fuzz_write_file("elsewhere.dat", bytes, length);
        fuzz_check(symlink("elsewhere.dat", slot) == 0, "the link can be made");
        break;
    case FOLDER: fuzz_check(mkdir(slot, 0755) == 0, "the folder can be made"); break;
    case FIFO: fuzz_check(mkfifo(slot, 0644) == 0, "the FIFO can be made"); break;
    case DANGLING_LINK: fuzz_check(symlink("nowhere.dat", slot) == 0, "the link can be made"); break;
    case NOTHING: case KINDS: break;
    }

    Field before;
    for (int k = 0; k < FIELD_CELLS; ++k)
        before[k] = static_cast<std::uint8_t>(k * 7 + length);
    std::memcpy(field, before, sizeof field);
    const SlotResult r = load_slot(4);

    const bool readable = kind == REGULAR || kind == LINK_TO_REGULAR;
    const std::size_t filled = readable ? std::min<std::size_t>(length, SLOT_FILE_SIZE) : 0;
    fuzz_check(readable ? r.fault == SLOT_OK : r.fault != SLOT_OK, "the fault fits the file");
    fuzz_check(r.fault != SLOT_NOT_REGULAR || kind == FOLDER || kind == FIFO,
               "only a folder or FIFO is not regular");
    fuzz_check(r.fault != SLOT_SYSTEM || r.error != 0, "a system fault names its errno");
    fuzz_check(r.bytes == filled, "bytes counts what was read");
    fuzz_check(std::memcmp(field, bytes, filled) == 0, "field starts with the file");
    fuzz_check(std::memcmp(field + filled, before + filled, FIELD_CELLS - filled) == 0,
               "the cells past the file keep their values");
    return 0;
}
