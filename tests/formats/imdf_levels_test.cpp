// An IMDF venue's levels as its level.geojson gives them, and its units
// planned by level.
#include "imdf_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geojson_floors.h"

namespace sensor_layout {
namespace {

// Two buildings' ground levels share ordinal 0; names by language or not.
const char* const kLevels = R"({"type": "FeatureCollection", "name": "level", "features": [
  {"id": "a1", "type": "Feature", "feature_type": "level",
   "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [1, 1], [0, 0]]]},
   "properties": {"category": "unspecified", "ordinal": 0, "name": {"ru": "Этаж 1"}, "short_name": {"ru": "1"},
                  "display_point": {"type": "Point", "coordinates": [0.5, 0.5]}}},
  {"id": "b2", "type": "Feature", "feature_type": "level", "geometry": null,
   "properties": {"ordinal": 2, "name": {"ru": "Этаж 3", "en": "Level 3"}}},
  {"id": "c3", "type": "Feature", "feature_type": "level", "geometry": null,
   "properties": {"ordinal": -1, "name": "Basement", "short_name": {"en": "B", "de": "U"}}},
  {"id": "d4", "type": "Feature", "feature_type": "level", "geometry": null, "properties": {"ordinal": 0}}]})";

TEST(ImdfLevels, EachLevelsIdOrdinalAndName) {
    const ImdfLevels read = readImdfLevels(kLevels);
    // The problem and the count are checked first, because the loop below indexes four levels.
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.levels.size(), 4U);
    // The name is the short name where there is one, else the name, and English where several
    // languages are given. So a1 takes its only short name, b2 has none and falls back to its
    // English name, c3 gives B and not Basement, and d4 ends up empty, which is no problem.
    // Ordinals are numbers in the file and text here, ready to compare with a level asked for.
    const struct {
        const char* id;
        const char* ordinal;
        const char* name;
    } levels[] = {{"a1", "0", "1"}, {"b2", "2", "Level 3"}, {"c3", "-1", "B"}, {"d4", "0", ""}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.levels[i].id, levels[i].id);
        EXPECT_EQ(read.levels[i].ordinal, levels[i].ordinal);
        EXPECT_EQ(read.levels[i].name, levels[i].name);
    }
    // Valid JSON of the wrong shape and JSON cut short are told apart, as they are for a floor's
    // own file.
    EXPECT_EQ(readImdfLevels("[1, 2]").problem, "it is not a GeoJSON FeatureCollection");
    EXPECT_EQ(readImdfLevels(R"({"type": "FeatureCollection", "features": [)").problem,
              "it is not valid JSON (a mistake near byte 44)");
}

// Units on two levels, with the venue's other features among them: the
// units are planned by their level's ordinal, the rest passed over.
TEST(ImdfLevels, UnitsArePlannedByOrdinal) {
    // The level is the id of a feature in the level file, not an ordinal. Both names are null, as
    // a venue may leave them, and the display point among the properties must not be taken for the
    // unit's geometry.
    const auto unit = [](const char* level, int x) {
        const std::string left = std::to_string(x);
        const std::string right = std::to_string(x + 3);
        return std::string(R"({"id": "u)") + left + R"(", "type": "Feature", "feature_type": "unit",
            "geometry": {"type": "Polygon", "coordinates": [[[)" +
               left + ", 0], [" + right + ", 0], [" + right + ", 2], [" + left + R"(, 0]]]},
            "properties": {"category": "room", "name": null, "alt_name": null, "level_id": ")" +
               level + R"(", "display_point": {"type": "Point", "coordinates": [1, 1]}}})";
    };
    // Units on a1 and d4 share ordinal 0, and the one on b2 lies at the same place as the first
    // but on ordinal 2. The fixture is a polygon and still no room: the feature type decides, not
    // the geometry.
    const std::string text = std::string(R"({"type": "FeatureCollection", "features": [)") + unit("a1", 0) +
                             ", " + unit("d4", 10) + ", " + unit("b2", 0) + ", " +
                             R"({"id": "o1", "type": "Feature", "feature_type": "opening",
                                 "geometry": {"type": "LineString", "coordinates": [[0, 0], [1, 0]]},
                                 "properties": {"category": "pedestrian", "level_id": "a1"}},
                                {"id": "x1", "type": "Feature", "feature_type": "occupant", "geometry": null,
                                 "properties": {"name": {"en": "Cafe"}}},
                                {"id": "f1", "type": "Feature", "feature_type": "fixture",
                                 "geometry": {"type": "Polygon", "coordinates": [[[0, 5], [1, 5], [1, 6], [0, 5]]]},
                                 "properties": {"category": "furniture", "level_id": "a1"}}]})";
    // The levels come from the other reader and not from a list made by hand, so this also checks
    // that the two fit together.
    const std::vector<ImdfLevel> levels = readImdfLevels(kLevels).levels;
    // The ids a1 and d4 are merged into one level, because their ordinals are equal. Its name is
    // that of a1, since d4 has none.
    EXPECT_EQ(readGeoJsonFloors(text, {6, "", {}, levels}).problem,
              "its rooms lie on several levels: 0 \"1\" (2 rooms), 2 \"Level 3\" (1 room); plan one with "
              "--level, or each with --level all");
    // The level asked for is the ordinal, which takes in the ground levels of both buildings at
    // once.
    const DrawingFloors ground = readGeoJsonFloors(text, {6, "0", {}, levels});
    ASSERT_EQ(ground.problem, "");
    ASSERT_EQ(ground.rooms.size(), 2U);
    EXPECT_EQ(ground.rooms[0].where, "feature 1");
    EXPECT_EQ(ground.rooms[1].where, "feature 2");
    // Features without a room are listed by their IMDF type and in file order. Only the first note
    // is compared, so others may follow it.
    EXPECT_EQ(ground.notes[0],
              "passed over 3 features that are no rooms: 1 IMDF opening, 1 IMDF occupant, 1 IMDF fixture");
    // Without the venue's levels, a unit's level is its level's id.
    EXPECT_EQ(
        readGeoJsonFloors(text, 6).problem,
        "its rooms lie on several levels: \"a1\" (1 room), \"d4\" (1 room), \"b2\" (1 room); plan one with "
        "--level, or each with --level all");
}

}  // namespace
}  // namespace sensor_layout
