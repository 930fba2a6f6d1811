/*
 * Plans a schedule's rooms by two routes: a rectangle goes through makePlan, a drawn outline
 * through planFloor. Two of the functions plan a room under two layouts and keep only counts,
 * bounds and status, while roomSensors plans the one layout asked for and keeps the positions. No
 * state is shared between calls, so rooms can be planned in any order.
 */
#include "schedule_figures.h"

#include <fast_float/fast_float.h>

#include "floor_layout.h"
#include "number_format.h"
#include "rectangle_plan.h"
#include "shortest_number.h"

namespace sensor_layout {

RoomFigures roomFigures(const PlanInput& input) {
    RoomFigures figures;
    // The two copies differ from the input only in layout, so the layout the caller set has no
    // effect on the figures.
    PlanInput report = input;
    report.layout = PlanLayout::Report;
    const PlanOutcome reported = makePlan(report);
    PlanInput fewest = input;
    fewest.layout = PlanLayout::Fewest;
    const PlanOutcome found = makePlan(fewest);
    figures.counts = reported.plan.counts;
    figures.reportX = reported.plan.xs.size();
    figures.reportY = reported.plan.ys.size();
    figures.reportCoveredShare = reported.plan.coverage.coveredShare;
    // The covering grid's size comes with the fewest plan, which saves a third makePlan: a grid of
    // 3 by 4 gives 12.
    figures.covering = found.plan.fullCoverage.nx * found.plan.fullCoverage.ny;
    figures.fewest = found.plan.sensorCount();
    figures.lowerBound = found.plan.lowerBound;
    return figures;
}

RoomSensors roomSensors(const Polygon& outline, const PlanInput& input, SightRule sight) {
    RoomSensors room;
    if (!outline.empty()) {
        room.floor.outline = outline;
        room.layout = planFloor(room.floor, static_cast<double>(input.range) / 2, input.layout, input.effort,
                                input.maxSensors, 0.0, nullptr, sight);
        return room;
    }
    const double length = static_cast<double>(input.length);
    const double breadth = static_cast<double>(input.breadth);
    // Set before the plan is made, so that a room whose plan fails still carries its outline.
    room.floor.outline = {{0, 0}, {length, 0}, {length, breadth}, {0, breadth}};
    const PlanOutcome outcome = makePlan(input);
    if (!outcome.error.empty()) {
        room.layout.shortfall = FloorShortfall::TooMany;
        return room;
    }
    // Each position as the room's own plan writes it: the float's shortest text.
    const auto written = [](float value) {
        // Widening the float directly would carry its binary error along: 0.1f becomes
        // 0.10000000149..., while its text "0.1" reads back as the double 0.1.
        char text[kMaxNumberChars];
        const char* const end = writeShortestNumber(text, value);
        double read = 0.0;
        fast_float::from_chars(text, end, read);
        return read;
    };
    forEachSensor(outcome.plan, [&](float x, float y) {
        room.layout.sensors.push_back({written(x), written(y)});
        return true;
    });
    room.layout.coverage = outcome.plan.coverage;
    room.layout.lowerBound = outcome.plan.lowerBound;
    return room;
}

RoomFigures outlineFigures(const Polygon& outline, const PlanInput& input, SightRule sight) {
    RoomFigures figures;
    // The report layout is not planned here, so its counts, grid and share keep their defaults.
    figures.fromOutline = true;
    const Floor floor{outline, {}};
    const double radius = static_cast<double>(input.range) / 2;
    const FloorLayout covering =
        planFloor(floor, radius, PlanLayout::Covering, input.effort, input.maxSensors, 0.0, nullptr, sight);
    const FloorLayout fewest =
        planFloor(floor, radius, PlanLayout::Fewest, input.effort, input.maxSensors, 0.0, nullptr, sight);
    figures.covering = covering.sensors.size();
    figures.fewest = fewest.sensors.size();
    figures.lowerBound = fewest.lowerBound;
    // Both layouts must succeed for this, while one uncertified layout is enough for the flag
    // below; the two are never true together.
    figures.planned = covering.shortfall == FloorShortfall::None && fewest.shortfall == FloorShortfall::None;
    figures.uncertified =
        covering.shortfall == FloorShortfall::Uncertified || fewest.shortfall == FloorShortfall::Uncertified;
    return figures;
}

}  // namespace sensor_layout
