// What every fuzz target shares: stopping loudly when an invariant breaks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sensor_layout::fuzzing {

inline void require(bool condition, const char* what, const std::string& detail) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace sensor_layout::fuzzing
