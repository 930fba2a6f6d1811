#include "text_runs.h"
#include "binary32.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "decimal_rounding.h"
#include "number_format.h"

namespace sensor_layout {
namespace {

// 10^n to the nearest float, n = kFirstScale..: a first guess at where a
// rounded value's text ends, which is then checked exactly.
constexpr int kFirstScale = -21;
constexpr float kPowersOfTenApproximate[] = {
    1e-21f, 1e-20f, 1e-19f, 1e-18f, 1e-17f, 1e-16f, 1e-15f, 1e-14f, 1e-13f, 1e-12f, 1e-11f,
    1e-10f, 1e-9f,  1e-8f,  1e-7f,  1e-6f,  1e-5f,  1e-4f,  1e-3f,  1e-2f,  1e-1f,  1e0f,
    1e1f,   1e2f,   1e3f,   1e4f,   1e5f,   1e6f,   1e7f,   1e8f,   1e9f,   1e10f,  1e11f,
    1e12f,  1e13f,  1e14f,  1e15f,  1e16f,  1e17f,  1e18f,  1e19f,
};
constexpr int kScaleCount = static_cast<int>(std::size(kPowersOfTenApproximate));

float nextUp(float positive) { return binary32::floatOf(binary32::bitsOf(positive) + 1); }
float nextDown(float positive) { return binary32::floatOf(binary32::bitsOf(positive) - 1); }

// True when the positive float `value` rounds to `rounded` by the integer route.
bool roundsTo(float value, int precision, RoundedDecimal rounded) {
    RoundedDecimal actual;
    return roundByIntegers(binary32::bitsOf(value), value, precision, actual) && actual == rounded;
}

// True when the positive float `value` is on the integer route and rounds to
// something other than `rounded`. Off the route nothing is known, which must
// never be taken for a different text.
bool roundsOtherwise(float value, int precision, RoundedDecimal rounded) {
    RoundedDecimal actual;
    return roundByIntegers(binary32::bitsOf(value), value, precision, actual) && !(actual == rounded);
}

// The smallest float above `value` whose rounding differs from `rounded`, the
// rounding of `value`; 0 where it cannot be pinned down cheaply. Rounding is
// monotonic, so every float from `value` up to just below the answer shares
// the text.
float firstFloatWithOtherText(float value, int precision, RoundedDecimal rounded) {
    const int scale = rounded.exponent - precision + 1;
    if (scale < kFirstScale || scale - kFirstScale >= kScaleCount) return 0.0f;
    // The texts change at (digits + 1/2) x 10^scale; a float estimate of it
    // is within a few floats of the answer.
    const float halfUp = static_cast<float>(2 * rounded.digits + 1);
    float candidate = halfUp * kPowersOfTenApproximate[scale - kFirstScale] * 0.5f;
    if (!(candidate > value)) candidate = nextUp(value);
    constexpr int kMaxSteps = 8;
    for (int step = 0; step < kMaxSteps && roundsTo(candidate, precision, rounded); ++step) {
        candidate = nextUp(candidate);
    }
    for (int step = 0; step < kMaxSteps; ++step) {
        const float below = nextDown(candidate);
        if (below <= value || roundsTo(below, precision, rounded)) break;
        candidate = below;
    }
    const float below = nextDown(candidate);
    const bool pinned = roundsOtherwise(candidate, precision, rounded) &&
                        (below == value || roundsTo(below, precision, rounded));
    return pinned ? candidate : 0.0f;
}

}  // namespace

float firstMagnitudeWithOtherText(float magnitude, int precision) {
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    const std::uint32_t bits = binary32::bitsOf(magnitude);
    RoundedDecimal rounded;
    if (bits == 0 || bits >= binary32::kInfinityBits || !roundByIntegers(bits, magnitude, precision, rounded))
        return 0.0f;
    return firstFloatWithOtherText(magnitude, precision, rounded);
}

}  // namespace sensor_layout
