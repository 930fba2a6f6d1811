/*
 * Turns a finished plan into CSV, JSON or SVG text, put piece by piece into an output buffer. The
 * writers reach the sensors through one shared walk, which handles progress and stops when the
 * output fails, so none of them builds the sensor list as one string. CSV and JSON need a single
 * pass. The drawing first derives its frame, sizes and styles, then writes the opening, floor,
 * marks and legend in that order, and passes over the sensors three times. svgProblem works from
 * the same frame, so its answer and the drawing cannot disagree about size.
 */
#include "room_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "drawing_legends.h"
#include "plan_text.h"

namespace sensor_layout {
namespace {

// Drawing sizes are summed in double and narrowed to float only here, as text. The value has to
// lie within float's range, which is what svgProblem tests for the frame.
std::string shortest(double value) { return shortestText(static_cast<float>(value)); }

// Walks the sensors, telling `progress` how far it has got writing `what`,
// and stops once the output has failed.
template <typename Write>
void eachSensor(OutputBuffer& out, const Plan& plan, ListProgress* progress, Write&& write,
                std::string_view what = "sensors") {
    // Counts the sensors written, not those visited: one turned away by a failed output is not
    // added.
    std::uint64_t done = 0;
    if (progress != nullptr) progress->start(what, plan.sensorCount());
    forEachSensor(plan, [&](float x, float y) {
        // Tested before each sensor, so after a failure no further sensor is formatted; false ends
        // the walk.
        if (!out.good()) return false;
        write(x, y);
        ++done;
        // Progress moves once per stride, which keeps its cost out of most iterations. Sensors
        // after the last full stride are not passed to advance.
        if (progress != nullptr && done % ListProgress::kProgressStride == 0) progress->advance(done);
        return true;
    });
    // Runs after an early stop as well, so each start is matched by a finish.
    if (progress != nullptr) progress->finish();
}

// A circle of class `name` and radius `radius` at every sensor; the
// progress line calls them `what`, since a picture draws two sets.
void putCircles(OutputBuffer& out, const Plan& plan, std::string_view name, const std::string& radius,
                ListProgress* progress, std::string_view what) {
    // The radius is the same for the whole set, so the tail of the element, from the quote closing
    // cy onwards, is built once instead of per sensor.
    const std::string end = "\" r=\"" + radius + "\"/>\n";
    eachSensor(
        out, plan, progress,
        [&](float x, float y) {
            out.put("<circle class=\"");
            out.put(name);
            out.put("\" cx=\"");
            putShortest(out, x);
            out.put("\" cy=\"");
            putShortest(out, y);
            out.put(end);
        },
        what);
}

const char* layoutName(PlanLayout layout) {
    switch (layout) {
        case PlanLayout::Report: return "report";
        case PlanLayout::Covering: return "covering";
        case PlanLayout::Fewest: return "fewest";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can still warn when a new layout lacks a case.
    return "report";
}

}  // namespace

void writeCsv(OutputBuffer& out, const Plan& plan, ListProgress* progress) {
    out.put("x,y\n");
    eachSensor(out, plan, progress, [&out](float x, float y) {
        putShortest(out, x);
        out.put(',');
        putShortest(out, y);
        out.put('\n');
    });
}

void writeJson(OutputBuffer& out, const Plan& plan, ListProgress* progress) {
    const PlanInput& in = plan.input;
    const RoomLayout& counts = plan.counts;
    // Writes one "name": value pair. The comma follows the pair, so the last pair of an object
    // must pass false unless something else is put after it.
    const auto field = [&out](const char* name, float value, bool comma = true) {
        out.put('"');
        out.put(name);
        out.put("\": ");
        putShortest(out, value);
        if (comma) out.put(", ");
    };
    out.put("{\n  \"input\": {");
    field("range", in.range);
    field("length", in.length);
    field("breadth", in.breadth, false);
    out.put("},\n  \"layout\": \"");
    out.put(layoutName(in.layout));
    out.put("\",\n  \"counts\": {");
    field("length", counts.ln);
    field("breadth", counts.bn);
    field("total", counts.tn, false);
    // Whole numbers go through to_string, not through `field`, whose float parameter would round
    // large counts: 16777217 would become 16777216.
    out.put("},\n  \"sensorCount\": " + std::to_string(plan.sensorCount()) +
            ",\n  \"lowerBound\": " + std::to_string(plan.lowerBound) + ",\n  \"grid\": ");
    // A free layout has no grid and no spacing.
    if (plan.isGrid()) {
        out.put("{\"x\": " + std::to_string(plan.xs.size()) + ", \"y\": " + std::to_string(plan.ys.size()) +
                ", \"sensors\": " + std::to_string(plan.sensorCount()) + "},\n  \"spacing\": {");
        field("length", plan.spacingX);
        field("breadth", plan.spacingY, false);
        out.put("}");
    } else {
        out.put("null,\n  \"spacing\": null");
    }
    out.put(",\n  \"coverage\": {");
    field("farthest", static_cast<float>(plan.coverage.farthest));
    // Keeps its trailing comma because fullyCovered, a boolean the helper cannot write, follows by
    // hand.
    field("coveredShare", static_cast<float>(plan.coverage.coveredShare));
    out.put("\"fullyCovered\": ");
    out.put(plan.coverage.fullyCovered ? "true" : "false");
    out.put("},\n  \"fullCoverage\": ");
    // The sensor total is not stored but multiplied out here: nx 3 and ny 4 give 12. When no such
    // grid was found the key stays, with null as its value.
    if (plan.fullCoverage.found) {
        out.put("{\"x\": " + std::to_string(plan.fullCoverage.nx) +
                ", \"y\": " + std::to_string(plan.fullCoverage.ny) +
                ", \"sensors\": " + std::to_string(plan.fullCoverage.nx * plan.fullCoverage.ny) + "}");
    } else {
        out.put("null");
    }
    out.put(",\n  \"sensors\": [");
    // The separator goes before each entry: a bare line break for the first, a comma and line
    // break for the rest. No comma is left dangling, and a plan without sensors still gives a
    // valid empty array.
    bool first = true;
    eachSensor(out, plan, progress, [&](float x, float y) {
        out.put(first ? "\n    [" : ",\n    [");
        first = false;
        putShortest(out, x);
        out.put(", ");
        putShortest(out, y);
        out.put(']');
    });
    out.put("\n  ]\n}\n");
}

namespace {

// The drawing's frame in room units: the room, a margin round it and the
// legend below.
struct SvgFrame {
    // The room's longer side, from which margin, font and line are scaled, so that pictures of
    // small and large rooms look alike.
    double extent = 0.0;
    double margin = 0.0;
    double font = 0.0;
    double line = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The legend's lines of text, then a line for the colour key.
constexpr std::size_t kLegendLines = 8;

SvgFrame svgFrame(const Plan& plan) {
    SvgFrame frame;
    const double length = static_cast<double>(plan.input.length);
    const double breadth = static_cast<double>(plan.input.breadth);
    frame.extent = std::max(length, breadth);
    frame.margin = 0.12 * frame.extent;
    frame.font = 0.032 * frame.extent;
    frame.line = 1.5 * frame.font;
    // The height is reserved from a fixed number of lines, not from the legend itself.
    // kLegendLines has to keep up with what putSvgLegend writes, or the last lines fall below the
    // viewBox.
    const double legendHeight = frame.line * (static_cast<double>(kLegendLines) + 0.5);
    frame.width = length + 2 * frame.margin;
    frame.height = breadth + 2 * frame.margin + legendHeight;
    return frame;
}

}  // namespace

std::string svgProblem(const Plan& plan) {
    const SvgFrame frame = svgFrame(plan);
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    // The frame was added up in double, so a size past float's range still compares as an ordinary
    // number. A square room with sides of 3e38 fits a float, but its width of 1.24 x 3e38 =
    // 3.72e38 does not, and it is refused. Written with <=, the test also refuses a NaN.
    if (frame.width <= largest && frame.height <= largest) return "";
    return "a room of " + lengthText(plan.input.length) + " x " + lengthText(plan.input.breadth) +
           " is too large to draw: its frame passes the largest 32-bit float; --format csv or json writes "
           "the plan";
}

namespace {

// What every part of a picture needs: the plan, the frame, and the sizes
// and styles derived from it.
struct SvgPicture {
    // A reference, so the plan must outlive the picture.
    const Plan& plan;
    SvgFrame frame;
    double length = 0.0;
    double breadth = 0.0;
    double radius = 0.0;
    double stroke = 0.0;
    std::string textStyle;
};

SvgPicture svgPicture(const Plan& plan) {
    SvgPicture picture{plan, svgFrame(plan), 0.0, 0.0, 0.0, 0.0, ""};
    picture.length = static_cast<double>(plan.input.length);
    picture.breadth = static_cast<double>(plan.input.breadth);
    // The range is used as a disc's diameter: a range of 6 draws discs of radius 3.
    picture.radius = static_cast<double>(plan.input.range) / 2.0;
    // The thinnest line, used for the disc edges; the walls take twice this width and the corner
    // mark five times. With an extent of 10 it is 0.025.
    picture.stroke = picture.frame.extent / 400.0;
    picture.textStyle =
        "font-family=\"sans-serif\" font-size=\"" + shortest(picture.frame.font) + "\" fill=\"#222222\"";
    return picture;
}

// Width and height are in pixels, while the viewBox is in room units and starts at minus the
// margin. The room's corner therefore stays at 0 0 and sensor coordinates can be written
// unchanged. A room of 10 by 5 gets the viewBox "-1.2 -1.2 12.4 11.48".
void putSvgOpening(OutputBuffer& out, const SvgPicture& picture) {
    const SvgFrame& frame = picture.frame;
    const PixelSize pixels = pixelSize(frame.width, frame.height);
    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + shortest(pixels.width) +
            "\" height=\"" + shortest(pixels.height) + "\" viewBox=\"" + shortest(-frame.margin) + " " +
            shortest(-frame.margin) + " " + shortest(frame.width) + " " + shortest(frame.height) + "\">\n");
    out.put("<title>Sensor plan: range " + lengthText(picture.plan.input.range) + ", room " +
            lengthText(picture.length) + " x " + lengthText(picture.breadth) + "</title>\n");
    // Both disc groups refer to this clip path by its id, floor; it cuts off the parts of discs
    // that reach past the walls.
    out.put("<defs><clipPath id=\"floor\"><rect x=\"0\" y=\"0\" width=\"" + shortest(picture.length) +
            "\" height=\"" + shortest(picture.breadth) + "\"/></clipPath></defs>\n");
}

// The floor, each sensor's disc over it, the discs' edges, the walls and
// the sensors.
void putSvgFloor(OutputBuffer& out, const SvgPicture& picture, ListProgress* progress) {
    const Plan& plan = picture.plan;
    const std::string length = shortest(picture.length);
    const std::string breadth = shortest(picture.breadth);
    const std::string radius = shortest(picture.radius);
    // Uncovered floor shows through where no disc lies.
    out.put("<rect class=\"room\" x=\"0\" y=\"0\" width=\"" + length + "\" height=\"" + breadth +
            "\" fill=\"" + kUncoveredColour + "\"/>\n");
    out.put("<g clip-path=\"url(#floor)\" fill=\"" + std::string(kCoveredColour) + "\">\n");
    putCircles(out, plan, "coverage", radius, progress, "coverage discs");
    // Every disc's edge, over all the fills: where discs overlap, the floor
    // is one green field, and only the outlines show each sensor's reach.
    out.put("</g>\n<g clip-path=\"url(#floor)\" fill=\"none\" stroke=\"" + std::string(kReachColour) +
            "\" stroke-width=\"" + shortest(picture.stroke) + "\">\n");
    putCircles(out, plan, "reach", radius, progress, "disc outlines");
    out.put("</g>\n<rect class=\"room-outline\" x=\"0\" y=\"0\" width=\"" + length + "\" height=\"" +
            breadth + "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"" + shortest(2 * picture.stroke) +
            "\"/>\n");
    // This group has no clip path, so the dot of a sensor close to a wall is drawn whole.
    out.put("<g fill=\"" + std::string(kSensorColour) + "\">\n");
    putCircles(out, plan, "sensor", shortestText(sensorMarkerRadius(plan)), progress, "sensors");
    out.put("</g>\n");
}

// The room's dimensions, the corner and walls positions run from, and the
// farthest point from any sensor when that is out of reach.
void putSvgMarks(OutputBuffer& out, const SvgPicture& picture) {
    const double length = picture.length;
    const double breadth = picture.breadth;
    const double margin = picture.frame.margin;
    const double font = picture.frame.font;
    const double stroke = picture.stroke;
    const std::string& textStyle = picture.textStyle;
    // Dimensions: the length above the room, the breadth beside it.
    out.put("<text class=\"dimension\" x=\"" + shortest(length / 2) + "\" y=\"" + shortest(-margin / 3) +
            "\" text-anchor=\"middle\" " + textStyle + ">" + lengthText(length) + "m</text>\n");
    // The translation places the anchor beside the middle of the wall, and the rotation then turns
    // the text about that point, so it reads upwards.
    out.put("<text class=\"dimension\" transform=\"translate(" + shortest(-margin / 3) + " " +
            shortest(breadth / 2) + ") rotate(-90)\" text-anchor=\"middle\" " + textStyle + ">" +
            lengthText(breadth) + "m</text>\n");
    // The corner and the two walls the positions are measured from.
    const double mark = std::min(length, breadth) / 4;
    out.put("<path class=\"origin\" d=\"M0 " + shortest(mark) + " L0 0 L" + shortest(mark) +
            " 0\" fill=\"none\" stroke=\"#1f3a93\" stroke-width=\"" + shortest(5 * stroke) + "\"/>\n");
    // Up and to the left of the corner, clear of a farthest-point ring there.
    out.put("<text class=\"origin\" x=\"" + shortest(-font) + "\" y=\"" + shortest(-font / 2) +
            "\" text-anchor=\"end\" " + textStyle + ">0</text>\n");
    const Coverage& coverage = picture.plan.coverage;
    // Everything below belongs to the farthest point alone. A mark that every picture needs has to
    // go above this return.
    if (coverage.fullyCovered) return;
    const double x = coverage.farthestPoint.x;
    const double y = coverage.farthestPoint.y;
    out.put("<circle class=\"farthest\" cx=\"" + shortest(x) + "\" cy=\"" + shortest(y) + "\" r=\"" +
            shortest(font / 2) + "\" fill=\"none\" stroke=\"#b71c1c\" stroke-width=\"" +
            shortest(2 * stroke) + "\"/>\n");
    // The label beside the ring, on the side towards the room's middle.
    const bool right = x > length / 2;
    const bool below = y > breadth / 2;
    out.put("<text class=\"farthest\" x=\"" + shortest(right ? x - font : x + font) + "\" y=\"" +
            shortest(below ? y - font : y + 1.5 * font) + "\" text-anchor=\"" + (right ? "end" : "start") +
            "\" font-family=\"sans-serif\" font-size=\"" + shortest(font) + "\" fill=\"#b71c1c\">" +
            lengthText(coverage.farthest) + "m from the nearest sensor</text>\n");
}

// The legend's lines below the room, then the colour key.
void putSvgLegend(OutputBuffer& out, const SvgPicture& picture) {
    const double font = picture.frame.font;
    std::vector<std::string> legend = planLegend(picture.plan);
    legend.emplace_back("Positions run from the thick walls (corner 0)");
    // The baseline of the first line: half a margin below the room, plus one font height for the
    // letters themselves. For 10 by 5 that is 5 + 0.6 + 0.32 = 5.92.
    double y = picture.breadth + picture.frame.margin / 2 + font;
    for (const std::string& text : legend) {
        // The text goes into the markup as it is, so a legend line must not contain & or <.
        out.put("<text class=\"legend\" x=\"0\" y=\"" + shortest(y) + "\" " + picture.textStyle + ">" + text +
                "</text>\n");
        y += picture.frame.line;
    }
    const std::pair<const char*, const char*> key[] = {
        {kCoveredColour, "covered"}, {kUncoveredColour, "out of reach"}, {kSensorColour, "sensor"}};
    double x = 0.0;
    const double swatch = font;
    for (const auto& [colour, name] : key) {
        // The loop above left y one line below the last text, which is where the key goes. The
        // square starts 0.85 of its height above the baseline, so it sits level with its name.
        out.put("<rect class=\"key\" x=\"" + shortest(x) + "\" y=\"" + shortest(y - 0.85 * swatch) +
                "\" width=\"" + shortest(swatch) + "\" height=\"" + shortest(swatch) + "\" fill=\"" + colour +
                "\"/>\n<text class=\"key\" x=\"" + shortest(x + 1.4 * swatch) + "\" y=\"" + shortest(y) +
                "\" " + picture.textStyle + ">" + name + "</text>\n");
        // SVG text is not measured here, so its width is estimated at 0.55 of the font per
        // character. With a font of 0.32, "covered" moves x on by 0.448 for the square and gap,
        // 1.232 for seven letters and 0.48 of space: 2.16 in all.
        x += 1.4 * swatch + 0.55 * font * static_cast<double>(std::string_view(name).size()) + 1.5 * swatch;
    }
}

}  // namespace

// Makes no size check of its own; svgProblem has to be asked beforehand.
void writeSvg(OutputBuffer& out, const Plan& plan, ListProgress* progress) {
    const SvgPicture picture = svgPicture(plan);
    putSvgOpening(out, picture);
    putSvgFloor(out, picture, progress);
    putSvgMarks(out, picture);
    putSvgLegend(out, picture);
    out.put("</svg>\n");
}

}  // namespace sensor_layout
