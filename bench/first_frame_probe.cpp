// Preloaded into life by bench/window_startup.sh: writes the wall-clock time
// of the first SDL_RenderPresent, in nanoseconds, to $FIRST_FRAME_FILE, and
// after it the CPU time the process had used by then (all its threads), then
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
        timespec t, cpu;
        clock_gettime(CLOCK_REALTIME, &t);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        if (const char* path = std::getenv("FIRST_FRAME_FILE"))
            if (std::FILE* f = std::fopen(path, "w")) {
                std::fprintf(f, "%lld %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec,
                             static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
                std::fclose(f);
            }
    }
}
