#include "plan.h"

#include "covering_bounds.h"
#include "fewest_search.h"
#include "number_format.h"
#include "position_runs.h"

namespace sensor_layout {
namespace {

// A side's report positions; the caller has checked that they are few
// enough to hold (at most the sensor limit, which any size_t holds).
std::vector<float> listedPositions(float count, float spacing) {
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(expectedPositions(count)));
    for (const float position : sidePositions(count, spacing)) positions.push_back(position);
    return positions;
}

std::vector<float> centredPositions(std::uint64_t count, float extent) {
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(count));
    const double step = static_cast<double>(extent) / static_cast<double>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        positions.push_back(static_cast<float>((static_cast<double>(i) + 0.5) * step));
    }
    return positions;
}

}  // namespace

CoveringGrid coveringGridAsWritten(const PlanInput& input) {
    const auto length = static_cast<double>(input.length);
    const auto breadth = static_cast<double>(input.breadth);
    const double radius = static_cast<double>(input.range) / 2;
    double searched = radius;
    // Each attempt shrinks the reach searched for by twice what rounding
    // lost; a grid that still fails after this many is beyond any room a
    // float can describe, and none is planned.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const CoveringGrid grid = smallestCoveringGrid(length, breadth, 2 * searched, input.maxSensors);
        if (!grid.found) return grid;
        const double farthest =
            gridFarthest(widened(centredPositions(grid.nx, input.length)),
                         widened(centredPositions(grid.ny, input.breadth)), length, breadth);
        if (farthest <= radius) return grid;
        searched -= 2 * (farthest - radius);
    }
    return {};
}

namespace {

// A figure in a message, as the calculator's report would write it by default.
std::string messageNumber(float value) {
    constexpr int kMessagePrecision = 6;
    char text[kMaxNumberChars];
    return std::string(text, writeNumber(text, value, kMessagePrecision, 3));
}

std::string tooMany(std::uint64_t limit) {
    return "more than the " + std::to_string(limit) + " sensors --max-sensors allows";
}

}  // namespace

std::string planProblem(const PlanInput& input) {
    const RoomLayout counts = computeLayout({input.range, input.length, input.breadth});
    switch (input.layout) {
        case PlanLayout::Report: {
            for (const auto& [count, side] :
                 {std::pair{counts.ln, "length"}, std::pair{counts.bn, "breadth"}}) {
                if (positionsAreEndless(count)) {
                    return std::string("the room's ") + side +
                           " needs more sensors than a list can hold (count " + messageNumber(count) + ")";
                }
                if (expectedPositions(count) > input.maxSensors) {
                    return std::string("the ") + side + " alone needs " +
                           std::to_string(expectedPositions(count)) + " sensors, " +
                           tooMany(input.maxSensors);
                }
            }
            // Each side is within the limit, so the product cannot overflow.
            const std::uint64_t x = expectedPositions(counts.ln);
            const std::uint64_t y = expectedPositions(counts.bn);
            if (x * y > input.maxSensors) {
                return "the grid needs " + std::to_string(x) + " x " + std::to_string(y) + " sensors, " +
                       tooMany(input.maxSensors);
            }
            return "";
        }
        case PlanLayout::Covering:
            if (!coveringGridAsWritten(input).found)
                return "covering the floor needs " + tooMany(input.maxSensors);
            return "";
        case PlanLayout::Fewest: {
            const std::uint64_t bound =
                coveringLowerBound(static_cast<double>(input.length), static_cast<double>(input.breadth),
                                   static_cast<double>(input.range) / 2);
            if (bound > input.maxSensors) {
                return "covering the floor needs at least " + std::to_string(bound) + " sensors, " +
                       tooMany(input.maxSensors);
            }
            return "";
        }
    }
    return "";
}

PlanOutcome makePlan(const PlanInput& input, ListProgress* progress, SearchProgress* search) {
    PlanOutcome outcome;
    Plan& plan = outcome.plan;
    plan.input = input;
    plan.counts = computeLayout({input.range, input.length, input.breadth});
    const auto length = static_cast<double>(input.length);
    const auto breadth = static_cast<double>(input.breadth);
    const auto range = static_cast<double>(input.range);
    outcome.error = planProblem(input);
    if (!outcome.error.empty()) return outcome;
    plan.fullCoverage = coveringGridAsWritten(input);
    plan.lowerBound = coveringLowerBound(length, breadth, range / 2);

    if (input.layout == PlanLayout::Report) {
        const RoomLayout& counts = plan.counts;
        plan.xs = listedPositions(counts.ln, counts.ls);
        plan.ys = listedPositions(counts.bn, counts.bs);
        plan.spacingX = counts.ls;
        plan.spacingY = counts.bs;
    } else if (input.layout == PlanLayout::Fewest) {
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
        if (fewest.sensors.empty()) {
            outcome.error = "covering the floor needs " + tooMany(input.maxSensors);
            return outcome;
        }
        plan.points = std::move(fewest.sensors);
        plan.coverage = fewest.coverage;
        return outcome;
    } else {
        plan.xs = centredPositions(plan.fullCoverage.nx, input.length);
        plan.ys = centredPositions(plan.fullCoverage.ny, input.breadth);
        plan.spacingX =
            static_cast<float>(static_cast<double>(input.length) / static_cast<double>(plan.fullCoverage.nx));
        plan.spacingY = static_cast<float>(static_cast<double>(input.breadth) /
                                           static_cast<double>(plan.fullCoverage.ny));
    }
    plan.coverage = gridCoverage(widened(plan.xs), widened(plan.ys), length, breadth, range);
    return outcome;
}

}  // namespace sensor_layout
