// A side's position list written the plain way: the running-sum loop, one
// position formatted at a time. The reference the fast list writer and the
// benchmarks are measured against.
#pragma once

#include <cstdint>

#include "layout.h"
#include "number_format.h"
#include "output.h"

namespace sensor_layout::testing {

inline std::uint64_t writePositionListPlainly(OutputBuffer& out, float count, float spacing,
                                              int exponentDigits) {
    std::uint64_t written = 0;
    for (const float position : sidePositions(count, spacing)) {
        if (!out.good()) break;
        if (written > 0) out.put(", ");
        char* at = out.reserve(kMaxNumberChars);
        out.commit(writeNumber(at, position, 4, exponentDigits));
        out.put('m');
        ++written;
    }
    return written;
}

}  // namespace sensor_layout::testing
