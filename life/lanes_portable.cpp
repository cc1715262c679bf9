// The generation kernel in single 64-bit words: one column at a time.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "life/column_step.h"

namespace {
using Lanes = std::uint64_t;
constexpr int LANE_WORDS = 1;
#define LANE_CODE
#include "life/lane_kernel.h"
}  // namespace

void step_columns_portable(const ColumnStep& step) { step_columns_here(step); }
