// A plan as an ASCII DXF drawing for CAD programs.
#pragma once

#include "output.h"
#include "plan.h"
#include "progress.h"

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

}  // namespace sensor_layout
