// Shared by the fuzz targets: a folder of their own to work in, and checks
// that fail as a crash, so that libFuzzer reports the input and keeps it.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Moves the process into a fresh temporary folder, removed when it exits.
inline void fuzz_enter_temp_folder()
{
    static std::string folder;
    folder = (std::filesystem::temp_directory_path() / "life-fuzz-XXXXXX").string();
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
