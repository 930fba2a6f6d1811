// A layout that covers a floor in straight lines made to cover it by line
// of sight: sensors added where the floor is unseen or out of reach, then
// those the others cover for taken out.
#pragma once

#include <cstdint>
#include <vector>

#include "floor_placement.h"
#include "sight_coverage.h"

namespace sensor_layout {

struct SeenLayout {
    Completion how = Completion::Covered;
    // OutOfReach: the point no sensor may stand where it sees it within
    // reach; Uncertified: the farthest point the certificate still finds.
    Point point;
    Coverage coverage;  // Covered: of the sensors as returned, under the rule
};

// Sensors that see the floor's points within `radius`, chosen greedily:
// of spots on a lattice of the floor where sensors may stand (and its
// corners), each next the one that sees the most points not yet seen, until
// every point of a finer lattice (and every corner) is. The lattices are a
// sixth of the reach apart, coarser on a floor so large that each would
// hold more than about 60,000 points; a spot weighs only the points within
// reach, and the greedy choice is kept lazily, so that a hall of thousands
// of sensors costs a second or so. A start for coverInSight, whose
// certificate settles what is seen between the points.
std::vector<Point> sightStart(const Placement& placement, double radius, SightRule rule);

// Adds a sensor at (or, with a clearance, nearest clear of the walls to)
// the farthest point of the floor from the nearest sensor that sees it,
// until every point is seen within `radius`; then, when `thinned`, takes
// out each sensor, last first, that the others cover for. Covered only when
// the certificate of the whole layout returned says so: where it finds the
// floor unseen after all, sensors are added there (and thinned again) for
// a few rounds, and the layout is Uncertified if that does not close it.
SeenLayout coverInSight(const Placement& placement, std::vector<Point>& sensors, double radius,
                        SightRule rule, std::uint64_t maxSensors, bool thinned);

}  // namespace sensor_layout
