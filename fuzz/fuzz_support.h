// Shared by the fuzz targets: a folder of their own to work in, and checks
// that fail as a crash, so that libFuzzer reports the input and keeps it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Moves the process into a fresh temporary folder, removed when it exits;
// in memory (/dev/shm) where there is one, so that a target that syncs its
// files to the disk still runs thousands of inputs a second.
inline void fuzz_enter_temp_folder()
{
    static std::string folder;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) &&
                                               access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    folder = (base / "life-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(folder, ec);
    });
}

// Ends the run as a crash when ok is false.
inline void fuzz_check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Removes whatever stands at path (file, link, FIFO or folder tree).
inline void fuzz_remove(const char* path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Writes size bytes of data as the file at path, replacing a file there.
inline void fuzz_write_file(const char* path, const void* data, std::size_t size)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fuzz_check(fd >= 0, "the fixture file can be written");
    fuzz_check(write(fd, data, size) == static_cast<ssize_t>(size), "the fixture is whole");
    close(fd);
}
