/*
 * Turns one room's input into a plan by one of three routes: the report's positions, a searched
 * layout of free points, or the covering grid. Input checks, the grid count and the lower bound
 * come first because the routes draw on them. The two grid routes fill `xs` and `ys` and share the
 * coverage step at the end, while the search fills `points` and returns early with its own
 * coverage.
 */
#include "rectangle_plan.h"

#include <utility>

#include "covering_bounds.h"
#include "fewest_search.h"
#include "position_runs.h"
#include "room_limits.h"

namespace sensor_layout {
namespace {

// A side's report positions; the caller has checked that they are few
// enough to hold (at most the sensor limit, which any size_t holds).
std::vector<float> listedPositions(float count, float spacing) {
    // The expected count only sizes the reservation; the loop decides how many positions are
    // listed.
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(expectedPositions(count)));
    for (const float position : sidePositions(count, spacing)) positions.push_back(position);
    return positions;
}

}  // namespace

PlanOutcome makePlan(const PlanInput& input, ListProgress* progress, SearchProgress* search) {
    PlanOutcome outcome;
    Plan& plan = outcome.plan;
    plan.input = input;
    plan.counts = computeLayout({input.range, input.length, input.breadth});
    const auto length = static_cast<double>(input.length);
    const auto breadth = static_cast<double>(input.breadth);
    const auto range = static_cast<double>(input.range);
    // The input and the counts are already set here, so an outcome with an error still carries
    // them.
    outcome.error = planProblem(input);
    if (!outcome.error.empty()) return outcome;
    plan.fullCoverage = coveringGridAsWritten(input);
    // The bound and the search take a radius, half the range: a range of 10 gives 5. gridCoverage
    // at the end is passed the range itself.
    plan.lowerBound = coveringLowerBound(length, breadth, range / 2);

    if (input.layout == PlanLayout::Report) {
        const RoomLayout& counts = plan.counts;
        plan.xs = listedPositions(counts.ln, counts.ls);
        plan.ys = listedPositions(counts.bn, counts.bs);
        plan.spacingX = counts.ls;
        plan.spacingY = counts.bs;
    } else if (input.layout == PlanLayout::Fewest) {
        // The covering grid, when one was found, is handed to the search; otherwise this stays
        // empty. An `nx` of 3 and `ny` of 2 give 6 points, column by column.
        std::vector<Point> grid;
        if (plan.fullCoverage.found) {
            const std::vector<float> xs = centredPositions(plan.fullCoverage.nx, input.length);
            const std::vector<float> ys = centredPositions(plan.fullCoverage.ny, input.breadth);
            grid.reserve(xs.size() * ys.size());
            for (const float x : xs) {
                for (const float y : ys) grid.push_back({static_cast<double>(x), static_cast<double>(y)});
            }
        }
        const FewestOptions options{length,          breadth,      range / 2, input.maxSensors,
                                    plan.lowerBound, input.effort, progress,  search};
        FewestLayout fewest = findFewest(options, grid);
        // An empty result is reported as needing more sensors than allowed.
        if (fewest.sensors.empty()) {
            outcome.error = "covering the floor needs " + moreThanAllowed(input.maxSensors);
            return outcome;
        }
        plan.points = std::move(fewest.sensors);
        plan.coverage = fewest.coverage;
        return outcome;
    } else {
        plan.xs = centredPositions(plan.fullCoverage.nx, input.length);
        plan.ys = centredPositions(plan.fullCoverage.ny, input.breadth);
        // The division is done in double and rounded to float once: a length of 12 with `nx` 4
        // gives 3.
        plan.spacingX =
            static_cast<float>(static_cast<double>(input.length) / static_cast<double>(plan.fullCoverage.nx));
        plan.spacingY = static_cast<float>(static_cast<double>(input.breadth) /
                                           static_cast<double>(plan.fullCoverage.ny));
    }
    plan.coverage = gridCoverage(widened(plan.xs), widened(plan.ys), length, breadth, range);
    return outcome;
}

}  // namespace sensor_layout
