// What every drawing of a plan shares, whether SVG or DXF: the colours,
// the size a viewer first shows, the marker at each sensor, the legend's
// lines, and where a room's name goes.
#pragma once

#include <string>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"
#include "room_plan.h"

namespace sensor_layout {

// The pictures' colours: floor within reach and out of it, each disc's
// edge, and the sensors.
inline constexpr const char* kCoveredColour = "#9fd8a8";
inline constexpr const char* kUncoveredColour = "#f4b6b0";
inline constexpr const char* kReachColour = "#4c9a5a";
inline constexpr const char* kSensorColour = "#1b5e20";

// The size a viewer first shows: 800 pixels wide, or less for a tall
// drawing, so that the whole of it, legend included, fits a window or
// screen 900 pixels high.
struct PixelSize {
    double width = 0.0;
    double height = 0.0;
};
PixelSize pixelSize(double width, double height);

// The legend's lines: the room, the layout, its coverage, the covering grid
// and the lower bound, as a person reads them (the same in every drawing).
std::vector<std::string> planLegend(const Plan& plan);

// The radius of the small circle that marks each sensor in a drawing: a
// sixth of its reach, but at most 1/120 of the room's longer side, so that
// markers stay apart and small beside the room.
float sensorMarkerRadius(const Plan& plan);

// Where a room's name goes: the middle of its bounds when that is floor,
// else its first sensor.
Point roomLabelPoint(const DrawingRoom& room, const FloorLayout& layout);

// The legend of a floor's picture and drawing, a line each. A
// `wallClearance` above 0 is how far sensors were kept from the walls.
std::vector<std::string> floorLegend(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                                     float range, PlanLayout layout, float wallClearance);

}  // namespace sensor_layout
