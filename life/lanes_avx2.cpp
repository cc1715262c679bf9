// The generation kernel in AVX2 vectors, four columns at a time; compiled
// for AVX2 whatever the build's target, called only when the processor has it.
#include "life/column_step.h"

#if defined(LIFE_X86_LANES)
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(32)));
constexpr int LANE_WORDS = 4;
#define LANE_CODE __attribute__((target("avx2")))
#include "life/lane_kernel.h"
}  // namespace

LANE_CODE void step_columns_avx2(const ColumnStep& step) { step_columns_here(step); }
#endif
