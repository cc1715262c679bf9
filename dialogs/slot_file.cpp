// The slot files: field written whole through a temporary file, read only
// from a regular file; nothing planted in the slot folder can make a save
// write elsewhere or make a save or a load wait.
#include "dialogs/slot_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "life/field.h"
#include "platform/files.h"

const char* const slot_file_names[SLOT_COUNT] = {
    "save0.dat", "save1.dat", "save2.dat", "save3.dat", "save4.dat",
    "save5.dat", "save6.dat", "save7.dat", "save8.dat", "save9.dat",
};

std::uint64_t slot_temp_seed = 0;

namespace {
constexpr std::size_t PATH_SIZE = 4096;
constexpr int MAX_LINK_HOPS = 40;
// A save holds a lock on its temporary file from just after creating it
// until it is renamed; a file of the temporary pattern that nobody holds
// locked is a leftover. The age bridges the moment between the creation and
// the lock of a save under way in another copy of the program.
constexpr auto STALE_AFTER = std::chrono::seconds(5);
constexpr char HEX[] = "0123456789abcdef";
constexpr std::size_t RANDOM_DIGITS = 8, CHECK_DIGITS = 4;
constexpr char TEMP_SUFFIX[] = ".tmp";

SlotResult failed(int error) { return {SLOT_SYSTEM, error, 0}; }
SlotResult not_regular() { return {SLOT_NOT_REGULAR, 0, 0}; }

std::uint64_t split_mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// The check digits tie the random digits to the file they stand in for, so
// that a name of this pattern is one the program made, not a user's file.
std::uint16_t check_of(const char* base, std::size_t base_len, const char* digits)
{
    std::uint32_t h = 2166136261u;
    auto mix = [&h](char c) { h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u; };
    for (std::size_t i = 0; i < base_len; ++i)
        mix(base[i]);
    mix('.');
    for (std::size_t i = 0; i < RANDOM_DIGITS; ++i)
        mix(digits[i]);
    return static_cast<std::uint16_t>(h ^ (h >> 16));
}

// The folder part of path ("." when it has none) and where its last name starts.
struct PathParts {
    char folder[PATH_SIZE];
    const char* base;
};
bool split_path(const char* path, PathParts& parts)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(parts.folder, ".");
        parts.base = path;
        return true;
    }
    std::size_t n = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (n >= PATH_SIZE)
        return false;
    std::memcpy(parts.folder, path, n);
    parts.folder[n] = '\0';
    parts.base = slash + 1;
    return true;
}

// Follows path while it is a symbolic link: the file a linked slot points to
// is the one replaced, and the link stays. The last name need not exist yet.
int resolve_links(const char* path, char* out)
{
    if (std::strlen(path) >= PATH_SIZE)
        return ENAMETOOLONG;
    std::strcpy(out, path);
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        char link[PATH_SIZE];
        ssize_t n = readlink(out, link, sizeof link - 1);
        if (n < 0)
            return errno == EINVAL || errno == ENOENT ? 0 : errno;  // not a link: found
        link[n] = '\0';
        if (link[0] == '/') {
            std::strcpy(out, link);
            continue;
        }
        PathParts parts;
        if (!split_path(out, parts))
            return ENAMETOOLONG;
        char joined[PATH_SIZE];  // a relative link is read from the link's own folder
        int len = std::snprintf(joined, sizeof joined, "%s/%s", parts.folder, link);
        if (len < 0 || static_cast<std::size_t>(len) >= sizeof joined)
            return ENAMETOOLONG;
        std::strcpy(out, joined);
    }
    return ELOOP;
}

// Whether name is one slot_temp_name makes for base, whatever its random digits.
bool is_temp_name_of(const char* name, const char* base)
{
    const std::size_t base_len = std::strlen(base);
    const std::size_t suffix_len = sizeof TEMP_SUFFIX - 1;
    if (std::strlen(name) != base_len + 1 + RANDOM_DIGITS + CHECK_DIGITS + suffix_len ||
        std::strncmp(name, base, base_len) != 0 || name[base_len] != '.')
        return false;
    const char* digits = name + base_len + 1;
    for (std::size_t i = 0; i < RANDOM_DIGITS + CHECK_DIGITS; ++i)
        if (!((digits[i] >= '0' && digits[i] <= '9') || (digits[i] >= 'a' && digits[i] <= 'f')))
            return false;
    if (std::strcmp(digits + RANDOM_DIGITS + CHECK_DIGITS, TEMP_SUFFIX) != 0)
        return false;
    const std::uint16_t check = check_of(base, base_len, digits);
    for (std::size_t i = 0; i < CHECK_DIGITS; ++i)
        if (digits[RANDOM_DIGITS + i] != HEX[(check >> (4 * (CHECK_DIGITS - 1 - i))) & 15])
            return false;
    return true;
}

// Whether the leftover at name in the folder is one no save holds: the file
// opened (without following a link or blocking) is the one looked at, and
// its lock can be taken.
bool unheld(int folder_fd, const char* name, const struct stat& looked_at)
{
    int fd = openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool same = fstat(fd, &st) == 0 && st.st_dev == looked_at.st_dev &&
                      st.st_ino == looked_at.st_ino;
    const bool free = same && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

// Removes what a killed save of base left in the folder, when it is
// certainly the program's own (see save_field_file). Anything else stays.
void remove_stale_temps(const char* folder, const char* base)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    const auto now = std::chrono::system_clock::now();
    while (const dirent* e = readdir(dir)) {
        if (!is_temp_name_of(e->d_name, base))
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
        if (S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
            st.st_size <= SLOT_FILE_SIZE && now - changed > STALE_AFTER &&
            unheld(dirfd(dir), e->d_name, st))
            unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
}

// The rename is only lasting once the folder that holds it is on the disk.
int sync_folder(const char* folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;  // EINVAL: cannot be synced
    close(fd);
    return error;
}

std::uint64_t fresh_seed()
{
    if (slot_temp_seed != 0)
        return slot_temp_seed;
    std::random_device random;
    std::uint64_t seed = (std::uint64_t{random()} << 32) ^ random();
    return seed ^ static_cast<std::uint64_t>(getpid()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Creates a temporary file beside target under the first free name. O_EXCL
// never opens what is there already: a planted link, FIFO or file of the
// user's only makes the save try the next name.
int create_temp(const char* target, char* temp, int& error)
{
    const std::uint64_t seed = fresh_seed();
    for (int attempt = 0; attempt < SLOT_TEMP_ATTEMPTS; ++attempt) {
        if (!slot_temp_name(target, seed, attempt, temp, PATH_SIZE)) {
            error = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                                O_CLOEXEC,
                      0666);
        if (fd >= 0) {
            flock(fd, LOCK_EX);  // held until the rename: the file is not a leftover
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}
}  // namespace

bool slot_temp_name(const char* target_path, std::uint64_t seed, int attempt, char* out,
                    std::size_t out_size)
{
    PathParts parts;
    if (!split_path(target_path, parts))
        return false;
    const std::uint32_t random = static_cast<std::uint32_t>(
        split_mix(seed + static_cast<std::uint64_t>(attempt)));
    char digits[RANDOM_DIGITS + CHECK_DIGITS + 1];
    for (std::size_t i = 0; i < RANDOM_DIGITS; ++i)
        digits[i] = HEX[(random >> (4 * (RANDOM_DIGITS - 1 - i))) & 15];
    const std::uint16_t check = check_of(parts.base, std::strlen(parts.base), digits);
    for (std::size_t i = 0; i < CHECK_DIGITS; ++i)
        digits[RANDOM_DIGITS + i] = HEX[(check >> (4 * (CHECK_DIGITS - 1 - i))) & 15];
    digits[RANDOM_DIGITS + CHECK_DIGITS] = '\0';
    int n = std::snprintf(out, out_size, "%s.%s%s", target_path, digits, TEMP_SUFFIX);
    return n >= 0 && static_cast<std::size_t>(n) < out_size;
}

SlotResult save_field_file(const char* path)
{
    char target[PATH_SIZE];
    if (int error = resolve_links(path, target))
        return failed(error);
    struct stat st;
    if (lstat(target, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return not_regular();  // a directory or FIFO in the way is left alone
    } else if (errno != ENOENT) {
        return failed(errno);
    }
    PathParts parts;
    if (!split_path(target, parts))
        return failed(ENAMETOOLONG);
    remove_stale_temps(parts.folder, parts.base);

    char temp[PATH_SIZE];
    int error = 0;
    int fd = create_temp(target, temp, error);
    if (fd < 0)
        return failed(error);
    // On the disk before the rename, or a crash could leave an empty slot.
    // Renamed while still open, so that its lock holds until it is the slot.
    if (!file_write_all(fd, field, SLOT_FILE_SIZE) || fsync(fd) != 0 || rename(temp, target) != 0) {
        error = errno;
        unlink(temp);  // the program's own file: created above with O_EXCL
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return failed(error);
    if (int sync_error = sync_folder(parts.folder))
        return failed(sync_error);
    return {SLOT_OK, 0, SLOT_FILE_SIZE};
}

SlotResult load_field_file(const char* path)
{
    bool other = false;
    int fd = file_open_regular(path, other);
    if (fd < 0)
        return other ? not_regular() : failed(errno);
    std::uint8_t bytes[SLOT_FILE_SIZE];
    long n = file_read_all(fd, bytes, sizeof bytes);
    int error = errno;
    close(fd);
    if (n < 0)
        return failed(error);
    // A short file fills field as far as it goes; the rest keeps its cells.
    std::memcpy(field, bytes, static_cast<std::size_t>(n));
    return {SLOT_OK, 0, static_cast<std::size_t>(n)};
}

SlotResult save_slot(int slot)
{
    char path[PATH_SIZE];
    if (!file_path(slot_file_names[slot], path, sizeof path))
        return failed(ENAMETOOLONG);
    return save_field_file(path);
}

SlotResult load_slot(int slot)
{
    char path[PATH_SIZE];
    if (!file_path(slot_file_names[slot], path, sizeof path))
        return failed(ENAMETOOLONG);
    return load_field_file(path);
}
