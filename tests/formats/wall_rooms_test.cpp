// Rooms found from the walls of drawings written as CAD users draw them
// (ezdxf; see drawings/make_drawings.py): lines and double lines, doors as
// blocks, furniture as blocks, names beside their areas.
#include "wall_rooms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "drawing_floors.h"

namespace sensor_layout {
namespace {

DxfDrawing drawingFile(const std::string& name) {
    std::ifstream file(std::string(SENSOR_LAYOUT_DRAWINGS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return readDxf(text.str());
}

// Each room's floor area (its columns taken out), by name.
std::map<std::string, double> areasByName(const DrawingFloors& floors) {
    std::map<std::string, double> areas;
    for (const DrawingRoom& room : floors.rooms) {
        double area = std::fabs(signedArea(room.floor.outline));
        for (const Polygon& column : room.floor.columns) area -= std::fabs(signedArea(column));
        areas[room.name] = area;
    }
    return areas;
}

TEST(WallRooms, AnOfficeDrawnAsWallsGivesEveryLabelledRoomUnderItsName) {
    const DxfDrawing read = drawingFile("office_walls_R2018.dxf");
    ASSERT_EQ(read.problem, "");
    // Closed outlines are drawn, but none is a room: the worktop has no
    // name inside and the desks are furniture.
    const DrawingFloors floors = floorsOfDrawing(read, "");
    ASSERT_EQ(floors.problem, "");
    EXPECT_EQ(floors.layer, "A-WALL");
    const std::map<std::string, double> areas = areasByName(floors);
    ASSERT_EQ(areas.size(), 13U);
    // Every room between the partitions is 3.9 x 5.6 m, its door closed on
    // its own side of the corridor's wall.
    for (const char* name : {"Office 1", "Office 2", "Meeting", "Kitchen", "WC", "Store", "Office 3",
                             "Office 4", "Lab", "Server", "Reception", "Office 5"}) {
        ASSERT_EQ(areas.count(name), 1U) << name;
        EXPECT_NEAR(areas.at(name), 3900.0 * 5600, 1.0) << name;
    }
    // The corridor, with the doorways through the jambed walls (six of
    // 900 x 100) that open onto it.
    EXPECT_NEAR(areas.at("Corridor"), 23400.0 * 2000 + 6 * 900 * 100, 1.0);
    ASSERT_GE(floors.notes.size(), 2U);
    EXPECT_EQ(
        floors.notes[0],
        "the closed outlines on \"Hatches\" (no name lies inside them), \"A-FURN\" (its name says it holds "
        "no rooms) are passed over; name a layer with --layer to plan its outlines as rooms");
    EXPECT_EQ(
        floors.notes[1],
        "13 rooms found from the walls on the layer \"A-WALL\", named as walls' layers are; 12 doors and "
        "windows closed; 7 gaps up to 1200 closed");
}

TEST(WallRooms, DoubleLineWallsADoorAndFurnitureGiveTwoRooms) {
    const DrawingFloors floors = floorsOfDrawing(drawingFile("meeting_rooms_R2000.dxf"), "");
    ASSERT_EQ(floors.problem, "");
    const std::map<std::string, double> areas = areasByName(floors);
    ASSERT_EQ(areas.size(), 2U);
    // The door swings into the west room and closes on its side: the
    // doorway through the wall is the east room's.
    EXPECT_NEAR(areas.at("Meeting A"), 20.0, 1e-9);
    EXPECT_NEAR(areas.at("Meeting B"), 20.0 + 0.2 * 0.9, 1e-9);
    for (const DrawingRoom& room : floors.rooms) EXPECT_TRUE(room.floor.columns.empty()) << room.name;
    for (const std::string& note : floors.notes) EXPECT_EQ(note.find("column"), std::string::npos) << note;
}

TEST(WallRooms, TheUsersUnitFindsARoomTheHeaderMakesTooSmall) {
    DxfDrawing read = drawingFile("studio_R2018.dxf");
    const DrawingFloors asSaid = floorsOfDrawing(read, "");
    EXPECT_NE(asSaid.problem.find(
                  "the space they enclose is as thin as a wall or smaller than a room (1 m\xc2\xb2) "
                  "in mm: if the drawing is drawn in another unit, give it with --units"),
              std::string::npos)
        << asSaid.problem;
    read.units = 6;  // --units m
    const DrawingFloors floors = floorsOfDrawing(read, "");
    ASSERT_EQ(floors.problem, "");
    const std::map<std::string, double> areas = areasByName(floors);
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_NEAR(areas.at("Studio"), 24.0, 1e-9);
    // A door narrower than the gap leaves the wall open.
    DrawingLayers narrow;
    narrow.doorWidth = 0.5;
    const std::string open = floorsOfDrawing(read, narrow).problem;
    EXPECT_NE(open.find("the walls on \"Walls\" enclose no room"), std::string::npos) << open;
}

TEST(WallRooms, ColumnsSetIntoTheWallsAreNotchesOfTheRoom) {
    const DxfDrawing read = drawingFile("pillars_R2018.dxf");
    // Two pillars half in the south wall, one a quarter in the north-east
    // corner, six standing free.
    const double floor = 20000.0 * 10000 - 6 * 400 * 400 - 2 * 400 * 200 - 200 * 200;
    const DrawingFloors outlined =
        floorsOfDrawing(read, {{"A-AREA"}, {"S-COLS"}, {"A-AREA-IDEN"}, {}, 0.0, false});
    ASSERT_EQ(outlined.problem, "");
    ASSERT_EQ(outlined.rooms.size(), 1U);
    EXPECT_EQ(outlined.rooms[0].floor.columns.size(), 6U);
    EXPECT_NEAR(areasByName(outlined).at("Open Office"), floor, 1e-3);
    EXPECT_EQ(outlined.notes.back(),
              "3 columns in the walls of the room \"Open Office\" are taken out of its floor, a notch each");
    // Found from the walls, S-COLS is a columns' layer by its name.
    DrawingLayers walls;
    walls.fromWalls = true;
    const DrawingFloors found = floorsOfDrawing(read, walls);
    ASSERT_EQ(found.problem, "");
    EXPECT_NEAR(areasByName(found).at("Open Office"), floor, 1e-3);
}

TEST(WallRooms, AColumnAcrossTheRoomIsRefusedWithItsHandle) {
    DxfDrawing drawing;
    drawing.units = 6;
    const auto ring = [](const char* layer, const char* handle, Polygon corners) {
        DxfPolyline polyline;
        polyline.layer = layer;
        polyline.handle = handle;
        polyline.closed = true;
        polyline.corners = std::move(corners);
        polyline.bulges.assign(polyline.corners.size(), 0.0);
        return polyline;
    };
    drawing.polylines = {ring("Rooms", "2A", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}),
                         ring("Cols", "3B", {{1, -1}, {2, -1}, {2, 4}, {1, 4}})};
    const DrawingFloors floors = floorsOfDrawing(drawing, {{"Rooms"}, {"Cols"}, {}, {}, 0.0, false});
    EXPECT_EQ(floors.problem,
              "the room \"room 1\" (handle 2A): the column at handle 3B crosses the room from wall to wall, "
              "cutting "
              "it apart: draw each part as a room");
}

TEST(WallRooms, SeveralRoomLayersByNameOrByTheirBeginning) {
    const DxfDrawing read = drawingFile("house_layers_R2018.dxf");
    const DrawingFloors all = floorsOfDrawing(read, {{"room - *"}, {}, {}, {}, 0.0, false});
    ASSERT_EQ(all.problem, "");
    EXPECT_EQ(all.layer, "Room - Gym, Room - Study, Room - Hall");
    const std::map<std::string, double> areas = areasByName(all);
    EXPECT_EQ(areas, (std::map<std::string, double>{{"Gym", 20.0}, {"Hall", 16.0}, {"Study", 12.0}}));
    const DrawingFloors two = floorsOfDrawing(read, {{"Room - Gym", "ROOM - STUDY"}, {}, {}, {}, 0.0, false});
    ASSERT_EQ(two.problem, "");
    EXPECT_EQ(areasByName(two), (std::map<std::string, double>{{"Gym", 20.0}, {"Study", 12.0}}));
    EXPECT_EQ(
        floorsOfDrawing(read, {{"Room-*"}, {}, {}, {}, 0.0, false}).problem,
        "no closed polylines lie on the layers \"Room-*\"; they lie on \"Room - Gym\" (1), \"Room - Study\" "
        "(1), \"Room - Hall\" (1), \"Furniture\" (1)");
    EXPECT_TRUE(layerMatches("Room - Gym", "ROOM*"));
    EXPECT_FALSE(layerMatches("Room", "Room - *"));
    EXPECT_TRUE(layerMatches("Room - ", "Room - *"));
}

TEST(WallRooms, RoomsDrawnInsideBlocksArePlannedAsDrawn) {
    // One office drawn in the model, one through the block OFFICE.
    const DrawingFloors floors = floorsOfDrawing(drawingFile("block_R2000.dxf"), "");
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 2U);
    EXPECT_EQ(boxOf(floors.rooms[0].floor.outline).left, 10.0);
    EXPECT_EQ(floors.rooms[1].floor.outline, (Polygon{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
}

TEST(WallRooms, FiguresAloneNameNoRoom) {
    for (const char* text : {"60 m2", "4.5", "12,5 m\xc2\xb2", "101", "250 sq ft", "3.2m"}) {
        EXPECT_TRUE(onlyFigures(text)) << text;
    }
    for (const char* text : {"Room 101", "WC", "", "m2", "Office 2", "B1"})
        EXPECT_FALSE(onlyFigures(text)) << text;
}

}  // namespace
}  // namespace sensor_layout
