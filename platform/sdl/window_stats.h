// What the window backend did, for benchmarks and measurements. This header
// does not include SDL; only programs linked with the window backend use it.
#pragma once
#include <cstdint>

// Frames presented since display_open.
std::uint64_t window_presents();

// Microseconds spent presenting them, in all.
std::uint64_t window_present_us();

// The SDL renderer in use ("software", "opengl", ...; "" while closed).
const char* window_renderer_name();
