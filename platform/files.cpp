// DOS file names to this system's paths.
#include "platform/files.h"

#include <cstring>

bool file_path(const char* dos_name, char* out, std::size_t out_size)
{
    std::size_t n = std::strlen(dos_name);
    if (n + 1 > out_size)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = dos_name[i] == '\\' ? '/' : dos_name[i];
    out[n] = '\0';
    return true;
}

std::FILE* file_open(const char* dos_name, const char* mode)
{
    char path[4096];
    if (!file_path(dos_name, path, sizeof path))
        return nullptr;
    return std::fopen(path, mode);
}
