// How many equal discs a rectangle or a floor needs at the least: bounds
// that hold for every layout, so a plan can say how far from the best it
// can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "floor_coverage.h"

namespace sensor_layout {

// The most floor one disc of radius r can usefully cover: the regular
// hexagon inscribed in it, 3√3/2 r². No covering of the plane does better.
double hexagonArea(double radius);

// The fewest discs of radius `radius` that can cover the length x breadth
// rectangle, at least: the larger of the area bound and the wall bound
// (each disc covers at most 2√(4r² − w²) of two walls w apart, or 2r of
// one wall when w > √3 r). Saturates at 2^63; 0 for sides that are not
// above 0 or a radius that is not.
std::uint64_t coveringLowerBound(double length, double breadth, double radius);

// The sensors one row on the centre line needs to cover a corridor of
// breadth at most √3 r, which is also the fewest any layout needs;
// 0 when the corridor is too broad for a row.
std::uint64_t corridorCount(double length, double breadth, double radius);

// The fewest discs of `radius` that can cover the floor, at least: its area
// over the most one disc can cover (the inscribed hexagon for a convex
// polygon of at most six sides without columns, the disc itself for any
// other), or the corners lying pairwise more than a diameter apart, each of
// which needs a disc of its own, when they are more; then `witness`, when
// given, receives those corners. Given `pointCoverSteps`, a floor of up to
// 40 discs by that bound is also bounded by the fewest discs covering
// points of it (its corners and points along its walls half a reach apart,
// then, round after round, the floor the fewest discs of the last round
// leave out), each exact search taking up to that many steps; `witness`
// then receives those points when they prove more, and `covering`, when
// given, the discs of the last round when they cover the whole floor: a
// layout of exactly the bound, whose centres may lie off the floor (within
// its box) and nearer a wall than any clearance.
std::uint64_t floorLowerBound(const Floor& floor, double radius, std::vector<Point>* witness = nullptr,
                              std::uint64_t pointCoverSteps = 0, std::vector<Point>* covering = nullptr);

// The sides of a ring: its corners but those on a straight wall.
std::size_t sideCount(const Polygon& ring);

// The most corners of a floor with so many that farApartCorners looks.
inline constexpr std::size_t kMostCornersForFarApart = 400;

// Corners of the floor (outline and columns) lying pairwise more than twice
// `radius` apart, as many as a greedy search from each corner finds; none
// for a floor of more than kMostCornersForFarApart corners.
std::vector<Point> farApartCorners(const Floor& floor, double radius);

}  // namespace sensor_layout
