#include "geojson_floors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing_units.h"
#include "floor_validation.h"
#include "indoor_levels.h"
#include "json_events.h"
#include "plan_text.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

constexpr int kMetres = 6;
// The longest member name a floor reads ("coordinates"), with room to spare.
constexpr std::size_t kLongestKey = 16;
// How much of a geometry's unknown type a message shows.
constexpr std::size_t kQuotedTypeBytes = 40;

// A feature's coordinates as they stream past: arrays opened and closed,
// numbers, and anything else (a string, an object) where a number belongs.
enum class Mark : std::uint8_t { Open, Close, Number, Other };
struct Coordinates {
    std::vector<Mark> marks;
    std::vector<double> numbers;
};

// Reads nested arrays of positions back from the marks: rings of a Polygon
// (`depth` 1) or of each polygon of a MultiPolygon (`depth` 2).
class CoordinatesReader {
public:
    explicit CoordinatesReader(const Coordinates& coordinates) : c_(coordinates) {}

    // The polygons, each a list of rings; "" or what is wrong.
    std::string polygons(bool multi, std::vector<std::vector<Polygon>>& out) {
        if (!open()) return multi ? "its coordinates are not an array of polygons" : "a polygon has no rings";
        if (!multi) {
            out.emplace_back();
            return rings(out.back());
        }
        while (!close()) {
            if (!open()) return "a polygon has no rings";
            out.emplace_back();
            if (std::string problem = rings(out.back()); !problem.empty()) return problem;
        }
        return "";
    }

private:
    bool open() {
        if (at_ < c_.marks.size() && c_.marks[at_] == Mark::Open) {
            ++at_;
            return true;
        }
        return false;
    }
    bool close() {
        if (at_ < c_.marks.size() && c_.marks[at_] == Mark::Close) {
            ++at_;
            return true;
        }
        return false;
    }
    // The rings of one polygon, its opening read.
    std::string rings(std::vector<Polygon>& out) {
        while (!close()) {
            if (!open()) return "a ring is not an array of positions";
            Polygon& ring = out.emplace_back();
            while (!close()) {
                if (!open()) return "a position is not an array of two numbers";
                std::size_t count = 0;
                Point p;
                while (!close()) {
                    if (at_ >= c_.marks.size() || c_.marks[at_] != Mark::Number)
                        return "a position is not an array of two numbers";
                    const double value = c_.numbers[number_++];
                    ++at_;
                    // A third number, the height, is passed over.
                    if (count == 0) p.x = value;
                    if (count == 1) p.y = value;
                    ++count;
                }
                if (count < 2) return "a position is not an array of two numbers";
                ring.push_back(p);
            }
        }
        if (out.empty()) return "a polygon has no rings";
        return "";
    }

    const Coordinates& c_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// What a geometry that is no room is, for a message: GeoJSON's own types
// by name, any other text quoted (it may hold anything, a terminal's escapes
// among it).
std::string typeWords(const std::optional<std::string>& type) {
    if (!type) return "no geometry";
    for (const char* known : {"Point", "MultiPoint", "LineString", "MultiLineString", "GeometryCollection"}) {
        if (*type == known) return "a " + *type;
    }
    return "of the type " + quotedStart(*type, kQuotedTypeBytes);
}

// The parts of a GeoJSON document a floor needs, read as the parser streams
// them, everything else passed over without being kept: a document of any
// size costs only the rooms it holds.
class FloorHandler : public JsonEvents {
public:
    FloorHandler(DrawingFloors& floors, const GeoJsonChoice& choice) : floors_(floors), choice_(choice) {}

    std::string rootType;
    bool sawFeatures = false;  // an array of features
    bool rootObject = false;
    std::string crsName;  // the system a legacy "crs" names, "" for none
    bool crsGiven = false;
    long crsCode = -1;    // the oldest form's {"code": N}
    std::string problem;  // what is wrong with a feature, the first
    // Features passed over as no room, counted by what they are: points
    // and lines by their geometry, polygons by the mark that says so.
    struct PassedOver {
        std::string one;   // "LineString"
        std::string many;  // "LineStrings"
        std::size_t count = 0;
    };
    std::vector<PassedOver> passedOver;
    std::size_t leftOutByWhere = 0;                 // polygons no --where keeps
    std::map<std::string, std::string> levelNames;  // a level's name by its ordinal, the first met

    bool null() override { return scalar(Scalar::Null); }
    bool boolean(bool value) override {
        if (!stack_.empty() && stack_.back().role == Role::Properties) keep(value ? "true" : "false");
        return scalar(Scalar::Other);
    }
    bool integer(std::int64_t value) override { return number(static_cast<double>(value), value, true); }
    bool unsignedInteger(std::uint64_t value) override {
        const bool fits = value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return number(static_cast<double>(value), fits ? static_cast<std::int64_t>(value) : -1, fits);
    }
    bool number(double value) override { return number(value, 0, false); }
    // Only the texts a floor reads are kept: a description, a picture
    // written inline or any other member of any size costs nothing.
    bool keepsString() override {
        if (stack_.empty()) return false;
        switch (stack_.back().role) {
            case Role::Root:
            case Role::Geometry: return key_ == "type";
            case Role::Feature: return key_ == "feature_type";
            case Role::Properties: return key_ == "name" || isMark(key_) || isKept(key_);
            case Role::CrsProperties: return key_ == "name";
            case Role::Name: return true;
            default: return false;
        }
    }
    bool string(std::string& value) override {
        text_ = &value;
        const bool going = scalar(Scalar::String);
        text_ = nullptr;
        return going;
    }
    bool startObject() override { return container(false); }
    bool startArray() override { return container(true); }
    bool key(std::string& name) override {
        key_ = name;
        return true;
    }
    bool endObject() override { return end(); }
    bool endArray() override { return end(); }

private:
    enum class Role {
        Root,
        Features,
        Feature,
        Properties,
        Name,
        Geometry,
        Coordinates,
        Crs,
        CrsProperties,
        Skip
    };
    enum class Scalar { Null, String, Number, Other };
    struct Frame {
        Role role;
        bool array;
        bool numbers = false;       // coordinates: holds numbers, a position
        std::size_t positions = 0;  // coordinates: positions in it, a ring
        std::size_t arrays = 0;     // coordinates: arrays in it of any kind
    };

    // What a value at this place is: the role its container takes, or Skip.
    Role placeOf(bool isContainer, bool isArray) const {
        if (stack_.empty()) return isContainer && !isArray ? Role::Root : Role::Skip;
        const Frame& top = stack_.back();
        switch (top.role) {
            case Role::Root:
                if (key_ == "features" && isArray) return Role::Features;
                if (key_ == "crs" && isContainer && !isArray) return Role::Crs;
                return Role::Skip;
            case Role::Features: return isContainer && !isArray ? Role::Feature : Role::Skip;
            case Role::Feature:
                if (key_ == "geometry" && isContainer && !isArray) return Role::Geometry;
                if (key_ == "properties" && isContainer && !isArray) return Role::Properties;
                return Role::Skip;
            case Role::Properties: return key_ == "name" && isContainer && !isArray ? Role::Name : Role::Skip;
            case Role::Geometry: return key_ == "coordinates" && isArray ? Role::Coordinates : Role::Skip;
            case Role::Coordinates: return isArray ? Role::Coordinates : Role::Skip;
            case Role::Crs:
                return key_ == "properties" && isContainer && !isArray ? Role::CrsProperties : Role::Skip;
            default: return Role::Skip;
        }
    }

    bool container(bool isArray) {
        const Role role = placeOf(true, isArray);
        if (!stack_.empty() && stack_.back().role == Role::Coordinates) {
            coordinates_.marks.push_back(isArray ? Mark::Open : Mark::Other);
            ++stack_.back().arrays;
        } else if (role == Role::Coordinates) {
            coordinates_ = {};
            haveCoordinates_ = true;
            coordinates_.marks.push_back(Mark::Open);
        }
        if (!stack_.empty() && stack_.back().role == Role::Features && role != Role::Feature) {
            if (!featureless()) return false;
        }
        switch (role) {
            case Role::Root: rootObject = true; break;
            case Role::Features: sawFeatures = true; break;
            case Role::Feature:
                ++feature_;
                name_.clear();
                english_.clear();
                firstName_.clear();
                mark_.clear();
                kept_.clear();
                featureType_.clear();
                geometryType_.reset();
                haveGeometry_ = false;
                haveCoordinates_ = false;
                coordinates_ = {};
                featureRings_ = 0;
                break;
            case Role::Geometry: haveGeometry_ = true; break;
            case Role::Crs: crsGiven = true; break;
            default: break;
        }
        stack_.push_back({role, isArray});
        return true;
    }

    bool end() {
        const Frame frame = stack_.back();
        stack_.pop_back();
        if (frame.role == Role::Coordinates) {
            coordinates_.marks.push_back(Mark::Close);
            // Positions and rings counted as they come, so that no feature
            // grows past what a floor may hold before it is refused.
            Frame* parent =
                !stack_.empty() && stack_.back().role == Role::Coordinates ? &stack_.back() : nullptr;
            if (frame.numbers && parent != nullptr && ++parent->positions > kMostCorners + 1) {
                problem = "feature " + std::to_string(feature_) + ": a ring has more than the " +
                          std::to_string(kMostCorners) + " corners a room or column may have";
                return false;
            }
            // An empty array is a ring too, as far as the limit goes: a
            // file of millions of them would otherwise be held whole.
            const bool ring = frame.positions > 0 || (frame.arrays == 0 && !frame.numbers);
            if (ring && rings_ + ++featureRings_ > kMostRings) {
                problem = "the FeatureCollection holds more than the " + std::to_string(kMostRings) +
                          " rooms and columns a floor may have";
                return false;
            }
        }
        if (frame.role == Role::Feature) return finishFeature();
        return true;
    }

    bool scalar(Scalar kind) {
        if (stack_.empty()) return true;
        const Frame& top = stack_.back();
        switch (top.role) {
            case Role::Root:
                if (key_ == "type" && kind == Scalar::String) rootType = *text_;
                if (key_ == "crs" && kind != Scalar::Null) {
                    crsGiven = true;
                }
                return true;
            case Role::Features: return featureless();
            case Role::Feature:
                if (key_ == "feature_type" && kind == Scalar::String) featureType_ = *text_;
                return true;
            case Role::Properties:
                if (key_ == "name" && kind == Scalar::String) name_ = *text_;
                if (isMark(key_) && kind == Scalar::String && mark_.empty() && marksNoRoom(*text_))
                    mark_ = "marked " + key_ + "=" + *text_;
                if (kind == Scalar::String) keep(*text_);
                return true;
            case Role::Name:
                if (kind == Scalar::String) {
                    if (key_ == "en" && english_.empty()) english_ = *text_;
                    if (firstName_.empty()) firstName_ = *text_;
                }
                return true;
            case Role::Geometry:
                if (key_ == "type") {
                    geometryType_.reset();
                    if (kind == Scalar::String) geometryType_ = *text_;
                }
                if (key_ == "coordinates") {
                    haveCoordinates_ = true;
                    coordinates_ = {};
                    coordinates_.marks.push_back(Mark::Other);
                }
                return true;
            case Role::Coordinates: coordinates_.marks.push_back(Mark::Other); return true;
            case Role::CrsProperties:
                if (key_ == "name" && kind == Scalar::String) crsName = *text_;
                return true;
            default: return true;
        }
    }

    bool number(double value, std::int64_t integer, bool isInteger) {
        if (!stack_.empty() && stack_.back().role == Role::Coordinates) {
            coordinates_.marks.push_back(Mark::Number);
            coordinates_.numbers.push_back(value);
            stack_.back().numbers = true;
            return true;
        }
        if (!stack_.empty() && stack_.back().role == Role::CrsProperties && key_ == "code" && isInteger) {
            crsCode = static_cast<long>(integer);
        }
        if (!stack_.empty() && stack_.back().role == Role::Properties) keep(levelOfNumber(value));
        return scalar(Scalar::Number);
    }

    // The properties kept as text: a room's levels and number, and those a
    // --where asks about.
    bool isKept(const std::string& key) const {
        return key == "level" || key == "level_id" || key == "ref" || key == "alt_name" || key == "indoor" ||
               std::any_of(choice_.where.begin(), choice_.where.end(),
                           [&](const auto& pair) { return pair.first == key; });
    }
    void keep(std::string value) {
        if (isKept(key_) && property(key_) == nullptr) kept_.push_back({key_, std::move(value)});
    }
    const std::string* property(const std::string& key) const {
        const auto at =
            std::find_if(kept_.begin(), kept_.end(), [&](const auto& pair) { return pair.first == key; });
        return at != kept_.end() ? &at->second : nullptr;
    }
    // Whether the feature, a LineString, is tagged as a room and ends where
    // it starts, with three corners at least.
    bool closedRoomLine() const {
        const std::string* indoor = property("indoor");
        if (indoor == nullptr || (*indoor != "room" && *indoor != "area" && *indoor != "corridor"))
            return false;
        const std::vector<double>& numbers = coordinates_.numbers;
        const std::vector<Mark>& marks = coordinates_.marks;
        // Positions of two numbers each, so that the first and last pairs
        // are the ends; a height or a stray value leaves it a line.
        std::size_t positions = 0;
        for (std::size_t i = 0; i + 3 < marks.size(); ++i) {
            if (marks[i] == Mark::Open && marks[i + 1] == Mark::Number && marks[i + 2] == Mark::Number &&
                marks[i + 3] == Mark::Close)
                ++positions;
        }
        return positions >= 4 && numbers.size() == 2 * positions &&
               numbers[0] == numbers[numbers.size() - 2] && numbers[1] == numbers.back();
    }

    // Whether every key a --where names has one of the values given for it.
    bool kept() const {
        return std::all_of(choice_.where.begin(), choice_.where.end(), [&](const auto& asked) {
            const std::string* value = property(asked.first);
            return value != nullptr &&
                   std::any_of(choice_.where.begin(), choice_.where.end(), [&](const auto& other) {
                       return other.first == asked.first && other.second == *value;
                   });
        });
    }

    // The properties by which a map marks a polygon as what it is.
    static bool isMark(const std::string& key) {
        return key == "indoor" || key == "type" || key == "category";
    }
    // Walls, doors, windows and a level's whole outline are drawn as
    // polygons by indoor maps (OpenStreetMap's indoor=wall, indoor=level; a
    // "type" or "category" of wall, door, window or opening): none is a
    // room. Any other mark leaves the polygon a room.
    static bool marksNoRoom(const std::string& value) {
        for (const char* no : {"wall", "door", "window", "opening", "level"}) {
            if (value == no) return true;
        }
        return false;
    }

    bool passOver(const std::string& one, const std::string& many) {
        const auto seen = std::find_if(passedOver.begin(), passedOver.end(),
                                       [&](const PassedOver& each) { return each.one == one; });
        if (seen != passedOver.end()) {
            ++seen->count;
        } else {
            passedOver.push_back({one, many, 1});
        }
        coordinates_ = {};
        return true;
    }

    // A feature that is no object has no geometry.
    bool featureless() {
        ++feature_;
        problem = "feature " + std::to_string(feature_) + " has no geometry";
        return false;
    }

    bool finishFeature() {
        const std::string where = "feature " + std::to_string(feature_);
        // IMDF's features that are no space of the building: its venue,
        // levels, openings, details, fixtures (walls and furniture among
        // them), points of interest and records without a place.
        for (const char* other : {"venue", "level", "building", "opening", "detail", "fixture", "amenity",
                                  "anchor", "occupant", "address", "relationship", "geofence"}) {
            if (featureType_ == other) return passOver("IMDF " + featureType_, "IMDF " + featureType_ + "s");
        }
        if (!haveGeometry_) return passOver("feature without geometry", "features without geometry");
        bool polygon = geometryType_ == "Polygon";
        const bool multi = geometryType_ == "MultiPolygon";
        // OpenStreetMap's exports write a closed way as a line where its tags
        // do not say it is an area: one tagged as a room, an area or a
        // corridor is a room's outline, read as a polygon of that one ring.
        if (geometryType_ == "LineString" && haveCoordinates_ && closedRoomLine()) {
            coordinates_.marks.insert(coordinates_.marks.begin(), Mark::Open);
            coordinates_.marks.push_back(Mark::Close);
            polygon = true;
        }
        // Doors as points, walls as lines, as indoor maps hold beside the
        // rooms: no floor to plan, so passed over and counted.
        for (const char* line : {"Point", "MultiPoint", "LineString", "MultiLineString"}) {
            if (geometryType_ == line && !polygon) return passOver(line, std::string(line) + "s");
        }
        if ((polygon || multi) && !mark_.empty()) return passOver("polygon " + mark_, "polygons " + mark_);
        if ((polygon || multi) && !kept()) {
            ++leftOutByWhere;
            coordinates_ = {};
            return true;
        }
        if ((!polygon && !multi) || !haveCoordinates_) {
            problem =
                where + " is " + typeWords(geometryType_) + ", and a room is a Polygon or a MultiPolygon";
            return false;
        }
        std::vector<std::vector<Polygon>> polygons;
        CoordinatesReader reader(coordinates_);
        if (std::string wrong = reader.polygons(multi, polygons); !wrong.empty()) {
            // A MultiPolygon's first bad polygon is named as its part.
            problem = where + ": " + wrong;
            return false;
        }
        coordinates_ = {};
        // A map without a room's name may give its number, or another name.
        const std::string* ref = property("ref");
        const std::string* otherName = property("alt_name");
        const std::string name = !name_.empty()         ? name_
                                 : !english_.empty()    ? english_
                                 : !firstName_.empty()  ? firstName_
                                 : ref != nullptr       ? *ref
                                 : otherName != nullptr ? *otherName
                                                        : "";
        // OpenStreetMap's level, else IMDF's level's id.
        std::vector<std::string> levels;
        if (const std::string* level = property("level")) {
            levels = osmLevels(*level);
        } else if (const std::string* id = property("level_id")) {
            // Named by the venue's level file, a level is its ordinal: the
            // same in every building.
            const auto named = std::find_if(choice_.imdfLevels.begin(), choice_.imdfLevels.end(),
                                            [&](const ImdfLevel& each) { return each.id == *id; });
            if (named != choice_.imdfLevels.end() && !named->ordinal.empty()) {
                levels.push_back(named->ordinal);
                if (!named->name.empty()) levelNames.emplace(named->ordinal, named->name);
            } else {
                levels.push_back(*id);
            }
        }
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            DrawingRoom room;
            room.where = polygons.size() > 1 ? where + ", polygon " + std::to_string(k + 1) : where;
            std::vector<Polygon>& rings = polygons[k];
            room.floor.outline = std::move(rings.front());
            for (std::size_t r = 1; r < rings.size(); ++r) room.floor.columns.push_back(std::move(rings[r]));
            room.name = !name.empty() ? (polygons.size() > 1 ? name + " " + std::to_string(k + 1) : name)
                                      : "room " + std::to_string(floors_.rooms.size() + 1);
            rings_ += polygons[k].size();
            room.levels = levels;
            if (ref != nullptr) room.ref = *ref;
            floors_.rooms.push_back(std::move(room));
        }
        return true;
    }

    DrawingFloors& floors_;
    const GeoJsonChoice& choice_;
    std::vector<std::pair<std::string, std::string>> kept_;  // the feature's properties isKept keeps
    std::vector<Frame> stack_;
    std::string key_;
    const std::string* text_ = nullptr;
    std::size_t feature_ = 0;
    std::string name_;
    std::string english_;
    std::string firstName_;
    std::string mark_;                         // "marked KEY=VALUE" when it says no room
    std::string featureType_;                  // IMDF's "feature_type"
    std::optional<std::string> geometryType_;  // a string's, else none
    bool haveGeometry_ = false;
    bool haveCoordinates_ = false;
    Coordinates coordinates_;
    std::size_t rings_ = 0;         // of the features read
    std::size_t featureRings_ = 0;  // of the feature being read
};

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

Crs crsOf(const FloorHandler& read, std::string& named) {
    if (!read.crsGiven) return Crs::None;
    long code = -1;
    if (!read.crsName.empty()) {
        named = read.crsName;
        std::string upper = named;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.size() >= 5 && upper.compare(upper.size() - 5, 5, "CRS84") == 0) return Crs::Geographic;
        // "EPSG:4326", "urn:ogc:def:crs:EPSG::4326", ".../def/crs/EPSG/0/4326"
        if (upper.find("EPSG") == std::string::npos) return Crs::Unknown;
        const std::size_t digits = upper.find_last_not_of("0123456789");
        if (digits == std::string::npos || digits + 1 == upper.size() || upper.size() - digits > 7)
            return Crs::Unknown;
        code = std::stol(upper.substr(digits + 1));
    } else if (read.crsCode >= 0) {
        // The oldest form: {"type": "EPSG", "properties": {"code": 4326}}.
        code = read.crsCode;
        named = "EPSG:" + std::to_string(code);
    } else {
        named = "no system it can read";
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

// Only rooms on one level make one floor: every room when at most one level
// is named, else those on `level`, which must then be given; "" or why not.
std::string chooseLevel(DrawingFloors& floors, const std::string& level,
                        const std::map<std::string, std::string>& names) {
    LevelCounts levels;
    std::size_t without = 0;
    for (const DrawingRoom& room : floors.rooms) {
        if (room.levels.empty()) ++without;
        for (const std::string& each : room.levels) {
            const auto at = std::find_if(levels.begin(), levels.end(),
                                         [&](const auto& entry) { return entry.first == each; });
            if (at != levels.end()) {
                ++at->second;
            } else {
                levels.push_back({each, 1});
            }
        }
    }
    sortLevels(levels);
    const auto shown = [](const std::string& name) {
        const std::vector<std::string> asNumber = osmLevels(name);
        const bool plain = asNumber.size() == 1 && asNumber.front() == name &&
                           name.find_first_not_of("-.0123456789") == std::string::npos;
        return plain ? name : quotedText(name, false);
    };
    for (const auto& [name, count] : levels) {
        const auto named = names.find(name);
        floors.levels.push_back({name, named != names.end() ? named->second : std::string(), count});
    }
    std::string list;
    for (const auto& [name, count] : levels) {
        const auto named = names.find(name);
        list += (list.empty() ? "" : ", ") + shown(name) +
                (named != names.end() ? " " + quotedText(named->second, false) : "") + " (" +
                counted(count, "room") + ")";
    }
    const std::string levelsList = list;
    if (without > 0) list += ", no level (" + counted(without, "room") + ")";
    if (level.empty()) {
        // Rooms that name no level are on none other: with those of one
        // level they make its floor.
        if (levels.size() > 1)
            return "its rooms lie on several levels: " + list +
                   "; plan one with --level, or each with --level all";
        return "";
    }
    if (level == kEveryLevel) {
        if (levels.empty()) {
            return "--level all plans each level of an indoor map, and no room of the floor names one (an "
                   "OpenStreetMap level or an IMDF level_id): leave it out";
        }
        // Each level a floor, lowest first; a room on several (a stair, a
        // hall through two storeys) is planned on each.
        std::vector<DrawingRoom> each;
        for (const auto& [name, count] : levels) {
            for (const DrawingRoom& room : floors.rooms) {
                if (std::find(room.levels.begin(), room.levels.end(), name) == room.levels.end()) continue;
                each.push_back(room);
                each.back().level = name;
            }
        }
        floors.rooms = std::move(each);
        floors.notes.push_back("--level all plans " +
                               (levels.size() == 1 ? std::string("the map's one level")
                                                   : "each of the " + std::to_string(levels.size()) +
                                                         " levels as a floor of its own") +
                               ": " + levelsList);
        if (without > 0)
            floors.notes.push_back("--level all leaves out " + counted(without, "room") + " on no level");
        return "";
    }
    if (levels.empty()) {
        return "--level " + quotedText(level, false) +
               " names a level, and no room of the floor has one (an OpenStreetMap level or an IMDF "
               "level_id): leave it out";
    }
    // Asked as a level is written in the file: "00" is level 0.
    const std::vector<std::string> asked = osmLevels(level);
    const std::string wanted = asked.size() == 1 ? asked.front() : level;
    const std::size_t all = floors.rooms.size();
    std::erase_if(floors.rooms, [&](const DrawingRoom& room) {
        return std::find(room.levels.begin(), room.levels.end(), wanted) == room.levels.end();
    });
    if (floors.rooms.empty()) return "no room lies on the level " + shown(wanted) + "; they lie on " + list;
    if (floors.rooms.size() < all) {
        floors.notes.push_back("--level " + shown(wanted) + " plans " + std::to_string(floors.rooms.size()) +
                               " of the file's " + counted(all, "room") + "; the rest lie on other levels" +
                               (without > 0 ? " or on none" : ""));
    }
    return "";
}

}  // namespace

bool looksLikeJson(std::string_view text) {
    if (!utf16Problem(text).empty()) {
        // UTF-16: every other byte is 0 in the text's ASCII.
        std::string ascii;
        for (std::size_t i = 0; i < text.size() && ascii.size() < 64; ++i) {
            if (text[i] != '\0') ascii += text[i];
        }
        text = ascii;
        const std::size_t first = ascii.find_first_not_of(" \t\r\n\xFF\xFE");
        return first != std::string::npos && ascii[first] == '{';
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

std::string utf16Problem(std::string_view text) {
    const bool marked = text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
    const bool zeros = text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
    return marked || zeros ? "it is UTF-16 text: save it as UTF-8 (or ASCII)" : "";
}

DrawingFloors readGeoJsonFloors(std::string_view text, const GeoJsonChoice& choice) {
    const int units = choice.units;
    DrawingFloors floors;
    if (const std::string problem = utf16Problem(text); !problem.empty()) {
        floors.problem = problem;
        return floors;
    }
    FloorHandler read(floors, choice);
    std::size_t longestKey = kLongestKey;
    for (const auto& [key, value] : choice.where) longestKey = std::max(longestKey, key.size());
    const JsonRead json = readJson(text, read, {.longestKey = longestKey});
    if (json.end == JsonEnd::TooLarge) {
        floors.rooms.clear();
        floors.problem = "it holds a number beyond what a double holds";
        return floors;
    }
    if (json.end == JsonEnd::Malformed) {
        floors.rooms.clear();
        // Comments, as some editors and exports write them, are no JSON.
        const std::size_t at = json.byte - 1;
        const bool comment =
            at + 1 < text.size() && text[at] == '/' && (text[at + 1] == '/' || text[at + 1] == '*');
        floors.problem = comment
                             ? "it holds a comment (near byte " + std::to_string(json.byte) +
                                   "), which JSON does not allow: remove the comments"
                             : "it is not valid JSON (a mistake near byte " + std::to_string(json.byte) + ")";
        return floors;
    }
    const bool collection = read.rootObject && read.rootType == "FeatureCollection";
    if (!read.problem.empty() && (collection || read.rootType.empty())) {
        floors.rooms.clear();
        floors.problem = read.problem;
        return floors;
    }
    if (!collection || !read.sawFeatures) {
        floors.rooms.clear();
        floors.problem = "it is JSON, but not a GeoJSON FeatureCollection";
        return floors;
    }
    std::string crsName;
    const Crs crs = crsOf(read, crsName);
    const std::string named = "its \"crs\" names " + quotedText(crsName, false);
    const auto refused = [&](std::string problem) {
        floors.rooms.clear();
        floors.problem = std::move(problem);
        return floors;
    };
    if (crs == Crs::WebMercator) {
        return refused(named +
                       ", Web Mercator, whose metres are not the ground's; save the floor in longitude and "
                       "latitude (RFC 7946)");
    }
    if (crs == Crs::Geographic && units != 0) {
        return refused(named +
                       ", longitude and latitude; --units is the unit of a file in a plane's "
                       "coordinates: leave it out");
    }
    if (crs == Crs::ProjectedMetres && units != 0 && units != kMetres) {
        return refused(named + ", whose unit is the metre; --units " + unitName(units) + " disagrees");
    }
    if (crs == Crs::Unknown && units == 0) {
        return refused(named +
                       ", which sensor-plan does not know; save the floor in longitude and latitude "
                       "(RFC 7946), or, for a file in a plane's coordinates, give their unit with --units");
    }
    const bool geographic = units == 0 && (crs == Crs::None || crs == Crs::Geographic);
    floors.units = crs == Crs::ProjectedMetres ? kMetres : units;
    std::string passed;
    std::size_t passedCount = 0;
    for (const auto& each : read.passedOver) {
        passed += (passed.empty() ? "" : ", ") + std::to_string(each.count) + " " +
                  (each.count == 1 ? each.one : each.many);
        passedCount += each.count;
    }
    if (floors.rooms.empty()) {
        floors.problem = "the FeatureCollection holds no rooms";
        if (read.leftOutByWhere > 0) {
            floors.problem +=
                " that --where keeps (it leaves out " + counted(read.leftOutByWhere, "polygon") + ")";
        } else if (passedCount > 0) {
            floors.problem += ", only features that are none (" + passed + ")";
        }
        return floors;
    }
    if (passedCount > 0) {
        floors.notes.push_back("passed over " + std::to_string(passedCount) +
                               (passedCount == 1 ? " feature" : " features") +
                               " that are no rooms: " + passed);
    }
    if (read.leftOutByWhere > 0) {
        floors.notes.push_back("--where leaves out " + counted(read.leftOutByWhere, "polygon") +
                               " of the file");
    }
    if (std::string problem = chooseLevel(floors, choice.level, read.levelNames); !problem.empty())
        return refused(problem);
    if (geographic) {
        if (std::string problem = intoLocalPlane(floors); !problem.empty())
            return refused(std::move(problem));
    }
    for (const DrawingRoom& room : floors.rooms) {
        if (const std::string problem = floorProblem(room.floor); !problem.empty()) {
            return refused("the room " + quotedText(room.name, false) + " (" + room.where + "): " + problem);
        }
    }
    return floors;
}

}  // namespace sensor_layout
