// Where a sensor's label goes beside its dot: clear of the other labels
// and dots, and on its own room's floor where a side of the dot allows.
#include "drawing_legends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sensor_layout {
namespace {

// 10 wide, 6 high, with a column: labels 2 wide and 0.5 high, dots 0.1.
const Floor kRoom{{{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {{{4, 2}, {5, 2}, {5, 3}, {4, 3}}}};
constexpr double kWidth = 2.0;
constexpr double kHeight = 0.5;
constexpr double kMarker = 0.1;

TEST(LabelPlaces, StayOnTheRoomsFloorWhereASideAllows) {
    struct Case {
        const char* where;
        Point sensor;
        bool right;  // the label starts right of the dot, else left
        bool above;  // its baseline is above the dot, else below
    };
    const Case cases[] = {
        {"in the open", {2, 1}, true, true},
        {"by the right wall", {9.5, 1}, false, true},
        {"under the top wall", {1, 5.9}, true, false},
        {"in the top right corner", {9.5, 5.9}, false, false},
        // Left of the column: to its right the label would run into it.
        {"beside the column", {3.8, 2.2}, false, true},
    };
    for (const Case& each : cases) {
        const std::vector<Point> places = labelPlaces({each.sensor}, {kWidth}, kHeight, kMarker, &kRoom);
        ASSERT_EQ(places.size(), 1U);
        EXPECT_EQ(places[0].x > each.sensor.x, each.right) << each.where;
        EXPECT_EQ(places[0].y > each.sensor.y, each.above) << each.where;
        // Without the room, above to the right, as before.
        const std::vector<Point> anywhere = labelPlaces({each.sensor}, {kWidth}, kHeight, kMarker);
        EXPECT_GT(anywhere[0].x, each.sensor.x) << each.where;
        EXPECT_GT(anywhere[0].y, each.sensor.y) << each.where;
    }
}

TEST(LabelPlaces, ClearOfOtherLabelsComesBeforeTheFloor) {
    // Two sensors a hair apart by the right wall: the first label goes left
    // above; for the second that side meets it, and left below is the
    // first side both clear and on the floor.
    const std::vector<Point> sensors{{9.5, 3}, {9.5, 3.05}};
    const std::vector<Point> places = labelPlaces(sensors, {kWidth, kWidth}, kHeight, kMarker, &kRoom);
    ASSERT_EQ(places.size(), 2U);
    const Box first = labelBox(places[0], kWidth, kHeight);
    const Box second = labelBox(places[1], kWidth, kHeight);
    EXPECT_FALSE(first.left < second.right && second.left < first.right && first.bottom < second.top &&
                 second.bottom < first.top);
    for (const Point p : places) EXPECT_LT(p.x + kWidth, 10.0);
}

bool meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(SheetLabelPlaces, NoLabelMeetsAnotherADotANameOrTheFrame) {
    // Two rooms side by side, each crowded by a lattice of sensors closer
    // than a label is wide, but for the space of a name in one, where the
    // labels would go without it; the frame leaves a margin round them.
    // Checked pair by pair, as a reader of the sheet would.
    const Floor left{{{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {}};
    const Floor right{{{10, 0}, {20, 0}, {20, 6}, {10, 6}}, {}};
    std::vector<SheetLabel> labels;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 6; ++j) {
            const Point at{0.5 + i, 0.5 + j};
            if (at.x > 2 && at.x < 8 && at.y > 1 && at.y < 5) continue;
            labels.push_back({at, 1.6, i < 10 ? 0U : 1U});
        }
    }
    Box name;
    name.add({2.2, 1.2});
    name.add({7.8, 4.8});
    Box frame;
    frame.add({-6, -6});
    frame.add({26, 12});
    const std::vector<LabelPlace> places =
        sheetLabelPlaces(labels, {&left, &right}, kHeight, kMarker, &frame, kLabelRings, {name});
    ASSERT_EQ(places.size(), labels.size());
    std::vector<Box> boxes;
    for (std::size_t k = 0; k < places.size(); ++k)
        boxes.push_back(labelBox(places[k].start, labels[k].width, kHeight));
    std::size_t leaders = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const Box& box = boxes[k];
        EXPECT_FALSE(meet(box, name)) << k;
        EXPECT_TRUE(box.left >= frame.left && box.right <= frame.right && box.bottom >= frame.bottom &&
                    box.top <= frame.top)
            << k;
        for (std::size_t other = 0; other < k; ++other)
            EXPECT_FALSE(meet(box, boxes[other])) << k << " " << other;
        for (std::size_t dot = 0; dot < labels.size(); ++dot) {
            Box marked;
            marked.add({labels[dot].at.x - kMarker, labels[dot].at.y - kMarker});
            marked.add({labels[dot].at.x + kMarker, labels[dot].at.y + kMarker});
            EXPECT_FALSE(meet(box, marked)) << k << " over the dot " << dot;
        }
        // Beside its dot, or apart from it with a leader.
        const bool beside =
            box.left - labels[k].at.x < 2 * kMarker && labels[k].at.x - box.right < 2 * kMarker &&
            box.bottom - labels[k].at.y < 2 * kMarker && labels[k].at.y - box.top < 2 * kMarker;
        EXPECT_TRUE(beside || places[k].leader) << k;
        leaders += places[k].leader ? 1 : 0;
    }
    // The lattice is too close for every label beside its dot.
    EXPECT_GT(leaders, 0U);
}

TEST(SheetLabelPlaces, WithoutRingsOrFramePlacesAsARoomsLabelsArePlaced) {
    const std::vector<Point> sensors{{9.5, 3}, {9.5, 3.05}, {2, 1}, {3.8, 2.2}};
    const std::vector<double> widths{kWidth, kWidth, kWidth, kWidth};
    const std::vector<Point> room = labelPlaces(sensors, widths, kHeight, kMarker, &kRoom);
    std::vector<SheetLabel> labels;
    for (std::size_t k = 0; k < sensors.size(); ++k) labels.push_back({sensors[k], widths[k], 0});
    const std::vector<LabelPlace> sheet =
        sheetLabelPlaces(labels, {&kRoom}, kHeight, kMarker, nullptr, 0, {});
    ASSERT_EQ(sheet.size(), room.size());
    for (std::size_t k = 0; k < room.size(); ++k) {
        EXPECT_EQ(sheet[k].start.x, room[k].x);
        EXPECT_EQ(sheet[k].start.y, room[k].y);
        EXPECT_FALSE(sheet[k].leader);
    }
}

}  // namespace
}  // namespace sensor_layout
