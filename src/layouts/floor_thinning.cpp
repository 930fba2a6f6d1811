#include "floor_thinning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "fewest_search.h"
#include "floor_clearance.h"

namespace sensor_layout {
namespace {

// A large floor is thinned as a large rectangle is, a sensor out at a time
// and the rest moved to close the gap, with:
// - each cell within a square of this many reaches a side round its sensor
//   (so that a cell on a notch's wall never takes in floor across it), cut
//   by the sensors within this many reaches (all that can cut it there),
//   found again after this many steps, in which none moves far;
constexpr double kCellSquare = 1.5;
constexpr double kNearCells = 4.25;
constexpr int kFloorNeighboursKeptFor = 20;
// - each sensor moved this far past its smallest circle's centre: a floor's
//   gaps close over a thousand steps or more, and this saves a sixth of
//   them over the rectangle's 1.6;
constexpr double kOverRelaxation = 1.8;
// - at most this many steps a sensor taken out, and this many sensors'
//   moves in all (two or three seconds), the same at every effort;
constexpr int kFloorThinningSteps = 2000;
constexpr double kFloorThinningMoves = 3e6;
// - a try given up once its gap stops closing (GapClosing), as one on a
//   floor kept off its walls may;
// - the sensor with the least floor tried first, then the next;
constexpr std::size_t kFloorThinningTries = 2;

// The floor a sensor is nearest to, within the square of half side
// kCellSquare reaches round it: its cell cut by its `near` sensors (exact
// within the square when they hold every sensor kNearCells reaches away),
// then to the floor. The corners of that floor, and its area. A sensor at
// the place of an earlier one gets none.
struct FloorCell {
    std::vector<Point> corners;
    double area = 0.0;
};

void floorCell(const Placement& placement, const std::vector<Point>& sensors,
               const std::vector<std::size_t>& near, std::size_t i, double radius, FloorCell& result,
               Polygon& cell, Polygon& scratch) {
    const Floor& floor = placement.floor;
    result.corners.clear();
    result.area = 0.0;
    const Point p = sensors[i];
    const double half = kCellSquare * radius;
    cell = {{p.x - half, p.y - half},
            {p.x + half, p.y - half},
            {p.x + half, p.y + half},
            {p.x - half, p.y + half}};
    // Nearest first: once a sensor stands more than twice as far as the
    // cell's farthest corner, neither it nor any after it can cut the cell.
    double reach2 = 2 * half * half;
    for (const std::size_t j : near) {
        const Point q = sensors[j];
        if (q == p) {
            if (j < i) return;
            continue;
        }
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        if (dx * dx + dy * dy > 4 * reach2) break;
        clipToNearer(cell, scratch, p, q);
        if (cell.empty()) return;
        reach2 = 0.0;
        for (const Point v : cell)
            reach2 = std::max(reach2, (v.x - p.x) * (v.x - p.x) + (v.y - p.y) * (v.y - p.y));
    }
    // A cell that meets no wall or column lies wholly on the floor or off it.
    const Box cellBox = boxOf(cell);
    const auto meetsEdges = [&](const Polygon& ring) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
            Box edge;
            edge.add(ring[k]);
            edge.add(ring[(k + 1) % ring.size()]);
            if (edge.meets(cellBox)) return true;
        }
        return false;
    };
    std::vector<std::uint32_t> columnsNear;
    const auto meetsColumns = [&] {
        columnsMeeting(placement.boxes, cellBox, columnsNear);
        return std::any_of(columnsNear.begin(), columnsNear.end(),
                           [&](std::uint32_t c) { return meetsEdges(floor.columns[c]); });
    };
    const auto onIt = [&](Point q) {
        return onFloor(q, floor, placement.boxes, placement.outlineBands, placement.tolerance);
    };
    if (!edgesMeet(floor.outline, placement.outlineBands, cellBox) && !meetsColumns()) {
        if (onIt(p)) {
            result.corners = cell;
            result.area = std::fabs(signedArea(cell));
        }
        return;
    }
    // A piece's corners are the walls' corners and crossings, on the floor,
    // and the cell's own corners, which clipping carries along the bridges
    // between the pieces (again at each, a dozen times in a winding
    // corridor) and which may be off the floor, in a wall or a column: each
    // of those is asked once, a wall's cost each.
    const double within = 1e-9 * (half + std::fabs(p.x) + std::fabs(p.y));
    constexpr std::size_t kCellCornersKept = 32;
    std::array<signed char, kCellCornersKept> cornerOn{};
    cornerOn.fill(-1);
    const auto kept = [&](Point corner) {
        for (std::size_t k = 0; k < cell.size(); ++k) {
            if (std::fabs(corner.x - cell[k].x) > within || std::fabs(corner.y - cell[k].y) > within)
                continue;
            if (k >= kCellCornersKept) return onIt(corner);
            if (cornerOn[k] < 0) cornerOn[k] = onIt(corner) ? 1 : 0;
            return cornerOn[k] == 1;
        }
        return true;
    };
    forEachFloorPiece(floor, placement.boxes, placement.outlineBands, cell, columnsNear,
                      [&](const Polygon& piece, bool hole) {
                          const double area = std::fabs(signedArea(piece));
                          result.area += hole ? -area : area;
                          for (const Point corner : piece) {
                              if (kept(corner)) result.corners.push_back(corner);
                          }
                      });
}

// A cheap step over the floor: each sensor moved past the centre of the
// smallest circle round its floor's corners, and kept where it may stand
// (one with no spot it may stand on within `radius` of there stays put).
// Returns the largest reach of those floors before the move.
double floorStep(const Placement& placement, std::vector<Point>& sensors,
                 const std::vector<std::vector<std::size_t>>& near, double radius) {
    std::vector<Point> moved = sensors;
    double worst = 0.0;
    FloorCell own;
    Polygon cell;
    Polygon scratch;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        floorCell(placement, sensors, near[i], i, radius, own, cell, scratch);
        if (own.corners.empty()) continue;
        const Point p = sensors[i];
        double farthest2 = 0.0;
        for (const Point c : own.corners)
            farthest2 = std::max(farthest2, (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y));
        worst = std::max(worst, std::sqrt(farthest2));
        const Point centre = smallestCircleCentre(own.corners);
        const Point q{p.x + kOverRelaxation * (centre.x - p.x), p.y + kOverRelaxation * (centre.y - p.y)};
        if (placement.clearance > 0) {
            moved[i] = nearestClearSpot(q, placement.standing(), placement.clearance, radius).value_or(p);
        } else {
            moved[i] = ontoFloor(q, placement);
        }
    }
    sensors = std::move(moved);
    return worst;
}

}  // namespace

std::vector<std::vector<std::size_t>> neighbours(const std::vector<Point>& sensors, const Box& box,
                                                 double reach) {
    // The search buckets a box with its corner at the origin.
    std::vector<Point> moved;
    moved.reserve(sensors.size());
    for (const Point p : sensors) moved.push_back({p.x - box.left, p.y - box.bottom});
    return sensorsWithin(moved, reach, box.right - box.left, box.top - box.bottom);
}

void relaxAndThin(const Placement& placement, std::vector<Point>& sensors, double radius, double target) {
    const Floor& floor = placement.floor;
    const Box box = boxOf(floor.outline);
    const double reach = kNearCells * radius;
    double movesLeft = kFloorThinningMoves;
    while (sensors.size() > 1 && movesLeft > 0) {
        std::vector<std::vector<std::size_t>> near = neighbours(sensors, box, reach);
        std::vector<std::pair<double, std::size_t>> byArea;
        FloorCell own;
        Polygon cell;
        Polygon scratch;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            floorCell(placement, sensors, near[i], i, radius, own, cell, scratch);
            byArea.emplace_back(own.area, i);
        }
        std::sort(byArea.begin(), byArea.end());
        bool thinned = false;
        for (std::size_t t = 0; t < std::min(kFloorThinningTries, byArea.size()) && !thinned && movesLeft > 0;
             ++t) {
            std::vector<Point> points = sensors;
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(byArea[t].second));
            GapClosing closing;
            for (int step = 0;
                 step < kFloorThinningSteps && !closing.stalled(step) && movesLeft > 0 && !thinned; ++step) {
                if (step % kFloorNeighboursKeptFor == 0) near = neighbours(points, box, reach);
                movesLeft -= static_cast<double>(points.size());
                std::vector<Point> before = points;
                const double worst = floorStep(placement, points, near, radius);
                closing.see(step, worst);
                if (worst <= target && floorCoverage(floor, before, radius).fullyCovered) {
                    sensors = std::move(before);
                    thinned = true;
                }
            }
        }
        if (!thinned) return;
    }
}

bool relaxToCover(const Placement& placement, std::vector<Point>& sensors, double radius, double target,
                  int steps) {
    const Box box = boxOf(placement.floor.outline);
    const double reach = kNearCells * radius;
    std::vector<std::vector<std::size_t>> near;
    GapClosing closing;
    for (int step = 0; step < steps && !closing.stalled(step); ++step) {
        if (step % kFloorNeighboursKeptFor == 0) near = neighbours(sensors, box, reach);
        std::vector<Point> before = sensors;
        const double worst = floorStep(placement, sensors, near, radius);
        closing.see(step, worst);
        if (worst <= target && floorCoverage(placement.floor, before, radius).fullyCovered) {
            sensors = std::move(before);
            return true;
        }
    }
    return floorCoverage(placement.floor, sensors, radius).fullyCovered;
}

}  // namespace sensor_layout
