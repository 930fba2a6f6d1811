// Spots clear of the walls: the distance to the nearest wall, and the
// nearest clear spot against the nearest of a fine lattice of clear points.
#include "floor_clearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "turned_polygon.h"

namespace sensor_layout {
namespace {

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// An L whose inner corner is reflex, with a square column in its foot.
Floor lWithColumn() { return {{{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 6}, {0, 6}}, {rectangle(5, 1, 6, 2)}}; }

TEST(FloorClearance, WallDistanceAndStandingClear) {
    const Floor floor = lWithColumn();
    struct Row {
        Point p;
        double distance;  // to the nearest wall or column's edge
        bool onFloor;
    };
    const Row rows[] = {
        {{1, 1}, 1.0, true},      {{0.25, 5}, 0.25, true},  // near the far wall, not the corner
        {{3.6, 3.8}, 0.6, false},                           // outside the L, past its inner walls
        {{2.4, 2.2}, 1.0, true},   // the reflex corner (3, 3) itself is nearest, 3 4 5
        {{2.4, 3.5}, 0.6, true},   // past the reflex corner, the wall x = 3
        {{5.5, 1.5}, 0.5, false},  // inside the column
        {{5.5, 0.4}, 0.4, true},   // between the column and the wall: the wall
        {{6.3, 2.4}, 0.5, true},   // diagonal from the column's corner (6, 2): 0.3 0.4 0.5
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.p.x) + ", " + std::to_string(row.p.y));
        EXPECT_NEAR(wallDistance(row.p, floor), row.distance, 1e-12);
        // Clear at exactly its distance, not a hair beyond, and never off the floor.
        EXPECT_EQ(standsClear(row.p, floor, row.distance * (1 - 1e-12)), row.onFloor);
        EXPECT_FALSE(standsClear(row.p, floor, row.distance * (1 + 1e-12)));
    }
    // At least the clearance: exactly it is clear.
    EXPECT_TRUE(standsClear({1, 1}, floor, 1.0));
    EXPECT_TRUE(standsClear({0.25, 5}, floor, 0.25));
}

// The clear points of a lattice over the floor's bounds, `step` apart.
std::vector<Point> clearLattice(const Floor& floor, double clearance, double step) {
    const auto [left, bottom, right, top] = boxOf(floor.outline);
    std::vector<Point> clear;
    for (double x = left; x <= right; x += step) {
        for (double y = bottom; y <= top; y += step) {
            if (standsClear({x, y}, floor, clearance)) clear.push_back({x, y});
        }
    }
    return clear;
}

double nearestOf(Point p, const std::vector<Point>& points) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const Point q : points) nearest = std::min(nearest, std::hypot(q.x - p.x, q.y - p.y));
    return nearest;
}

Floor turnedFloor(const Floor& floor, double angle, Point offset) {
    Floor result{turnedPolygon(floor.outline, angle, offset), {}};
    for (const Polygon& column : floor.columns)
        result.columns.push_back(turnedPolygon(column, angle, offset));
    return result;
}

TEST(FloorClearance, TheNearestClearSpotIsNoFartherThanTheLatticeFinds) {
    struct Case {
        const char* name;
        Floor floor;  // turned by `angle` about the origin, then moved by `offset`
        double angle;
        Point offset;
        double clearance;
    };
    const Case cases[] = {
        {"an L with a column", lWithColumn(), 0.0, {0, 0}, 0.4},
        {"the L, far clearance", lWithColumn(), 0.0, {0, 0}, 0.9},
        {"a narrow gap beside the column", lWithColumn(), 0.0, {0, 0}, 0.6},
        {"the L turned and far away", lWithColumn(), 0.7, {512345.678, 7034567.25}, 0.4},
        {"a corridor", {rectangle(0, 0, 10, 1), {}}, 0.0, {0, 0}, 0.45},
        // Between the tips the nearest clear spots are where the circles
        // round both tips cross.
        {"between two columns' tips",
         {rectangle(0, 0, 9, 6),
          {{{2, 3}, {3, 2.7}, {4, 3}, {3, 3.3}}, {{5, 3}, {6, 2.7}, {7, 3}, {6, 3.3}}}},
         0.0,
         {0, 0},
         0.6},
    };
    constexpr double kStep = 0.01;
    constexpr double kWithin = 1.2;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Floor floor = turnedFloor(each.floor, each.angle, each.offset);
        const std::vector<Point> lattice = clearLattice(floor, each.clearance, kStep);
        // Where spots are asked for: the walls' and columns' corners, and a
        // lattice over the floor, the column and outside.
        Polygon asked = each.floor.outline;
        for (const Polygon& column : each.floor.columns)
            asked.insert(asked.end(), column.begin(), column.end());
        for (int i = -2; i <= 18; i += 3) {
            for (int j = -2; j <= 13; j += 3) asked.push_back({0.5 * i + 0.13, 0.5 * j + 0.07});
        }
        asked.push_back({4.5, 3.0});
        for (const Point p : turnedPolygon(asked, each.angle, each.offset)) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            const double nearest = nearestOf(p, lattice);
            const std::optional<Point> spot = nearestClearSpot(p, floor, each.clearance, kWithin);
            if (!spot) {
                EXPECT_GT(nearest, kWithin);
                continue;
            }
            EXPECT_TRUE(standsClear(*spot, floor, each.clearance));
            const double distance = std::hypot(spot->x - p.x, spot->y - p.y);
            EXPECT_LE(distance, kWithin);
            EXPECT_LE(distance, nearest + 1e-7);
            // The lattice is fine enough to come near it, where it finds any.
            if (nearest <= kWithin) {
                EXPECT_GE(distance, nearest - 2 * kStep);
            }
        }
    }
}

}  // namespace
}  // namespace sensor_layout
