// Thinning a floor's layout: taking out sensors the others cover for, and
// for a large floor moving the rest to close the gap a sensor leaves, as a
// large rectangle's are.
#pragma once

#include <cstddef>
#include <vector>

#include "floor_coverage.h"
#include "floor_placement.h"
#include "geometry.h"
#include "voronoi_cells.h"

namespace sensor_layout {

// A sensor covers floor only within its reach, so the others that could
// cover for it are within (1 + √2) reaches of it: this many, rounded up.
inline constexpr double kNeighbourReach = 2.5;

// Floors of up to this many sensors are thinned by moving them (see
// relaxAndThin), past which the moves allow too few steps to close a gap.
inline constexpr std::size_t kFloorThinnedUpTo = 4000;

// Each sensor's neighbours within `reach`, nearest first.
std::vector<std::vector<std::size_t>> neighbours(const std::vector<Point>& sensors, const Box& box,
                                                 double reach);

// Takes out, one at a time, each sensor the others cover for (last first,
// up to `passes` times round), of those `mayGo` allows. Whether they do is
// decided within the square it alone may cover, among the sensors near
// enough to cover in it.
template <typename MayGo>
void thin(const Floor& floor, std::vector<Point>& sensors, double radius, int passes, MayGo mayGo) {
    const Box box = boxOf(floor.outline);
    const double reach = kNeighbourReach * radius;
    const ColumnBoxes boxes = columnBoxes(floor);
    const RingBands bands = ringBands(floor.outline);
    std::vector<Point> others;
    for (int pass = 0; pass < passes && sensors.size() > 1; ++pass) {
        const std::vector<std::vector<std::size_t>> near = neighbours(sensors, box, reach);
        std::vector<bool> gone(sensors.size(), false);
        std::size_t left = sensors.size();
        for (std::size_t i = sensors.size(); i-- > 0 && left > 1;) {
            if (!mayGo(sensors[i])) continue;
            others.clear();
            for (const std::size_t j : near[i]) {
                if (!gone[j]) others.push_back(sensors[j]);
            }
            if (farthestAround(floor, boxes, bands, sensors[i], others, radius) <= radius) {
                gone[i] = true;
                --left;
            }
        }
        if (left == sensors.size()) break;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            if (!gone[i]) sensors[kept++] = sensors[i];
        }
        sensors.resize(kept);
    }
}

// Takes sensors out of a covering layout one at a time, the one with the
// least floor first (else the next), while the rest, spread again by the
// cheap steps, still cover within `target`, checked exactly at `radius`.
void relaxAndThin(const Placement& placement, std::vector<Point>& sensors, double radius, double target);

// Moves the sensors as relaxAndThin does, up to `steps` times, until they
// cover the floor (each floor's reach within `target`, the whole checked);
// whether they do. As they stand when they do, else after the last move.
bool relaxToCover(const Placement& placement, std::vector<Point>& sensors, double radius, double target,
                  int steps);

}  // namespace sensor_layout
