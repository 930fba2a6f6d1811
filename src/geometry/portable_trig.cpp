#include "portable_trig.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sensor_layout::portable {
namespace {

// Each the double nearest the constant named.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kHalfPiRest = 6.123233995736766e-17;  // pi / 2 - kHalfPi
// The half pi again as a sum of two for reducing angles: the first to 33
// bits, so that its product with any whole number of quarter turns below
// 2^20 is exact, and the nearest double to the rest.
constexpr double kHalfPiHead = 1.5707963267341256;
constexpr double kHalfPiTail = 6.077100506506192e-11;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kSixthPi = 0.5235987755982989;
constexpr double kRootThree = 1.7320508075688772;
constexpr double kTanTwelfthPi = 0.2679491924311227;  // 2 - sqrt(3)

// Series on |r| <= pi / 4, by Horner's rule from the last term: at that
// size the terms left out are below 1e-18 of the sum. Their coefficients,
// (-1)^k / (2k + 1)! for the sine and (-1)^k / (2k)! for the cosine, are
// made once by the compiler, which rounds each step as IEEE 754 does at
// run time (the factorials, up to 22!, are exact in a double).
constexpr int kSineTerms = 11;  // r, r^3 / 3!, ..., r^21 / 21!

// (-1)^k / (2k + first)! for k = 0, 1, ...: first 1 for the sine, 0 for
// the cosine.
template <std::size_t Terms>
constexpr std::array<double, Terms> alternatingInverseFactorials(int first) {
    std::array<double, Terms> coefficients{};
    double factorial = 1.0;  // of 2k + first
    for (std::size_t k = 0; k < Terms; ++k) {
        const double n = 2.0 * static_cast<double>(k) + first;
        if (k > 0) factorial *= (n - 1) * n;
        coefficients[k] = (k % 2 == 0 ? 1.0 : -1.0) / factorial;
    }
    return coefficients;
}

constexpr auto kSine = alternatingInverseFactorials<kSineTerms>(1);
constexpr auto kCosine = alternatingInverseFactorials<kSineTerms + 1>(0);

// The sum of coefficient k times u^k.
template <std::size_t Terms>
double horner(const std::array<double, Terms>& coefficients, double u) {
    double sum = 0.0;
    for (std::size_t k = Terms; k-- > 0;) sum = coefficients[k] + u * sum;
    return sum;
}

double sinNearZero(double r) { return r * horner(kSine, r * r); }

double cosNearZero(double r) { return horner(kCosine, r * r); }

// The angle less a whole number of quarter turns, and that number mod 4.
double reduced(double x, int& quadrant) {
    const double turns = std::nearbyint(x / kHalfPi);
    quadrant = static_cast<int>(static_cast<std::int64_t>(std::fmod(turns, 4.0) + 4.0) % 4);
    return (x - turns * kHalfPiHead) - turns * kHalfPiTail;
}

// atan on |t| <= 2 - sqrt(3) by its series t - t^3 / 3 + t^5 / 5 - ...,
// whose terms past the 16th are below 1e-19 there.
constexpr std::array<double, 17> arcTangentCoefficients() {
    std::array<double, 17> coefficients{};
    for (std::size_t k = 0; k < coefficients.size(); ++k)
        coefficients[k] = (k % 2 == 0 ? 1.0 : -1.0) / (2.0 * static_cast<double>(k) + 1);
    return coefficients;
}

constexpr std::array<double, 17> kArcTangent = arcTangentCoefficients();

double atanNearZero(double t) { return t * horner(kArcTangent, t * t); }

// atan on 0 <= a <= 1: above tan(pi / 12) by atan(a) = pi / 6 + atan(t)
// with t = (a sqrt(3) - 1) / (sqrt(3) + a), which lies below it.
double atanUpToOne(double a) {
    if (a <= kTanTwelfthPi) return atanNearZero(a);
    return kSixthPi + atanNearZero((a * kRootThree - 1.0) / (kRootThree + a));
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return x - x;  // NaN, as the C library gives
    if (x == 0.0) return x;               // keeps the sign of zero
    int quadrant = 0;
    const double r = reduced(x, quadrant);
    switch (quadrant) {
        case 0: return sinNearZero(r);
        case 1: return cosNearZero(r);
        case 2: return -sinNearZero(r);
        default: return -cosNearZero(r);
    }
}

double cos(double x) {
    if (!std::isfinite(x)) return x - x;
    int quadrant = 0;
    const double r = reduced(x, quadrant);
    switch (quadrant) {
        case 0: return cosNearZero(r);
        case 1: return -sinNearZero(r);
        case 2: return -cosNearZero(r);
        default: return sinNearZero(r);
    }
}

double atan(double x) {
    if (std::isnan(x)) return x;
    if (x == 0.0) return x;
    const double a = std::fabs(x);
    // Above 1, atan(a) = pi / 2 - atan(1 / a), the small rest added first.
    const double angle = a <= 1.0 ? atanUpToOne(a) : kHalfPi - (atanUpToOne(1.0 / a) - kHalfPiRest);
    return x < 0 ? -angle : angle;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool below = std::signbit(y);
    double angle = 0.0;
    if (std::isinf(x) && std::isinf(y)) {
        angle = x > 0 ? kQuarterPi : 3 * kQuarterPi;
    } else if (x == 0.0 && y == 0.0) {
        angle = std::signbit(x) ? kPi : 0.0;
    } else if (x == 0.0 || std::isinf(y)) {
        angle = kHalfPi;
    } else {
        const double a = atan(std::fabs(y) / std::fabs(x));
        angle = x > 0 ? a : kPi - (a - 2 * kHalfPiRest);
    }
    return below ? -angle : angle;
}

double asin(double x) { return atan2(x, std::sqrt((1.0 - x) * (1.0 + x))); }

double acos(double x) { return atan2(std::sqrt((1.0 - x) * (1.0 + x)), x); }

}  // namespace sensor_layout::portable
