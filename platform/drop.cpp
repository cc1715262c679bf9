// The dropped files' queue between a backend's events and the program's handler.
#include "platform/drop.h"

#include <cstring>

namespace {
constexpr unsigned FILES_WAITING = 8;  // a power of two
constexpr std::size_t PATH_BYTES = 4096;
char waiting[FILES_WAITING][PATH_BYTES];
unsigned head = 0, tail = 0;  // paths [head, tail) wait
DropHandler handler = nullptr;
}  // namespace

void drop_push(const char* path)
{
    // A path too long to keep whole is not kept: a cut one would name another file.
    if (tail - head < FILES_WAITING && std::strlen(path) < PATH_BYTES)
        std::strcpy(waiting[tail++ % FILES_WAITING], path);
}

void drop_set_handler(DropHandler h) { handler = h; }

void drop_deliver()
{
    while (head != tail) {
        const char* path = waiting[head++ % FILES_WAITING];
        if (handler)
            handler(path);
    }
}
