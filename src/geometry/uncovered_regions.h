// Where a layout leaves a floor uncovered, as regions to draw and list: the
// floor less every sensor's cover. The certificate says whether any point
// is out of reach and which is farthest; these say where the gaps lie.
#pragma once

#include <optional>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"
#include "sight_coverage.h"

namespace sensor_layout {

// The parts of the floor no sensor covers under the rule, each an outline
// with the holes in it (a column, or a covered island) as a Floor, largest
// first. Each sensor's cover is taken a hair larger than it is (its arcs
// as chords beyond the reach), so that a layout that covers the floor
// leaves no sliver here: a gap thinner than a ten-thousandth of the reach
// is left out (a cover's edge and a wall may part by that), never a
// covered point given as a gap. None (nullopt) when
// the regions could not be formed, which no floor the readers accept
// should meet.
std::optional<std::vector<Floor>> uncoveredRegions(const Floor& floor, const std::vector<Point>& sensors,
                                                   double radius, SightRule rule);

// How far `p` lies from the nearest sensor that sees it under the rule
// (infinity when none does), measured directly: a point's own figure.
double nearestSeeing(Point p, const Floor& floor, const std::vector<Point>& sensors, SightRule rule);

// Of the regions' corners and points of a lattice over each, the one
// farthest from its nearest seeing sensor, with that figure in `farthest`:
// a point truly out of reach to name, where the certificate's farthest
// point may be measured farther than it is (a shadow edge along a wall).
// The regions must not be empty.
Point farthestCorner(const std::vector<Floor>& regions, const Floor& floor, const std::vector<Point>& sensors,
                     SightRule rule, double& farthest);

// Whether `p` lies in one of the regions (in an outline and none of its holes).
bool inRegions(Point p, const std::vector<Floor>& regions);

}  // namespace sensor_layout
