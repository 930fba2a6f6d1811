// Blocks placed as CAD programs place them: scaled, turned, mirrored,
// nested and in arrays, each entity where EXPLODE would leave it.
#include "block_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sensor_layout {
namespace {

void expectNear(Point p, Point q) {
    EXPECT_NEAR(p.x, q.x, 1e-9) << p.x << ", " << p.y;
    EXPECT_NEAR(p.y, q.y, 1e-9) << p.x << ", " << p.y;
}

// A block "DOOR" with its base at (10, 0): a leaf (a LINE up 2), a swing
// (an ARC of radius 2 from 0 to 90 degrees round the base), a closed
// outline on its own layer and a text, on layer "0" but the outline.
DxfDrawing drawingWithADoor() {
    DxfDrawing drawing;
    DxfBlock door;
    door.name = "DOOR";
    door.base = {10, 0};
    DxfOther leaf;
    leaf.type = "LINE";
    leaf.layer = "0";
    leaf.at = {10, 0};
    leaf.to = {10, 2};
    DxfOther swing;
    swing.type = "ARC";
    swing.layer = "0";
    swing.at = {10, 0};
    swing.radius = 2;
    swing.startAngle = 0;
    swing.endAngle = 90;
    door.others = {leaf, swing};
    DxfPolyline frame;
    frame.layer = "Frames";
    frame.closed = true;
    frame.corners = {{10, 0}, {13, 0}, {13, 1}, {10, 1}};
    frame.bulges = {0, 0.5, 0, 0};
    door.polylines = {frame};
    DxfText label;
    label.layer = "0";
    label.at = {11, 1};
    label.anchor = label.at;
    label.height = 0.5;
    label.text = "D1";
    door.texts = {label};
    drawing.blocks.push_back(door);
    return drawing;
}

DxfInsert insertOf(const char* block, Point at) {
    DxfInsert insert;
    insert.layer = "A-DOOR";
    insert.block = block;
    insert.handle = "1A";
    insert.line = 40;
    insert.at = at;
    return insert;
}

TEST(BlockExpansion, AnInsertPlacesItsBlockTurnedScaledAndMirrored) {
    DxfDrawing drawing = drawingWithADoor();
    // Turned a quarter, scaled by 2 along the block's x and 3 along its y,
    // then seen from below (its x negated last).
    DxfInsert insert = insertOf("DOOR", {-100, 50});
    insert.rotation = 90;
    insert.scaleX = 2;
    insert.scaleY = 3;
    insert.mirrored = true;
    drawing.inserts = {insert};
    const DxfDrawing expanded = withBlocksExpanded(drawing);
    ASSERT_EQ(expanded.problem, "");
    // (x, y) in the block is (2 (x - 10), 3 y), turned: (-3 y, 2 (x - 10)),
    // mirrored: (3 y, 2 (x - 10)), then moved to the insertion point.
    ASSERT_EQ(expanded.others.size(), 1U);  // the arc is no arc any more: below
    const DxfOther& leaf = expanded.others[0];
    EXPECT_EQ(leaf.layer, "A-DOOR");
    EXPECT_EQ(leaf.handle, "1A");
    EXPECT_EQ(leaf.line, 40U);
    expectNear(leaf.at, {-100, 50});
    expectNear(leaf.to, {-94, 50});
    // Stretched more one way than the other, the arc is straight pieces
    // on the ellipse it became, from (2, 0) to (0, 2) in the block.
    bool arcPieces = false;
    for (const DxfPolyline& polyline : expanded.polylines) {
        if (polyline.layer != "A-DOOR") continue;
        arcPieces = true;
        expectNear(polyline.corners.front(), {-100, 54});
        expectNear(polyline.corners.back(), {-94, 50});
        for (const Point p : polyline.corners) {
            const double u = (p.y - 50) / 4;  // back in the block's frame, scaled to a unit circle
            const double v = (p.x + 100) / 6;
            EXPECT_NEAR(u * u + v * v, 1, 1e-9);
        }
    }
    EXPECT_TRUE(arcPieces);
    const auto frame = std::find_if(expanded.polylines.begin(), expanded.polylines.end(),
                                    [](const DxfPolyline& p) { return p.layer == "Frames"; });
    ASSERT_NE(frame, expanded.polylines.end());
    // Its corner (13, 1), after the arc's straight pieces.
    EXPECT_TRUE(std::any_of(frame->corners.begin(), frame->corners.end(), [](Point p) {
        return distance(p, {-97, 56}) < 1e-9;
    }));
    EXPECT_EQ(frame->corners.size(), 4U + 63U);
    ASSERT_EQ(expanded.texts.size(), 1U);
    EXPECT_EQ(expanded.texts[0].layer, "A-DOOR");
    expectNear(expanded.texts[0].at, {-97, 52});
    // Its direction, the block's x, runs up; its height, along the block's
    // y, is three times as much.
    expectNear(expanded.texts[0].anchor, {-97, 52});
    EXPECT_NEAR(expanded.texts[0].rotation, 90, 1e-9);
    EXPECT_NEAR(expanded.texts[0].height, 1.5, 1e-9);
    ASSERT_EQ(expanded.inserts.size(), 1U);
    expectNear(expanded.inserts[0].at, {-100, 50});
}

TEST(BlockExpansion, AMirroredArcRunsTheOtherWayAndABulgeTurnsOver) {
    DxfDrawing drawing = drawingWithADoor();
    DxfInsert insert = insertOf("DOOR", {0, 0});
    insert.scaleY = -1;  // mirrored in the block's x axis, as a door hung the other way
    drawing.inserts = {insert};
    const DxfDrawing expanded = withBlocksExpanded(drawing);
    ASSERT_EQ(expanded.problem, "");
    const DxfOther& swing = expanded.others[1];
    ASSERT_EQ(swing.type, "ARC");
    expectNear(swing.at, {0, 0});
    EXPECT_NEAR(swing.radius, 2, 1e-12);
    // From -90 to 0 degrees: the swing below the wall, counter-clockwise.
    EXPECT_NEAR(swing.startAngle, -90, 1e-9);
    EXPECT_NEAR(swing.endAngle, 0, 1e-9);
    const auto frame = std::find_if(expanded.polylines.begin(), expanded.polylines.end(),
                                    [](const DxfPolyline& p) { return p.layer == "Frames"; });
    ASSERT_NE(frame, expanded.polylines.end());
    EXPECT_EQ(frame->bulges[1], -0.5);
    // The box the door's lines, arc and frame fill, placed: the frame's
    // arc bows 0.25 past its corner at x 3.
    const Polygon box = insertExtent(drawing, insert);
    ASSERT_EQ(box.size(), 4U);
    expectNear(box[0], {0, 0});
    expectNear(box[1], {3.25, 0});
    expectNear(box[2], {3.25, -2});
    EXPECT_TRUE(insertDrawsArc(drawing, insert));
}

TEST(BlockExpansion, AnInsertSeenFromBelowMirrorsItsBlockRoundItsInsertionPoint) {
    DxfDrawing drawing = drawingWithADoor();
    DxfInsert insert = insertOf("DOOR", {5, 7});  // in the world, its x already negated
    insert.mirrored = true;
    drawing.inserts = {insert};
    const DxfDrawing expanded = withBlocksExpanded(drawing);
    ASSERT_EQ(expanded.problem, "");
    const DxfOther& swing = expanded.others[1];
    expectNear(expanded.others[0].at, {5, 7});
    expectNear(expanded.others[0].to, {5, 9});
    expectNear(swing.at, {5, 7});
    // The swing from (3, 7) round to (5, 9): 90 to 180 degrees.
    EXPECT_NEAR(swing.startAngle, 90, 1e-9);
    EXPECT_NEAR(swing.endAngle, 180, 1e-9);
    expectNear(expanded.texts[0].at, {4, 8});
}

TEST(BlockExpansion, NestedBlocksAndArraysArePlacedEachCopy) {
    DxfDrawing drawing = drawingWithADoor();
    // A "PAIR" of doors, the second turned half round, placed as an array
    // of 2 columns 20 apart and 3 rows 5 apart.
    DxfBlock pair;
    pair.name = "PAIR";
    pair.inserts = {insertOf("DOOR", {0, 0}), insertOf("DOOR", {8, 0})};
    pair.inserts[0].layer = "0";
    pair.inserts[1].rotation = 180;
    drawing.blocks.push_back(pair);
    DxfInsert array = insertOf("PAIR", {100, 100});
    array.layer = "DOORS";
    array.columns = 2;
    array.rows = 3;
    array.columnSpacing = 20;
    array.rowSpacing = 5;
    drawing.inserts = {array};
    const DxfDrawing expanded = withBlocksExpanded(drawing);
    ASSERT_EQ(expanded.problem, "");
    // Six pairs, each an insert of the pair and two of the door.
    EXPECT_EQ(expanded.inserts.size(), 18U);
    EXPECT_EQ(expanded.others.size(), 24U);
    // The last copy's turned door: its leaf from (108, 110) + (20, 0) down.
    const DxfOther& leaf = expanded.others[22];
    EXPECT_EQ(leaf.layer, "A-DOOR");  // its insert's own layer, not the array's
    expectNear(leaf.at, {128, 110});
    expectNear(leaf.to, {128, 108});
    // The first door's entities take the array's layer through "0".
    EXPECT_EQ(expanded.others[0].layer, "DOORS");
}

TEST(BlockExpansion, ABlockInsertingItselfOrTooManyIsRefused) {
    DxfDrawing drawing = drawingWithADoor();
    drawing.blocks[0].inserts = {insertOf("LOOP", {0, 0})};
    DxfBlock loop;
    loop.name = "LOOP";
    loop.inserts = {insertOf("DOOR", {1, 0})};
    drawing.blocks.push_back(loop);
    drawing.inserts = {insertOf("DOOR", {0, 0})};
    EXPECT_EQ(
        withBlocksExpanded(drawing).problem,
        "the block \"DOOR\" inserts itself (through the INSERT of handle 1A), which no CAD program draws");
    DxfDrawing huge = drawingWithADoor();
    DxfInsert array = insertOf("DOOR", {0, 0});
    array.columns = 1000;
    array.rows = 1000;
    huge.inserts = {array};
    EXPECT_EQ(withBlocksExpanded(huge).problem,
              "its blocks expand to more than 2000000 entities, more than a floor plan holds");
    // A block never defined draws nothing, and its insert is kept.
    DxfDrawing unknown;
    unknown.inserts = {insertOf("NOWHERE", {1, 2})};
    const DxfDrawing kept = withBlocksExpanded(unknown);
    EXPECT_EQ(kept.problem, "");
    ASSERT_EQ(kept.inserts.size(), 1U);
    EXPECT_TRUE(insertExtent(unknown, unknown.inserts[0]).empty());
}

}  // namespace
}  // namespace sensor_layout
