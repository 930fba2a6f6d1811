// Floor plans written by another program (ezdxf, in DXF R12, R2000 and
// R2018; see drawings/make_drawings.py) read into rooms.
#include "drawing_floors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "floor_validation.h"

namespace sensor_layout {
namespace {

// A text of the drawing, as the reader gives one: its layer, point and words.
DxfText textAt(std::string layer, Point at, std::string words) {
    DxfText text;
    text.layer = std::move(layer);
    text.at = at;
    text.anchor = at;
    text.text = words;
    text.lines = {std::move(words)};
    return text;
}

DxfDrawing drawing(const std::string& name) {
    std::ifstream file(std::string(SENSOR_LAYOUT_DRAWINGS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return readDxf(text.str());
}

TEST(DrawingFloors, EveryVersionGivesTheSameRooms) {
    for (const char* version : {"R12", "R2000", "R2018"}) {
        SCOPED_TRACE(version);
        const DxfDrawing read = drawing(std::string("floor_") + version + ".dxf");
        ASSERT_EQ(read.problem, "");
        EXPECT_EQ(floorsOfDrawing(read, "").problem,
                  "closed polylines lie on several layers: \"Rooms\" (6), \"Furniture\" (1); name the rooms' "
                  "layer with --layer; the rooms look to be on \"Rooms\"");
        const DrawingFloors floors = floorsOfDrawing(read, "ROOMS");
        ASSERT_EQ(floors.problem, "");
        EXPECT_EQ(floors.layer, "Rooms");
        // R12 has no $INSUNITS: its drawings have no unit.
        EXPECT_EQ(floors.units, std::string(version) == "R12" ? 0 : 6);
        ASSERT_EQ(floors.rooms.size(), 4U);
        EXPECT_EQ(floors.rooms[0].name, "Office 1");
        EXPECT_EQ(floors.rooms[1].name, "Hall East");
        EXPECT_EQ(floors.rooms[2].name, "room 3");
        EXPECT_EQ(floors.rooms[3].name, "B\u00fcro 2");
        EXPECT_EQ(floors.rooms[0].floor.outline.size(), 6U);
        EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 12 * 3 + 5 * 4);
        // The hall's columns: a square, and a circle of radius 0.5 as walls
        // just inside it, so that the floor holds all the real floor.
        const Floor& hall = floors.rooms[1].floor;
        ASSERT_EQ(hall.columns.size(), 2U);
        const double circle = std::numbers::pi * 0.25;
        const double hallArea = 14 * 6 - 1;
        EXPECT_GT(floorArea(hall), hallArea - circle);
        EXPECT_LT(floorArea(hall), hallArea - circle * (1 - 2 * kArcTolerance));
        // The bowed wall: a circular segment past the 6 x 4 rectangle, walls
        // just outside it. Bulge 0.3 over a chord of 6: angle 4 atan 0.3.
        const double angle = 4 * std::atan(0.3);
        const double radius = 3 / std::sin(angle / 2);
        const double segment = radius * radius / 2 * (angle - std::sin(angle));
        const double bowed = floorArea(floors.rooms[2].floor);
        EXPECT_GT(bowed, 24 + segment);
        EXPECT_LT(bowed, (24 + segment) * (1 + 2 * kArcTolerance));
        // Coordinates stay the drawing's own.
        EXPECT_EQ(floors.rooms[3].floor.outline[0], (Point{512345.678, 7034567.25}));
        for (const DrawingRoom& room : floors.rooms) EXPECT_EQ(floorProblem(room.floor), "") << room.name;
    }
}

TEST(DrawingFloors, ArcWallsHoldTheRealFloor) {
    // Every point of the real arcs lies on the floor as planned (or on its
    // walls): the bowed wall's arc inside the room, the round column's
    // circle outside the column.
    const DrawingFloors floors = floorsOfDrawing(drawing("floor_R2018.dxf"), "Rooms");
    ASSERT_EQ(floors.problem, "");
    const double angle = 4 * std::atan(0.3);
    const double radius = 3 / std::sin(angle / 2);
    const Point centre{23, 4 - radius * std::cos(angle / 2)};
    for (int i = 0; i <= 100; ++i) {
        const double at = std::numbers::pi / 2 + angle / 2 - angle * i / 100;
        const Point p{centre.x + radius * std::cos(at), centre.y + radius * std::sin(at)};
        EXPECT_TRUE(onFloor(p, floors.rooms[2].floor, 1e-9)) << p.x << ", " << p.y;
        const Point q{9.5 + 0.5 * std::cos(2 * std::numbers::pi * i / 100),
                      13 + 0.5 * std::sin(2 * std::numbers::pi * i / 100)};
        EXPECT_TRUE(onFloor(q, floors.rooms[1].floor, 1e-9)) << q.x << ", " << q.y;
    }
}

TEST(DrawingFloors, TheGroundHoldsOnlyTheRealFloor) {
    // Where sensors stand: the arc's straight walls within the real arc,
    // the round column's beyond its circle; straight rooms have none.
    const DrawingFloors floors = floorsOfDrawing(drawing("floor_R2018.dxf"), "Rooms");
    ASSERT_EQ(floors.problem, "");
    const double angle = 4 * std::atan(0.3);
    const double radius = 3 / std::sin(angle / 2);
    const Point centre{23, 4 - radius * std::cos(angle / 2)};
    const Floor& bowed = floors.rooms[2].ground;
    ASSERT_GT(bowed.outline.size(), 6U);
    for (const Point p : bowed.outline) {
        if (p.y > 4) {
            EXPECT_LE(distance(p, centre), radius * (1 + 1e-12)) << p.x << ", " << p.y;
        }
    }
    const Floor& hall = floors.rooms[1].ground;
    ASSERT_EQ(hall.columns.size(), 2U);
    for (const Point p : hall.columns[1]) EXPECT_GE(distance(p, {9.5, 13}), 0.5 * (1 - 1e-12));
    EXPECT_EQ(hall.columns[0], floors.rooms[1].floor.columns[0]);
    EXPECT_LT(floorArea(floors.rooms[2].ground), floorArea(floors.rooms[2].floor));
    EXPECT_TRUE(floors.rooms[0].ground.outline.empty());
    EXPECT_TRUE(floors.rooms[3].ground.outline.empty());
}

TEST(DrawingFloors, ProblemsNameTheRoomAndTheLayer) {
    EXPECT_EQ(floorsOfDrawing(drawing("floor_R2000.dxf"), "Doors").problem,
              "no closed polylines lie on a layer \"Doors\"; they lie on \"Rooms\" (6), \"Furniture\" (1)");
    // With no closed outline, the walls are tried: these enclose no room.
    const std::string enclose =
        " and no closed outline, and the walls on \"Walls\" enclose no room: close each room's walls (a gap "
        "wider than --door-width 1.2 stays open), or name the walls' layers with --walls-layer";
    EXPECT_EQ(floorsOfDrawing(drawing("floor_R2000.dxf"), "Walls").problem,
              "the layer \"Walls\" holds 1 open polyline" + enclose);
    const std::string open = floorsOfDrawing(drawing("open_R12.dxf"), "").problem;
    EXPECT_EQ(
        open.rfind("the drawing holds 1 open polyline and no closed outline, and the walls on \"Rooms\" "
                   "enclose no room",
                   0),
        0U)
        << open;
    const DxfDrawing crossing = drawing("crossing_R2018.dxf");
    const std::string problem = floorsOfDrawing(crossing, "").problem;
    EXPECT_EQ(problem.rfind("the room \"Store\" (handle ", 0), 0U) << problem;
    EXPECT_NE(problem.find("): the outline crosses itself: edges 1 and 3"), std::string::npos) << problem;
}

// The architect's floor in millimetres: rooms on A-AREA, names on
// A-AREA-IDEN, columns on S-COLS (see drawings/make_drawings.py).
TEST(DrawingFloors, AnArchitectsLayersGiveEveryRoomAsDrawn) {
    const DxfDrawing read = drawing("architect_R2018.dxf");
    ASSERT_EQ(read.problem, "");
    // Only the model's closed outlines are offered: the sheet's frame and
    // title block on TITLE are paper space.
    EXPECT_EQ(floorsOfDrawing(read, "").problem,
              "closed polylines lie on several layers: \"A-AREA\" (4), \"S-COLS\" (3), \"A-FURN\" (2), "
              "\"A-AREA-PATT\" (1); name the rooms' layer with --layer; the rooms look to be on \"A-AREA\"");
    const DrawingFloors floors =
        floorsOfDrawing(read, {{"a-area"}, {"s-cols"}, {"A-AREA-IDEN"}, {}, 0.0, false});
    ASSERT_EQ(floors.problem, "");
    EXPECT_EQ(floors.units, 4);
    ASSERT_EQ(floors.rooms.size(), 4U);
    // The meeting room's last corner repeats its first, its closed flag unset.
    const char* const names[] = {"Open Office", "Meeting 1", "Corridor", "Cupboard"};
    const double areas[] = {12000.0 * 8000 - 2 * 400 * 400 - 2000 * 1500, 6000.0 * 8000 - 400 * 400,
                            18000.0 * 1800, 2000.0 * 1500};
    const std::size_t columns[] = {3, 1, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(floors.rooms[i].name, names[i]);
        EXPECT_DOUBLE_EQ(floorArea(floors.rooms[i].floor), areas[i]);
        EXPECT_EQ(floors.rooms[i].floor.columns.size(), columns[i]);
        EXPECT_EQ(floors.rooms[i].within, i == 3 ? "Open Office" : "");
    }
    EXPECT_EQ(floors.rooms[1].floor.outline.size(), 4U);
    // The corridor's hatch is an outline on a layer of its own, within it.
    ASSERT_EQ(floors.notes.size(), 4U);
    EXPECT_EQ(floors.notes[0].rfind("the open polyline at handle ", 0), 0U) << floors.notes[0];
    EXPECT_NE(floors.notes[0].find(" on the layer \"A-AREA\" is left out: its ends do not meet"),
              std::string::npos)
        << floors.notes[0];
    EXPECT_EQ(floors.notes[1].rfind("a line on the layer \"A-AREA\" (handle ", 0), 0U) << floors.notes[1];
    EXPECT_EQ(
        floors.notes[2],
        "the layer \"A-FURN\" holds 2 closed outlines inside rooms, planned as floor; if they are columns, "
        "name the layer with --columns-layer");
    EXPECT_EQ(floors.notes[3].rfind("the layer \"A-AREA-PATT\" holds 1 closed outline inside rooms", 0), 0U);
}

// Rooms drawn as hatches only: polyline paths with islands, lines and arcs
// either way round, a full circle, an ellipse that is not read, and a hatch
// that follows a room's polyline.
TEST(DrawingFloors, HatchedRoomsAreRooms) {
    const DxfDrawing read = drawing("hatched_R2018.dxf");
    ASSERT_EQ(read.problem, "");
    const DrawingFloors floors = floorsOfDrawing(read, "");
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 5U);
    const double halfDisc = std::numbers::pi * 3000 * 3000 / 2;
    const struct {
        const char* name;
        double area;
        std::size_t columns;
    } rooms[] = {{"Lab", 8000.0 * 5000 - 400 * 400, 1},
                 {"Apse", 6000.0 * 4000 + halfDisc, 0},
                 {"Bay", 6000.0 * 4000 + halfDisc, 0},
                 {"Round", std::numbers::pi * 2500 * 2500, 0},
                 {"Store", 4000.0 * 3000, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rooms[i].name);
        EXPECT_EQ(floors.rooms[i].name, rooms[i].name);
        EXPECT_EQ(floors.rooms[i].floor.columns.size(), rooms[i].columns);
        // Arcs as walls just beyond them: the floor holds the real one.
        const double area = floorArea(floors.rooms[i].floor);
        EXPECT_GE(area, rooms[i].area * (1 - 1e-12));
        EXPECT_LE(area, rooms[i].area * (1 + 2 * kArcTolerance));
    }
    // The top of each arc is floor, a hair beyond it is not.
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
        const double top = (i == 1 ? 4000.0 : 12000.0) + 3000;
        EXPECT_TRUE(onFloor({13000, top - 1}, floors.rooms[i].floor, 0.0));
        EXPECT_FALSE(onFloor({13000, top + 3000 * 2 * kArcTolerance}, floors.rooms[i].floor, 0.0));
    }
    ASSERT_EQ(floors.notes.size(), 1U);
    EXPECT_EQ(floors.notes[0].rfind("a hatch on the layer \"A-AREA\" (handle ", 0), 0U) << floors.notes[0];
    EXPECT_NE(floors.notes[0].find(") is left out: a boundary of elliptic or spline edges is not read"),
              std::string::npos);
}

TEST(DrawingFloors, WithoutItsLayersTheFloorSaysWhatItLeftOut) {
    const DrawingFloors floors = floorsOfDrawing(drawing("architect_R2018.dxf"), "A-AREA");
    ASSERT_EQ(floors.problem, "");
    // Unnamed, the cupboard is a void of the office, and the columns floor.
    ASSERT_EQ(floors.rooms.size(), 3U);
    EXPECT_EQ(floors.rooms[0].name, "room 1");
    EXPECT_EQ(floors.rooms[0].floor.columns.size(), 1U);
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 12000.0 * 8000 - 2000 * 1500);
    ASSERT_EQ(floors.notes.size(), 6U);
    EXPECT_EQ(
        floors.notes[2],
        "the layer \"S-COLS\" holds 3 closed outlines inside rooms, planned as floor; if they are columns, "
        "name the layer with --columns-layer");
    EXPECT_EQ(floors.notes[5],
              "the layer \"A-AREA-IDEN\" holds 3 texts inside rooms; if they name rooms, name the layer with "
              "--names-layer");
}

TEST(DrawingFloors, AnOutlineClosesWhereItsEndsMeet) {
    const auto floorOf = [](const Polygon& corners, bool closed) {
        DxfDrawing drawing;
        drawing.polylines.push_back(
            {"Rooms", "2A", 7, closed, corners, std::vector<double>(corners.size(), 0.0)});
        return floorsOfDrawing(drawing, "");
    };
    // At survey coordinates, the last corner up to a part in 10^9 of them
    // off the first (rounding, or coordinates written short), not 5 cm.
    const double x = 512345.678;
    const double y = 7034567.25;
    const Polygon square{{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y + 3}};
    for (const double off : {0.0, 1e-9, 2e-6, 0.05}) {
        Polygon repeated = square;
        repeated.push_back({x + off, y});
        const DrawingFloors floors = floorOf(repeated, false);
        if (off < 0.01) {
            ASSERT_EQ(floors.problem, "") << off;
            ASSERT_EQ(floors.rooms.size(), 1U);
            EXPECT_EQ(floors.rooms[0].floor.outline, square);
        } else {
            // Open by more than a hair, it is a wall with a gap a door's
            // width would close: the room is found from it, and said so.
            ASSERT_EQ(floors.problem, "") << off;
            ASSERT_EQ(floors.rooms.size(), 1U);
            // Its last wall runs slant to the corner 5 cm along the first
            // (measured to what a shoelace keeps at survey coordinates).
            EXPECT_NEAR(std::fabs(signedArea(floors.rooms[0].floor.outline)), 12 - 0.05 * 3 / 2, 1e-3);
            ASSERT_FALSE(floors.notes.empty());
            EXPECT_EQ(floors.notes[0].rfind("1 room found from the walls on the layer", 0), 0U)
                << floors.notes[0];
        }
    }
    // A closed flag and a repeated corner alike: one room of 12.
    Polygon both = square;
    both.push_back(square.front());
    EXPECT_NEAR(floorArea(floorOf(both, true).rooms.at(0).floor), 12.0, 1e-6);
    // Three corners and the first again is a triangle; the first again
    // after two is no outline.
    EXPECT_EQ(floorOf({{0, 0}, {4, 0}, {0, 3}, {0, 0}}, false).rooms.size(), 1U);
    EXPECT_FALSE(floorOf({{0, 0}, {4, 0}, {0, 0}}, false).problem.empty());
}

TEST(DrawingFloors, ArcsSeenFromBelowStillBowOutwards) {
    // Bulge 0.5 over the top wall's chord of 4: an arc 1 above it.
    const double angle = 4 * std::atan(0.5);
    const double radius = 2 / std::sin(angle / 2);
    const double area = 12 + radius * radius / 2 * (angle - std::sin(angle));
    for (const char* name : {"mirrored_arcs_R12.dxf", "mirrored_arcs_R2000.dxf"}) {
        SCOPED_TRACE(name);
        const DrawingFloors floors = floorsOfDrawing(drawing(name), "");
        ASSERT_EQ(floors.problem, "");
        ASSERT_EQ(floors.rooms.size(), 1U);
        const Floor& room = floors.rooms[0].floor;
        EXPECT_GT(floorArea(room), area);
        EXPECT_LT(floorArea(room), area * (1 + 2 * kArcTolerance));
        EXPECT_TRUE(onFloor({-3, 3.99}, room, 0.0));
        EXPECT_FALSE(onFloor({-3, 2.99}, room, 0.0) && !onFloor({-3, 3.5}, room, 0.0));
    }
}

TEST(DrawingFloors, ANameInAnLsNotchNamesTheRoomRoundIt) {
    // The name stands inside the column's box, in its notch, not in it:
    // the column stays a column; the square named inside is a room.
    DxfDrawing drawing;
    const auto ring = [&](std::size_t line, const Polygon& corners) {
        drawing.polylines.push_back(
            {"Rooms", "", line, true, corners, std::vector<double>(corners.size(), 0.0)});
    };
    ring(1, {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    ring(2, {{2, 2}, {6, 2}, {6, 3}, {3, 3}, {3, 6}, {2, 6}});
    ring(3, {{7, 5}, {9, 5}, {9, 7}, {7, 7}});
    drawing.texts.push_back(textAt("Rooms", {5, 5}, "Hall"));
    drawing.texts.push_back(textAt("Rooms", {8, 6}, "Store"));
    const DrawingFloors floors = floorsOfDrawing(drawing, "");
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 2U);
    EXPECT_EQ(floors.rooms[0].name, "Hall");
    EXPECT_EQ(floors.rooms[0].floor.columns.size(), 2U);
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 80.0 - 7 - 4);
    EXPECT_EQ(floors.rooms[1].name, "Store");
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[1].floor), 4.0);
}

// A name tag drawn in a column, or just outside its room's walls, names the
// room without a name nearest it, and says so; a title far from every
// room names none.
TEST(DrawingFloors, ANameALittleOffItsFloorStillNamesItsRoom) {
    DxfDrawing drawing;
    const auto ring = [&](const char* layer, std::size_t line, const Polygon& corners) {
        drawing.polylines.push_back(
            {layer, "", line, true, corners, std::vector<double>(corners.size(), 0.0)});
    };
    ring("Rooms", 1, {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    ring("Cols", 2, {{4, 3}, {6, 3}, {6, 5}, {4, 5}});
    ring("Rooms", 3, {{12, 0}, {16, 0}, {16, 4}, {12, 4}});
    ring("Rooms", 4, {{-6, 0}, {-2, 0}, {-2, 4}, {-6, 4}});
    drawing.texts.push_back(textAt("Rooms", {5, 4}, "Lab"));
    drawing.texts.push_back(textAt("Rooms", {14, 4.3}, "Store"));
    drawing.texts.push_back(textAt("Rooms", {-4, 2}, "Office"));
    drawing.texts.push_back(textAt("Rooms", {5, 30}, "Ground floor"));
    const DrawingFloors floors =
        floorsOfDrawing(drawing, DrawingLayers{{"Rooms"}, {"Cols"}, {}, {}, 0.0, false});
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 3U);
    EXPECT_EQ(floors.rooms[0].name, "Lab");
    EXPECT_EQ(floors.rooms[1].name, "Store");
    EXPECT_EQ(floors.rooms[2].name, "Office");
    EXPECT_EQ(floors.notes,
              (std::vector<std::string>{
                  "the name \"Lab\" lies in a column of the room at line 1 and names it, the nearest "
                  "room without a name",
                  "the name \"Store\" lies outside the room at line 3 and names it, the nearest room "
                  "without a name"}));
}

TEST(DrawingFloors, AFloorCutShortPlansNothing) {
    std::ifstream file(std::string(SENSOR_LAYOUT_DRAWINGS) + "/floor_R12.dxf", std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    const std::string whole = read.str();
    const std::size_t end = whole.rfind("EOF") + 3;
    for (std::size_t cut = 0; cut < end; ++cut) {
        const DxfDrawing part = readDxf(std::string_view(whole).substr(0, cut));
        ASSERT_FALSE(part.problem.empty()) << cut;
    }
}

TEST(DrawingFloors, AFloorOfTooManyRingsIsRefused) {
    DxfDrawing many;
    for (std::size_t i = 0; i <= kMostRings; ++i) {
        // Rows of 200 small triangles.
        const std::size_t row = i / 200;
        const double x = static_cast<double>(i - row * 200) * 2;
        const double y = static_cast<double>(row) * 2;
        many.polylines.push_back({"Rooms", "", i + 1, true, {{x, y}, {x + 1, y}, {x + 1, y + 1}}, {}});
    }
    EXPECT_EQ(
        floorsOfDrawing(many, "").problem,
        "the layer \"Rooms\" holds 20001 closed polylines, more than the 20000 rooms and columns a floor "
        "may have");
    many.polylines.pop_back();
    const DrawingFloors floors = floorsOfDrawing(many, "");
    EXPECT_EQ(floors.problem, "");
    EXPECT_EQ(floors.rooms.size(), kMostRings);
}

TEST(DrawingFloors, ARoomSeenFromBelowIsMirrored) {
    const DrawingFloors floors = floorsOfDrawing(drawing("mirrored_R2000.dxf"), "");
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 1U);
    EXPECT_EQ(floors.rooms[0].floor.outline, (Polygon{{-1, 0}, {-5, 0}, {-5, 3}, {-1, 3}}));
}

}  // namespace
}  // namespace sensor_layout
