// Reading the rooms of a floor from GeoJSON, as indoor maps export it: a
// FeatureCollection whose Polygon and MultiPolygon features are rooms (a
// polygon's first ring the outline, the others its columns), each named by
// its "name" property.
#pragma once

#include <string_view>

#include "drawing_floors.h"

namespace sensor_layout {

// The rooms, each checked as floorProblem checks it; GeoJSON has no unit
// (units stay 0) and no layers. A room is "feature N" in messages, or
// "feature N, polygon K" for a MultiPolygon's parts.
DrawingFloors readGeoJsonFloors(std::string_view text);

// Whether the text is JSON rather than a DXF drawing: its first character
// after white space (and a byte order mark) opens an object.
bool looksLikeJson(std::string_view text);

}  // namespace sensor_layout
