// Coverage of a floor of any outline, with columns: each sensor's Voronoi
// cell cut to the floor. Cells are convex but the floor is not, so a cell's
// piece of floor can fall apart or hold a hole; the farthest point of the
// floor from its nearest sensor is still a corner of some piece (a cell
// corner on the floor, a floor corner in the cell, or a wall crossing a
// cell edge), and the covered area is each piece's area within reach.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

// A floor: the outline less its columns, which stand inside it, apart from
// the walls and from each other. Walls do not block a sensor: a point is
// covered when a sensor is within reach in a straight line.
struct Floor {
    Polygon outline;
    std::vector<Polygon> columns;
};

// The part of `subject` (any simple polygon) inside the convex polygon
// `clip` (counter-clockwise). Where the part falls apart, its pieces are
// joined along the clip's edges by zero-width bridges: the area is exact,
// but a corner may stand on a bridge, off the subject.
Polygon clippedToConvex(const Polygon& subject, const Polygon& clip);

// The floor within the convex `cell`: `visit(piece, false)` for the
// outline clipped to it, when any is left, then `visit(hole, true)` for
// each column clipped to it that is not empty. A piece's corner may stand
// on a bridge, and a hole's where the cell's corner is inside the column:
// off the floor either way.
template <typename Visit>
void forEachFloorPiece(const Floor& floor, const Polygon& cell, Visit&& visit) {
    const Polygon piece = clippedToConvex(floor.outline, cell);
    if (piece.empty()) return;
    visit(piece, false);
    const Box cellBox = boxOf(cell);
    for (const Polygon& column : floor.columns) {
        if (!boxOf(column).meets(cellBox)) continue;
        const Polygon hole = clippedToConvex(column, cell);
        if (!hole.empty()) visit(hole, true);
    }
}

// The signed area: positive for a counter-clockwise polygon.
double signedArea(const Polygon& polygon);

// Whether `p` lies inside `polygon` or within `tolerance` of its edges.
bool insideOrNear(Point p, const Polygon& polygon, double tolerance);

// Whether `p` is on the floor: in the outline and in no column, where
// within `tolerance` of a wall or a column's edge counts as on it.
bool onFloor(Point p, const Floor& floor, double tolerance);

// Each column's box, grown by more than the rounding of any step that asks
// whether a point is in the column: a point outside the box is not in it.
// For floors of many columns, where most are far from any one point: the
// boxes are sorted into a grid of about as many cells as columns, so that
// a point or a small box meets only the columns near it.
struct ColumnBoxes {
    std::vector<Box> boxes;  // column i's
    Box bounds;              // round them all
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    std::size_t across = 0;  // cells; none when there are no columns
    std::size_t up = 0;
    std::vector<std::vector<std::uint32_t>> cells;  // row by row, the columns whose boxes meet each
    std::vector<std::uint32_t> large;               // columns over too many cells to be listed in each

    std::size_t size() const { return boxes.size(); }
    const Box& operator[](std::size_t i) const { return boxes[i]; }
    // The cell a coordinate falls in, the nearest for one beyond them.
    std::size_t column(double x) const { return cellOf((x - bounds.left) / cellWidth, across); }
    std::size_t row(double y) const { return cellOf((y - bounds.bottom) / cellHeight, up); }
    static std::size_t cellOf(double at, std::size_t count) {
        const double last = static_cast<double>(count - 1);
        return !(at > 0) ? 0 : at >= last ? count - 1 : static_cast<std::size_t>(at);
    }
};
ColumnBoxes columnBoxes(const Floor& floor);

// The columns whose boxes meet `box`, in their order on the floor (into
// `found`, which is cleared first).
void columnsMeeting(const ColumnBoxes& columns, const Box& box, std::vector<std::uint32_t>& found);

// A ring's edges sorted into horizontal bands, so that asking about a point
// meets only the edges at its height: for outlines of many corners (a round
// room drawn finely), where a point's test met every edge.
struct RingBands {
    double bottom = 0.0;
    double height = 0.0;                            // of a band
    double reach = 0.0;                             // the ring's largest coordinate, for the rounding slack
    std::vector<std::vector<std::uint32_t>> edges;  // per band; edge i runs from corner i to the next
    // For a ring of many corners, the same bands across it: the bands of
    // the ring with x and y swapped, and that ring. A point whose height
    // many walls span (the teeth of a comb) is asked along the other axis,
    // where few do.
    std::vector<RingBands> across;
    Polygon swapped;
};
RingBands ringBands(const Polygon& ring);

// The band a height falls in, the nearest one for heights beyond them: an
// edge is in every band from its lowest corner's to its highest's.
std::size_t bandOf(const RingBands& bands, double y);

// Whether any edge of the ring, by its outline's bands, has a box meeting `box`.
bool edgesMeet(const Polygon& ring, const RingBands& bands, const Box& box);

// Whether a point lies inside the ring (or within `tolerance` of an edge),
// by its bands: insideOrNear's answer, sooner.
bool insideOrNear(Point p, const Polygon& ring, const RingBands& bands, double tolerance);

// `clippedToConvex(ring, cell)` for a ring of many corners, `cellBox`
// round the cell: each run of corners beyond one side of the box is first
// cut to its ends, a wall beyond the box too, so that only the walls near
// the cell are clipped. The part inside the cell is the same; its bridges
// may run elsewhere.
Polygon clippedNear(const Polygon& ring, const Polygon& cell, const Box& cellBox);

// An outline of at least this many corners (a round room drawn finely) is
// not clipped whole to a cell that meets none of its walls: that cell is
// the floor's piece itself, or none of it.
inline constexpr std::size_t kFinelyDrawn = 1000;

// The same pieces as forEachFloorPiece, asking only the columns the
// floor's `columnBoxes` has near the cell and, for a finely drawn outline,
// only the walls its `bands` have there; `found` is working space.
template <typename Visit>
void forEachFloorPiece(const Floor& floor, const ColumnBoxes& boxes, const RingBands& bands,
                       const Polygon& cell, std::vector<std::uint32_t>& found, Visit&& visit) {
    const Box cellBox = boxOf(cell);
    if (floor.outline.size() >= kFinelyDrawn && !edgesMeet(floor.outline, bands, cellBox)) {
        if (cell.empty() || !insideOrNear(cell.front(), floor.outline, bands, 0.0)) return;
        visit(cell, false);
    } else {
        const Polygon piece = floor.outline.size() >= kFinelyDrawn ? clippedNear(floor.outline, cell, cellBox)
                                                                   : clippedToConvex(floor.outline, cell);
        if (piece.empty()) return;
        visit(piece, false);
    }
    columnsMeeting(boxes, cellBox, found);
    for (const std::uint32_t c : found) {
        const Polygon& column = floor.columns[c];
        if (!boxOf(column).meets(cellBox)) continue;
        const Polygon hole = clippedToConvex(column, cell);
        if (!hole.empty()) visit(hole, true);
    }
}

// `onFloor` with the floor's `columnBoxes`, which skips the columns whose
// box `p` is outside, and its outline's bands: the same answer, sooner.
bool onFloor(Point p, const Floor& floor, const ColumnBoxes& boxes, const RingBands& outline,
             double tolerance);

// How near a wall a point counts as on it, for a floor of these bounds:
// computed corners and crossings a rounding off a wall are on it.
double wallTolerance(const Box& bounds);

// The floor's area less its columns'.
double floorArea(const Floor& floor);

// How far the floor a sensor is nearest to reaches from it, and where.
struct SensorReach {
    double farthest = 0.0;
    Point point;  // the sensor itself when it is nearest to no floor
};

// Coverage of the floor by sensors that each reach `radius`. Sensors must
// lie within the outline's bounding box. `reaches`, when given, gets each
// sensor's reach.
Coverage floorCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius,
                       std::vector<SensorReach>* reaches = nullptr);

// The farthest any point of the floor within the square of side 2 *
// `radius` round `centre` stands from its nearest of `others`, which must
// hold every sensor within (1 + √2) * `radius` of the centre (infinity
// when there are none). A sensor at `centre` of a layout that covers the
// floor at `radius` covers nothing beyond that square, so the others cover
// the floor without it exactly when this is within `radius`: a check whose
// cost does not grow with the layout.
double farthestAround(const Floor& floor, Point centre, const std::vector<Point>& others, double radius);
// The same with the floor's `columnBoxes` and outline's `ringBands`, for
// floors of many columns or corners: the same answer, sooner.
double farthestAround(const Floor& floor, const ColumnBoxes& boxes, const RingBands& bands, Point centre,
                      const std::vector<Point>& others, double radius);

}  // namespace sensor_layout
