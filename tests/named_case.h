// The records of the parameterised tests' case tables. A record derives from
// NamedCase: test listings and failure reports then print its name instead
// of a dump of its bytes (which changes from build to build), and
// case_name names each instantiated test after it.
#pragma once
#include <ostream>
#include <string>

struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
