#include "geojson_floors.h"

#include <nlohmann/json.hpp>

#include <string>

#include "floor_validation.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

using Json = nlohmann::json;

// A ring of [x, y] positions (a third, the height, is allowed and passed
// over); "" or what is wrong.
std::string readRing(const Json& ring, Polygon& corners) {
    if (!ring.is_array()) return "a ring is not an array of positions";
    for (const Json& position : ring) {
        if (!position.is_array() || position.size() < 2 || !position[0].is_number() ||
            !position[1].is_number()) {
            return "a position is not an array of two numbers";
        }
        corners.push_back({position[0].get<double>(), position[1].get<double>()});
    }
    return "";
}

std::string readPolygon(const Json& rings, Floor& floor) {
    if (!rings.is_array() || rings.empty()) return "a polygon has no rings";
    for (std::size_t i = 0; i < rings.size(); ++i) {
        Polygon corners;
        if (std::string problem = readRing(rings[i], corners); !problem.empty()) return problem;
        if (i == 0) {
            floor.outline = std::move(corners);
        } else {
            floor.columns.push_back(std::move(corners));
        }
    }
    return "";
}

}  // namespace

bool looksLikeJson(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

DrawingFloors readGeoJsonFloors(std::string_view text) {
    DrawingFloors floors;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        floors.problem = "it is not valid JSON (a mistake near byte " + std::to_string(error.byte) + ")";
        return floors;
    } catch (const Json::out_of_range&) {
        floors.problem = "it holds a number beyond what a double holds";
        return floors;
    }
    if (!document.is_object() || !document.contains("type") || document["type"] != "FeatureCollection" ||
        !document.contains("features") || !document["features"].is_array()) {
        floors.problem = "it is JSON, but not a GeoJSON FeatureCollection";
        return floors;
    }
    const Json& features = document["features"];
    for (std::size_t f = 0; f < features.size(); ++f) {
        const Json& feature = features[f];
        const std::string where = "feature " + std::to_string(f + 1);
        if (!feature.is_object() || !feature.contains("geometry") || !feature["geometry"].is_object()) {
            floors.problem = where + " has no geometry";
            return floors;
        }
        const Json& geometry = feature["geometry"];
        const Json type = geometry.value("type", Json());
        std::string name;
        if (feature.contains("properties") && feature["properties"].is_object()) {
            const Json& properties = feature["properties"];
            if (properties.contains("name") && properties["name"].is_string()) {
                name = properties["name"].get<std::string>();
            }
        }
        std::vector<const Json*> polygons;
        if (type == "Polygon" && geometry.contains("coordinates")) {
            polygons.push_back(&geometry["coordinates"]);
        } else if (type == "MultiPolygon" && geometry.contains("coordinates") &&
                   geometry["coordinates"].is_array()) {
            for (const Json& polygon : geometry["coordinates"]) polygons.push_back(&polygon);
        } else {
            floors.problem = where + " is " +
                             (type.is_string() ? "a " + type.get<std::string>() : "no geometry") +
                             ", and a room is a Polygon or a MultiPolygon";
            return floors;
        }
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            DrawingRoom room;
            room.where = polygons.size() > 1 ? where + ", polygon " + std::to_string(k + 1) : where;
            if (std::string problem = readPolygon(*polygons[k], room.floor); !problem.empty()) {
                floors.problem = room.where + ": " + problem;
                return floors;
            }
            room.name = !name.empty() ? (polygons.size() > 1 ? name + " " + std::to_string(k + 1) : name)
                                      : "room " + std::to_string(floors.rooms.size() + 1);
            if (const std::string problem = floorProblem(room.floor); !problem.empty()) {
                floors.problem =
                    "the room " + quotedText(room.name, false) + " (" + room.where + "): " + problem;
                return floors;
            }
            floors.rooms.push_back(std::move(room));
            if (floors.rooms.size() > kMostRings) {
                floors.problem = "the FeatureCollection holds more than the " + std::to_string(kMostRings) +
                                 " rooms a floor may have";
                return floors;
            }
        }
    }
    if (floors.rooms.empty()) floors.problem = "the FeatureCollection holds no rooms";
    return floors;
}

}  // namespace sensor_layout
