// A plan written out: SVG picture, CSV of sensors, or JSON of everything.
#pragma once

#include <string>
#include <vector>

#include "output.h"
#include "plan.h"
#include "plan_request.h"
#include "progress.h"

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

// The plan in `format`, flushed to the buffer's sink.
void writePlan(OutputBuffer& out, const Plan& plan, PlanFormat format, ListProgress* progress = nullptr);

// The legend's lines: the room, the layout, its coverage, the covering grid
// and the lower bound, as a person reads them (the same in every drawing).
std::vector<std::string> planLegend(const Plan& plan);

// The radius of the small circle that marks each sensor in a drawing: a
// sixth of its reach, but at most 1/120 of the room's longer side, so that
// markers stay apart and small beside the room.
float sensorMarkerRadius(const Plan& plan);

// Why the plan cannot be drawn (a room so large that the drawing's frame
// passes the largest float a viewer reads); empty when it can.
std::string svgProblem(const Plan& plan);

}  // namespace sensor_layout
