// DOS file names to this system's paths; opening a file to read without
// blocking on whatever else may stand at its name.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The installed data folder, relative to the folder of the program and as
// configured; set by the build.
#ifndef LIFE_DATA_FROM_BIN
#define LIFE_DATA_FROM_BIN "../share/life"
#endif
#ifndef LIFE_DATA_DIR
#define LIFE_DATA_DIR "/usr/local/share/life"
#endif

namespace {
std::string folder;            // "" for the current directory
std::string data_folder_override;

bool put(const std::string& path, char* out, std::size_t out_size)
{
    if (path.size() + 1 > out_size)
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

std::string unix_name(const char* dos_name)
{
    std::string name = dos_name;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

// The folder the running program was started from, "" when unknown.
std::string program_folder()
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "";
    std::string path(exe, std::size_t(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}
}  // namespace

bool file_use_folder(const char* given)
{
    std::string f = given;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    if (f == ".")
        f = "";
    if (!f.empty() && !file_make_folders(f.c_str()))
        return false;
    folder = f;
    return true;
}

const char* file_folder() { return folder.c_str(); }

bool file_path(const char* dos_name, char* out, std::size_t out_size)
{
    std::string name = unix_name(dos_name);
    return put(folder.empty() || name[0] == '/' ? name : folder + "/" + name, out, out_size);
}

std::FILE* file_open_input(const char* path)
{
    return std::strcmp(path, "-") == 0 ? stdin : std::fopen(path, "rb");
}

void file_close_input(std::FILE* in)
{
    if (in && in != stdin)
        std::fclose(in);
}

bool data_file_path(const char* dos_name, int choice, char* out, std::size_t out_size)
{
    std::string name = unix_name(dos_name);
    switch (choice) {
    case 0:
        return put(name, out, out_size);
    case 1: {
        if (!data_folder_override.empty())
            return put(data_folder_override + "/" + name, out, out_size);
        std::string from = program_folder();
        return !from.empty() && put(from + "/" LIFE_DATA_FROM_BIN "/" + name, out, out_size);
    }
    case 2:
        return data_folder_override.empty() && put(LIFE_DATA_DIR "/" + name, out, out_size);
    default:
        return false;
    }
}

void file_set_data_folder(const char* f) { data_folder_override = f; }

namespace {
// Reads from fd until size bytes have come or the file ends, retrying
// interrupted reads. The number of bytes read, or -1 with errno set.
long read_all(int fd, void* out, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(out);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

// Opens path for reading only when it is a regular file. Looked at before
// opening, so that a device is never opened (opening one may rewind a tape or
// wait for a modem), then checked again on the open file in case the name
// was swapped in between. The descriptor, or -1 with errno set or what stands
// there told in result.
int open_regular(const char* path, FileRead& result)
{
    struct stat st;
    if (stat(path, &st) != 0) {
        result.error = errno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        result.not_regular = true;
        result.directory = S_ISDIR(st.st_mode);
        return -1;
    }
    // O_NONBLOCK: a FIFO swapped in after the stat still cannot stall the open.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return -1;
    }
    result.opened = true;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (S_ISREG(st.st_mode)) {
            result.error = errno;
        } else {
            result.not_regular = true;
            result.directory = S_ISDIR(st.st_mode);
        }
        close(fd);
        return -1;
    }
    result.file_size = st.st_size;
    return fd;
}
}  // namespace

FileRead file_read_regular(const char* path, void* out, std::size_t size)
{
    FileRead result;
    int fd = open_regular(path, result);
    if (fd < 0)
        return result;
    result.bytes = read_all(fd, out, size);
    if (result.bytes < 0)
        result.error = errno;
    close(fd);
    return result;
}

bool file_is_folder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool file_make_folders(const char* given)
{
    const std::string path = given;
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (!file_is_folder(given)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool file_write_all(int fd, const void* bytes, std::size_t size)
{
    const auto* from = static_cast<const unsigned char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, from + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
