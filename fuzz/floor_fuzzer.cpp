// The floor plan readers (DXF, or GeoJSON when the bytes open a JSON
// object): any bytes either are refused with a message or give rooms that
// each pass the floor check, with UTF-8 names. GeoJSON is read both as
// longitude and latitude and as a plane's coordinates in metres; a DXF's
// rooms from its outlines and from its walls.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing_floors.h"
#include "dxf_reader.h"
#include "floor_validation.h"
#include "fuzz_support.h"
#include "geojson_floors.h"
#include "utf8.h"

namespace {

using namespace sensor_layout;

void check(const DrawingFloors& floors) {
    if (!floors.problem.empty()) {
        fuzzing::require(firstInvalidUtf8(floors.problem) == std::string_view::npos, "messages are UTF-8",
                         floors.problem);
        return;
    }
    for (const DrawingRoom& room : floors.rooms) {
        fuzzing::require(floorProblem(room.floor).empty(), "every room passes the floor check", room.where);
        fuzzing::require(firstInvalidUtf8(room.name) == std::string_view::npos, "names are UTF-8", room.name);
        fuzzing::require(!room.name.empty(), "every room has a name", room.where);
        if (!floors.geographic) continue;
        for (const Point p : room.drawn.outline) {
            fuzzing::require(std::fabs(p.x) <= 180 && std::fabs(p.y) <= 90, "longitudes and latitudes",
                             room.where);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (looksLikeJson(text)) {
        check(readGeoJsonFloors(text));
        check(readGeoJsonFloors(text, 6));
    } else {
        const DxfDrawing drawing = readDxf(text);
        if (!drawing.problem.empty()) return 0;
        check(floorsOfDrawing(drawing, ""));
        // The rooms its walls enclose, found even where outlines are drawn.
        DrawingLayers walls;
        walls.fromWalls = true;
        check(floorsOfDrawing(drawing, walls));
    }
    return 0;
}
