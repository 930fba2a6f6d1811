// A rectangular room's plan written out: SVG picture, CSV of sensors, or
// JSON of everything.
#pragma once

#include <string>

#include "output.h"
#include "progress.h"
#include "room_plan.h"

namespace sensor_layout {

// A standalone SVG 1.1 drawing in room units: the floor, uncovered in one
// colour and covered in another, each sensor's disc and dot, the room's
// dimensions and a legend. Elements carry the classes room, coverage and
// sensor.
void writeSvg(OutputBuffer& out, const Plan& plan, ListProgress* progress = nullptr);

// A header x,y, then one line per sensor, each coordinate the shortest text
// that reads back as the same float.
void writeCsv(OutputBuffer& out, const Plan& plan, ListProgress* progress = nullptr);

// The inputs, counts, spacings, coverage figures and the sensors' [x, y].
void writeJson(OutputBuffer& out, const Plan& plan, ListProgress* progress = nullptr);

// Why the plan cannot be drawn (a room so large that the drawing's frame
// passes the largest float a viewer reads); empty when it can.
std::string svgProblem(const Plan& plan);

}  // namespace sensor_layout
