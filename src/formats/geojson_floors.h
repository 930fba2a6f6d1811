// Reading the rooms of a floor from GeoJSON, as indoor maps export it: a
// FeatureCollection whose Polygon and MultiPolygon features are rooms (a
// polygon's first ring the outline, the others its columns), each named by
// its "name" property (a string, or names by language as indoor maps give
// them). Positions are longitude and latitude, as RFC 7946 has them, unless
// the file's legacy "crs" names a projected system or the user gives the
// unit of a file in a plane's coordinates.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing_floors.h"
#include "imdf_levels.h"

namespace sensor_layout {

// The level that plans each level of a map as a floor of its own.
inline constexpr std::string_view kEveryLevel = "all";

// The farthest a floor in longitude and latitude may reach from its centre:
// a campus, and the local plane it is planned in stays within 1.3e-6 of
// true lengths there.
inline constexpr double kMostGeographicReach = 10000.0;  // metres

// The rooms, each checked as floorProblem checks it (none when the floor
// is refused); GeoJSON has no layers.
// `units` ($INSUNITS' codes, 0 for none given) is the unit of a file in a
// plane's coordinates, as the user names it. A floor in longitude and
// latitude is given in the local plane round its centre, in metres, with
// `geographic` set and each room's rings as drawn kept beside. A room is
// "feature N" in messages, or "feature N, polygon K" for a MultiPolygon's
// parts.
//
// Points and lines, and polygons the map marks as walls, doors, windows,
// openings or a level's outline, are passed over with a note. Rooms on
// several levels (OpenStreetMap's `level`, IMDF's `level_id`) are refused
// unless `level` chooses one, or is kEveryLevel: then each room is given
// for each level it lies on, with that `level`; `where` keeps only the polygons whose
// property KEY is VALUE (of several values given for one key, any).
// `imdfLevels`, the levels of the venue a file of IMDF units belongs to,
// turn each unit's level id into its level's ordinal.
struct GeoJsonChoice {
    int units = 0;
    std::string level;
    std::vector<std::pair<std::string, std::string>> where;
    std::vector<ImdfLevel> imdfLevels;
};
DrawingFloors readGeoJsonFloors(std::string_view text, const GeoJsonChoice& choice);
inline DrawingFloors readGeoJsonFloors(std::string_view text, int units = 0) {
    return readGeoJsonFloors(text, GeoJsonChoice{units, {}, {}, {}});
}

// Whether the text is JSON rather than a DXF drawing: its first character
// after white space (and a byte order mark) opens an object, in UTF-8 or
// UTF-16.
bool looksLikeJson(std::string_view text);

// What to say of a file in UTF-16, which neither reader takes; "" for any
// other.
std::string utf16Problem(std::string_view text);

}  // namespace sensor_layout
