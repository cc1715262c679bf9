// The saving half of bench/save_kill.sh: saves slot 0 of the current folder
// with the program's own save, again and again, so that the script can kill
// it at any moment of a save.
//   save_kill_probe refs DIR   writes the two fields it saves, DIR/a.ref and DIR/b.ref
//   save_kill_probe once       saves field a once
//   save_kill_probe loop       saves a and b in turn until killed
//   save_kill_probe time N     saves N times and prints the microseconds per save
//   save_kill_probe median N   saves N times and prints the median save in microseconds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/slot_file.h"
#include "life/field.h"

namespace {
void fill(int which)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = static_cast<std::uint8_t>(which == 0 ? (k * 7) % 3 : (k * 11 + 1) % 3);
}

bool save_or_say()
{
    SlotResult r = save_slot(0);
    if (r.fault != SLOT_OK)
        std::fprintf(stderr, "save failed: fault %d, %s\n", int(r.fault), std::strerror(r.error));
    return r.fault == SLOT_OK;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "refs" && argc > 2) {
        for (int which = 0; which < 2; ++which) {
            fill(which);
            std::string path = std::string(argv[2]) + (which == 0 ? "/a.ref" : "/b.ref");
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f || std::fwrite(field, 1, FIELD_CELLS, f) != FIELD_CELLS || std::fclose(f) != 0)
                return 1;
        }
        return 0;
    }
    if (mode == "once") {
        fill(0);
        return save_or_say() ? 0 : 1;
    }
    if (mode == "loop") {
        for (int i = 0;; ++i) {
            fill(i & 1);
            if (!save_or_say())
                return 1;
        }
    }
    if (mode == "time" && argc > 2) {
        const int n = std::atoi(argv[2]);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            fill(i & 1);
            if (!save_or_say())
                return 1;
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::printf("%.1f\n", took.count() / n);
        return 0;
    }
    if (mode == "median" && argc > 2) {
        const int n = std::max(1, std::atoi(argv[2]));
        std::vector<double> took;
        for (int i = 0; i < n; ++i) {
            fill(i & 1);
            const auto start = std::chrono::steady_clock::now();
            if (!save_or_say())
                return 1;
            took.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(took.begin(), took.begin() + n / 2, took.end());
        std::printf("%.1f\n", took[std::size_t(n / 2)]);
        return 0;
    }
    std::fprintf(stderr, "usage: save_kill_probe refs DIR | once | loop | time N | median N\n");
    return 2;
}
