/*
 * Certifies a given layout, then either marks the sensors it could spare or collects the floor it
 * leaves out, depending on whether it covers. checkLayout builds on checkedCoverage and adds the
 * lower bound and the size of a freshly made plan, which makes it the dearer of the two.
 */
#include "layout_check.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "covering_bounds.h"
#include "floor_layout.h"
#include "uncovered_regions.h"

namespace sensor_layout {

FloorLayout checkedCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius,
                            SightRule sight) {
    FloorLayout result;
    result.checked = true;
    result.sensors = sensors;
    result.sight = sight;
    const bool seen = sightMatters(floor, sight);
    if (sensors.empty()) {
        // With no sensor there is no distance to measure, so infinity stands in, which is over any
        // radius. The first outline corner serves as the farthest point when there is one.
        result.coverage.farthest = std::numeric_limits<double>::infinity();
        result.coverage.farthestPoint = floor.outline.empty() ? Point{} : floor.outline.front();
    } else {
        result.coverage =
            seen ? sightCoverage(floor, sensors, radius, sight) : floorCoverage(floor, sensors, radius);
    }
    result.needless.assign(sensors.size(), false);
    if (result.coverage.fullyCovered) {
        // Each sensor alone: is the room still covered without it? Only
        // the floor round its reach can tell, from the sensors near it.
        const SightIndex index = seen ? sightIndex(floor, sight) : SightIndex{};
        const ColumnBoxes boxes = columnBoxes(floor);
        const RingBands bands = ringBands(floor.outline);
        const double near = (1 + std::numbers::sqrt2) * radius;
        std::vector<Point> others;
        // Each sensor is tested against the full layout, and nothing is taken out between tests.
        // Two sensors at one place that cover for each other are therefore both marked, though the
        // room may need one of them: the marks hold one at a time, not together.
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            if (seen) {
                result.needless[i] = sightCoversWithout(index, sensors, i, radius);
                continue;
            }
            others.clear();
            for (std::size_t j = 0; j < sensors.size(); ++j) {
                if (j != i && distance(sensors[i], sensors[j]) <= near) others.push_back(sensors[j]);
            }
            result.needless[i] = farthestAround(floor, boxes, bands, sensors[i], others, radius) <= radius;
        }
    } else if (auto regions = uncoveredRegions(floor, sensors, radius, sight)) {
        // When no regions come back the list stays empty, so an empty list alone does not mean the
        // floor is covered; `coverage.fullyCovered` tells that.
        result.uncovered = std::move(*regions);
    }
    return result;
}

FloorLayout checkLayout(const Floor& floor, const Floor* ground, const std::vector<Point>& sensors,
                        double radius, int effort, std::uint64_t maxSensors, double wallClearance,
                        SightRule sight) {
    FloorLayout result = checkedCoverage(floor, sensors, radius, sight);
    result.lowerBound =
        floorLowerBound(ground != nullptr ? *ground : floor, radius, &result.lowerBoundWitness);
    const FloorLayout planned =
        planFloor(floor, radius, PlanLayout::Fewest, effort, maxSensors, wallClearance, ground, sight);
    // Only the count is taken from the plan; on a shortfall `fewest` keeps its default.
    if (planned.shortfall == FloorShortfall::None) result.fewest = planned.sensors.size();
    return result;
}

}  // namespace sensor_layout
