// The exact point cover against the plainest search there is: every way of
// splitting a handful of points into groups, a group held by one disc when
// its smallest enclosing circle is within the radius.
#include "point_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace sensor_layout {
namespace {

// The fewest groups, each within one disc, by trying every partition.
std::uint64_t fewestGroups(const std::vector<Point>& points, double radius) {
    std::vector<std::vector<Point>> groups;
    std::uint64_t best = points.size();
    const std::function<void(std::size_t)> place = [&](std::size_t i) {
        if (groups.size() >= best) return;
        if (i == points.size()) {
            best = groups.size();
            return;
        }
        const auto fits = [&](const std::vector<Point>& group) {
            const Point centre = smallestCircleCentre(group);
            for (const Point p : group) {
                if (distance(centre, p) > radius) return false;
            }
            return true;
        };
        // By index: the groups grow deeper in.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            groups[g].push_back(points[i]);
            if (fits(groups[g])) place(i + 1);
            groups[g].pop_back();
        }
        groups.push_back({points[i]});
        place(i + 1);
        groups.pop_back();
    };
    place(0);
    return best;
}

TEST(PointCover, TheFewestDiscsAreTheFewestGroups) {
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525U + 1013904223U;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int trial = 0; trial < 1000; ++trial) {
        const std::size_t n = 3 + static_cast<std::size_t>(trial % 8);
        const double side = 1.5 + 1.5 * next();
        std::vector<Point> points;
        for (std::size_t i = 0; i < n; ++i) points.push_back({side * next(), side * next()});
        const PointCover cover = fewestDiscsCovering(points, 1.0, 1000000);
        ASSERT_TRUE(cover.exact) << trial;
        // Within a ten-millionth of the radius, as the search takes discs.
        EXPECT_EQ(cover.discs, fewestGroups(points, 1.0 + 1e-7)) << trial;
        ASSERT_EQ(cover.centres.size(), cover.discs);
        for (const Point p : points) {
            EXPECT_TRUE(std::any_of(cover.centres.begin(), cover.centres.end(), [&](Point c) {
                return distance(c, p) <= 1.0 + 1e-7;
            })) << trial;
        }
    }
}

// Out of steps, the count is still one no cover goes below.
TEST(PointCover, CutShortItIsStillABound) {
    std::vector<Point> lattice;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 8; ++j) lattice.push_back({0.5 * i, 0.5 * j});
    }
    const PointCover whole = fewestDiscsCovering(lattice, 1.0, 100000000);
    const PointCover cut = fewestDiscsCovering(lattice, 1.0, 10);
    ASSERT_TRUE(whole.exact);
    EXPECT_FALSE(cut.exact);
    EXPECT_GE(cut.discs, 1U);
    EXPECT_LE(cut.discs, whole.discs);
    EXPECT_TRUE(cut.centres.empty());
}

}  // namespace
}  // namespace sensor_layout
