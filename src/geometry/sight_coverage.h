// Coverage when walls, and columns, block a sensor's view: a point of the
// floor is covered by a sensor within reach that sees it, the segment
// between them staying on the floor (running along a wall or through a
// corner counts as seeing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout {

// What blocks a sensor's view.
enum class SightRule {
    None,             // nothing: a point within reach in a straight line is covered
    Walls,            // the outline's walls; columns are seen through (smoke flows round them)
    WallsAndColumns,  // the walls and every column
};

// Whether walls (or columns) under the rule can hide any of the floor from
// a sensor on it: not in a convex room (with no columns, or columns that
// do not block).
bool sightMatters(const Floor& floor, SightRule rule);

// Whether the segment from `a` to `b` stays on the floor: within the
// outline (on a wall counts) and, when `columnsBlock`, out of every
// column's interior (along its edge counts). `tolerance`: how near a wall a
// point counts as on it.
bool seesAlong(Point a, Point b, const Floor& floor, bool columnsBlock, double tolerance);

// A floor sorted for asking many segments whether they see: its columns'
// boxes in a grid and its outline's edges in bands, so that a segment
// meets only the walls and columns near it. It refers to the floor, which
// must outlive it, and holds working space: one index serves one thread.
struct SightIndex {
    const Floor* floor = nullptr;
    SightRule rule = SightRule::None;
    ColumnBoxes columns;  // the floor's, which are never floor, blocking or not
    ColumnBoxes none;     // no columns: for asking the walls alone
    RingBands bands;      // the outline's
    // The outline's walls, each as the box round it, in a grid: a segment
    // meets only the walls whose boxes meet its own (none for an outline
    // of few corners, whose walls are all asked).
    ColumnBoxes walls;
    mutable std::vector<double> at;
    mutable std::vector<std::uint32_t> found;
    mutable std::vector<std::uint32_t> wallsFound;
};
SightIndex sightIndex(const Floor& floor, SightRule rule);

// seesAlong's answer, asking only the walls and columns near the segment.
bool seesAlong(Point a, Point b, const SightIndex& index, double tolerance);

// The part of the disc of `radius` round the sensor that it sees under the
// index's rule, for drawing: the end of its view every 2 degrees round and
// either side of each corner within reach, in order round it (the arc
// between as chords).
Polygon seenReach(const SightIndex& index, Point sensor, double radius);

// Every point the sensor covers under the index's rule, as a polygon a
// hair larger than seenReach's: its arcs' chords lie beyond the reach, and
// where the reach meets a wall the view's end is found to within a
// rounding, so that a floor less these polygons holds all it leaves out.
Polygon seenCover(const SightIndex& index, Point sensor, double radius);

// The floor's coverage under the rule: the farthest point of the floor
// from the nearest sensor that sees it (infinite, and that point, when
// some point is seen by none), exact. Within each piece of the floor that
// the walls, each sensor's shadow edges (from the sensor past each corner
// it sees just past, to the wall beyond) and the sensors' bisectors cut it
// into, the sensors that see it and the nearest of them are fixed, so the
// farthest point is a corner of a piece: each is measured from the sensors
// that see all round it. Where two shadow edges, or a shadow edge and a
// wall, lie along one line, a corner there may be measured farther than
// any point is (never nearer). The covered share is exact when all is
// covered, else measured on a lattice. The cost grows with the square of
// (sensors times corners): for rooms of up to 40 sensors and 256 corners.
// Others are certified window by window, each window twice the reach a
// side from the sensors within reach of it: the same
// farthest figure where all is covered, and a point beyond reach where not
// (its figure then at least the reach, not always the farthest).
// With `gaps`, the points beyond reach of every sensor that sees them go
// there (the farthest of each window that has one, else the floor's
// farthest; none when all is covered), and a floor not all covered has
// no covered share measured.
Coverage sightCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius, SightRule rule,
                       std::vector<Point>* gaps = nullptr);

// The windows, twice the reach a side, that a floor of many sensors is
// certified by.
std::vector<Box> sightWindows(const Floor& floor, double radius);

// For filling gaps: the point beyond reach of every sensor that sees it of
// each of `windows` that has one, certified from the sensors within reach
// of it, and only those windows kept in `windows`. Sensors added never
// uncover a window, so the next round asks only the windows kept. A room
// of few sensors and corners is certified whole instead, as sightCoverage
// has it: its farthest point, when beyond reach (the windows kept), else
// none (and none kept).
std::vector<Point> sightGaps(const SightIndex& index, const std::vector<Point>& sensors, double radius,
                             std::vector<Box>& windows);

// The certificate over the whole floor at once: the reference for the
// windows.
Coverage sightCoverageWhole(const Floor& floor, const std::vector<Point>& sensors, double radius,
                            SightRule rule);

// Whether the floor, covered under the rule by `sensors`, is still covered
// without sensor `gone`: decided round its reach alone, where it alone can
// have covered, from the sensors within reach of there.
bool sightCoversWithout(const Floor& floor, const std::vector<Point>& sensors, std::size_t gone,
                        double radius, SightRule rule);
// The same with the floor's index, for asking of each sensor in turn.
bool sightCoversWithout(const SightIndex& index, const std::vector<Point>& sensors, std::size_t gone,
                        double radius);

// The same farthest figure measured at points of a lattice `step` apart
// (and the floor's corners): the reference the tests hold the certificate
// to, within the step.
double sightFarthestOnLattice(const Floor& floor, const std::vector<Point>& sensors, SightRule rule,
                              double step);

}  // namespace sensor_layout
