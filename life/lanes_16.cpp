// The generation kernel in 16-byte vectors, two columns at a time: SSE2 on
// x86-64 (which every such processor has), WebAssembly SIMD128 in the page.
#include "life/column_step.h"

#if defined(LIFE_16_BYTE_LANES)
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(16)));
constexpr int LANE_WORDS = 2;
#define LANE_CODE
#include "life/lane_kernel.h"
}  // namespace

void step_columns_16(const ColumnStep& step) { step_columns_here(step); }
#endif
