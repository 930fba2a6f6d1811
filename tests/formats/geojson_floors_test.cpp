// Rooms from GeoJSON, and the message for each file that gives none.
#include "geojson_floors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "floor_validation.h"
#include "geographic_plane.h"

namespace sensor_layout {
namespace {

// A 3 x 2 room's geometry member with its left wall at x, and a feature of
// it with the properties given (the members inside the braces).
std::string boxGeometry(int x) {
    // The wall is written as text because the JSON is built by joining strings. The room spans x
    // to x + 3 and 0 to 2, so callers that step x by 10 get rooms 7 apart, and the ring ends on
    // its first corner, closed as GeoJSON wants it.
    const std::string left = std::to_string(x);
    const std::string right = std::to_string(x + 3);
    return R"("geometry": {"type": "Polygon", "coordinates": [[[)" + left + ", 0], [" + right + ", 0], [" +
           right + ", 2], [" + left + ", 2], [" + left + ", 0]]]}";
}
// An empty properties string gives an empty object. A non-empty one must carry its own quotes and
// the commas between its members, but none at its end.
std::string boxFeature(const std::string& properties, int x) {
    return R"({"type": "Feature", "properties": {)" + properties + "}, " + boxGeometry(x) + "}";
}

// The text opens with a UTF-8 byte order mark and a space, so this also holds the reader to
// skipping both before the first brace.
TEST(GeoJsonFloors, PolygonsAndMultiPolygonsAreRooms) {
    // An L with its name, a hall with a column (rings closed, as GeoJSON
    // closes them, and positions with a height), and a two-part store.
    const DrawingFloors floors = readGeoJsonFloors(std::string("\xEF\xBB\xBF") + R"json( {
      "type": "FeatureCollection",
      "features": [
        {"type": "Feature", "properties": {"name": "Office 1", "level": 2},
         "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [12, 0], [12, 3], [5, 3], [5, 7], [0, 7], [0, 0]]]}},
        {"type": "Feature", "properties": null,
         "geometry": {"type": "Polygon", "coordinates": [
           [[0, 10, 3.5], [14, 10, 3.5], [14, 16, 3.5], [0, 16, 3.5], [0, 10, 3.5]],
           [[3, 12], [3, 13], [4, 13], [4, 12], [3, 12]]]}},
        {"type": "Feature", "properties": {"name": "Store"},
         "geometry": {"type": "MultiPolygon", "coordinates": [
           [[[20, 0], [24, 0], [24, 3], [20, 3], [20, 0]]],
           [[[30, 0], [31.5, 0], [31.5, 2], [30, 2], [30, 0]]]]}}
      ]})json",
                                                   6);
    // An empty problem is how the reader tells success. This and the count below stop the test on
    // failure, because the lines after them index into the rooms.
    ASSERT_EQ(floors.problem, "");
    // Three features give four rooms: one for the L, one for the hall, whose second ring is a
    // column and no room, and two for the parts of the store.
    ASSERT_EQ(floors.rooms.size(), 4U);
    EXPECT_EQ(floors.rooms[0].name, "Office 1");
    // Its properties are null, so the name is made from its place among the rooms.
    EXPECT_EQ(floors.rooms[1].name, "room 2");
    // Parts of a MultiPolygon share the feature's name and are told apart by a number from 1.
    EXPECT_EQ(floors.rooms[2].name, "Store 1");
    EXPECT_EQ(floors.rooms[3].name, "Store 2");
    // Features and polygons are both counted from 1 here, though the vector's index starts at 0.
    EXPECT_EQ(floors.rooms[3].where, "feature 3, polygon 2");
    // The L is a 12 x 3 strip with a 5 x 4 leg above it: 36 + 20 = 56.
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 56);
    // The hall is 14 x 6 = 84, less the 1 x 1 column; the third number in its positions, a height,
    // has no part in the area.
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[1].floor), 83);
    // The second part is 1.5 x 2, which also shows that fractions survive the reading.
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[3].floor), 3);
    EXPECT_EQ(floors.units, 6);
    // A unit given by the caller means the coordinates lie in a plane, so there is no origin in
    // longitude and latitude to keep.
    EXPECT_FALSE(floors.geographic);
}

// Indoor maps hold doors as points, walls as lines and, as polygons, walls,
// doors and whole levels marked as such beside the rooms: those are passed
// over and counted, by kind, in the order first met; a polygon marked as
// anything else stays a room.
TEST(GeoJsonFloors, WhatIsNoRoomIsPassedOverAndSaid) {
    // Only the polygons come from the shared helper; points and lines are written out below, so
    // the feature is put together here from properties and any geometry member.
    const auto square = boxGeometry;
    const auto feature = [](const std::string& properties, const std::string& geometry) {
        return R"({"type": "Feature", "properties": {)" + properties + "}, " + geometry + "}";
    };
    const std::string point = R"("geometry": {"type": "Point", "coordinates": [1, 1]})";
    // In file order: a point, a room, a wall, a point, a corridor, a line, a door, a wall and an
    // office. Features 2, 5 and 9 stay as rooms, and the other six have to turn up in the note.
    const std::string text =
        R"({"type": "FeatureCollection", "features": [)" +
        feature(R"("name": "Door", "door": "hinged")", point) + ", " +
        feature(R"("indoor": "room", "name": "Office")", square(0)) + ", " +
        feature(R"("indoor": "wall")", square(10)) + ", " + feature("", point) + ", " +
        feature(R"("type": "corridor")", square(20)) + ", " +
        feature("", R"("geometry": {"type": "MultiLineString", "coordinates": [[[0, 0], [3, 0]]]})") + ", " +
        feature(R"("category": "door")", square(30)) + ", " + feature(R"("indoor": "wall")", square(40)) +
        ", " + feature(R"("category": "office", "name": "Store")", square(50)) + "]}";
    const DrawingFloors floors = readGeoJsonFloors(text, 6);
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 3U);
    EXPECT_EQ(floors.rooms[0].name, "Office");
    // The made-up name counts rooms, while where counts features: the corridor is the second room
    // but the fifth feature. Its mark is under type, not indoor, and it has no name.
    EXPECT_EQ(floors.rooms[1].name, "room 2");
    EXPECT_EQ(floors.rooms[1].where, "feature 5");
    EXPECT_EQ(floors.rooms[2].name, "Store");
    // The whole vector is compared, so a second note would fail too. Points lead because feature 1
    // is one; the two walls, features 3 and 8, are gathered under the place where the first stood.
    EXPECT_EQ(floors.notes,
              std::vector<std::string>{
                  "passed over 6 features that are no rooms: 2 Points, 2 polygons marked indoor=wall, "
                  "1 MultiLineString, 1 polygon marked category=door"});
}

// OpenStreetMap's exports write a closed way as a LineString unless its
// tags make it an area: tagged as a room, area or corridor, it is one.
TEST(GeoJsonFloors, AClosedWayTaggedAsARoomIsARoom) {
    // The positions come without their outer brackets, so a case can leave the way open or closed
    // by what it lists.
    const auto line = [](const std::string& properties, const std::string& positions) {
        return R"({"type": "Feature", "properties": {)" + properties +
               R"(}, "geometry": {"type": "LineString", "coordinates": [)" + positions + "]}}";
    };
    // Five positions whose last repeats the first: a closed 4 x 3 rectangle, used below both with
    // room tags and with wall tags so that only the tags differ.
    const std::string closed = "[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]";
    // Features 1 and 5 become rooms. Feature 2 is tagged as a room but does not return to its
    // start, 3 and 4 are closed but tagged as walls, and 6 is closed and tagged as an area but has
    // only two different corners, which enclose nothing.
    const std::string text =
        R"({"type": "FeatureCollection", "features": [)" +
        line(R"("indoor": "room", "name": "Lab")", closed) + ", " +
        line(R"("indoor": "room")", "[10, 0], [14, 0], [14, 3], [10, 3]") + ", " +
        line(R"("indoor": "wall")", closed) + ", " + line(R"("barrier": "wall")", closed) + ", " +
        line(R"("indoor": "corridor", "name": "Hall")", "[20, 0], [24, 0], [24, 3], [20, 0]") + ", " +
        line(R"("indoor": "area")", "[30, 0], [34, 0], [30, 0]") + "]}";
    const DrawingFloors floors = readGeoJsonFloors(text, 6);
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 2U);
    EXPECT_EQ(floors.rooms[0].name, "Lab");
    // 4 x 3 = 12: the repeated last position adds no corner that would change the area.
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 12);
    EXPECT_EQ(floors.rooms[1].name, "Hall");
    // The corridor has four positions and so three different corners, the fewest that enclose an
    // area.
    EXPECT_EQ(floors.rooms[1].where, "feature 5");
    // The four are counted by geometry type alone. A wall drawn as a line is not listed by its
    // mark, as a wall drawn as a polygon is in the test above.
    EXPECT_EQ(floors.notes,
              std::vector<std::string>{"passed over 4 features that are no rooms: 4 LineStrings"});
}

// An indoor map's levels: rooms on several are refused with each level and
// its rooms, unless one is chosen; a room on "0;1" or "0-1" lies on both.
TEST(GeoJsonFloors, OneLevelIsOneFloor) {
    // The level is a whole piece of JSON with its leading comma, so that a case can give it as a
    // string, as a number or not at all.
    const auto room = [](const std::string& level, const std::string& name, int x) {
        return boxFeature(R"("name": ")" + name + "\"" + level, x);
    };
    // Office and Lab cover the same ground, as rooms on different storeys do. The levels come as a
    // string, a number, a list, a range that starts below zero and a number with a leading zero,
    // and all must be brought to the same three levels.
    const std::string text =
        R"({"type": "FeatureCollection", "features": [)" + room(R"(, "level": "1")", "Office", 0) + ", " +
        room(R"(, "level": 0)", "Lab", 0) + ", " + room(R"(, "level": "0;1")", "Hall", 10) + ", " +
        room(R"(, "level": "-1-0")", "Stairs", 20) + ", " + room(R"(, "level": "00")", "Store", 30) + "]}";
    // The counts add up to 7 for 5 rooms, because Hall lies on 0 and 1 and Stairs on -1 and 0. The
    // list runs by number, not by order in the file, where level 1 comes first.
    EXPECT_EQ(readGeoJsonFloors(text, 6).problem,
              "its rooms lie on several levels: -1 (1 room), 0 (4 rooms), 1 (2 rooms); plan one with "
              "--level, or each with --level all");
    // Names are gathered in the order of the rooms, so the comparisons below check the order as
    // well as the choice.
    const auto names = [](const DrawingFloors& floors) {
        std::vector<std::string> all;
        for (const DrawingRoom& each : floors.rooms) all.push_back(each.name);
        return all;
    };
    // The options are, in order, the unit, the level, the properties asked for by --where, and the
    // levels of an IMDF venue.
    const DrawingFloors ground = readGeoJsonFloors(text, {6, "0", {}, {}});
    ASSERT_EQ(ground.problem, "");
    EXPECT_EQ(names(ground), (std::vector<std::string>{"Lab", "Hall", "Stairs", "Store"}));
    // Only Office, on level 1 alone, is left out. The note counts rooms, so one that lies on two
    // levels counts once.
    EXPECT_EQ(ground.notes, std::vector<std::string>{
                                "--level 0 plans 4 of the file's 5 rooms; the rest lie on other levels"});
    // Hall turns up again here: a room on two levels belongs to the floor of both.
    EXPECT_EQ(names(readGeoJsonFloors(text, {6, "1", {}, {}})), (std::vector<std::string>{"Office", "Hall"}));
    // Levels are compared as numbers when they are numbers, so -01 finds the -1 that is the lower
    // end of the range of Stairs, just as 0 found 00.
    EXPECT_EQ(names(readGeoJsonFloors(text, {6, "-01", {}, {}})), (std::vector<std::string>{"Stairs"}));
    // A level that no room has is a problem and not an empty plan, and the message lists what
    // could be chosen instead.
    EXPECT_EQ(readGeoJsonFloors(text, {6, "2", {}, {}}).problem,
              "no room lies on the level 2; they lie on -1 (1 room), 0 (4 rooms), 1 (2 rooms)");
    // Rooms without a level beside those of one level are its floor; a
    // level chosen leaves them out, and says so.
    const std::string some = R"({"type": "FeatureCollection", "features": [)" +
                             room(R"(, "level": "B1")", "Plant", 0) + ", " + room("", "Lobby", 10) + "]}";
    // With B1 as the one level in the file there is nothing to choose between, so Lobby, which has
    // no level, is kept.
    EXPECT_EQ(names(readGeoJsonFloors(some, 6)), (std::vector<std::string>{"Plant", "Lobby"}));
    // The last two characters, which close the feature list and the collection, are cut off so
    // that a third room can be added before they are written again.
    const std::string more =
        some.substr(0, some.size() - 2) + ", " + room(R"(, "level": "B2")", "Tank", 20) + "]}";
    EXPECT_EQ(
        readGeoJsonFloors(more, 6).problem,
        "its rooms lie on several levels: \"B1\" (1 room), \"B2\" (1 room), no level (1 room); plan one "
        "with --level, or each with --level all");
    // The ending differs from that of the earlier note, since Lobby is left out for having no
    // level at all and not for lying on another.
    EXPECT_EQ(readGeoJsonFloors(some, {6, "B1", {}, {}}).notes,
              std::vector<std::string>{
                  "--level \"B1\" plans 1 of the file's 2 rooms; the rest lie on other levels or on none"});
    // A file without any level is planned as one floor when none is asked for.
    const std::string none = R"({"type": "FeatureCollection", "features": [)" + room("", "Lobby", 10) + "]}";
    EXPECT_EQ(readGeoJsonFloors(none, 6).problem, "");
    // Asking for a level in such a file is refused with a message of its own, because there are no
    // levels to list.
    EXPECT_EQ(
        readGeoJsonFloors(none, {6, "0", {}, {}}).problem,
        "--level \"0\" names a level, and no room of the floor has one (an OpenStreetMap level or an IMDF "
        "level_id): leave it out");
}

// --where keeps the polygons whose property has a value asked for: keys
// all must match, values of one key any; numbers and booleans as written.
TEST(GeoJsonFloors, WhereKeepsThePolygonsAskedFor) {
    const auto room = boxFeature;
    // The four rooms differ in which properties they have, not only in the values: D has neither
    // indoor nor seats, and C has no seats. That way a missing property is tried as well as a
    // wrong value.
    const std::string text = R"({"type": "FeatureCollection", "features": [)" +
                             room(R"("name": "A", "indoor": "room", "seats": 12, "public": true)", 0) + ", " +
                             room(R"("name": "B", "indoor": "corridor", "seats": 0)", 10) + ", " +
                             room(R"("name": "C", "indoor": "area", "public": false)", 20) + ", " +
                             room(R"("name": "D", "a-very-long-property-name": "x")", 30) + "]}";
    // The result is the problem followed by the joined names, so one string comparison covers both
    // outcomes: "AB" means two rooms and no problem.
    const auto names = [&](const std::vector<std::pair<std::string, std::string>>& where) {
        const DrawingFloors floors = readGeoJsonFloors(text, {6, "", where, {}});
        std::string all = floors.problem;
        for (const DrawingRoom& each : floors.rooms) all += each.name;
        return all;
    };
    EXPECT_EQ(names({{"indoor", "room"}}), "A");
    // One key given twice widens the choice: A matches the first value and B the second.
    EXPECT_EQ(names({{"indoor", "room"}, {"indoor", "corridor"}}), "AB");
    // Adding a second key narrows it again. A passes on indoor but has 12 seats, so only B, with 0
    // seats, meets both.
    EXPECT_EQ(names({{"indoor", "room"}, {"indoor", "corridor"}, {"seats", "0"}}), "B");
    // The JSON boolean is matched by its spelling. A is public, and B and D do not have the
    // property, so neither of those two counts as false.
    EXPECT_EQ(names({{"public", "false"}}), "C");
    EXPECT_EQ(names({{"a-very-long-property-name", "x"}}), "D");
    // All polygons filtered out is told apart from a file without rooms, so that the user knows
    // the filter is the cause.
    EXPECT_EQ(names({{"indoor", "office"}}),
              "the FeatureCollection holds no rooms that --where keeps (it leaves out 4 polygons)");
    // A is kept. B has 0 seats, and C and D have none given, which leaves them out just as a wrong
    // value does.
    EXPECT_EQ(readGeoJsonFloors(text, {6, "", {{"seats", "12"}}, {}}).notes,
              std::vector<std::string>{"--where leaves out 3 polygons of the file"});
}

// Without a name, a room takes the number the map gives it, else its
// other name.
TEST(GeoJsonFloors, ARoomWithoutANameTakesItsNumber) {
    // Four triangles 5 apart, each with a different mix of ref, name and alt_name, so the order of
    // preference can be read off the results.
    const DrawingFloors floors = readGeoJsonFloors(
        R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"ref": "1.32"},
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [3, 0], [3, 2], [0, 0]]]}},
           {"type": "Feature", "properties": {"ref": "1.33", "name": "Lab"},
            "geometry": {"type": "Polygon", "coordinates": [[[5, 0], [8, 0], [8, 2], [5, 0]]]}},
           {"type": "Feature", "properties": {"alt_name": "Audmax", "ref": "1.34"},
            "geometry": {"type": "Polygon", "coordinates": [[[10, 0], [13, 0], [13, 2], [10, 0]]]}},
           {"type": "Feature", "properties": {"alt_name": "Store", "name": null},
            "geometry": {"type": "Polygon", "coordinates": [[[15, 0], [18, 0], [18, 2], [15, 0]]]}}]})",
        6);
    ASSERT_EQ(floors.rooms.size(), 4U);
    EXPECT_EQ(floors.rooms[0].name, "1.32");
    // A name wins over a ref, even though the ref is written first.
    EXPECT_EQ(floors.rooms[1].name, "Lab");
    // The ref wins over alt_name, again whatever the order in the file.
    EXPECT_EQ(floors.rooms[2].name, "1.34");
    // A null name counts as no name; were it taken as one, the alt_name would not be reached.
    EXPECT_EQ(floors.rooms[3].name, "Store");
}

// Messages are compared in full, since they are what a user gets to see. Byte numbers count from
// 1: the first text has 43 bytes, so byte 44 is the place just after its end, where more was
// expected. Edges count from 1 too: in the bow tie, edge 1 from (0, 0) to (4, 4) crosses edge 3
// from (4, 0) to (0, 3).
TEST(GeoJsonFloors, EachProblemIsNamed) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"type\": \"FeatureCollection\", \"features\": [",
         "it is not valid JSON (a mistake near byte 44)"},
        {"{\"type\": \"Feature\"}", "it is JSON, but not a GeoJSON FeatureCollection"},
        {"{\"type\": 1e999999}", "it holds a number beyond what a double holds"},
        {"{\"type\": \"FeatureCollection\", \"features\": []}", "the FeatureCollection holds no rooms"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
            "geometry": {"type": "LineString", "coordinates": [[0, 0], [4, 0]]}}]})",
         "the FeatureCollection holds no rooms, only features that are none (1 LineString)"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
            "geometry": {"type": "GeometryCollection", "geometries": []}}]})",
         "feature 1 is a GeometryCollection, and a room is a Polygon or a MultiPolygon"},
        // A type of its own is quoted, a terminal's escape and all.
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
            "geometry": {"type": "Line\u001b[31mString", "coordinates": [[0, 0], [4, 0]]}}]})",
         "feature 1 is of the type \"Line\\x1b[31mString\", and a room is a Polygon or a MultiPolygon"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": null}]})",
         "the FeatureCollection holds no rooms, only features that are none (1 feature without geometry)"},
        {R"({"type": "FeatureCollection", "features": [3]})", "feature 1 has no geometry"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature",
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, "0"], [4, 3]]]}}]})",
         "feature 1: a position is not an array of two numbers"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Bow tie"},
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, 4], [4, 0], [0, 3], [0, 0]]]}}]})",
         "the room \"Bow tie\" (feature 1): the outline crosses itself: edges 1 and 3"},
    };
    for (const auto& each : cases) {
        // The text is printed on failure because the cases have no names, and the loop goes on to
        // the remaining ones.
        EXPECT_EQ(readGeoJsonFloors(each.text, 6).problem, each.problem) << each.text;
    }
}

// One square room, its corners given as JSON positions.
std::string squareRoom(const std::string& corners, const std::string& extra = "") {
    // The corners are whole rings with their brackets, and extra is a member of the collection
    // that must end in a comma, because the features follow it directly.
    return R"({"type": "FeatureCollection", )" + extra +
           R"("features": [{"type": "Feature", "properties": {"name": "Lab"},
               "geometry": {"type": "Polygon", "coordinates": [)" +
           corners + "]}}]}";
}

// Metres per degree of latitude and of longitude at a latitude, from the
// ellipsoid's radii of curvature: an independent way to the same plane over
// a few metres.
double metresPerDegreeNorth(double latitude) {
    // The square of the eccentricity from the WGS 84 flattening f = 1 / 298.257223563, as f times
    // (2 - f), about 0.00669.
    const double e2 = (2 - 1 / 298.257223563) / 298.257223563;
    // The standard sine takes radians, so the degrees are converted first; only the square of s is
    // used, which makes south and north alike.
    const double s = std::sin(latitude * std::numbers::pi / 180);
    // The radius of curvature along the meridian times one degree in radians. It grows towards the
    // poles: about 110574 m at the equator and 111694 m at 90 degrees.
    return 6378137.0 * (1 - e2) / std::pow(1 - e2 * s * s, 1.5) * std::numbers::pi / 180;
}
double metresPerDegreeEast(double latitude) {
    const double e2 = (2 - 1 / 298.257223563) / 298.257223563;
    const double s = std::sin(latitude * std::numbers::pi / 180);
    // The radius across the meridian, shortened by the cosine to that of the circle of latitude:
    // about 111319 m at the equator and 55800 m at 60 degrees. It goes to zero at the poles, so
    // callers that divide by it must stay away from them.
    return 6378137.0 / std::sqrt(1 - e2 * s * s) * std::cos(latitude * std::numbers::pi / 180) *
           std::numbers::pi / 180;
}

TEST(GeographicPlane, MetresEastAndNorthAndBackAgain) {
    // Southern and western places too, so that a lost sign shows.
    const Point origins[] = {{13.4051473, 52.5200449}, {-58.3816, -34.6037}, {151.2093, -33.8688},
                             {-0.1276, 51.5072},       {0.0, 0.0},           {179.99995, 64.1}};
    // A Point holds longitude in x and latitude in y here. The last place lies so close to 180
    // degrees that 30 m east of it is already across the antimeridian.
    for (const Point origin : origins) {
        const GeographicPlane plane = planeAt(origin.x, origin.y);
        // The place the plane is made at must be its zero, or every distance measured from it
        // would be shifted.
        const Point centre = toPlane(plane, origin);
        EXPECT_NEAR(centre.x, 0.0, 1e-9);
        EXPECT_NEAR(centre.y, 0.0, 1e-9);
        // 30 m east and 20 m north, as the radii of curvature tell it.
        const Point corner{origin.x + 30 / metresPerDegreeEast(origin.y),
                           origin.y + 20 / metresPerDegreeNorth(origin.y)};
        const Point onPlane = toPlane(plane, corner);
        // The helpers take the radii at the origin only and treat the ground as flat, so the two
        // ways agree to about a millimetre over this distance but not exactly.
        EXPECT_NEAR(onPlane.x, 30.0, 1e-3) << origin.x << " " << origin.y;
        EXPECT_NEAR(onPlane.y, 20.0, 1e-3) << origin.x << " " << origin.y;
        // Points on different sides of the origin, up to kilometres away. This checks that the two
        // conversions undo each other, where the flat reckoning above would be too coarse to
        // compare with.
        for (const Point p : {Point{12.5, -7.25}, Point{-400.0, 950.0}, Point{3000.0, -2500.0}}) {
            const Point back = toPlane(plane, toLonLat(plane, p));
            EXPECT_NEAR(back.x, p.x, 1e-6);
            EXPECT_NEAR(back.y, p.y, 1e-6);
        }
        // The other round trip, from degrees to metres and back to degrees.
        const Point again = toLonLat(plane, onPlane);
        // Past the antimeridian, longitudes start again at -180.
        EXPECT_NEAR(again.x, corner.x > 180 ? corner.x - 360 : corner.x, 1e-11);
        // 1e-11 degrees of latitude is about a micrometre on the ground, the same closeness as
        // asked for in metres above.
        EXPECT_NEAR(again.y, corner.y, 1e-11);
    }
}

TEST(GeoJsonFloors, LongitudeAndLatitudeArePlannedInMetres) {
    // A 10 m by 6 m lab south of the equator and west of Greenwich, given
    // counter-clockwise as RFC 7946 asks.
    const double south = -34.6037;
    // West and south are negative numbers here, so adding to them moves east and north.
    const double west = -58.3816;
    const double east = west + 10 / metresPerDegreeEast(south);
    const double north = south + 6 / metresPerDegreeNorth(south);
    char text[512];
    // Twelve decimals keep the corners to well under a micrometre; the six that std::to_string
    // writes would round them by centimetres. The ring is left open, without its first corner
    // repeated.
    std::snprintf(text, sizeof text, "[[%.12f, %.12f], [%.12f, %.12f], [%.12f, %.12f], [%.12f, %.12f]]", west,
                  south, east, south, east, north, west, north);
    // Without a crs member the positions are longitude and latitude by default, and the older way
    // of naming just that system must give the same result.
    for (const std::string extra :
         {"", R"("crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:OGC:1.3:CRS84"}}, )"}) {
        // No unit is passed, which leaves it to the reader to take the positions as degrees.
        const DrawingFloors floors = readGeoJsonFloors(squareRoom(text, extra));
        ASSERT_EQ(floors.problem, "") << extra;
        // The plane is dereferenced below, so the test has to stop here if there is none.
        ASSERT_TRUE(floors.geographic);
        // The rooms are in metres after the projection, so the unit read is the same code that
        // files in a metric system get further down.
        EXPECT_EQ(floors.units, 6);
        // The origin is put at the middle of the room's extent, not at its first corner.
        EXPECT_NEAR(floors.geographic->longitude, (west + east) / 2, 1e-7);
        EXPECT_NEAR(floors.geographic->latitude, (south + north) / 2, 1e-7);
        const Floor& floor = floors.rooms.front().floor;
        // 10 m x 6 m, within 10 square centimetres.
        EXPECT_NEAR(floorArea(floor), 60.0, 1e-3);
        // The first corner is the south-west one, about 5 m west and 3 m
        // south of an origin rounded to 1e-7 degrees.
        const GeographicPlane& plane = *floors.geographic;
        // The expected value is reckoned from the plane's own origin and not set to -5. Rounding
        // to 1e-7 degrees can move the origin by about 5 mm, more than the tolerance of 1 mm.
        EXPECT_NEAR(floor.outline[0].x, (west - plane.longitude) * metresPerDegreeEast(south), 1e-3);
        EXPECT_NEAR(floor.outline[0].y, (south - plane.latitude) * metresPerDegreeNorth(south), 1e-3);
        // The corner opposite the first, so the size and the direction of both axes are covered
        // together with the check above.
        EXPECT_NEAR(floor.outline[2].x, (east - plane.longitude) * metresPerDegreeEast(south), 1e-3);
        // Kept as drawn, for writing back.
        EXPECT_EQ(floors.rooms.front().drawn.outline[0], (Point{west, south}));
    }
}

// The room's longitudes jump from 179.9999 to -179.9999. Taken as plain numbers they lie almost
// 360 degrees apart; the room is 0.0002 degrees wide.
TEST(GeoJsonFloors, AFloorAcrossTheAntimeridianIsOneFloor) {
    const DrawingFloors floors =
        readGeoJsonFloors(squareRoom("[[179.9999, -16.5], [-179.9999, -16.5], [-179.9999, -16.4999], "
                                     "[179.9999, -16.4999], [179.9999, -16.5]]"));
    ASSERT_EQ(floors.problem, "");
    // The middle lies on the antimeridian, which may be written as 180 or as -180, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(floors.geographic->longitude), 180.0, 1e-9);
    // 0.0002 degrees of longitude there is about 21.3 m.
    EXPECT_NEAR(floorArea(floors.rooms.front().floor),
                0.0002 * metresPerDegreeEast(-16.49995) * 0.0001 * metresPerDegreeNorth(-16.49995), 0.01);
}

TEST(GeoJsonFloors, CoordinateSystemsAndUnitsTheFileCannotHave) {
    // A 6 x 2 room of area 12. Read as degrees, its corners lie 3 degrees of longitude (about 334
    // km) and 1 degree of latitude (about 111 km) from the centre, and the root of the sum of the
    // squares gives the 352 km in the first message.
    const std::string planar = "[[0, 0], [6, 0], [6, 2], [0, 2], [0, 0]]";
    // The result ends in a comma because squareRoom puts it straight before the features.
    const auto crs = [](const std::string& name) {
        return R"("crs": {"type": "name", "properties": {"name": ")" + name + R"("}}, )";
    };
    // Units is what the caller gives, with 0 for nothing given, and unitsRead what the reader
    // settles on; it is only looked at where the problem is empty. The system may be named by a
    // long URN, a short name or a bare number, and a unit given is checked against it where the
    // system is known.
    const struct {
        std::string text;
        int units;
        const char* problem;
        int unitsRead;
    } cases[] = {
        // A planar file read as degrees spans hundreds of kilometres.
        {squareRoom(planar), 0,
         "its rooms reach 352 km from their centre, and a floor in longitude and latitude (as GeoJSON's "
         "positions are, RFC 7946) reaches at most 10 km; for a file in a plane's coordinates, give their "
         "unit with --units (m, cm, mm, ft or in)",
         0},
        {squareRoom("[[0, 0], [600, 0], [600, 2], [0, 2], [0, 0]]"), 0,
         "feature 1: the position [600, 0] is no longitude and latitude, which GeoJSON's positions are (RFC "
         "7946); for a file in a plane's coordinates, give their unit with --units (m, cm, mm, ft or in)",
         0},
        {squareRoom(planar), 4, "", 4},
        {squareRoom(planar, crs("urn:ogc:def:crs:EPSG::32633")), 0, "", 6},
        {squareRoom(planar, crs("EPSG:27700")), 6, "", 6},
        {squareRoom(planar, R"("crs": {"type": "EPSG", "properties": {"code": 25832}}, )"), 0, "", 6},
        {squareRoom(planar, crs("EPSG:32633")), 2,
         "its \"crs\" names \"EPSG:32633\", whose unit is the metre; --units ft disagrees", 0},
        {squareRoom(planar, crs("urn:ogc:def:crs:OGC:1.3:CRS84")), 6,
         "its \"crs\" names \"urn:ogc:def:crs:OGC:1.3:CRS84\", longitude and latitude; --units is the unit "
         "of a file in a plane's coordinates: leave it out",
         0},
        {squareRoom(planar, crs("urn:ogc:def:crs:EPSG::3857")), 0,
         "its \"crs\" names \"urn:ogc:def:crs:EPSG::3857\", Web Mercator, whose metres are not the "
         "ground's; save the floor in longitude and latitude (RFC 7946)",
         0},
        {squareRoom(planar, crs("EPSG:2263")), 0,
         "its \"crs\" names \"EPSG:2263\", which sensor-plan does not know; save the floor in longitude "
         "and latitude (RFC 7946), or, for a file in a plane's coordinates, give their unit with --units",
         0},
        // The user's word for a system the program does not know.
        {squareRoom(planar, crs("EPSG:2263")), 2, "", 2},
    };
    for (const auto& each : cases) {
        const DrawingFloors floors = readGeoJsonFloors(each.text, each.units);
        EXPECT_EQ(floors.problem, each.problem) << each.text;
        // A refused file has no floor to look at, and front() of an empty vector is undefined.
        if (!floors.problem.empty()) continue;
        EXPECT_EQ(floors.units, each.unitsRead) << each.text;
        // A known projected system is still a plane: its metres are used as they stand and no
        // origin in degrees is kept.
        EXPECT_FALSE(floors.geographic) << each.text;
        // The area is 12 whatever the unit, so the reader hands on the file's own numbers and
        // tells the unit beside them instead of scaling.
        EXPECT_DOUBLE_EQ(floorArea(floors.rooms.front().floor), 12.0);
    }
}

TEST(GeoJsonFloors, NamesByLanguage) {
    // The name goes in as raw JSON, so a case can be a string, an object or null and must bring
    // its own quotes.
    const auto named = [](const std::string& name) {
        return R"({"type": "FeatureCollection", "features": [{"type": "Feature", "feature_type": "unit",
                   "properties": {"category": "room", "name": )" +
               name +
               R"(}, "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [6, 0], [6, 2], [0, 0]]]}}]})";
    };
    // English wins even when it stands second. Without it the first language with a string is
    // taken, so the number under fr is stepped over for Saal. An empty object or null leaves the
    // room with a number for a name.
    const std::pair<std::string, std::string> cases[] = {
        {R"("Lobby")", "Lobby"},
        {R"({"de": "Halle", "en": "Hall"})", "Hall"},
        {R"({"fr": "Salle", "de": "Saal"})", "Salle"},
        {R"({"fr": 7, "de": "Saal"})", "Saal"},
        {R"({})", "room 1"},
        {"null", "room 1"},
    };
    for (const auto& [name, expected] : cases) {
        const DrawingFloors floors = readGeoJsonFloors(named(name), 6);
        ASSERT_EQ(floors.problem, "") << name;
        EXPECT_EQ(floors.rooms.front().name, expected) << name;
    }
}

TEST(GeoJsonFloors, AFileCutShortIsRefusedWhereverItIsCut) {
    // Two rooms, the first with a column, so that cuts fall inside names, numbers, rings and
    // between features.
    const std::string whole = R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {"name": "Office"},
         "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [12, 0], [12, 3], [0, 3], [0, 0]],
                                                         [[1, 1], [2, 1], [2, 2], [1, 1]]]}},
        {"type": "Feature", "properties": {"name": "Store"},
         "geometry": {"type": "Polygon", "coordinates": [[[20, 0], [24, 0], [24, 3], [20, 0]]]}}]})";
    // The whole text must be read without a problem, or the failures below would prove nothing
    // about the cut.
    ASSERT_EQ(readGeoJsonFloors(whole, 6).problem, "");
    // The cut runs from the empty text to the text without its last brace. The full length is left
    // out, since that is the valid file.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const DrawingFloors floors = readGeoJsonFloors(whole.substr(0, cut), 6);
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins this way. The byte number behind it moves with the cut and is not compared.
        EXPECT_EQ(floors.problem.rfind("it is not valid JSON (a mistake near byte ", 0), 0U)
            << cut << ": " << floors.problem;
        // Even when the cut comes after the first room is complete, that room is not handed out:
        // half a floor must not pass for a whole one.
        EXPECT_TRUE(floors.rooms.empty()) << cut;
    }
}

TEST(GeoJsonFloors, WhatIsNotJsonIsNamed) {
    // A valid collection without rooms, so that the comment put before it or its encoding is the
    // only thing to complain about.
    const std::string floor = R"({"type": "FeatureCollection", "features": []})";
    // The two bytes are the mark of little-endian UTF-16.
    std::string utf16 = "\xFF\xFE";
    // ASCII in that encoding is the character followed by a zero byte. The braces matter: they
    // make a string of these two characters, where parentheses would take the first as a count.
    for (const char c : floor) utf16 += std::string{c, '\0'};
    // Byte 31 is the first slash of the comment, after 30 bytes of JSON. The UTF-16 text is tried
    // with and without its two-byte mark, and the type may stand after the features.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"type\": \"FeatureCollection\", // rooms\n \"features\": []}",
         "it holds a comment (near byte 31), which JSON does not allow: remove the comments"},
        {"/* exported */ " + floor,
         "it holds a comment (near byte 1), which JSON does not allow: remove the comments"},
        {utf16, "it is UTF-16 text: save it as UTF-8 (or ASCII)"},
        {utf16.substr(2), "it is UTF-16 text: save it as UTF-8 (or ASCII)"},
        // What a floor does not need is passed over, whatever it holds.
        {R"({"bbox": [[[[1]]]], "type": "FeatureCollection", "features": [], "x": {"crs": 1}})",
         "the FeatureCollection holds no rooms"},
        {R"({"features": [], "type": "Feature"})", "it is JSON, but not a GeoJSON FeatureCollection"},
        {R"([{"type": "FeatureCollection", "features": []}])",
         "it is JSON, but not a GeoJSON FeatureCollection"},
    };
    for (const auto& [text, problem] : cases) EXPECT_EQ(readGeoJsonFloors(text, 6).problem, problem) << text;
    // Such text must still be taken for JSON, with or without the mark, so that it gets to the
    // reader that names its encoding.
    EXPECT_TRUE(looksLikeJson(utf16));
    EXPECT_TRUE(looksLikeJson(utf16.substr(2)));
}

// A FeatureCollection of one room with `columns` small triangular columns.
std::string roomWithColumns(std::size_t columns) {
    // The outline's ring is closed but the list of rings is left open, so that the columns can be
    // added to the same polygon.
    std::string text =
        R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1000, 0], [1000, 1000], [0, 1000], [0, 0]])";
    for (std::size_t i = 0; i < columns; ++i) {
        // Columns stand on a grid 3 apart with 300 to a row and are 1 wide, so they do not touch.
        // Number 301 starts at (4, 4); with 20000 of them the farthest corner is at x = 899 and y
        // = 200, inside the 1000 x 1000 room.
        const std::string x = std::to_string(1 + 3 * (i % 300));
        const std::string y = std::to_string(1 + 3 * (i / 300));
        const std::string x1 = std::to_string(2 + 3 * (i % 300));
        const std::string y1 = std::to_string(2 + 3 * (i / 300));
        // What follows a position is passed in, since the last one has to close the ring as well.
        const auto point = [&](const std::string& a, const std::string& b, const char* after) {
            text += '[';
            text += a;
            text += ", ";
            text += b;
            text += after;
        };
        text += ", [";
        point(x, y, "], ");
        point(x1, y, "], ");
        point(x1, y1, "], ");
        // The first corner again, which closes the triangle.
        point(x, y, "]]");
    }
    return text + "]}}]}";
}

TEST(GeoJsonFloors, TheLimitsCountEveryRingAndCorner) {
    // The outline and its columns are rings a floor holds.
    EXPECT_EQ(readGeoJsonFloors(roomWithColumns(kMostRings - 1), 6).problem, "");
    // One column more than above: with the outline that makes one ring over the limit. The pair of
    // checks pins the limit from both sides.
    EXPECT_EQ(readGeoJsonFloors(roomWithColumns(kMostRings), 6).problem,
              "the FeatureCollection holds more than the 20000 rooms and columns a floor may have");
    // A regular polygon with the given number of corners on a circle of radius 100, whose edges do
    // not cross.
    const auto ring = [](std::size_t corners) {
        std::string text =
            R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[)";
        // One position more than there are corners; the remainder below brings the last one back
        // to angle 0, so it is written exactly like the first and closes the ring.
        for (std::size_t i = 0; i <= corners; ++i) {
            const double angle =
                2 * std::numbers::pi * static_cast<double>(i % corners) / static_cast<double>(corners);
            text += (i == 0 ? "[" : ", [") + std::to_string(100 * std::cos(angle)) + ", " +
                    std::to_string(100 * std::sin(angle)) + "]";
        }
        return text + "]]}}]}";
    };
    // The text holds kMostCorners + 1 positions and is accepted, so the closing position does not
    // count as a corner.
    EXPECT_EQ(readGeoJsonFloors(ring(kMostCorners), 6).problem, "");
    EXPECT_EQ(readGeoJsonFloors(ring(kMostCorners + 1), 6).problem,
              "feature 1: a ring has more than the 10000 corners a room or column may have");
    // Empty rings count too, wherever they stand: a file of millions of
    // them is refused as it is read, not held.
    const auto empties = [](std::size_t count, bool multi) {
        // One real ring comes first. For a MultiPolygon one more bracket is opened, so the empty
        // arrays are rings of its single polygon and stand at the same depth as in a Polygon.
        std::string text = std::string(R"({"type": "FeatureCollection", "features": [{"type": "Feature", )") +
                           R"("geometry": {"type": ")" + (multi ? "MultiPolygon" : "Polygon") +
                           R"(", "coordinates": [)" + (multi ? "[" : "") +
                           "[[0, 0], [10, 0], [10, 5], [0, 0]]";
        for (std::size_t i = 0; i < count; ++i) text += ", []";
        return text + (multi ? "]" : "") + "]}}]}";
    };
    for (const bool multi : {false, true}) {
        // The real ring and kMostRings empty ones are one too many.
        EXPECT_EQ(readGeoJsonFloors(empties(kMostRings, multi), 6).problem,
                  "the FeatureCollection holds more than the 20000 rooms and columns a floor may have")
            << multi;
        // Exactly at the limit, only the limit's message is ruled out. The empty rings may well be
        // refused for another reason, which is not the matter here.
        EXPECT_NE(readGeoJsonFloors(empties(kMostRings - 1, multi), 6).problem,
                  "the FeatureCollection holds more than the 20000 rooms and columns a floor may have")
            << multi;
    }
}

TEST(GeoJsonFloors, JsonIsToldFromDxfByItsFirstCharacter) {
    EXPECT_TRUE(looksLikeJson("{\"type\": 1}"));
    // A byte order mark, line ends and spaces may stand before the brace.
    EXPECT_TRUE(looksLikeJson("\xEF\xBB\xBF\r\n  {"));
    // A DXF file starts with a group code, here 0, so its first character after the spaces is a
    // digit.
    EXPECT_FALSE(looksLikeJson("  0\nSECTION\n"));
    EXPECT_FALSE(looksLikeJson(""));
    // An array is valid JSON, but a GeoJSON file is an object, so only a brace counts.
    EXPECT_FALSE(looksLikeJson("[1, 2]"));
}

}  // namespace
}  // namespace sensor_layout
