// The GeoJSON floor reader, as it streams: its JSON events are the ones
// nlohmann's parser reads from the same bytes; any bytes are refused with a
// message or give rooms that, written back as GeoJSON, read again as the
// same rooms (names, outlines and columns to the bit); read as longitude
// and latitude, every room's floor passes the floor check and its corners
// come back from the plane to where the file has them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "floor_validation.h"
#include "fuzz_support.h"
#include "geographic_plane.h"
#include "geojson_floors.h"
#include "json_reference.h"
#include "output.h"
#include "plan_text.h"

namespace {

using namespace sensor_layout;

// A name as the floor's JSON writes it.
std::string jsonText(const std::string& text) {
    StringSink sink;
    {
        OutputBuffer out(sink);
        putJsonText(out, text);
        out.flush();
    }
    return sink.text();
}

std::string ringText(const Polygon& ring) {
    std::string out = "[";
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out += (i == 0 ? "[" : ", [") + shortestDoubleText(ring[i].x) + ", " + shortestDoubleText(ring[i].y) +
               "]";
    }
    return out + "]";
}

std::string writtenBack(const DrawingFloors& floors) {
    std::string out = R"({"type": "FeatureCollection", "features": [)";
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        const DrawingRoom& room = floors.rooms[r];
        out += (r == 0 ? "" : ", ") + std::string(R"({"type": "Feature", "properties": {"name": )") +
               jsonText(room.name) + R"(}, "geometry": {"type": "Polygon", "coordinates": [)" +
               ringText(room.floor.outline);
        for (const Polygon& column : room.floor.columns) out += ", " + ringText(column);
        out += "]}}";
    }
    return out + "]}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // nlohmann ends the text at a zero byte, which JSON does not.
    if (text.find('\0') == std::string_view::npos) {
        const std::string whole(text);
        fuzzing::require(testing::jsonEvents(whole) == testing::referenceJsonEvents(whole),
                         "the JSON events another parser reads", whole.substr(0, 400));
    }
    const DrawingFloors planar = readGeoJsonFloors(text, 6);
    const std::string context(text.substr(0, 400));
    if (planar.problem.empty()) {
        fuzzing::require(!planar.rooms.empty(), "an accepted floor has rooms", context);
        const DrawingFloors again = readGeoJsonFloors(writtenBack(planar), 6);
        fuzzing::require(again.problem.empty(), "rooms written back read again",
                         again.problem + "\n" + context);
        fuzzing::require(again.rooms.size() == planar.rooms.size(), "as many rooms", context);
        for (std::size_t r = 0; r < planar.rooms.size(); ++r) {
            const DrawingRoom& a = planar.rooms[r];
            const DrawingRoom& b = again.rooms[r];
            fuzzing::require(
                a.name == b.name && a.floor.outline == b.floor.outline && a.floor.columns == b.floor.columns,
                "the same rooms", a.where + "\n" + context);
        }
    } else {
        fuzzing::require(planar.rooms.empty(), "a refused floor gives no rooms", context);
    }
    const DrawingFloors geographic = readGeoJsonFloors(text);
    if (!geographic.problem.empty()) return 0;
    fuzzing::require(geographic.geographic.has_value() || geographic.units == 6, "a plane in metres",
                     context);
    for (const DrawingRoom& room : geographic.rooms) {
        fuzzing::require(floorProblem(room.floor).empty(), "every room passes the floor check", room.where);
        if (!geographic.geographic) continue;
        for (std::size_t i = 0; i < room.drawn.outline.size(); ++i) {
            const Point back = toLonLat(*geographic.geographic, room.floor.outline[i]);
            const Point drawn = room.drawn.outline[i];
            const double east = std::fabs(back.x - drawn.x);
            fuzzing::require(std::fmin(east, 360 - east) < 1e-9 && std::fabs(back.y - drawn.y) < 1e-9,
                             "corners come back from the plane", room.where + "\n" + context);
        }
    }
    return 0;
}
