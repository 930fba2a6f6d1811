#include "wall_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "floor_coverage.h"

namespace sensor_layout {
namespace {

std::vector<WallSegment> ringWalls(const Polygon& ring) {
    std::vector<WallSegment> walls;
    for (std::size_t i = 0; i < ring.size(); ++i) walls.push_back({ring[i], ring[(i + 1) % ring.size()]});
    return walls;
}

std::vector<double> areasOf(const WallFaces& found) {
    std::vector<double> areas;
    for (const WallFace& face : found.faces) {
        double area = signedArea(face.outline);
        for (const Polygon& hole : face.holes) area += signedArea(hole);  // holes run clockwise
        areas.push_back(area);
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

// A 5 x 3 room (not a square, so that x and y cannot be taken for each
// other) split at x = 2 by a wall whose foot misses the south wall by a
// hair and whose head runs a hair past the north wall.
TEST(WallFaces, WallsMeetingByAHairSplitTheRoom) {
    std::vector<WallSegment> walls = ringWalls({{0, 0}, {5, 0}, {5, 3}, {0, 3}});
    walls.push_back({{2, 0.0004}, {2, 3.0003}});
    const WallFaces found = facesOfWalls(walls, 0.001);
    const std::vector<double> areas = areasOf(found);
    ASSERT_EQ(areas.size(), 2U);
    EXPECT_NEAR(areas[0], 6.0, 1e-3);
    EXPECT_NEAR(areas[1], 9.0, 1e-3);
    for (const WallFace& face : found.faces) EXPECT_GT(signedArea(face.outline), 0);
    // Beyond the snap, the foot is a loose end and the room stays whole.
    walls.back() = {{2, 0.01}, {2, 3}};
    const WallFaces apart = facesOfWalls(walls, 0.001);
    ASSERT_EQ(apart.faces.size(), 1U);
    EXPECT_NEAR(areasOf(apart)[0], 15.0, 1e-9);
    EXPECT_EQ(apart.loose, 1U);
}

TEST(WallFaces, CrossingWallsAndWallsDrawnTwiceGiveEachFaceOnce) {
    // A cross through a 4 x 2 room, its south wall drawn again in two
    // overlapping pieces, and a stub sticking out of the east wall.
    std::vector<WallSegment> walls = ringWalls({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    walls.push_back({{1, -0.5}, {1, 2.5}});
    walls.push_back({{-0.5, 1.5}, {4.5, 1.5}});
    walls.push_back({{0, 0}, {2.5, 0}});
    walls.push_back({{1.5, 0}, {4, 0}});
    const WallFaces found = facesOfWalls(walls, 1e-6);
    EXPECT_EQ(areasOf(found), (std::vector<double>{0.5, 1.5, 1.5, 4.5}));
    // The cross's four arms beyond the walls.
    EXPECT_EQ(found.loose, 4U);
}

TEST(WallFaces, WallsStandingFreeInsideARoomAreItsHoles) {
    std::vector<WallSegment> walls = ringWalls({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    // A pillar drawn in the walls' layer, and a second one joined to the
    // west wall by a single wall (a bridge, wall on both sides).
    const std::vector<WallSegment> pillar = ringWalls({{2, 1}, {3, 1}, {3, 2}, {2, 2}});
    const std::vector<WallSegment> joined = ringWalls({{4, 2.5}, {4.5, 2.5}, {4.5, 3}, {4, 3}});
    walls.insert(walls.end(), pillar.begin(), pillar.end());
    walls.insert(walls.end(), joined.begin(), joined.end());
    walls.push_back({{0, 2.75}, {4, 2.75}});
    const WallFaces found = facesOfWalls(walls, 1e-6);
    // The room less its two pillars, and each pillar's inside.
    EXPECT_EQ(areasOf(found), (std::vector<double>{0.25, 1.0, 24.0 - 1.0 - 0.25}));
    const auto room = std::max_element(
        found.faces.begin(), found.faces.end(),
        [](const WallFace& a, const WallFace& b) { return signedArea(a.outline) < signedArea(b.outline); });
    ASSERT_EQ(room->holes.size(), 2U);
    for (const Polygon& hole : room->holes) EXPECT_LT(signedArea(hole), 0);
    EXPECT_EQ(found.loose, 1U);
}

TEST(WallFaces, LooseEndsSayWhichWayTheirWallRunsOut) {
    // A wall with a door's gap: two pieces whose ends face each other.
    const std::vector<WallSegment> walls{{{0, 0}, {2, 0}}, {{2.9, 0}, {5, 0}}, {{5, 0}, {5, 3}}};
    std::vector<WallEnd> ends = looseEnds(walls, 1e-6);
    std::sort(ends.begin(), ends.end(),
              [](const WallEnd& a, const WallEnd& b) { return byXThenY(a.at, b.at); });
    ASSERT_EQ(ends.size(), 4U);
    EXPECT_EQ(ends[0].at, (Point{0, 0}));
    EXPECT_EQ(ends[0].out, (Point{-1, 0}));
    EXPECT_EQ(ends[1].at, (Point{2, 0}));
    EXPECT_EQ(ends[1].out, (Point{1, 0}));
    EXPECT_EQ(ends[2].at, (Point{2.9, 0}));
    EXPECT_EQ(ends[2].out, (Point{-1, 0}));
    EXPECT_EQ(ends[3].at, (Point{5, 3}));
    EXPECT_EQ(ends[3].out, (Point{0, 1}));
}

TEST(WallFaces, NothingEnclosedGivesNoFace) {
    EXPECT_TRUE(facesOfWalls({}, 1e-6).faces.empty());
    const WallFaces open = facesOfWalls({{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}}, 1e-6);
    EXPECT_TRUE(open.faces.empty());
    EXPECT_EQ(open.loose, 3U);
}

}  // namespace
}  // namespace sensor_layout
