// Rooms of one floor that lie over each other: a room drawn twice, a
// building's footprint given for each of its levels, two levels' rooms in
// one file. Planned as they are, the floor they share would get its
// sensors twice.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "floor_coverage.h"

namespace sensor_layout {

// How far one room may reach into another, as a share of the smaller
// one's size, before they overlap: a wall drawn a hair over its
// neighbour's is a drafting slip, not a second room, and maps traced by
// hand share walls a few centimetres deep (5 cm between classrooms of
// 10 m, seen in a published IMDF venue).
inline constexpr double kOverlapShare = 0.02;

// Whether some point of one floor lies farther than `slack` inside the
// other's (within the outline, outside every column), or the two lie on
// the same side of a wall they share.
bool floorsOverlap(const Floor& a, const Floor& b, double slack);

// The first two floors (by the first's index, then the second's) that
// overlap by more than kOverlapShare of the smaller one's size; only
// floors whose boxes meet are compared, found by a sweep along x.
std::optional<std::pair<std::size_t, std::size_t>> firstOverlap(const std::vector<const Floor*>& floors);

}  // namespace sensor_layout
