// Drafts: temporary files beside their target, put in place by a rename
// once they are whole and on the disk.
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/files.h"

std::uint64_t file_temp_seed = 0;
int (*file_call_fault)(FileCall call) = nullptr;

namespace {
constexpr int MAX_LINK_HOPS = 40;
// A draft holds a lock on its temporary file from just after creating it
// until it is put in place; a file of the temporary pattern that nobody
// holds locked is a leftover. The age bridges the moment between the
// creation and the lock of a write under way in another copy of the program.
constexpr auto STALE_AFTER = std::chrono::seconds(5);
// Nothing the programs write is larger: a bigger file is not a leftover of theirs.
constexpr off_t LARGEST_LEFTOVER = 1 << 20;
constexpr char HEX[] = "0123456789abcdef";
constexpr std::size_t RANDOM_DIGITS = 8, CHECK_DIGITS = 4;
constexpr char TEMP_SUFFIX[] = ".tmp";

ReplaceResult failed(int error) { return {REPLACE_SYSTEM, error, 0}; }

// The errno a test makes the call fail with (set in errno too), or 0.
int injected(FileCall call)
{
    const int error = file_call_fault ? file_call_fault(call) : 0;
    if (error != 0)
        errno = error;
    return error;
}
ReplaceResult not_regular() { return {REPLACE_NOT_REGULAR, 0, 0}; }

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

bool copy_into(char* out, const char* text)
{
    if (std::strlen(text) >= FILE_PATH_SIZE)
        return false;
    std::strcpy(out, text);
    return true;
}

// The folder part of path ("." when it has none) into folder; the last name's start.
bool split_path(const char* path, char* folder, const char*& base)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(folder, ".");
        base = path;
        return true;
    }
    std::size_t n = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (n >= FILE_PATH_SIZE)
        return false;
    std::memcpy(folder, path, n);
    folder[n] = '\0';
    base = slash + 1;
    return true;
}

// Follows path while it is a symbolic link: the file a link points to is
// the one replaced, and the link stays. The last name need not exist yet.
int resolve_links(const char* path, char* out)
{
    if (!copy_into(out, path))
        return ENAMETOOLONG;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        char link[FILE_PATH_SIZE];
        ssize_t n = readlink(out, link, sizeof link - 1);
        if (n < 0)
            return errno == EINVAL || errno == ENOENT ? 0 : errno;  // not a link: found
        link[n] = '\0';
        if (link[0] == '/') {
            std::strcpy(out, link);
            continue;
        }
        char folder[FILE_PATH_SIZE];
        const char* base;
        if (!split_path(out, folder, base))
            return ENAMETOOLONG;
        char joined[FILE_PATH_SIZE];  // a relative link is read from the link's own folder
        int len = std::snprintf(joined, sizeof joined, "%s/%s", folder, link);
        if (len < 0 || static_cast<std::size_t>(len) >= sizeof joined)
            return ENAMETOOLONG;
        std::strcpy(out, joined);
    }
    return ELOOP;
}

// Whether name is one file_temp_name makes for base, whatever its random digits.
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

// Whether the leftover at name in the folder is one no write holds: the file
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

// Removes what a killed write of base left in the folder, when it is
// certainly the program's own (see file_draft_begin). Anything else stays.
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
            st.st_size <= LARGEST_LEFTOVER && now - changed > STALE_AFTER &&
            unheld(dirfd(dir), e->d_name, st))
            unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
}

// A rename is only lasting once the folder that holds it is on the disk.
int sync_folder(const char* folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = injected(FILE_CALL_FOLDER_FSYNC);
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL)  // EINVAL: cannot be synced
        error = errno;
    close(fd);
    return error;
}

std::uint64_t fresh_seed()
{
    if (file_temp_seed != 0)
        return file_temp_seed;
    std::random_device random;
    std::uint64_t seed = (std::uint64_t{random()} << 32) ^ random();
    return seed ^ static_cast<std::uint64_t>(getpid()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Creates the draft's temporary file beside its target under the first free
// name. O_EXCL never opens what is there already: a planted link, FIFO or
// file of the user's only makes the write try the next name.
ReplaceResult create_temp(FileDraft& d, const char* named_after)
{
    const char* base;
    if (!split_path(named_after, d.folder, base))
        return failed(ENAMETOOLONG);
    remove_stale_temps(d.folder, base);
    const std::uint64_t seed = fresh_seed();
    for (int attempt = 0; attempt < FILE_TEMP_ATTEMPTS; ++attempt) {
        if (!file_temp_name(named_after, seed, attempt, d.temp, sizeof d.temp))
            return failed(ENAMETOOLONG);
        int fd = injected(FILE_CALL_OPEN) ? -1 : open(d.temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                                  O_CLOEXEC,
                      0666);
        if (fd >= 0) {
            // Held until it is put in place: without it the file could be
            // taken for a leftover and removed by another write.
            if (injected(FILE_CALL_LOCK) || flock(fd, LOCK_EX) != 0) {
                const int error = errno;
                unlink(d.temp);
                close(fd);
                return failed(error);
            }
            d.fd = fd;
            d.synced = false;
            return {};
        }
        if (errno != EEXIST && errno != EINTR)
            return failed(errno);
    }
    return failed(EEXIST);
}

// What a draft that failed at its last step returns: its file removed.
ReplaceResult abandon(FileDraft& d, int error)
{
    file_draft_discard(d);
    return failed(error);
}

// The steps after the new file is in place: their failure is only a warning.
ReplaceResult finish_in_place(FileDraft& d)
{
    ReplaceResult r;
    const int close_fault = injected(FILE_CALL_CLOSE);
    if (close(d.fd) != 0 || close_fault != 0)
        r.warning = close_fault != 0 ? close_fault : errno;
    d.fd = -1;
    if (int error = sync_folder(d.folder); error != 0 && r.warning == 0)
        r.warning = error;
    return r;
}

bool sync_draft(FileDraft& d)
{
    if (!d.synced && (injected(FILE_CALL_FSYNC) || fsync(d.fd) != 0))
        return false;
    d.synced = true;
    return true;
}

// rename that never replaces; where the file system cannot do that, a hard
// link made under the new name (which fails on a name taken) and the
// temporary name removed.
int rename_no_replace(const char* from, const char* to, bool& both_names)
{
    both_names = false;
    if (injected(FILE_CALL_RENAME))
        return errno;
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    if (link(from, to) != 0)
        return errno;
    both_names = unlink(from) != 0;
    return 0;
}
}  // namespace

bool file_temp_name(const char* target_path, std::uint64_t seed, int attempt, char* out,
                    std::size_t out_size)
{
    char folder[FILE_PATH_SIZE];
    const char* base;
    if (!split_path(target_path, folder, base))
        return false;
    const std::uint32_t random = static_cast<std::uint32_t>(
        split_mix(seed + static_cast<std::uint64_t>(attempt)));
    char digits[RANDOM_DIGITS + CHECK_DIGITS + 1];
    for (std::size_t i = 0; i < RANDOM_DIGITS; ++i)
        digits[i] = HEX[(random >> (4 * (RANDOM_DIGITS - 1 - i))) & 15];
    const std::uint16_t check = check_of(base, std::strlen(base), digits);
    for (std::size_t i = 0; i < CHECK_DIGITS; ++i)
        digits[RANDOM_DIGITS + i] = HEX[(check >> (4 * (CHECK_DIGITS - 1 - i))) & 15];
    digits[RANDOM_DIGITS + CHECK_DIGITS] = '\0';
    int n = std::snprintf(out, out_size, "%s.%s%s", target_path, digits, TEMP_SUFFIX);
    return n >= 0 && static_cast<std::size_t>(n) < out_size;
}

ReplaceResult file_draft_begin(const char* path, FileDraft& d)
{
    d.fd = -1;
    if (int error = resolve_links(path, d.target))
        return failed(error);
    struct stat st;
    const bool exists = lstat(d.target, &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return not_regular();  // a folder, FIFO or device in the way is left alone
    if (!exists && errno != ENOENT)
        return failed(errno);
    ReplaceResult r = create_temp(d, d.target);
    if (r.fault != REPLACE_OK || !exists)
        return r;
    // The replaced file's owner where the system lets us give it (as root),
    // then its permissions, which an owner change would have cut back. When
    // the owner may not be given (EPERM), the new file is the user's own, as
    // any file they write; any other failure, and a mode that cannot be
    // given (a 0600 file must not come back readable by all), ends the write.
    if ((st.st_uid != geteuid() || st.st_gid != getegid()) &&
        (injected(FILE_CALL_FCHOWN) || fchown(d.fd, st.st_uid, st.st_gid) != 0) && errno != EPERM)
        return abandon(d, errno);
    if (injected(FILE_CALL_FCHMOD) || fchmod(d.fd, st.st_mode & 0777) != 0)
        return abandon(d, errno);
    return r;
}

ReplaceResult file_draft_begin_new(const char* folder, const char* base, FileDraft& d)
{
    d.fd = -1;
    char named_after[FILE_PATH_SIZE];
    int n = folder[0] ? std::snprintf(named_after, sizeof named_after, "%s/%s", folder, base)
                      : std::snprintf(named_after, sizeof named_after, "%s", base);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof named_after)
        return failed(ENAMETOOLONG);
    d.target[0] = '\0';
    return create_temp(d, named_after);
}

bool file_draft_write(FileDraft& d, const void* bytes, std::size_t size)
{
    return !injected(FILE_CALL_WRITE) && file_write_all(d.fd, bytes, size);
}

ReplaceResult file_draft_commit(FileDraft& d)
{
    // On the disk before the rename, or a crash could leave an empty file.
    // Renamed while still open, so that its lock holds until it is the target.
    if (!sync_draft(d) || injected(FILE_CALL_RENAME) || rename(d.temp, d.target) != 0)
        return abandon(d, errno);
    return finish_in_place(d);
}

ReplaceResult file_draft_place(FileDraft& d, const char* path)
{
    if (!sync_draft(d))
        return abandon(d, errno);
    bool both_names = false;
    if (int error = rename_no_replace(d.temp, path, both_names)) {
        if (error == EEXIST)
            return failed(EEXIST);  // the draft stays for the next name
        return abandon(d, error);
    }
    ReplaceResult r = finish_in_place(d);
    if (both_names && r.warning == 0)
        r.warning = EEXIST;  // the temporary name could not be removed
    return r;
}

void file_draft_discard(FileDraft& d)
{
    if (d.fd < 0)
        return;
    const int error = errno;
    unlink(d.temp);  // the program's own file: created with O_EXCL
    close(d.fd);
    d.fd = -1;
    errno = error;
}

ReplaceResult file_replace(const char* path, const void* bytes, std::size_t size)
{
    FileDraft d;
    ReplaceResult r = file_draft_begin(path, d);
    if (r.fault != REPLACE_OK)
        return r;
    if (!file_draft_write(d, bytes, size))
        return abandon(d, errno);
    return file_draft_commit(d);
}
