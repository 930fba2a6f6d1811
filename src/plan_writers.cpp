#include "plan_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "number_format.h"
#include "report.h"

namespace sensor_layout {
namespace {

void putShortest(OutputBuffer& out, float value) {
    char* at = out.reserve(kMaxNumberChars);
    out.commit(writeShortestNumber(at, value));
}

std::string shortest(double value) {
    char text[kMaxNumberChars];
    return std::string(text, writeShortestNumber(text, static_cast<float>(value)));
}

// The report's own four-digit style, for figures a person reads.
std::string readable(float value) { return formatNumber(value, 4); }
std::string readable(double value) { return readable(static_cast<float>(value)); }

// A share as a percentage with one decimal, rounded half away from zero.
std::string percent(double share) {
    const auto tenths = static_cast<long long>(std::llround(share * 1000.0));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string gridText(std::uint64_t nx, std::uint64_t ny) {
    return std::to_string(nx) + " x " + std::to_string(ny) + " = " + std::to_string(nx * ny) + " sensors";
}

std::string fullCoverageText(const Plan& plan) {
    if (!plan.fullCoverage.found) {
        return "Full coverage needs more than " + std::to_string(plan.input.maxSensors) + " sensors";
    }
    return "Full coverage needs " + gridText(plan.fullCoverage.nx, plan.fullCoverage.ny);
}

// A circle of class `name` and radius `radius` at every sensor.
void putCircles(OutputBuffer& out, const Plan& plan, std::string_view name, const std::string& radius) {
    const std::string end = "\" r=\"" + radius + "\"/>\n";
    for (const float x : plan.xs) {
        for (const float y : plan.ys) {
            if (!out.good()) return;
            out.put("<circle class=\"");
            out.put(name);
            out.put("\" cx=\"");
            putShortest(out, x);
            out.put("\" cy=\"");
            putShortest(out, y);
            out.put(end);
        }
    }
}

}  // namespace

void writeCsv(OutputBuffer& out, const Plan& plan) {
    out.put("x,y\n");
    for (const float x : plan.xs) {
        for (const float y : plan.ys) {
            if (!out.good()) return;
            putShortest(out, x);
            out.put(',');
            putShortest(out, y);
            out.put('\n');
        }
    }
}

void writeJson(OutputBuffer& out, const Plan& plan) {
    const PlanInput& in = plan.input;
    const RoomLayout& counts = plan.counts;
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
    out.put(in.layout == PlanLayout::Report ? "report" : "covering");
    out.put("\",\n  \"counts\": {");
    field("length", counts.ln);
    field("breadth", counts.bn);
    field("total", counts.tn, false);
    out.put("},\n  \"grid\": {\"x\": " + std::to_string(plan.xs.size()) +
            ", \"y\": " + std::to_string(plan.ys.size()) +
            ", \"sensors\": " + std::to_string(plan.xs.size() * plan.ys.size()) + "},\n  \"spacing\": {");
    field("length", plan.spacingX);
    field("breadth", plan.spacingY, false);
    out.put("},\n  \"coverage\": {");
    field("farthest", static_cast<float>(plan.coverage.farthest));
    field("coveredShare", static_cast<float>(plan.coverage.coveredShare));
    out.put("\"fullyCovered\": ");
    out.put(plan.coverage.fullyCovered ? "true" : "false");
    out.put("},\n  \"fullCoverage\": ");
    if (plan.fullCoverage.found) {
        out.put("{\"x\": " + std::to_string(plan.fullCoverage.nx) +
                ", \"y\": " + std::to_string(plan.fullCoverage.ny) +
                ", \"sensors\": " + std::to_string(plan.fullCoverage.nx * plan.fullCoverage.ny) + "}");
    } else {
        out.put("null");
    }
    out.put(",\n  \"sensors\": [");
    bool first = true;
    for (const float x : plan.xs) {
        for (const float y : plan.ys) {
            if (!out.good()) return;
            out.put(first ? "\n    [" : ",\n    [");
            first = false;
            putShortest(out, x);
            out.put(", ");
            putShortest(out, y);
            out.put(']');
        }
    }
    out.put("\n  ]\n}\n");
}

void writeSvg(OutputBuffer& out, const Plan& plan) {
    const double length = static_cast<double>(plan.input.length);
    const double breadth = static_cast<double>(plan.input.breadth);
    const double radius = static_cast<double>(plan.input.range) / 2.0;
    const double extent = std::max(length, breadth);
    const double margin = 0.12 * extent;
    const double font = 0.032 * extent;
    const double line = 1.5 * font;
    const std::string legend[] = {
        "Range " + readable(plan.input.range) + "m, room " + readable(length) + "m x " + readable(breadth) +
            "m",
        std::string(plan.input.layout == PlanLayout::Report ? "Report layout: " : "Covering layout: ") +
            gridText(plan.xs.size(), plan.ys.size()) + ", spacing " + readable(plan.spacingX) + "m x " +
            readable(plan.spacingY) + "m",
        "Covered: " + percent(plan.coverage.coveredShare) + " of the floor" +
            (plan.coverage.fullyCovered ? ", all of it" : ""),
        "Farthest point from a sensor: " + readable(plan.coverage.farthest) + "m; each reaches " +
            readable(radius) + "m",
        fullCoverageText(plan),
    };
    const double legendHeight = line * (std::size(legend) + 0.5);
    const double width = length + 2 * margin;
    const double height = breadth + 2 * margin + legendHeight;
    constexpr double kPixelWidth = 800.0;
    const double stroke = extent / 400.0;

    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + shortest(kPixelWidth) +
            "\" height=\"" + shortest(kPixelWidth * height / width) + "\" viewBox=\"" + shortest(-margin) +
            " " + shortest(-margin) + " " + shortest(width) + " " + shortest(height) + "\">\n");
    out.put("<title>Sensor plan: range " + readable(plan.input.range) + ", room " + readable(length) + " x " +
            readable(breadth) + "</title>\n");
    out.put("<defs><clipPath id=\"floor\"><rect x=\"0\" y=\"0\" width=\"" + shortest(length) +
            "\" height=\"" + shortest(breadth) + "\"/></clipPath></defs>\n");
    // Uncovered floor shows through where no disc lies.
    out.put("<rect class=\"room\" x=\"0\" y=\"0\" width=\"" + shortest(length) + "\" height=\"" +
            shortest(breadth) + "\" fill=\"#f4b6b0\"/>\n");
    out.put("<g clip-path=\"url(#floor)\" fill=\"#9fd8a8\">\n");
    putCircles(out, plan, "coverage", shortest(radius));
    out.put("</g>\n<rect class=\"room-outline\" x=\"0\" y=\"0\" width=\"" + shortest(length) +
            "\" height=\"" + shortest(breadth) + "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"" +
            shortest(2 * stroke) + "\"/>\n");
    out.put("<g fill=\"#1b5e20\">\n");
    putCircles(out, plan, "sensor", shortest(std::min(radius / 6, extent / 120)));
    out.put("</g>\n");
    // Dimensions: the length above the room, the breadth beside it.
    const std::string textStyle =
        "font-family=\"sans-serif\" font-size=\"" + shortest(font) + "\" fill=\"#222222\"";
    out.put("<text class=\"dimension\" x=\"" + shortest(length / 2) + "\" y=\"" + shortest(-margin / 3) +
            "\" text-anchor=\"middle\" " + textStyle + ">" + readable(length) + "m</text>\n");
    out.put("<text class=\"dimension\" transform=\"translate(" + shortest(-margin / 3) + " " +
            shortest(breadth / 2) + ") rotate(-90)\" text-anchor=\"middle\" " + textStyle + ">" +
            readable(breadth) + "m</text>\n");
    double y = breadth + margin / 2 + font;
    for (const std::string& text : legend) {
        out.put("<text class=\"legend\" x=\"0\" y=\"");
        out.put(shortest(y));
        out.put("\" ");
        out.put(textStyle);
        out.put(">");
        out.put(text);
        out.put("</text>\n");
        y += line;
    }
    out.put("</svg>\n");
}

}  // namespace sensor_layout
