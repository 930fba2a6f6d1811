// A plan as an ASCII DXF drawing for CAD programs.
#pragma once

#include <string_view>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"
#include "output.h"
#include "progress.h"
#include "room_plan.h"
#include "sensor_labels.h"

namespace sensor_layout {

// DXF release 12 (AC1009): the oldest form every current CAD program still
// opens, and one that needs no object handles or class tables, so each
// entity is a few plain lines. Layers "room" (the outline), "sensors" (a
// point and a small circle marker at each sensor), "coverage" (each
// sensor's disc of reach) and "notes" (the legend), so that a CAD user can
// switch them on and off. Coordinates are room units, y up, each the
// shortest text that reads back as the same float as in the CSV; the header
// says the unit is unknown ($INSUNITS 0).
void writeDxf(OutputBuffer& out, const Plan& plan, ListProgress* progress = nullptr);

// A floor's plan in the same form, over the original drawing: its
// coordinates and unit ($INSUNITS) kept, each room a closed polyline on the
// layer "rooms", each column one on "columns", sensors, their reach, the
// rooms' names and the legend as for one room. `layouts` holds a layout
// for each of `floors.rooms`. Each sensor is a POINT and an INSERT of the
// block SENSOR on "sensors", whose attributes give its label (after
// `labelPrefix`, shown beside it), its room and the range, so that CAD
// programs count, renumber and extract the devices.
void writeFloorDxf(OutputBuffer& out, const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                   float range, PlanLayout layout, float wallClearance,
                   std::string_view labelPrefix = kSensorLabelPrefix);

// Whether a text holds characters beyond U+FFFF, which a DXF text cannot
// hold: they are written as question marks.
bool dxfTextLoses(std::string_view text);

}  // namespace sensor_layout
