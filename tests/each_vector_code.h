// The engine's tests run once for every instruction set the engine is
// compiled for: a parameterised fixture that forces the set of its parameter
// (skipping the sets the processor lacks) and puts back the one in use.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "life/generation.h"
#include "life/planes.h"

inline constexpr VectorCode EACH_VECTOR_CODE[] = {VectorCode::PORTABLE, VectorCode::SSE2, VectorCode::AVX2,
                                                  VectorCode::AVX512, VectorCode::SIMD128};
inline constexpr const char* VECTOR_CODE_NAMES[] = {"Portable", "Sse2", "Avx2", "Avx512", "Simd128"};

// Failures name the instruction set, not the enum's bytes (the operator
// stands beside the enum, where lookup finds it).
inline std::ostream& operator<<(std::ostream& os, VectorCode code) { return os << VECTOR_CODE_NAMES[int(code)]; }

class ForcedVectorCode : public ::testing::TestWithParam<VectorCode> {
protected:
    void SetUp() override
    {
        saved = vector_code_in_use();
        if (!vector_code_available(GetParam()))
            GTEST_SKIP() << "the processor has no " << VECTOR_CODE_NAMES[int(GetParam())];
        use_vector_code(GetParam());
    }
    void TearDown() override { use_vector_code(saved); }
    VectorCode saved = VectorCode::PORTABLE;
};

// The name generator for INSTANTIATE_TEST_SUITE_P: each test after its set.
inline std::string vector_code_name(const ::testing::TestParamInfo<VectorCode>& code)
{
    return VECTOR_CODE_NAMES[int(code.param)];
}

// The four settings of the switches, and a failure's name for rules.
inline const StepRules SETTINGS[] = {{.two_races = false, .turbo = false},
                                     {.two_races = false, .turbo = true},
                                     {.two_races = true, .turbo = false},
                                     {.two_races = true, .turbo = true}};

inline std::string name_of(const StepRules& r)
{
    return std::string(r.two_races ? "two races" : "one race") + (r.turbo ? ", turbo" : ", full scan") +
           ", foe allowance " + std::to_string(r.foe_allowance);
}

// Bit k (index order) of a plane.
inline bool index_bit(const Plane p, int k) { return (p[FIRST_WORD + k / 64] >> (k % 64)) & 1; }
