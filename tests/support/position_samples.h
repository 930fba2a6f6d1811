// Spacings and counts that exercise a side's running sum: every binade
// (every one with SENSOR_LAYOUT_EXHAUSTIVE set, else every seventh), both
// signs, significands that tie, step exactly, drift and stall, and the
// special values.
#pragma once

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "environment.h"

namespace sensor_layout::testing_samples {

inline bool bigSweep() { return testing::environmentVariable("SENSOR_LAYOUT_EXHAUSTIVE").has_value(); }

// Spacings of every binade, both signs, with significands that make ties,
// exact steps, drifting steps and stalls; and the special values.
inline std::vector<float> sampleSpacings() {
    std::vector<float> spacings;
    const float significands[] = {1.0f, 1.5f, 1.0000001f, 1.3333334f, 1.9999999f, 1.2345678f, 1.6f};
    for (int exponent = -126; exponent <= 127; exponent += bigSweep() ? 1 : 7) {
        for (const float significand : significands) {
            const float spacing = std::ldexp(significand, exponent);
            if (!std::isfinite(spacing)) continue;
            spacings.push_back(spacing);
            spacings.push_back(-spacing);
        }
    }
    const float special[] = {0.0f,
                             -0.0f,
                             0x1p-149f,
                             -0x1p-140f,
                             0x1.8p-127f,
                             0.1f,
                             0.0005f,
                             2.3076925f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::max()};
    spacings.insert(spacings.end(), std::begin(special), std::end(special));
    return spacings;
}

inline std::vector<float> sampleCounts(float longest) {
    std::vector<float> counts = {
        std::numeric_limits<float>::quiet_NaN(), -5, 0, 0.5f, 1, 1.0001f, 2, 3.5f, 97, 1000, longest};
    if (bigSweep()) counts.push_back(3000000);
    return counts;
}

inline std::string describe(float count, float spacing) {
    char text[96];
    std::snprintf(text, sizeof text, "count %a, spacing %a", static_cast<double>(count),
                  static_cast<double>(spacing));
    return text;
}

}  // namespace sensor_layout::testing_samples
