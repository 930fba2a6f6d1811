#include "dxf_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_legends.h"
#include "dxf_code_page.h"
#include "plan_text.h"
#include "sensor_labels.h"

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

// A drawing's own coordinate, in double precision.
void exactCoordinate(OutputBuffer& out, int code, double value) {
    out.put(std::to_string(code));
    out.put('\n');
    out.put(shortestDoubleText(value));
    out.put('\n');
}

void exactPoint(OutputBuffer& out, Point p) {
    exactCoordinate(out, 10, p.x);
    exactCoordinate(out, 20, p.y);
    group(out, 30, "0");
}

struct Layer {
    const char* name;
    const char* colour;  // AutoCAD colour index
};

// Colours as in the SVG: dark grey walls, dark green sensors, light green reach.
constexpr Layer kLayers[] = {{"room", "8"}, {"sensors", "94"}, {"coverage", "3"}, {"notes", "7"}};
// A floor's: grey columns beside the walls.
// and the legend on a layer of its own, to switch off over the original.
constexpr Layer kFloorLayers[] = {{"rooms", "8"},    {"columns", "9"}, {"sensors", "94"},
                                  {"coverage", "3"}, {"notes", "7"},   {"legend", "7"}};
// A checked layout's, with the floor it leaves out outlined in red.
constexpr Layer kCheckedFloorLayers[] = {{"rooms", "8"},    {"columns", "9"}, {"sensors", "94"},
                                         {"coverage", "3"}, {"notes", "7"},   {"legend", "7"},
                                         {"uncovered", "1"}};

// The header: the release, the unit ($INSUNITS: 0 when none is known) and
// the extent, written by `extent`.
template <typename Extent>
void header(OutputBuffer& out, int units, Extent&& extent) {
    group(out, 0, "SECTION");
    group(out, 2, "HEADER");
    group(out, 9, "$ACADVER");
    group(out, 1, "AC1009");
    group(out, 9, "$INSUNITS");
    group(out, 70, std::to_string(units));
    extent();
    group(out, 0, "ENDSEC");
}

template <std::size_t N>
void tables(OutputBuffer& out, const Layer (&layers)[N]) {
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
    group(out, 70, std::to_string(N));
    for (const Layer& layer : layers) {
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

// A text for a release that has no UTF-8: in the drawing's code page,
// Windows-1252 (which the header names), and any character past it as
// \U+XXXX, which CAD programs show as the character.
std::string codePageText(const std::string& text) {
    std::string encoded;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            encoded += (byte == '\n' || byte == '\r') ? ' ' : static_cast<char>(byte);
            ++i;
            continue;
        }
        // Names are well-formed UTF-8 by the time they are written.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        std::uint32_t code = byte & (length == 4 ? 0x07U : length == 3 ? 0x0FU : 0x1FU);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        i += length;
        if (code >= 0xA0 && code <= 0xFF) {
            encoded += static_cast<char>(code);
            continue;
        }
        const auto special = std::find(std::begin(kWindows1252), std::end(kWindows1252), code);
        if (special != std::end(kWindows1252) && code != 0xFFFD) {
            encoded += static_cast<char>(0x80 + (special - std::begin(kWindows1252)));
            continue;
        }
        if (code > 0xFFFF) {
            // \U+ takes four digits, and readers do not join two of them
            // into one character: a question mark, as code pages write
            // what they lack.
            encoded += '?';
            continue;
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\U+%04X", static_cast<unsigned>(code));
        encoded += hex;
    }
    return encoded;
}

void ring(OutputBuffer& out, const char* layer, const Polygon& corners) {
    group(out, 0, "POLYLINE");
    group(out, 8, layer);
    group(out, 66, "1");
    exactPoint(out, {0.0, 0.0});
    group(out, 70, "1");
    for (const Point p : corners) {
        group(out, 0, "VERTEX");
        group(out, 8, layer);
        exactPoint(out, p);
    }
    group(out, 0, "SEQEND");
    group(out, 8, layer);
}

// A sensor as CAD programs count, renumber and extract devices: an INSERT
// of the SENSOR block (its dot), with its label shown beside it and its
// room and range as attributes that are not.
constexpr const char* kSensorBlock = "SENSOR";

struct Attribute {
    const char* tag;
    const char* prompt;
    bool shown;
};
constexpr Attribute kSensorAttributes[] = {
    {"LABEL", "Sensor label", true}, {"ROOM", "Room", false}, {"RANGE", "Range", false}};

void sensorBlock(OutputBuffer& out, double marker, double height) {
    group(out, 0, "SECTION");
    group(out, 2, "BLOCKS");
    group(out, 0, "BLOCK");
    group(out, 8, "0");
    group(out, 2, kSensorBlock);
    group(out, 70, "2");  // it has attributes
    exactPoint(out, {0.0, 0.0});
    group(out, 3, kSensorBlock);
    // Layer 0 inside a block takes the layer of each INSERT.
    group(out, 0, "CIRCLE");
    group(out, 8, "0");
    exactPoint(out, {0.0, 0.0});
    exactCoordinate(out, 40, marker);
    for (const Attribute& attribute : kSensorAttributes) {
        group(out, 0, "ATTDEF");
        group(out, 8, "0");
        exactPoint(out, {1.5 * marker, 1.5 * marker});
        exactCoordinate(out, 40, height);
        group(out, 1, "");
        group(out, 3, attribute.prompt);
        group(out, 2, attribute.tag);
        group(out, 70, attribute.shown ? "0" : "1");
    }
    group(out, 0, "ENDBLK");
    group(out, 8, "0");
    group(out, 0, "ENDSEC");
}

// `label`: where the shown label starts, beside the dot; the hidden
// attributes stand there too.
void sensorInsert(OutputBuffer& out, Point at, Point label, double height,
                  const std::string (&values)[std::size(kSensorAttributes)]) {
    group(out, 0, "INSERT");
    group(out, 8, "sensors");
    group(out, 66, "1");  // attributes follow
    group(out, 2, kSensorBlock);
    exactPoint(out, at);
    for (std::size_t i = 0; i < std::size(kSensorAttributes); ++i) {
        group(out, 0, "ATTRIB");
        group(out, 8, "sensors");
        exactPoint(out, label);
        exactCoordinate(out, 40, height);
        group(out, 1, codePageText(values[i]));
        group(out, 2, kSensorAttributes[i].tag);
        group(out, 70, kSensorAttributes[i].shown ? "0" : "1");
    }
    group(out, 0, "SEQEND");
    group(out, 8, "sensors");
}

// A TEXT whose middle stands at `at`.
void centredText(OutputBuffer& out, Point at, double height, const std::string& words) {
    group(out, 0, "TEXT");
    group(out, 8, "notes");
    exactPoint(out, at);
    exactCoordinate(out, 40, height);
    group(out, 1, codePageText(words));
    group(out, 72, "1");  // centred
    exactCoordinate(out, 11, at.x);
    exactCoordinate(out, 21, at.y);
    group(out, 31, "0");
    group(out, 73, "2");  // on its middle
}

void text(OutputBuffer& out, Point at, double height, const std::string& words, const char* layer = "notes") {
    group(out, 0, "TEXT");
    group(out, 8, layer);
    exactPoint(out, at);
    exactCoordinate(out, 40, height);
    group(out, 1, codePageText(words));
}

}  // namespace

void writeDxf(OutputBuffer& out, const Plan& plan, ListProgress* progress) {
    const float length = plan.input.length;
    const float breadth = plan.input.breadth;
    const float radius = plan.input.range / 2.0f;
    const float extent = std::max(length, breadth);
    // No unit is known: the room is in whatever unit the user typed.
    header(out, 0, [&] {
        group(out, 9, "$EXTMIN");
        point(out, 0.0f, 0.0f);
        group(out, 9, "$EXTMAX");
        point(out, length, breadth);
    });
    tables(out, kLayers);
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

void writeFloorDxf(OutputBuffer& out, const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                   float range, PlanLayout layout, float wallClearance, std::string_view labelPrefix) {
    Box box;
    for (const DrawingRoom& room : floors.rooms) {
        for (const Point p : room.floor.outline) box.add(p);
    }
    const Point low{box.left, box.bottom};
    const Point high{box.right, box.top};
    const double extent = std::max(high.x - low.x, high.y - low.y);
    const double radius = static_cast<double>(range) / 2;
    const double marker = std::min(radius / 6, extent / 200);
    const double height = extent / 60;
    header(out, floors.units, [&] {
        group(out, 9, "$DWGCODEPAGE");
        group(out, 3, "ANSI_1252");
        group(out, 9, "$EXTMIN");
        exactPoint(out, low);
        group(out, 9, "$EXTMAX");
        exactPoint(out, high);
    });
    if (std::any_of(layouts.begin(), layouts.end(),
                    [](const FloorLayout& each) { return !each.uncovered.empty(); }))
        tables(out, kCheckedFloorLayers);
    else
        tables(out, kFloorLayers);
    // A label small enough that neighbours' labels, a reach or so apart, do
    // not meet.
    const double labelHeight = std::min(height, radius / 3.5);
    sensorBlock(out, marker, labelHeight);
    group(out, 0, "SECTION");
    group(out, 2, "ENTITIES");
    const std::string rangeText = shortestText(range);
    std::uint64_t labelled = 0;
    std::vector<Box> keepClear;  // what room names stay off: the labels so far
    for (std::size_t r = 0; r < floors.rooms.size() && out.good(); ++r) {
        const DrawingRoom& room = floors.rooms[r];
        // Each label on the side of its dot the pictures choose: clear of
        // the room's other labels and dots (the STANDARD style's characters
        // about as wide as high).
        std::vector<std::string> labels;
        std::vector<double> widths;
        for (std::size_t i = 0; i < layouts[r].sensors.size(); ++i) {
            labels.push_back(layoutLabel(layouts[r], i, labelPrefix, ++labelled));
            widths.push_back(2 * textWidth(labels.back()) * labelHeight);
        }
        const std::vector<Point> places =
            labelPlaces(layouts[r].sensors, widths, labelHeight, marker, &room.floor);
        const std::vector<Box> margins = labelMargins(places, widths, labelHeight);
        keepClear.insert(keepClear.end(), margins.begin(), margins.end());
        ring(out, "rooms", room.floor.outline);
        for (const Polygon& column : room.floor.columns) ring(out, "columns", column);
        for (const Floor& region : layouts[r].uncovered) {
            ring(out, "uncovered", region.outline);
            for (const Polygon& hole : region.columns) ring(out, "uncovered", hole);
        }
        // Where walls block the view, each sensor's reach is what it sees.
        const bool cut = sightMatters(room.floor, layouts[r].sight);
        const SightIndex sight = sightIndex(room.floor, cut ? layouts[r].sight : SightRule::None);
        for (std::size_t i = 0; i < layouts[r].sensors.size(); ++i) {
            const Point p = layouts[r].sensors[i];
            group(out, 0, "POINT");
            group(out, 8, "sensors");
            exactPoint(out, p);
            sensorInsert(out, p, places[i], labelHeight, {labels[i], plainText(room.name), rangeText});
            if (cut) {
                ring(out, "coverage", seenReach(sight, p, radius));
            } else {
                group(out, 0, "CIRCLE");
                group(out, 8, "coverage");
                exactPoint(out, p);
                exactCoordinate(out, 40, radius);
            }
        }
        // The name and count inside the room, clear of its walls, dots and
        // the labels so far (the STANDARD style's characters about as wide
        // as high), centred.
        const std::string name = roomNameText(room, layouts[r]);
        const NameSpot spot =
            roomNameSpot(room, layouts[r], textWidth(name) / 0.6, height, marker, keepClear);
        centredText(out, spot.centre, spot.height, name);
    }
    // The legend below everything the original drawing holds (its
    // dimensions and notes too), so that it covers none of it when the
    // plan is laid over it; one TEXT a line, top line first.
    Box under = box;
    if (floors.drawn.left <= floors.drawn.right) {
        under.add({floors.drawn.left, floors.drawn.bottom});
        under.add({floors.drawn.right, floors.drawn.top});
    }
    double y = under.bottom - 2 * height;
    for (const std::string& line : floorLegend(floors, layouts, range, layout, wallClearance)) {
        text(out, {under.left, y}, height, line, "legend");
        y -= 1.5 * height;
    }
    group(out, 0, "ENDSEC");
    group(out, 0, "EOF");
}

bool dxfTextLoses(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
}

}  // namespace sensor_layout
