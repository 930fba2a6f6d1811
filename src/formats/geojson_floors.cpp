#include "geojson_floors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing_units.h"
#include "floor_validation.h"
#include "plan_text.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

using Json = nlohmann::ordered_json;  // in file order, for "the first name"

constexpr int kMetres = 6;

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

// A feature's name: a string, or names by language ({"en": "Lobby", ...}
// as indoor maps give them: the English one, else the first).
std::string nameOf(const Json& feature) {
    if (!feature.contains("properties") || !feature["properties"].is_object()) return "";
    const Json& properties = feature["properties"];
    if (!properties.contains("name")) return "";
    const Json& name = properties["name"];
    if (name.is_string()) return name.get<std::string>();
    if (!name.is_object()) return "";
    if (name.contains("en") && name["en"].is_string()) return name["en"].get<std::string>();
    for (const auto& [language, text] : name.items()) {
        if (text.is_string()) return text.get<std::string>();
    }
    return "";
}

// What a legacy "crs" member says of the positions.
enum class Crs { None, Geographic, ProjectedMetres, WebMercator, Unknown };

// The systems in metres a floor plan is drawn in: UTM zones (WGS84, ETRS89,
// NAD83) and national grids.
bool projectedInMetres(long code) {
    return (code >= 32601 && code <= 32660) || (code >= 32701 && code <= 32760) ||
           (code >= 25828 && code <= 25838) || (code >= 26901 && code <= 26923) ||
           (code >= 31466 && code <= 31469) || code == 2154 || code == 27700 || code == 3035 ||
           code == 28992 || code == 3006 || code == 2056;
}

Crs crsOf(const Json& document, std::string& named) {
    if (!document.contains("crs") || document["crs"].is_null()) return Crs::None;
    const Json& crs = document["crs"];
    named = crs.dump();
    if (!crs.is_object() || !crs.contains("properties") || !crs["properties"].is_object())
        return Crs::Unknown;
    const Json& properties = crs["properties"];
    long code = -1;
    if (properties.contains("name") && properties["name"].is_string()) {
        named = properties["name"].get<std::string>();
        std::string upper = named;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.size() >= 5 && upper.compare(upper.size() - 5, 5, "CRS84") == 0) return Crs::Geographic;
        // "EPSG:4326", "urn:ogc:def:crs:EPSG::4326", ".../def/crs/EPSG/0/4326"
        if (upper.find("EPSG") == std::string::npos) return Crs::Unknown;
        const std::size_t digits = upper.find_last_not_of("0123456789");
        if (digits == std::string::npos || digits + 1 == upper.size() || upper.size() - digits > 7)
            return Crs::Unknown;
        code = std::stol(upper.substr(digits + 1));
    } else if (properties.contains("code") && properties["code"].is_number_integer()) {
        // The oldest form: {"type": "EPSG", "properties": {"code": 4326}}.
        named = "EPSG:" + properties["code"].dump();
        code = properties["code"].get<long>();
    } else {
        return Crs::Unknown;
    }
    if (code == 4326) return Crs::Geographic;
    if (code == 3857 || code == 900913) return Crs::WebMercator;
    return projectedInMetres(code) ? Crs::ProjectedMetres : Crs::Unknown;
}

// A degree figure rounded to 1e-7 (about a centimetre), for an origin that
// reads well.
double roundedDegrees(double degrees) { return std::round(degrees * 1e7) / 1e7; }

// The rooms' rings, read in longitude and latitude, moved into the plane
// round the floor's centre; "" or what is wrong.
std::string intoLocalPlane(DrawingFloors& floors) {
    double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
    // The same box with longitudes taken from 0 to 360, for a floor across
    // the antimeridian.
    double westRound = 0.0, eastRound = 0.0;
    bool first = true;
    for (const DrawingRoom& room : floors.rooms) {
        const auto visit = [&](const Polygon& ring) -> std::string {
            for (const Point p : ring) {
                if (!(std::fabs(p.x) <= 180.0) || !(std::fabs(p.y) <= 90.0)) {
                    return room.where + ": the position [" + shortestDoubleText(p.x) + ", " +
                           shortestDoubleText(p.y) +
                           "] is no longitude and latitude, which GeoJSON's positions are (RFC 7946); for "
                           "a file in a plane's coordinates, give their unit with --units (m, cm, mm, ft "
                           "or in)";
                }
                const double round = p.x < 0 ? p.x + 360.0 : p.x;
                if (first) {
                    west = east = p.x;
                    south = north = p.y;
                    westRound = eastRound = round;
                    first = false;
                }
                west = std::min(west, p.x);
                east = std::max(east, p.x);
                westRound = std::min(westRound, round);
                eastRound = std::max(eastRound, round);
                south = std::min(south, p.y);
                north = std::max(north, p.y);
            }
            return "";
        };
        if (std::string problem = visit(room.floor.outline); !problem.empty()) return problem;
        for (const Polygon& column : room.floor.columns) {
            if (std::string problem = visit(column); !problem.empty()) return problem;
        }
    }
    double longitude = (west + east) / 2;
    if (eastRound - westRound < east - west) {
        longitude = (westRound + eastRound) / 2;
        if (longitude > 180.0) longitude -= 360.0;
    }
    const GeographicPlane plane = planeAt(roundedDegrees(longitude), roundedDegrees((south + north) / 2));
    double reach = 0.0;
    for (DrawingRoom& room : floors.rooms) {
        room.drawn = room.floor;
        const auto project = [&](Polygon& ring) {
            for (Point& p : ring) {
                p = toPlane(plane, p);
                reach = std::max(reach, lengthOf(p.x, p.y));
            }
        };
        project(room.floor.outline);
        for (Polygon& column : room.floor.columns) project(column);
    }
    if (reach > kMostGeographicReach) {
        return "its rooms reach " + std::to_string(static_cast<long long>(std::ceil(reach / 1000))) +
               " km from their centre, and a floor in longitude and latitude (as GeoJSON's positions are, "
               "RFC 7946) reaches at most " +
               shortestDoubleText(kMostGeographicReach / 1000) +
               " km; for a file in a plane's coordinates, give their unit with --units (m, cm, mm, ft or in)";
    }
    floors.geographic = plane;
    floors.units = kMetres;
    return "";
}

}  // namespace

bool looksLikeJson(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

DrawingFloors readGeoJsonFloors(std::string_view text, int units) {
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
    std::string crsName;
    const Crs crs = crsOf(document, crsName);
    const std::string named = "its \"crs\" names " + quotedText(crsName, false);
    if (crs == Crs::WebMercator) {
        floors.problem = named +
                         ", Web Mercator, whose metres are not the ground's; save the floor in longitude and "
                         "latitude (RFC 7946)";
        return floors;
    }
    if (crs == Crs::Geographic && units != 0) {
        floors.problem = named +
                         ", longitude and latitude; --units is the unit of a file in a plane's "
                         "coordinates: leave it out";
        return floors;
    }
    if (crs == Crs::ProjectedMetres && units != 0 && units != kMetres) {
        floors.problem = named + ", whose unit is the metre; --units " + unitName(units) + " disagrees";
        return floors;
    }
    if (crs == Crs::Unknown && units == 0) {
        floors.problem = named +
                         ", which sensor-plan does not know; save the floor in longitude and latitude "
                         "(RFC 7946), or, for a file in a plane's coordinates, give their unit with --units";
        return floors;
    }
    const bool geographic = units == 0 && (crs == Crs::None || crs == Crs::Geographic);
    floors.units = crs == Crs::ProjectedMetres ? kMetres : units;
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
        const std::string name = nameOf(feature);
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
            floors.rooms.push_back(std::move(room));
            if (floors.rooms.size() > kMostRings) {
                floors.problem = "the FeatureCollection holds more than the " + std::to_string(kMostRings) +
                                 " rooms a floor may have";
                return floors;
            }
        }
    }
    if (floors.rooms.empty()) {
        floors.problem = "the FeatureCollection holds no rooms";
        return floors;
    }
    if (geographic) {
        if (std::string problem = intoLocalPlane(floors); !problem.empty()) {
            floors.problem = std::move(problem);
            return floors;
        }
    }
    for (const DrawingRoom& room : floors.rooms) {
        if (const std::string problem = floorProblem(room.floor); !problem.empty()) {
            floors.problem = "the room " + quotedText(room.name, false) + " (" + room.where + "): " + problem;
            return floors;
        }
    }
    return floors;
}

}  // namespace sensor_layout
