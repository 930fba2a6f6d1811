/*
 * Checks disc areas within a polygon, smallest enclosing circles and rounding to float precision.
 * The first two are held against a second way of getting the answer: the closed rectangle formula,
 * and a search over pairs and triples of points.
 */
#include "geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "grid_coverage.h"
#include "unit_sequence.h"

namespace sensor_layout {
namespace {

TEST(DiscArea, PolygonAgreesWithTheRectangleFormula) {
    const std::vector<Point> rectangle = {{0.0, 0.0}, {3.0, 0.0}, {3.0, 2.0}, {0.0, 2.0}};
    // The centres lie inside, on a corner, near a side and outside; from {5, 1}, 2 away from the
    // rectangle, only radius 4 reaches it.
    const Point centres[] = {{1.0, 1.0}, {0.0, 0.0}, {2.9, 0.3}, {5.0, 1.0}, {1.5, 1.0}};
    for (const Point c : centres) {
        for (const double radius : {0.3, 1.0, 1.7, 4.0}) {
            EXPECT_NEAR(polygonDiscArea(rectangle, c, radius),
                        discRectangleArea(c.x, c.y, radius, 0, 3, 0, 2), 1e-12)
                << c.x << "," << c.y << " r " << radius;
        }
    }
}

TEST(SmallestCircle, CentreOfTheSmallestEnclosingCircle) {
    // The point at {1, 0.2} lies within the circle of the other four and must not shift its
    // centre; averaging the points would give y = 0.84.
    const Point centre = smallestCircleCentre({{0, 0}, {2, 0}, {1, 0.2}, {0, 2}, {2, 2}});
    EXPECT_NEAR(centre.x, 1.0, 1e-12);
    EXPECT_NEAR(centre.y, 1.0, 1e-12);
    // No circle passes through three points on a line, so the two ends decide: (0 + 4) / 2 = 2.
    const Point line = smallestCircleCentre({{0, 0}, {1, 0}, {4, 0}});
    EXPECT_NEAR(line.x, 2.0, 1e-12);
}

// A point is written as floats: each coordinate the nearest float.
TEST(Written, RoundsEachCoordinateToTheNearestFloat) {
    // Floats near 1e10 are 1024 apart, so the added 1 is lost.
    const Point p = written({0.1, 1e10 + 1.0});
    EXPECT_EQ(p.x, static_cast<double>(0.1f));
    EXPECT_EQ(p.y, 1e10);
    EXPECT_EQ(written(p), p);
    EXPECT_EQ(written(std::vector<Point>{{2.5, 1.0 / 3}}),
              (std::vector<Point>{{2.5, static_cast<double>(1.0f / 3)}}));
}

// The smallest circle round a set of points beside the plain search: of the
// circles on every pair and through every triple that hold all the points,
// the smallest.
TEST(SmallestCircle, AgreesWithEveryPairAndTriple) {
    UnitSequence next(7);
    for (int trial = 0; trial < 60; ++trial) {
        Polygon corners;
        const std::size_t count = 1 + static_cast<std::size_t>(next() * 12);
        // Every third trial lies far from the origin, where doubles keep fewer digits after the
        // point.
        const double offset = trial % 3 == 0 ? 512345.678 : 0.0;
        for (std::size_t i = 0; i < count; ++i)
            corners.push_back({offset + next() * 10, -offset + next() * 4});
        const Point centre = smallestCircleCentre(corners);
        double radius = 0.0;
        for (const Point p : corners) radius = std::max(radius, std::hypot(p.x - centre.x, p.y - centre.y));
        // A single point has no pair to try, so its best radius starts at zero.
        double best = count == 1 ? 0.0 : std::numeric_limits<double>::infinity();
        // Measuring to the farthest point makes any candidate hold them all, so a poor centre only
        // gives a larger radius.
        const auto tryCircle = [&](Point at) {
            double reach = 0.0;
            for (const Point p : corners) reach = std::max(reach, std::hypot(p.x - at.x, p.y - at.y));
            best = std::min(best, reach);
        };
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                tryCircle({(corners[i].x + corners[j].x) / 2, (corners[i].y + corners[j].y) / 2});
                for (std::size_t k = j + 1; k < count; ++k) {
                    const Point a = corners[i], b = corners[j], c = corners[k];
                    // Zero when the three points are on a line; the pairs cover that case.
                    const double d = 2 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
                    if (d == 0) continue;
                    const double b2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                    const double c2 = (c.x - a.x) * (c.x - a.x) + (c.y - a.y) * (c.y - a.y);
                    tryCircle({a.x + ((c.y - a.y) * b2 - (b.y - a.y) * c2) / d,
                               a.y + ((b.x - a.x) * c2 - (c.x - a.x) * b2) / d});
                }
            }
        }
        // The tolerance grows with the offset, to about 5e-4 for the shifted trials.
        EXPECT_NEAR(radius, best, 1e-9 * (1 + offset)) << trial;
    }
}

}  // namespace
}  // namespace sensor_layout
