#include "drawing_legends.h"

#include <algorithm>
#include <cstdint>

#include "drawing_units.h"
#include "plan_text.h"

namespace sensor_layout {
namespace {

std::string gridText(std::uint64_t nx, std::uint64_t ny) {
    return std::to_string(nx) + " x " + std::to_string(ny) + " = " + std::to_string(nx * ny) + " sensors";
}

std::string fullCoverageText(const Plan& plan) {
    if (!plan.fullCoverage.found) {
        return "A covering grid needs more than " + std::to_string(plan.input.maxSensors) + " sensors";
    }
    return "A covering grid needs " + gridText(plan.fullCoverage.nx, plan.fullCoverage.ny);
}

std::string layoutText(const Plan& plan) {
    switch (plan.input.layout) {
        case PlanLayout::Report:
        case PlanLayout::Covering:
            return std::string(plan.input.layout == PlanLayout::Report ? "Report layout: "
                                                                       : "Covering layout: ") +
                   gridText(plan.xs.size(), plan.ys.size()) + ", spacing " + lengthText(plan.spacingX) +
                   "m x " + lengthText(plan.spacingY) + "m";
        case PlanLayout::Fewest: return "Fewest layout: " + std::to_string(plan.sensorCount()) + " sensors";
    }
    return "";
}

}  // namespace

PixelSize pixelSize(double width, double height) {
    constexpr double kMostWidth = 800.0;
    constexpr double kMostHeight = 860.0;
    const double scale = std::min(kMostWidth / width, kMostHeight / height);
    return {width * scale, height * scale};
}

std::vector<std::string> planLegend(const Plan& plan) {
    const auto length = static_cast<double>(plan.input.length);
    const auto breadth = static_cast<double>(plan.input.breadth);
    const double radius = static_cast<double>(plan.input.range) / 2.0;
    return {
        "Range " + lengthText(plan.input.range) + "m, room " + lengthText(length) + "m x " +
            lengthText(breadth) + "m",
        layoutText(plan),
        "Covered: " + percentText(plan.coverage.coveredShare) + " of the floor" +
            (plan.coverage.fullyCovered ? ", all of it" : ""),
        "Farthest point from a sensor: " + lengthText(plan.coverage.farthest) + "m; each reaches " +
            lengthText(radius) + "m",
        fullCoverageText(plan),
        "Any layout that covers the floor needs at least " + std::to_string(plan.lowerBound) + " sensors",
    };
}

float sensorMarkerRadius(const Plan& plan) {
    const float extent = std::max(plan.input.length, plan.input.breadth);
    return std::min(plan.input.range / 2.0f / 6.0f, extent / 120.0f);
}

Point roomLabelPoint(const DrawingRoom& room, const FloorLayout& layout) {
    const Box box = boxOf(room.floor.outline);
    const Point middle{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
    if (onFloor(middle, room.floor, 0.0) || layout.sensors.empty()) return middle;
    return layout.sensors.front();
}

namespace {

// What blocks the view, as the legend says it; `after` another clause.
std::string sightText(SightRule sight, bool after) {
    switch (sight) {
        case SightRule::Walls:
            return after ? "walls block sensors, columns do not" : "Walls block sensors, columns do not";
        case SightRule::WallsAndColumns:
            return after ? "walls and columns block sensors" : "Walls and columns block sensors";
        case SightRule::None: break;
    }
    return after ? "walls do not block sensors" : "Walls do not block sensors";
}

}  // namespace

std::vector<std::string> floorLegend(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                                     float range, PlanLayout layout, float wallClearance) {
    std::uint64_t sensors = 0;
    std::uint64_t bound = 0;
    double farthest = 0.0;
    for (const FloorLayout& planned : layouts) {
        sensors += planned.sensors.size();
        bound += planned.lowerBound;
        farthest = std::max(farthest, planned.coverage.farthest);
    }
    const std::string unit = unitName(floors.units);
    const bool one = floors.rooms.size() == 1;
    std::vector<std::string> lines{
        "Range " + lengthText(static_cast<double>(range), unit) + ", " +
            (layout == PlanLayout::Covering ? "covering" : "fewest") +
            " layout: " + counted(sensors, "sensor") + " in " + counted(floors.rooms.size(), "room"),
        (one ? "Any layout that covers the floor needs at least " + counted(bound, "sensor")
             : "Any layouts covering these rooms need at least " + counted(bound, "sensor") + " in all"),
        std::string("All covered: no point of ") + (one ? "the floor" : "a room") + " is farther than " +
            lengthText(farthest, unit) + " from a sensor",
        (floors.arcs ? std::string("Arcs as walls within 0.1% of their radius; ") : std::string()) +
            sightText(layouts.empty() ? SightRule::None : layouts.front().sight, floors.arcs),
    };
    if (wallClearance > 0) {
        lines.push_back("Sensors at least " + lengthText(static_cast<double>(wallClearance), unit) +
                        " from every wall and column");
    }
    const bool proved =
        !layouts.empty() && std::all_of(layouts.begin(), layouts.end(), [](const FloorLayout& each) {
            return !each.sensors.empty() && each.sensors.size() == each.lowerBound;
        });
    if (proved) {
        lines.push_back(one ? "The fewest possible: no layout covers the floor with fewer sensors"
                            : "The fewest possible: no layouts cover these rooms with fewer sensors");
    }
    if (floors.geographic) {
        lines.push_back("Drawn in metres east and north of longitude " +
                        shortestDoubleText(floors.geographic->longitude) + ", latitude " +
                        shortestDoubleText(floors.geographic->latitude));
    }
    return lines;
}

}  // namespace sensor_layout
