// Saving a slot among things planted in its folder. Byte 0 of the input
// chooses what stands at "save3.dat", bytes 1 to 32 what is planted at each
// temporary name a save of an unlinked slot may try (its names come from a
// fixed seed here), the rest is the field. The save never blocks, never opens, follows or
// changes anything planted, and either puts the field whole into the slot
// (or the file a linked slot points to) or fails leaving every file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "dialogs/slot_file.h"
#include "platform/file_replace.h"
#include "fuzz/fuzz_support.h"
#include "life/field.h"

namespace {
namespace fs = std::filesystem;
enum Slot { NOTHING, REGULAR, LINK, DANGLING_LINK, FOLDER, FIFO, LINK_TO_FIFO, SLOT_KINDS };
enum Plant { EMPTY_NAME, LINK_TO_VICTIM, PLANTED_FIFO, USERS_FILE, PLANTED_FOLDER, DANGLING, PLANTS };
constexpr std::uint64_t SEED = 0x5eed;
char temp_names[FILE_TEMP_ATTEMPTS][64];

// Every entry below the folder: a file's bytes, a link's target, or its kind.
std::map<std::string, std::string> tree()
{
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        const auto status = e.symlink_status();
        std::string& what = entries[e.path().string()];
        if (fs::is_symlink(status)) {
            what = "link " + fs::read_symlink(e.path()).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(e.path(), std::ios::binary);
            what.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            what = fs::is_directory(status) ? "folder" : "other";
        }
    }
    return entries;
}

void write_file(const char* path, const std::string& bytes)
{
    fuzz_write_file(path, bytes.data(), bytes.size());
}

void plant(Plant p, const char* at)
{
    switch (p) {
    case LINK_TO_VICTIM: fuzz_check(symlink("user/letter.txt", at) == 0, "link planted"); break;
    case PLANTED_FIFO: fuzz_check(mkfifo(at, 0644) == 0, "FIFO planted"); break;
    case USERS_FILE: write_file(at, "a file of the user's"); break;
    case PLANTED_FOLDER: fuzz_check(mkdir(at, 0755) == 0, "folder planted"); break;
    case DANGLING: fuzz_check(symlink("user/new.txt", at) == 0, "link planted"); break;
    case EMPTY_NAME: case PLANTS: break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_enter_temp_folder();
    file_temp_seed = SEED;
    for (int i = 0; i < FILE_TEMP_ATTEMPTS; ++i)
        fuzz_check(file_temp_name("save3.dat", SEED, i, temp_names[i], sizeof temp_names[i]),
                   "the temporary name fits");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const auto& e : fs::directory_iterator("."))
        fuzz_remove(e.path().c_str());
    fuzz_check(mkdir("user", 0755) == 0 && mkdir("kept", 0755) == 0, "folders made");
    write_file("user/letter.txt", "the user's letter");

    const Slot slot = size > 0 ? static_cast<Slot>(data[0] % SLOT_KINDS) : NOTHING;
    const std::string old(SLOT_FILE_SIZE, '\7');
    switch (slot) {
    case REGULAR: write_file("save3.dat", old); break;
    case LINK:
        write_file("kept/real.dat", old);
        fuzz_check(symlink("kept/real.dat", "save3.dat") == 0, "slot link made");
        break;
    case DANGLING_LINK: fuzz_check(symlink("kept/new.dat", "save3.dat") == 0, "slot link made"); break;
    case FOLDER: fuzz_check(mkdir("save3.dat", 0755) == 0, "slot folder made"); break;
    case FIFO: fuzz_check(mkfifo("save3.dat", 0644) == 0, "slot FIFO made"); break;
    case LINK_TO_FIFO:
        fuzz_check(mkfifo("kept/pipe", 0644) == 0, "FIFO made");
        fuzz_check(symlink("kept/pipe", "save3.dat") == 0, "slot link made");
        break;
    case NOTHING: case SLOT_KINDS: break;
    }
    int planted = 0;
    for (int i = 0; i < FILE_TEMP_ATTEMPTS; ++i) {
        const Plant p = std::size_t(i) + 1 < size ? static_cast<Plant>(data[i + 1] % PLANTS) : EMPTY_NAME;
        plant(p, temp_names[i]);
        planted += p != EMPTY_NAME;
    }
    const std::size_t skip = std::min<std::size_t>(size, 1 + FILE_TEMP_ATTEMPTS);
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = size > skip ? data[skip + std::size_t(k) % (size - skip)] : 0;
    const auto before = tree();

    const SlotResult r = save_slot(3);

    auto want = before;
    const bool not_a_file = slot == FOLDER || slot == FIFO || slot == LINK_TO_FIFO;
    if (not_a_file) {
        fuzz_check(r.fault == SLOT_NOT_REGULAR, "a folder or FIFO at the slot is refused");
    } else if (planted == FILE_TEMP_ATTEMPTS && slot != LINK && slot != DANGLING_LINK) {
        // (A linked slot's temporary names lie beside the file it points to.)
        fuzz_check(r.fault == SLOT_SYSTEM && r.error == EEXIST, "every name taken: EEXIST");
    } else {
        fuzz_check(r.fault == SLOT_OK && r.bytes == SLOT_FILE_SIZE, "the save is done");
        const char* holder = slot == LINK ? "./kept/real.dat"
                             : slot == DANGLING_LINK ? "./kept/new.dat"
                                                     : "./save3.dat";
        want[holder] = std::string(reinterpret_cast<const char*>(field), FIELD_CELLS);
    }
    fuzz_check(tree() == want, "only the slot's file changed, and nothing is left beside it");
    return 0;
}
