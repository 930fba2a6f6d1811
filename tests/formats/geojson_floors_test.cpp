// Rooms from GeoJSON, and the message for each file that gives none.
#include "geojson_floors.h"

#include <gtest/gtest.h>

#include <string>

#include "floor_validation.h"

namespace sensor_layout {
namespace {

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
      ]})json");
    ASSERT_EQ(floors.problem, "");
    ASSERT_EQ(floors.rooms.size(), 4U);
    EXPECT_EQ(floors.rooms[0].name, "Office 1");
    EXPECT_EQ(floors.rooms[1].name, "room 2");
    EXPECT_EQ(floors.rooms[2].name, "Store 1");
    EXPECT_EQ(floors.rooms[3].name, "Store 2");
    EXPECT_EQ(floors.rooms[3].where, "feature 3, polygon 2");
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[0].floor), 56);
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[1].floor), 83);
    EXPECT_DOUBLE_EQ(floorArea(floors.rooms[3].floor), 3);
    EXPECT_EQ(floors.units, 0);
}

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
         "feature 1 is a LineString, and a room is a Polygon or a MultiPolygon"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": null}]})",
         "feature 1 has no geometry"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature",
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, "0"], [4, 3]]]}}]})",
         "feature 1: a position is not an array of two numbers"},
        {R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Bow tie"},
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, 4], [4, 0], [0, 3], [0, 0]]]}}]})",
         "the room \"Bow tie\" (feature 1): the outline crosses itself: edges 1 and 3"},
    };
    for (const auto& each : cases) EXPECT_EQ(readGeoJsonFloors(each.text).problem, each.problem) << each.text;
}

TEST(GeoJsonFloors, JsonIsToldFromDxfByItsFirstCharacter) {
    EXPECT_TRUE(looksLikeJson("{\"type\": 1}"));
    EXPECT_TRUE(looksLikeJson("\xEF\xBB\xBF\r\n  {"));
    EXPECT_FALSE(looksLikeJson("  0\nSECTION\n"));
    EXPECT_FALSE(looksLikeJson(""));
    EXPECT_FALSE(looksLikeJson("[1, 2]"));
}

}  // namespace
}  // namespace sensor_layout
