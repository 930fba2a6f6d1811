/*
 * Decides whether a rectangular room's plan would break the sensor limit, and words the refusal.
 * planProblem picks the test by layout: the calculator's count for each side and their product, a
 * covering grid measured again at its float positions, or a lower bound for the fewest layout.
 * roomProblem tries all three and passes on the first refusal. An empty string means no objection.
 */
#include "room_limits.h"

#include <utility>

#include "covering_bounds.h"
#include "number_format.h"
#include "position_runs.h"

namespace sensor_layout {

std::vector<float> centredPositions(std::uint64_t count, float extent) {
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(count));
    const double step = static_cast<double>(extent) / static_cast<double>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Worked out from the index rather than by adding steps, so rounding does not build up: 4
        // positions over an extent of 10 have a step of 2.5 and stand at 1.25, 3.75, 6.25 and
        // 8.75. A count of 0 lists none.
        positions.push_back(static_cast<float>((static_cast<double>(i) + 0.5) * step));
    }
    return positions;
}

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
        // Judged against the true radius, not the reduced one searched with. With a radius of 5
        // and a farthest point at 5.001, the next search uses 4.998.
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

}  // namespace

std::string planProblem(const PlanInput& input) {
    const RoomLayout counts = computeLayout({input.range, input.length, input.breadth});
    switch (input.layout) {
        case PlanLayout::Report: {
            for (const auto& [count, side] :
                 {std::pair{counts.ln, "length"}, std::pair{counts.bn, "breadth"}}) {
                // Asked before expectedPositions, so that only a side whose positions end is
                // turned into a whole number; the message quotes the fractional count instead.
                if (positionsAreEndless(count)) {
                    return std::string("the room's ") + side +
                           " needs more sensors than a list can hold (count " + messageNumber(count) + ")";
                }
                if (expectedPositions(count) > input.maxSensors) {
                    return std::string("the ") + side + " alone needs " +
                           std::to_string(expectedPositions(count)) + " sensors, " +
                           moreThanAllowed(input.maxSensors);
                }
            }
            // Each side is within the limit, so the product cannot overflow.
            const std::uint64_t x = expectedPositions(counts.ln);
            const std::uint64_t y = expectedPositions(counts.bn);
            // Sides that pass alone can still fail together: under the default limit of 100000,
            // 400 x 300 makes 120000.
            if (x * y > input.maxSensors) {
                return "the grid needs " + std::to_string(x) + " x " + std::to_string(y) + " sensors, " +
                       moreThanAllowed(input.maxSensors);
            }
            return "";
        }
        case PlanLayout::Covering:
            if (!coveringGridAsWritten(input).found)
                return "covering the floor needs " + moreThanAllowed(input.maxSensors);
            return "";
        case PlanLayout::Fewest: {
            // A bound above the limit proves that no layout fits. One within it only fails to rule
            // the room out, as the search may still need more sensors than the bound.
            const std::uint64_t bound =
                coveringLowerBound(static_cast<double>(input.length), static_cast<double>(input.breadth),
                                   static_cast<double>(input.range) / 2);
            if (bound > input.maxSensors) {
                return "covering the floor needs at least " + std::to_string(bound) + " sensors, " +
                       moreThanAllowed(input.maxSensors);
            }
            return "";
        }
    }
    return "";
}

std::string moreThanAllowed(std::uint64_t limit) {
    return "more than the " + std::to_string(limit) + " sensors --max-sensors allows";
}

std::string roomProblem(const PlanInput& input) {
    for (const PlanLayout layout : {PlanLayout::Report, PlanLayout::Covering, PlanLayout::Fewest}) {
        // Works on a copy, so the layout set in the caller's input plays no part.
        PlanInput each = input;
        each.layout = layout;
        std::string problem = planProblem(each);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace sensor_layout
