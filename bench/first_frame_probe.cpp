// Preloaded into life by bench/window_startup.sh: writes the wall-clock time
// of the first SDL_RenderPresent, in nanoseconds, to $FIRST_FRAME_FILE, then
// lets every present through to SDL.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(void* renderer)
{
    using Present = void (*)(void*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    real(renderer);
    if (first) {
        first = false;
        timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        if (const char* path = std::getenv("FIRST_FRAME_FILE"))
            if (std::FILE* f = std::fopen(path, "w")) {
                std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fclose(f);
            }
    }
}
