// The layouts a floor's search starts from: a square grid over its bounds,
// staggered rows, the fewest layout of its bounding rectangle, and for a
// floor of several rectangles each rectangle's own.
#pragma once

#include <cstdint>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout {

// The centred square grid over the bounds whose cells' half diagonals are
// within the reach.
std::vector<Point> squareGrid(const Box& bounds, double radius);

// The fewest layout of the floor's bounding rectangle, as the rectangle's
// own search finds it.
std::vector<Point> boundingRectangleFewest(const Box& bounds, double radius, int effort,
                                           std::uint64_t maxSensors, bool thorough);

// A floor of walls along the axes only, cut into rectangles across one
// axis (along y when `across` is false, else along x): each band between
// two corners' heights holds the runs of floor within it, and a band's run
// that continues one of the band below the same width is one rectangle
// with it. Empty when a wall is not along an axis or there are columns.
std::vector<Box> rectangleParts(const Floor& floor, bool across);

// The floor's rectangles, each laid out by the rectangle's own fewest
// search, thorough for those large enough to be thinned by it: rows fitted
// to a large rectangle leave most of its waste at the walls, and the
// search's thinning takes that out. Where two meet, each covers up to the
// seam, and the sensors along it overlap: those within two reaches of a
// seam are taken out, one at a time, where the others cover for them.
std::vector<Point> rectanglesFewest(const Floor& floor, const std::vector<Box>& parts, double radius,
                                    int effort, std::uint64_t maxSensors);

// Staggered rows along x: √3 r apart along a row, rows 1.5 r apart, every
// other row moved half a step, the whole shifted by the given fractions of
// a step.
std::vector<Point> staggeredRows(const Box& bounds, double radius, double alongShift, double acrossShift);

// Points of the floor `step` apart on a square lattice over its bounds,
// with its corners: what a small room's starts cluster.
std::vector<Point> floorSamples(const Floor& floor, double step);

// `k` centres for the points, as the k-centre problem's standard start
// finds them (each next centre the point farthest from those taken, the
// first the one farthest from `first`), then moved a few times to the
// centre of the smallest circle round the points nearest each.
std::vector<Point> clusterCentres(const std::vector<Point>& points, std::size_t k, Point first);

}  // namespace sensor_layout
