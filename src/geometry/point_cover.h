// The fewest equal discs that cover a finite set of points, found exactly:
// a lower bound for any floor that holds the points, since a layout that
// covers the floor covers them.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

// The most points the exact search takes.
inline constexpr std::size_t kMostCoveredPoints = 256;

struct PointCover {
    // How many discs the points need at the least: the fewest when `exact`,
    // else a count that no cover goes below (points pairwise too far apart
    // for one disc to hold two).
    std::uint64_t discs = 0;
    bool exact = false;
    std::vector<Point> centres;  // when exact: `discs` discs that cover the points
    std::uint64_t steps = 0;     // the search's, for a caller that shares them out
};

// The fewest discs of `radius` covering `points` (at most
// kMostCoveredPoints; none for more). A disc that covers some of them can
// be moved until two of those lie on its circle, or it is centred on one,
// so only those centres are tried; each disc is taken a ten-millionth of
// its radius larger than it is, so that rounding can only lower the count.
// Searched by branch and bound, the most constrained point first, for at
// most `mostSteps` steps (then not exact).
PointCover fewestDiscsCovering(const std::vector<Point>& points, double radius, std::uint64_t mostSteps);

}  // namespace sensor_layout
