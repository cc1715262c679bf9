// Checks of the program's internal invariants, kept in every build type: a
// failed check reports "Assertion failed: <expression>, file <file>, line <n>"
// on stderr and aborts. The file is named without its directories.
// The report is the program's output for a broken invariant: the zoom checks
// are written CHECK(0) in view/ring.cpp and view/run.cpp, so that it reads
// "Assertion failed: 0, file ring.cpp, ...": the report names those two
// files, so keep that form and those file names.
#pragma once
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void check_failed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

#define CHECK(expression) \
    ((expression) ? static_cast<void>(0) : check_failed(#expression, __FILE_NAME__, __LINE__))
