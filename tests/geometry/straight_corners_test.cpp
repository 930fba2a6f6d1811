// Corners that do not turn taken out for the searches: whole runs of them
// on a wall, each within the tolerance of what is left, and nothing that
// turns by more.
#include "straight_corners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace sensor_layout {
namespace {

double distanceToRing(Point p, const Polygon& ring) {
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < ring.size(); ++i)
        nearest = std::min(nearest, distance(p, closestOnSegment(p, ring[i], ring[(i + 1) % ring.size()])));
    return nearest;
}

TEST(StraightCorners, RunsOnAWallGoWhateverCornerTheRingStartsAt) {
    // A 10 x 5 room, its bottom wall drawn with 1,000 corners and its right
    // wall with a node a hair off its line, started mid-wall.
    Polygon ring;
    for (int i = 500; i < 1000; ++i) ring.push_back({10.0 * i / 1000, 0});
    ring.push_back({10, 0});
    ring.push_back({10 + 1e-12, 2.5});
    ring.push_back({10, 5});
    ring.push_back({0, 5});
    for (int i = 0; i < 500; ++i) ring.push_back({10.0 * i / 1000, 0});
    const Polygon fewer = withoutStraightCorners(ring, 1e-9);
    EXPECT_EQ(fewer, (Polygon{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
}

TEST(StraightCorners, WhatTurnsStays) {
    const struct {
        const char* name;
        Polygon ring;
        Polygon kept;
    } cases[] = {
        {"a triangle", {{0, 0}, {4, 0}, {0, 3}}, {{0, 0}, {4, 0}, {0, 3}}},
        // A door node a micrometre into the room turns more than a nanometre.
        {"a node just beyond",
         {{0, 0}, {5, 1e-6}, {10, 0}, {10, 5}, {0, 5}},
         {{0, 0}, {5, 1e-6}, {10, 0}, {10, 5}, {0, 5}}},
        // A spike of no width: its tip lies on its walls' line, not between
        // their ends.
        {"a spike",
         {{0, 0}, {10, 0}, {10, 2}, {14, 2}, {10, 2}, {10, 5}, {0, 5}},
         {{0, 0}, {10, 0}, {10, 2}, {14, 2}, {10, 2}, {10, 5}, {0, 5}}},
        // Nothing left but a line: the ring as it is.
        {"a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(withoutStraightCorners(c.ring, 1e-9), c.kept) << c.name;
}

TEST(StraightCorners, AShallowArcIsNotFlattenedBeyondTheTolerance) {
    // A wall bowed by 1e-6 over 10 m in 2,000 corners: each is far within
    // the tolerance of its neighbours' chord, the middle of the arc is not
    // of the whole chord.
    Polygon ring{{10, 5}, {0, 5}};
    for (int i = 0; i <= 2000; ++i) {
        const double x = 10.0 * i / 2000;
        ring.push_back({x, -1e-6 * 4 * x * (10 - x) / 100});  // 1e-6 below the chord at x = 5
    }
    constexpr double kTolerance = 1e-7;
    const Polygon fewer = withoutStraightCorners(ring, kTolerance);
    EXPECT_LT(fewer.size(), ring.size() / 10);
    EXPECT_GT(fewer.size(), 4U);
    for (const Point p : ring) EXPECT_LE(distanceToRing(p, fewer), kTolerance) << p.x << ", " << p.y;
}

}  // namespace
}  // namespace sensor_layout
