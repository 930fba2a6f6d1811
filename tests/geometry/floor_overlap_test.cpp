// Rooms over each other, told from rooms beside each other, each case also
// with its rooms mirrored and their corners given the other way round.
#include "floor_overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sensor_layout {
namespace {

Polygon box(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

Floor mirrored(Floor floor) {
    const auto flip = [](Polygon& ring) {
        for (Point& p : ring) p.x = -p.x;
    };
    flip(floor.outline);
    for (Polygon& column : floor.columns) flip(column);
    return floor;
}

Floor reversed(Floor floor) {
    std::reverse(floor.outline.begin(), floor.outline.end());
    for (Polygon& column : floor.columns) std::reverse(column.begin(), column.end());
    return floor;
}

TEST(FloorOverlap, OverTellsFromBeside) {
    const Floor square{box(0, 0, 4, 3), {}};
    const struct {
        const char* name;
        Floor other;
        bool over;
    } cases[] = {
        {"beside, a whole wall shared", {box(4, 0, 8, 3), {}}, false},
        {"beside, along part of a wall", {box(4, 1, 6, 5), {}}, false},
        {"beside, corner to corner", {box(4, 3, 6, 5), {}}, false},
        {"apart", {box(5, 0, 8, 3), {}}, false},
        {"the same room", {box(0, 0, 4, 3), {}}, true},
        {"the same room from another corner", {{{4, 3}, {0, 3}, {0, 0}, {4, 0}}, {}}, true},
        {"the same room with a corner on a wall", {{{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}}, {}}, true},
        {"half of it", {box(0, 0, 2, 3), {}}, true},
        {"inside it, touching no wall", {box(1, 1, 2, 2), {}}, true},
        {"round it", {box(-1, -1, 5, 4), {}}, true},
        {"crossing it", {box(3, 2, 6, 5), {}}, true},
        {"across it, corners outside", {box(1, -1, 2, 4), {}}, true},
        {"a triangle poking in", {{{5, 1}, {3, 1.5}, {5, 2}}, {}}, true},
        // A sliver: a wall drawn a hair over its neighbour's, or a few
        // centimetres, as a map traced by hand draws them.
        {"a wall a hair over", {box(4 - 1e-6, 0, 8, 3), {}}, false},
        {"a wall 5 cm over", {box(3.95, 0, 8, 3), {}}, false},
        {"a wall 5 cm over at one end", {{{3.95, 0}, {8, 0}, {8, 3}, {4, 3}}, {}}, false},
        {"a wall 7 cm over", {box(3.93, 0, 8, 3), {}}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const double slack = kOverlapShare * 3;
        EXPECT_EQ(floorsOverlap(square, each.other, slack), each.over);
        EXPECT_EQ(floorsOverlap(each.other, square, slack), each.over);
        EXPECT_EQ(floorsOverlap(mirrored(square), mirrored(each.other), slack), each.over);
        EXPECT_EQ(floorsOverlap(reversed(square), each.other, slack), each.over);
        EXPECT_EQ(floorsOverlap(square, reversed(each.other), slack), each.over);
    }
}

// A room in another's column is beside it, however the column is drawn;
// in its floor, it is over it.
TEST(FloorOverlap, ARoomInAColumnIsBesideTheRoomRoundIt) {
    const Floor hall{box(0, 0, 10, 8), {box(3, 3, 6, 5)}};
    for (const Floor& hallDrawn : {hall, reversed(hall), mirrored(hall)}) {
        const bool flipped = hallDrawn.outline.front().x < 0 || hallDrawn.outline[1].x < 0;
        const double sign = flipped ? -1 : 1;
        const auto at = [&](Polygon ring) {
            for (Point& p : ring) p.x *= sign;
            return ring;
        };
        EXPECT_FALSE(floorsOverlap(hallDrawn, {at(box(3, 3, 6, 5)), {}}, 0.01));
        EXPECT_FALSE(floorsOverlap(hallDrawn, {at(box(4, 3.5, 5, 4.5)), {}}, 0.01));
        EXPECT_TRUE(floorsOverlap(hallDrawn, {at(box(2, 3, 6, 5)), {}}, 0.01));
        EXPECT_TRUE(floorsOverlap(hallDrawn, {at(box(7, 1, 9, 2)), {}}, 0.01));
    }
}

TEST(FloorOverlap, TheFirstPairIsFoundAmongMany) {
    std::vector<Floor> rooms;
    rooms.reserve(22);
    // A row of rooms beside each other, and two more over rooms 7 and 3.
    for (int i = 0; i < 20; ++i) rooms.push_back({box(4 * i, 0, 4 * i + 4, 3), {}});
    rooms.push_back({box(29, 1, 30, 2), {}});
    rooms.push_back({box(13, 0, 14, 3), {}});
    std::vector<const Floor*> floors;
    floors.reserve(rooms.size());
    for (const Floor& room : rooms) floors.push_back(&room);
    EXPECT_EQ(firstOverlap(floors), (std::pair<std::size_t, std::size_t>{3, 21}));
    floors.pop_back();
    EXPECT_EQ(firstOverlap(floors), (std::pair<std::size_t, std::size_t>{7, 20}));
    floors.pop_back();
    EXPECT_EQ(firstOverlap(floors), std::nullopt);
}

}  // namespace
}  // namespace sensor_layout
