#include "dxf_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "plan_text.h"
#include "plan_writers.h"

namespace sensor_layout {
namespace {

// A DXF file is pairs of lines: a group code, then its value.
void group(OutputBuffer& out, int code, std::string_view value) {
    out.put(std::to_string(code));
    out.put('\n');
    out.put(value);
    out.put('\n');
}

void coordinate(OutputBuffer& out, int code, float value) {
    out.put(std::to_string(code));
    out.put('\n');
    putShortest(out, value);
    out.put('\n');
}

void point(OutputBuffer& out, float x, float y) {
    coordinate(out, 10, x);
    coordinate(out, 20, y);
    group(out, 30, "0");
}

struct Layer {
    const char* name;
    const char* colour;  // AutoCAD colour index
};

// Colours as in the SVG: dark grey walls, dark green sensors, light green reach.
constexpr Layer kLayers[] = {{"room", "8"}, {"sensors", "94"}, {"coverage", "3"}, {"notes", "7"}};

void header(OutputBuffer& out, const Plan& plan) {
    group(out, 0, "SECTION");
    group(out, 2, "HEADER");
    group(out, 9, "$ACADVER");
    group(out, 1, "AC1009");
    // No unit is known: the room is in whatever unit the user typed.
    group(out, 9, "$INSUNITS");
    group(out, 70, "0");
    group(out, 9, "$EXTMIN");
    point(out, 0.0f, 0.0f);
    group(out, 9, "$EXTMAX");
    point(out, plan.input.length, plan.input.breadth);
    group(out, 0, "ENDSEC");
}

void tables(OutputBuffer& out) {
    group(out, 0, "SECTION");
    group(out, 2, "TABLES");
    group(out, 0, "TABLE");
    group(out, 2, "LTYPE");
    group(out, 70, "1");
    group(out, 0, "LTYPE");
    group(out, 2, "CONTINUOUS");
    group(out, 70, "0");
    group(out, 3, "Solid line");
    group(out, 72, "65");
    group(out, 73, "0");
    group(out, 40, "0.0");
    group(out, 0, "ENDTAB");
    group(out, 0, "TABLE");
    group(out, 2, "LAYER");
    group(out, 70, std::to_string(std::size(kLayers)));
    for (const Layer& layer : kLayers) {
        group(out, 0, "LAYER");
        group(out, 2, layer.name);
        group(out, 70, "0");
        group(out, 62, layer.colour);
        group(out, 6, "CONTINUOUS");
    }
    group(out, 0, "ENDTAB");
    group(out, 0, "TABLE");
    group(out, 2, "STYLE");
    group(out, 70, "1");
    group(out, 0, "STYLE");
    group(out, 2, "STANDARD");
    group(out, 70, "0");
    group(out, 40, "0.0");
    group(out, 41, "1.0");
    group(out, 50, "0.0");
    group(out, 71, "0");
    group(out, 42, "2.5");
    group(out, 3, "txt");
    group(out, 4, "");
    group(out, 0, "ENDTAB");
    group(out, 0, "ENDSEC");
}

void circle(OutputBuffer& out, const char* layer, float x, float y, float radius) {
    group(out, 0, "CIRCLE");
    group(out, 8, layer);
    point(out, x, y);
    coordinate(out, 40, radius);
}

// TEXT takes no line breaks, and a few characters have meanings of their own.
std::string plainText(const std::string& text) {
    std::string plain;
    for (const char c : text) plain += (c == '\n' || c == '\r') ? ' ' : c;
    return plain;
}

}  // namespace

void writeDxf(OutputBuffer& out, const Plan& plan, ListProgress* progress) {
    const float length = plan.input.length;
    const float breadth = plan.input.breadth;
    const float radius = plan.input.range / 2.0f;
    const float extent = std::max(length, breadth);
    header(out, plan);
    tables(out);
    group(out, 0, "SECTION");
    group(out, 2, "ENTITIES");

    // The outline as four lines: every CAD program reads LINE alike.
    const float corners[][2] = {{0.0f, 0.0f}, {length, 0.0f}, {length, breadth}, {0.0f, breadth}};
    for (int i = 0; i < 4; ++i) {
        group(out, 0, "LINE");
        group(out, 8, "room");
        point(out, corners[i][0], corners[i][1]);
        coordinate(out, 11, corners[(i + 1) % 4][0]);
        coordinate(out, 21, corners[(i + 1) % 4][1]);
        group(out, 31, "0");
    }

    const float marker = sensorMarkerRadius(plan);
    std::uint64_t done = 0;
    if (progress != nullptr) progress->start("sensors", plan.sensorCount());
    forEachSensor(plan, [&](float x, float y) {
        if (!out.good()) return false;
        group(out, 0, "POINT");
        group(out, 8, "sensors");
        point(out, x, y);
        circle(out, "sensors", x, y, marker);
        circle(out, "coverage", x, y, radius);
        if (progress != nullptr && ++done % ListProgress::kProgressStride == 0) progress->advance(done);
        return true;
    });
    if (progress != nullptr) progress->finish();

    // The legend below the room, one TEXT a line, top line first.
    const float height = extent / 40.0f;
    float y = -2.0f * height;
    for (const std::string& line : planLegend(plan)) {
        group(out, 0, "TEXT");
        group(out, 8, "notes");
        point(out, 0.0f, y);
        coordinate(out, 40, height);
        group(out, 1, plainText(line));
        y -= 1.5f * height;
    }
    group(out, 0, "ENDSEC");
    group(out, 0, "EOF");
}

}  // namespace sensor_layout
