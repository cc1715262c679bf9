// Loops over whole planes compiled more than once on x86: for the widest
// vector instructions the processor has, chosen when the program starts, and
// for the build's own target. Elsewhere (the browser build, other
// processors) they are compiled once, as usual.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define WIDE_VECTOR_CODE __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define WIDE_VECTOR_CODE
#endif
