/*
 * Plans a room around sensors that must stay put, by building two candidate layouts and returning
 * the smaller one that certifies. Both start from the kept sensors, and pruning tells those from
 * the added ones by index alone, so the kept ones have to stay at the front. Each candidate goes
 * through the same step: prune, check the count, certify, compare with the best so far.
 */
#include "kept_layout.h"

#include <cstddef>
#include <numbers>
#include <utility>

#include "floor_layout.h"
#include "floor_placement.h"
#include "sight_layout.h"

namespace sensor_layout {
namespace {

// Completing is aimed this much short of the reach, as the plans' own
// searches aim, so that what it adds certifies at the reach itself.
constexpr double kCompletionMargin = 1e-6;

// Takes out the sensors after the first `fixed`, last first, that the
// others cover for.
void withoutNeedless(const Floor& floor, std::vector<Point>& sensors, std::size_t fixed, double radius,
                     SightRule sight) {
    if (sightMatters(floor, sight)) {
        const SightIndex index = sightIndex(floor, sight);
        // Going from the back, an erase shifts only places already visited, so `i` stays right.
        // Each test sees the layout as pruned so far, so two sensors that cover for each other are
        // not both taken out. With `fixed` 2 and five sensors, `i` runs 4, 3, 2.
        for (std::size_t i = sensors.size(); i-- > fixed;) {
            if (sensors.size() > 1 && sightCoversWithout(index, sensors, i, radius))
                sensors.erase(sensors.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    const ColumnBoxes boxes = columnBoxes(floor);
    const RingBands bands = ringBands(floor.outline);
    // The square round a disc of radius r has its corners √2·r from the centre, so a sensor more
    // than (1 + √2)·r away cannot reach into it. For r = 5 that is about 12.07.
    const double near = (1 + std::numbers::sqrt2) * radius;
    std::vector<Point> others;
    for (std::size_t i = sensors.size(); i-- > fixed;) {
        if (sensors.size() < 2) break;
        others.clear();
        for (std::size_t j = 0; j < sensors.size(); ++j) {
            if (j != i && distance(sensors[i], sensors[j]) <= near) others.push_back(sensors[j]);
        }
        if (farthestAround(floor, boxes, bands, sensors[i], others, radius) <= radius)
            sensors.erase(sensors.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

FloorLayout planAroundKept(const Floor& floor, const Floor* ground, const std::vector<Point>& kept,
                           double radius, int effort, std::uint64_t maxSensors, double wallClearance,
                           SightRule sight) {
    FloorLayout planned =
        planFloor(floor, radius, PlanLayout::Fewest, effort, maxSensors, wallClearance, ground, sight);
    const bool seen = sightMatters(floor, sight);
    const auto certified = [&](const std::vector<Point>& sensors) {
        return seen ? sightCoverage(floor, sensors, radius, sight) : floorCoverage(floor, sensors, radius);
    };
    std::vector<Point> best;
    Coverage bestCoverage;
    bool found = false;
    const auto consider = [&](std::vector<Point> sensors) {
        withoutNeedless(floor, sensors, kept.size(), radius, sight);
        // The limit counts the kept sensors too: with 3 kept and a limit of 10, at most 7 may be
        // added.
        if (sensors.empty() || sensors.size() > maxSensors) return;
        const Coverage coverage = certified(sensors);
        // A tie keeps the candidate tried first, the plan laid over the kept sensors.
        if (!coverage.fullyCovered || (found && sensors.size() >= best.size())) return;
        best = std::move(sensors);
        bestCoverage = coverage;
        found = true;
    };
    if (planned.shortfall == FloorShortfall::None) {
        std::vector<Point> over = kept;
        over.insert(over.end(), planned.sensors.begin(), planned.sensors.end());
        consider(std::move(over));
    }
    {
        const Placement placement{floor, wallClearance, wallTolerance(boxOf(floor.outline)), ground};
        std::vector<Point> completed = kept;
        const double aim = radius * (1 - kCompletionMargin);
        const bool covered =
            seen
                ? coverInSight(placement, completed, aim, sight, maxSensors, false).how == Completion::Covered
                : coverTheRest(placement, completed, aim, maxSensors, radius, wallClearance).how ==
                      Completion::Covered;
        if (covered) consider(std::move(completed));
    }
    if (!found) return planned;
    FloorLayout result;
    result.sensors = std::move(best);
    result.coverage = bestCoverage;
    // The bound comes from planFloor, which is not told of the kept sensors.
    result.lowerBound = planned.lowerBound;
    result.lowerBoundWitness = std::move(planned.lowerBoundWitness);
    result.sight = sight;
    result.kept = kept.size();
    return result;
}

}  // namespace sensor_layout
