// Screenshots under names that never replace a file.
#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/png_file.h"
#include "platform/screen.h"

namespace {
// More screenshots than this in one second of names means something is wrong.
constexpr int MOST_TRIES = 1000;

// Creates path, which must not exist yet, and writes the PNG through the
// descriptor it was created with, so that nothing put at the name meanwhile
// is ever written. False with errno set; EEXIST when the name is taken.
bool write_new(const char* path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    screen_settle();  // the picture as a present would show it
    bool written = png_write_screen_to(fd);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(path);
        errno = error == EEXIST ? EIO : error;
    }
    return written;
}
}  // namespace

bool screenshot_write(std::time_t taken, char* path, std::size_t path_size)
{
    std::tm local{};
    localtime_r(&taken, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n <= MOST_TRIES; ++n) {
        char name[64];
        if (n == 1)
            std::snprintf(name, sizeof name, "life-%s.png", stamp);
        else
            std::snprintf(name, sizeof name, "life-%s-%d.png", stamp, n);
        if (!file_path(name, path, path_size)) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (write_new(path))
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}
