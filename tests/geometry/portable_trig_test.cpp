#include "portable_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "unit_sequence.h"

namespace sensor_layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// How many units in the last place `value` lies from the C library's `reference`.
double unitsApart(double value, double reference) {
    const double size = std::fabs(reference);
    return std::fabs(value - reference) / (std::nextafter(size, kInfinity) - size);
}

// Within a few units in the last place of the C library, over the angles
// and slopes a plan meets, the steep parts and the quadrant edges included.
TEST(PortableTrig, AgreesWithTheCLibraryToAFewUnitsInTheLastPlace) {
    UnitSequence sequence(20261217);
    for (int i = 0; i < 200000; ++i) {
        const double angle = (2 * sequence() - 1) * 20;
        // Near a zero of sine or cosine the reference itself is only good
        // to its absolute error; elsewhere a few ulps.
        if (std::fabs(std::sin(angle)) > 1e-3) {
            EXPECT_LE(unitsApart(portable::sin(angle), std::sin(angle)), 4) << angle;
        }
        if (std::fabs(std::cos(angle)) > 1e-3) {
            EXPECT_LE(unitsApart(portable::cos(angle), std::cos(angle)), 4) << angle;
        }
        const double slope = std::tan((sequence() - 0.5) * 3.14);
        EXPECT_LE(unitsApart(portable::atan(slope), std::atan(slope)), 4) << slope;
        const double y = 2 * sequence() - 1;
        const double x = 2 * sequence() - 1;
        EXPECT_LE(unitsApart(portable::atan2(y, x), std::atan2(y, x)), 4) << y << ", " << x;
        EXPECT_LE(unitsApart(portable::asin(y), std::asin(y)), 4) << y;
        EXPECT_LE(unitsApart(portable::acos(y), std::acos(y)), 4) << y;
    }
}

// The quadrants, signed zeros and infinities as the C library gives them:
// a cell's corner straight behind its sensor is half a turn away, on
// whichever side the zero's sign puts it.
TEST(PortableTrig, QuadrantsSignedZerosAndInfinities) {
    const double pi = std::numbers::pi;
    struct Case {
        double y, x, angle;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0},           {-0.0, 1.0, -0.0},
        {0.0, -1.0, pi},           {-0.0, -1.0, -pi},
        {0.0, 0.0, 0.0},           {-0.0, 0.0, -0.0},
        {0.0, -0.0, pi},           {-0.0, -0.0, -pi},
        {1.0, 0.0, pi / 2},        {-1.0, -0.0, -pi / 2},
        {1.0, 1.0, pi / 4},        {1.0, -1.0, 3 * pi / 4},
        {-1.0, -1.0, -3 * pi / 4}, {kInfinity, 1.0, pi / 2},
        {1.0, -kInfinity, pi},     {-kInfinity, -kInfinity, -3 * pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
        const double angle = portable::atan2(c.y, c.x);
        EXPECT_LE(unitsApart(angle, c.angle), 1);
        EXPECT_EQ(std::signbit(angle), std::signbit(c.angle));
    }
    EXPECT_TRUE(std::signbit(portable::sin(-0.0)));
    EXPECT_EQ(portable::cos(0.0), 1.0);
    EXPECT_EQ(portable::acos(1.0), 0.0);
    EXPECT_EQ(portable::asin(-1.0), -pi / 2);
    EXPECT_EQ(portable::atan(kInfinity), pi / 2);
    EXPECT_EQ(portable::atan(-kInfinity), -pi / 2);
    EXPECT_TRUE(std::isnan(portable::sin(kInfinity)));
    EXPECT_TRUE(std::isnan(portable::atan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(portable::asin(1.5)));
}

// The same bits on every platform this suite runs on: these were computed
// once and must come out exactly, whatever C library the build links.
TEST(PortableTrig, TheSameBitsEverywhere) {
    EXPECT_EQ(portable::sin(0.5), 0x1.eaee8744b05fp-2);
    EXPECT_EQ(portable::cos(2.5), -0x1.9a2f7ef858b7dp-1);
    EXPECT_EQ(portable::sin(17.3), -0x1.ffe26f29abd25p-1);
    EXPECT_EQ(portable::atan(0.3), 0x1.2a73a661eaf06p-2);
    EXPECT_EQ(portable::atan2(-0.7, -0.2), -0x1.d95e5ac22d08dp+0);
    EXPECT_EQ(portable::asin(0.9), 0x1.1ea93705fa172p+0);
    EXPECT_EQ(portable::acos(-0.3), 0x1.e0200bbc96ad9p+0);
}

}  // namespace
}  // namespace sensor_layout
