// How large the slowest search tests run. Their full sizes check how well
// the searches do at scale, in the release, libc++ and Windows builds.
// Under the sanitizers, which run a search several times slower, the
// variable below asks for their smaller cases: the same code on less data,
// where a fault in memory or arithmetic shows as well.
#pragma once

#include <cstdlib>

namespace sensor_layout::test_sizes {

inline constexpr const char* kSmallerTestsVariable = "SENSOR_LAYOUT_SMALLER_TESTS";

inline bool smallerTests() {
    return std::getenv(kSmallerTestsVariable) != nullptr;  // NOLINT(concurrency-mt-unsafe): read-only
}

}  // namespace sensor_layout::test_sizes
