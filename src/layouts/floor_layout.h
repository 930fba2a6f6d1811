// Layouts for a floor of any outline: sensors on the floor that leave no
// point of it farther than the reach from one, certified from the cells cut
// to the floor before they are returned.
#pragma once

#include <cstdint>
#include <functional>

#include "floor_coverage.h"
#include "floor_plan.h"
#include "room_plan.h"

namespace sensor_layout {

// `layout` Covering: a square grid aligned with the longest wall; Fewest:
// staggered rows aligned with it, at several offsets, with `effort` passes
// taking out sensors that others make unneeded. Either way, sensors on the
// floor, and sensors added where the floor is still out of reach until it
// is all covered. Report is the rectangle's own layout and gives none here.
// With `wallClearance` above 0, sensors stand at least that far from every
// wall and column; where that leaves a point of the floor out of reach of
// any spot they may stand on, the layout says so. `ground`, when given, is
// where sensors may stand (and keep their clearance from), a floor within
// `floor`: the one to stand on where `floor` lays a curved wall's straight
// walls beyond the curve. With a `sight` rule that blocks, a point is
// covered only by a sensor that sees it, and the layout is certified so.
// `searching`, when given, hears how many sensors the search is trying,
// each time that changes.
using FloorSearching = std::function<void(std::uint64_t sensors)>;
FloorLayout planFloor(const Floor& floor, double radius, PlanLayout layout, int effort,
                      std::uint64_t maxSensors, double wallClearance = 0.0, const Floor* ground = nullptr,
                      SightRule sight = SightRule::None, const FloorSearching& searching = {});

}  // namespace sensor_layout
