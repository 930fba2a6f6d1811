// Layout arithmetic and the running-sum position lists.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "layout.h"
#include "position_runs.h"

namespace sensor_layout {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Same bits, so -0 differs from 0 and any nan equals any nan.
::testing::AssertionResult sameFloat(float expected, float actual) {
    const bool same = (std::isnan(expected) && std::isnan(actual)) ||
                      std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << actual;
}

std::vector<float> positions(float count, float spacing) {
    std::vector<float> result;
    for (const float position : sidePositions(count, spacing)) result.push_back(position);
    return result;
}

struct LayoutCase {
    RoomInput input;
    RoomLayout expected;
};

TEST(ComputeLayout, EveryStepRoundedToBinary32) {
    const LayoutCase cases[] = {
        // 10/3 = 3.3333333; spacing 10 / 4.333333 = 2.3076925.
        {{3, 10, 10}, {0x1.aaaaaap+1f, 0x1.aaaaaap+1f, 0x1.638e38p+3f, 0x1.276278p+1f, 0x1.276278p+1f}},
        {{2, 10, 6}, {5, 3, 15, 0x1.aaaaaap+0f, 1.5f}},
        {{5, 4, 3}, {0.8f, 0.6f, 0x1.eb852p-2f /* 0.48000002 */, 0x1.1c71c8p+1f, 1.875f}},
        {{4, 4, 8}, {1, 2, 2, 2, 0x1.555556p+1f}},
        {{1, 0, 5}, {0, 5, 0, 0, 0x1.aaaaaap-1f}},
        // Range zero: an infinite count and zero spacing, or nan for an empty side.
        {{0, 5, 0}, {kInf, kNan, kNan, 0, kNan}},
        {{0, 0, 0}, {kNan, kNan, kNan, kNan, kNan}},
        {{-0.0f, 5, -5}, {-kInf, kInf, -kInf, -0.0f, -0.0f}},
        // Negative counts: spacing larger than the side between -1 and 0, infinite at -1.
        {{-20, 10, 10}, {-0.5f, -0.5f, 0.25f, 20, 20}},
        {{2, -2, 3}, {-1, 1.5f, -1.5f, -kInf, 1.2f}},
        // A quotient beyond binary32 is an infinite count.
        {{1e-30f, 1e10f, 1}, {kInf, 1e30f, kInf, 0, 0x1.4484cp-100f}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "s=" << c.input.s << " l=" << c.input.l << " b=" << c.input.b);
        const RoomLayout actual = computeLayout(c.input);
        EXPECT_TRUE(sameFloat(c.expected.ln, actual.ln)) << "ln";
        EXPECT_TRUE(sameFloat(c.expected.bn, actual.bn)) << "bn";
        EXPECT_TRUE(sameFloat(c.expected.tn, actual.tn)) << "tn";
        EXPECT_TRUE(sameFloat(c.expected.ls, actual.ls)) << "ls";
        EXPECT_TRUE(sameFloat(c.expected.bs, actual.bs)) << "bs";
    }
}

TEST(SidePositions, RunningSumOfTheSpacing) {
    const std::vector<float> fourOnTen = positions(0x1.aaaaaap+1f, 0x1.276278p+1f);
    const std::vector<float> expected = {2.3076925f, 4.6153851f, 6.9230776f, 9.2307701f};
    ASSERT_EQ(fourOnTen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(sameFloat(expected[i], fourOnTen[i]));

    EXPECT_EQ(positions(5, 0x1.aaaaaap+0f),
              (std::vector<float>{1.6666666f, 3.3333333f, 5, 6.6666665f, 8.333333f}));
    EXPECT_EQ(positions(3, 1.5f), (std::vector<float>{1.5f, 3, 4.5f}));
    EXPECT_EQ(positions(1, 2), (std::vector<float>{2}));
    EXPECT_EQ(positions(2, 0x1.555556p+1f), (std::vector<float>{2.6666667f, 5.3333335f}));
}

TEST(SidePositions, DriftOfTheRunningSumIsKept) {
    // Range 0.25 on length 50: 200 positions spaced 0.24875621.
    const RoomLayout layout = computeLayout({0.25f, 50, 1});
    const std::vector<float> listed = positions(layout.ln, layout.ls);
    ASSERT_EQ(listed.size(), 200u);
    EXPECT_TRUE(sameFloat(49.005009f, listed[196]));
    EXPECT_FALSE(sameFloat(197 * layout.ls, listed[196]));
}

TEST(SidePositions, FirstPositionIsAlwaysListed) {
    for (const float count : {kNan, -kInf, -5.0f, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f}) {
        const std::vector<float> listed = positions(count, 7.5f);
        ASSERT_EQ(listed.size(), 1u) << count;
        EXPECT_EQ(listed[0], 7.5f);
    }
    const std::vector<float> nanSpacing = positions(kNan, kNan);
    ASSERT_EQ(nanSpacing.size(), 1u);
    EXPECT_TRUE(std::isnan(nanSpacing[0]));
}

// How many positions a count lists: the one table of these facts, checked
// against the plain counter loop wherever that loop is quick to run.
TEST(SidePositions, HowManyPositionsACountLists) {
    const struct {
        float count;
        std::uint64_t listed;
    } cases[] = {
        {kNan, 1},
        {-kInf, 1},
        {-3.0f, 1},
        {0.0f, 1},
        {0.25f, 1},
        {1.0f, 1},
        {0x1.000002p+0f, 2},  // just above one
        {1.5f, 2},
        {2.0f, 2},
        {3.0f, 3},
        {3.0001f, 4},
        {1000.0f, 1000},
        {16777215.0f, 16777215},
        {16777216.0f, 16777216},  // 2^24: the counter still converts exactly
        {16777218.0f, 16777218},
        // Above 2^24 the counter converts with rounding, and the list comes up short.
        {16777220.0f, 16777219},
        {16777222.0f, 16777222},
        {33554432.0f, 33554431},  // 2^25
        {33554436.0f, 33554435},
        // The counter stops at 2^31 - 64, whose conversion rounds up to 2^31.
        {2147483648.0f, 2147483584},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.count);
        EXPECT_EQ(positionCount(c.count), c.listed);
        EXPECT_EQ(expectedPositions(c.count), c.listed);
        EXPECT_FALSE(positionsAreEndless(c.count));
        if (c.listed <= 33554435) {
            std::uint64_t plain = 0;
            for ([[maybe_unused]] const float position : sidePositions(c.count, 1.0f)) ++plain;
            EXPECT_EQ(plain, c.listed);
        }
    }
}

TEST(SidePositions, EndlessCountsListNothing) {
    for (const float count : {0x1.000002p+31f, 3e9f, kInf}) {
        EXPECT_TRUE(positionsAreEndless(count)) << count;
        EXPECT_EQ(expectedPositions(count), 0u) << count;
    }
    for (const float count : {kNan, -kInf, 0.0f, 2147483648.0f}) EXPECT_FALSE(positionsAreEndless(count));
}

}  // namespace
}  // namespace sensor_layout
