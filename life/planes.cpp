// Bit planes from the grids' bytes and back, in the instructions the
// processor has.
#include "life/planes.h"

#include <initializer_list>

#include "life/bit_field.h"
#include "life/vector_sets.h"

namespace {

// A code whose lanes this build lacks falls to the default and gets the portable table: AVX2
// without LIFE_X86_LANES, for example.
const VectorSet& set_of(VectorCode code)
{
    switch (code) {
#if defined(LIFE_X86_LANES)
    case VectorCode::AVX512: return AVX512_LANES;
    case VectorCode::AVX2: return AVX2_LANES;
#endif
#if defined(LIFE_16_BYTE_LANES)
    case VectorCode::SSE2:
    case VectorCode::SIMD128: return LANES_16;
#endif
    default: return PORTABLE_LANES;
    }
}

// The list runs in order of preference and the first available code wins, so a new set must go in
// at its rank. PORTABLE is left out because it is what remains when none is available.
VectorCode fastest_available()
{
    for (VectorCode c : {VectorCode::AVX512, VectorCode::AVX2, VectorCode::SSE2, VectorCode::SIMD128})
        if (vector_code_available(c))
            return c;
    return VectorCode::PORTABLE;
}

// Chosen on first use, so that a step made by another file's start-up finds
// it ready.
struct Chosen {
    // The two fields change together, or vector_code_in_use would name a set other than the one
    // running.
    VectorCode code;
    const VectorSet* operations;
};

Chosen& chosen()
{
    // A function's static is initialised once, on the first call, so the processor is asked only
    // then.
    static Chosen c = [] {
        const VectorCode code = fastest_available();
        return Chosen{code, &set_of(code)};
    }();
    return c;
}

// Skips the pad words before the cells. Null stays null, since adding FIRST_WORD would make a
// plane not asked for look like a real one.
std::uint64_t* cells_of(Plane p) { return p != nullptr ? p + FIRST_WORD : nullptr; }
const std::uint64_t* cells_of(const std::uint64_t* p) { return p != nullptr ? p + FIRST_WORD : nullptr; }

}  // namespace

bool vector_code_available(VectorCode code)
{
    switch (code) {
    case VectorCode::PORTABLE: return true;
#if defined(__wasm_simd128__)
    case VectorCode::SIMD128: return true;
#elif defined(__SSE2__)
    case VectorCode::SSE2: return true;
#endif
#if defined(LIFE_X86_LANES)
    // The processor's features must be read before they are tested, as this may run during static
    // start-up, before the runtime has done so.
    case VectorCode::AVX2: return __builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case VectorCode::AVX512:
        return __builtin_cpu_init(), __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                     __builtin_cpu_supports("avx512dq");
#endif
    default: return false;
    }
}

// The code is not checked here: instructions the processor lacks would fault at the next call
// through the table.
void use_vector_code(VectorCode code) { chosen() = {code, &set_of(code)}; }

VectorCode vector_code_in_use() { return chosen().code; }

void pack_planes(const std::uint8_t* grid, unsigned kinds, Plane live, Plane red, Plane green, std::uint8_t* copy)
{
    // A plane whose bit is missing from kinds becomes null here, so whatever pointer was passed
    // for it is not touched.
    std::uint64_t* const asked[3] = {kinds & LIVE_PLANE ? live : nullptr, kinds & RED_PLANE ? red : nullptr,
                                     kinds & GREEN_PLANE ? green : nullptr};
    chosen().operations->cell_bits(grid, cells_of(asked[0]), cells_of(asked[1]), cells_of(asked[2]), copy);
    // Clears words 0 to 3 and 161 to 164 of each plane filled, so that reads past the cells find
    // zeros.
    for (std::uint64_t* p : asked)
        if (p != nullptr)
            for (int k = 0; k < PLANE_PAD; ++k)
                p[k] = p[END_WORD + k] = 0;
}

void unpack_planes(const ByteRule& u, std::uint8_t* out)
{
    chosen().operations->cell_bytes(
        {cells_of(u.a), u.value_a, cells_of(u.b), u.value_b, cells_of(u.keep), u.kept, cells_of(u.changed)}, out);
    if (u.changed != nullptr)
        for (int k = 0; k < PLANE_PAD; ++k)
            u.changed[k] = u.changed[END_WORD + k] = 0;
}

void step_columns(const ColumnStep& step) { chosen().operations->step_columns(step); }

bool grid_is_empty(const std::uint8_t* grid) { return chosen().operations->grid_is_empty(grid); }

bool holds_only_cells(const std::uint8_t* grid) { return chosen().operations->holds_only_cells(grid); }

void differing_cells(const std::uint8_t* a, const std::uint8_t* b, Plane out)
{
    // Unlike the planes of pack_planes, out may not be null.
    chosen().operations->differing_bits(a, b, out + FIRST_WORD);
    for (int k = 0; k < PLANE_PAD; ++k)
        out[k] = out[END_WORD + k] = 0;
}

// The words are counted from the pointer as given, with no pad skipped.
int cells_set(const std::uint64_t* words, int n) { return chosen().operations->cells_set(words, n); }

std::uint64_t keyed_sum(const std::uint64_t* first, const std::uint64_t* second, const std::uint64_t* keys, int words)
{
    return chosen().operations->keyed_sum(first, second, keys, words);
}
