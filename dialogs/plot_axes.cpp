/*
 * Picks round tops for axis scales and writes axis numbers in short form.
 */
#include "dialogs/plot_axes.h"

#include <cstdio>

std::int64_t plot_round_up(std::int64_t n)
{
    if (n <= 10)
        return n <= 5 ? 5 : 10;
    // The products rise from try to try, so the first that fits is the smallest: 81 gives 100, 130
    // gives 150.
    for (std::int64_t scale = 1;; scale *= 10)
        for (std::int64_t step : {10, 15, 20, 25, 30, 40, 50, 60, 80})
            if (step * scale >= n)
                return step * scale;
}

std::string plot_axis_number(std::int64_t n)
{
    char text[32];
    if (n >= 1'000'000 && n % 1'000'000 == 0)
        std::snprintf(text, sizeof text, "%lldM", static_cast<long long>(n / 1'000'000));
    else if (n >= 10'000 && n % 1000 == 0)
        std::snprintf(text, sizeof text, "%lldk", static_cast<long long>(n / 1000));
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    return text;
}
