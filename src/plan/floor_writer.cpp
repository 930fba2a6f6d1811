#include "floor_writer.h"

#include <string>

#include "plan_text.h"

namespace sensor_layout {
namespace {

void putPoint(OutputBuffer& out, Point p) {
    out.put('[');
    out.put(shortestDoubleText(p.x));
    out.put(", ");
    out.put(shortestDoubleText(p.y));
    out.put(']');
}

void putRing(OutputBuffer& out, const Polygon& ring) {
    out.put('[');
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i > 0) out.put(", ");
        putPoint(out, ring[i]);
    }
    out.put(']');
}

}  // namespace

std::string unitName(int units) {
    switch (units) {
        case 1: return "in";
        case 2: return "ft";
        case 3: return "mi";
        case 4: return "mm";
        case 5: return "cm";
        case 6: return "m";
        case 7: return "km";
        case 10: return "yd";
        default: return "";
    }
}

FloorWriter::FloorWriter(OutputBuffer& out, PlanFormat format, int units, float range, PlanLayout layout)
    : out_(out), json_(format == PlanFormat::Json) {
    if (!json_) {
        out_.put("room,x,y");
        out_.put('\n');
        return;
    }
    const std::string unit = unitName(units);
    out_.put("{");
    out_.put('\n');
    out_.put("  \"unit\": ");
    if (unit.empty()) {
        out_.put("null");
    } else {
        putJsonText(out_, unit);
    }
    out_.put(",");
    out_.put('\n');
    out_.put("  \"range\": ");
    putShortest(out_, range);
    out_.put(",");
    out_.put('\n');
    out_.put(layout == PlanLayout::Covering ? "  \"layout\": \"covering\"," : "  \"layout\": \"fewest\",");
    out_.put('\n');
    out_.put("  \"rooms\": [");
}

void FloorWriter::room(const DrawingRoom& room, const FloorLayout& layout) {
    ++rooms_;
    sensors_ += layout.sensors.size();
    lowerBound_ += layout.lowerBound;
    if (!json_) {
        for (const Point p : layout.sensors) {
            putCsvText(out_, room.name);
            out_.put(',');
            out_.put(shortestDoubleText(p.x));
            out_.put(',');
            out_.put(shortestDoubleText(p.y));
            out_.put('\n');
        }
        return;
    }
    out_.put(rooms_ > 1 ? "," : "");
    out_.put('\n');
    out_.put("    {");
    out_.put('\n');
    out_.put("      \"name\": ");
    putJsonText(out_, room.name);
    out_.put(",");
    out_.put('\n');
    out_.put("      \"outline\": ");
    putRing(out_, room.floor.outline);
    out_.put(",");
    out_.put('\n');
    out_.put("      \"columns\": [");
    for (std::size_t i = 0; i < room.floor.columns.size(); ++i) {
        if (i > 0) out_.put(", ");
        putRing(out_, room.floor.columns[i]);
    }
    out_.put("],");
    out_.put('\n');
    out_.put("      \"sensorCount\": " + std::to_string(layout.sensors.size()) + ",");
    out_.put('\n');
    out_.put("      \"lowerBound\": " + std::to_string(layout.lowerBound) + ",");
    out_.put('\n');
    const Coverage& coverage = layout.coverage;
    out_.put("      \"coverage\": {\"farthest\": " + shortestDoubleText(coverage.farthest) +
             ", \"farthestPoint\": ");
    putPoint(out_, coverage.farthestPoint);
    out_.put(", \"coveredShare\": " + shortestDoubleText(coverage.coveredShare) +
             ", \"fullyCovered\": " + (coverage.fullyCovered ? "true" : "false") + "},");
    out_.put('\n');
    out_.put("      \"sensors\": [");
    for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
        out_.put(i > 0 ? "," : "");
        out_.put('\n');
        out_.put("        ");
        putPoint(out_, layout.sensors[i]);
    }
    out_.put('\n');
    out_.put("      ]");
    out_.put('\n');
    out_.put("    }");
}

void FloorWriter::finish() {
    if (!json_) {
        out_.flush();
        return;
    }
    out_.put('\n');
    out_.put("  ],");
    out_.put('\n');
    out_.put("  \"total\": {\"rooms\": " + std::to_string(rooms_) + ", \"sensorCount\": " +
             std::to_string(sensors_) + ", \"lowerBound\": " + std::to_string(lowerBound_) + "}");
    out_.put('\n');
    out_.put("}");
    out_.endLine();
}

}  // namespace sensor_layout
