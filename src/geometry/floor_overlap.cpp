#include "floor_overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "floor_coverage.h"
#include "floor_validation.h"

namespace sensor_layout {
namespace {

double cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Every wall of a floor, each with the side its floor lies on: left of
// the wall's way (+1) or right (-1).
struct Wall {
    Point a;
    Point b;
    int floorSide;
};

std::vector<Wall> wallsOf(const Floor& floor) {
    std::vector<Wall> walls;
    const auto add = [&](const Polygon& ring, bool outline) {
        const Polygon corners = withoutRepeats(ring);
        if (corners.size() < 3) return;
        // The floor is left of an outline that turns anticlockwise, right
        // of a column that does.
        const bool anticlockwise = signedArea(corners) > 0;
        const int side = anticlockwise == outline ? 1 : -1;
        for (std::size_t i = 0; i < corners.size(); ++i)
            walls.push_back({corners[i], corners[(i + 1) % corners.size()], side});
    };
    add(floor.outline, true);
    for (const Polygon& column : floor.columns) add(column, false);
    return walls;
}

// How far inside the floor the point lies: its distance to the nearest
// wall, or 0 when it is not on the floor.
double depthInside(Point p, const Floor& floor, const std::vector<Wall>& walls) {
    if (!insidePolygon(p, floor.outline)) return 0.0;
    for (const Polygon& column : floor.columns) {
        if (insidePolygon(p, column)) return 0.0;
    }
    double nearest = std::numeric_limits<double>::infinity();
    for (const Wall& wall : walls)
        nearest = std::min(nearest, distance(p, closestOnSegment(p, wall.a, wall.b)));
    return nearest;
}

// Whether a wall of `one` runs deeper than `slack` into `other`: each wall
// cut where it meets `other`'s walls (those near it, `otherNear`), and each
// piece asked at its middle, which lies on the same side of every wall as
// the whole piece.
bool reachesInto(const std::vector<Wall>& one, const std::vector<Wall>& otherNear, const Floor& other,
                 const std::vector<Wall>& otherWalls, double slack) {
    std::vector<double> cuts;
    for (const Wall& wall : one) {
        cuts.assign({0.0, 1.0});
        const double dx = wall.b.x - wall.a.x;
        const double dy = wall.b.y - wall.a.y;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0)) continue;
        for (const Wall& against : otherNear) {
            const double sa = cross(wall.a, wall.b, against.a);
            const double sb = cross(wall.a, wall.b, against.b);
            // A corner of the other on this wall's line cuts it there.
            for (const auto& [corner, s] : {std::pair{against.a, sa}, std::pair{against.b, sb}}) {
                if (s == 0)
                    cuts.push_back(((corner.x - wall.a.x) * dx + (corner.y - wall.a.y) * dy) / length2);
            }
            if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
                const double ta = cross(against.a, against.b, wall.a);
                const double tb = cross(against.a, against.b, wall.b);
                if ((ta < 0 && tb > 0) || (ta > 0 && tb < 0)) cuts.push_back(ta / (ta - tb));
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double from = std::clamp(cuts[k], 0.0, 1.0);
            const double to = std::clamp(cuts[k + 1], 0.0, 1.0);
            if (!(to > from)) continue;
            const double t = 0.5 * (from + to);
            if (depthInside({wall.a.x + dx * t, wall.a.y + dy * t}, other, otherWalls) > slack) return true;
        }
    }
    return false;
}

// Whether the two floors lie on the same side of a stretch of wall both
// draw, longer than `slack`: a room drawn over another with the same walls.
bool shareASide(const std::vector<Wall>& one, const std::vector<Wall>& other, double slack) {
    for (const Wall& w : one) {
        const double dx = w.b.x - w.a.x;
        const double dy = w.b.y - w.a.y;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0)) continue;
        for (const Wall& v : other) {
            if (cross(w.a, w.b, v.a) != 0 || cross(w.a, w.b, v.b) != 0) continue;
            const double ta = ((v.a.x - w.a.x) * dx + (v.a.y - w.a.y) * dy) / length2;
            const double tb = ((v.b.x - w.a.x) * dx + (v.b.y - w.a.y) * dy) / length2;
            const double shared = std::min(std::max(ta, tb), 1.0) - std::max(std::min(ta, tb), 0.0);
            if (!(shared * std::sqrt(length2) > slack)) continue;
            // Run the same way, the floors' sides compare as they are.
            const int otherSide = (ta < tb) ? v.floorSide : -v.floorSide;
            if (otherSide == w.floorSide) return true;
        }
    }
    return false;
}

double sizeOf(const Box& box) { return std::max(box.right - box.left, box.top - box.bottom); }

// The walls that meet the box: the only ones that can cross, or lie in,
// a floor within it.
std::vector<Wall> wallsIn(const std::vector<Wall>& walls, const Box& box) {
    std::vector<Wall> in;
    for (const Wall& wall : walls) {
        Box own;
        own.add(wall.a);
        own.add(wall.b);
        if (own.meets(box)) in.push_back(wall);
    }
    return in;
}

}  // namespace

bool floorsOverlap(const Floor& a, const Floor& b, double slack) {
    // Where the two can share floor: the box both boxes hold. Walls beyond
    // it cannot reach into the other floor, nor cut a wall that can, so a
    // room of thousands of corners is asked only about those near the other.
    const Box boxA = boxOf(a.outline);
    const Box boxB = boxOf(b.outline);
    const Box both{std::max(boxA.left, boxB.left), std::max(boxA.bottom, boxB.bottom),
                   std::min(boxA.right, boxB.right), std::min(boxA.top, boxB.top)};
    if (!(both.left <= both.right && both.bottom <= both.top)) return false;
    const std::vector<Wall> allA = wallsOf(a);
    const std::vector<Wall> allB = wallsOf(b);
    const std::vector<Wall> nearA = wallsIn(allA, both);
    const std::vector<Wall> nearB = wallsIn(allB, both);
    // How deep a point lies in a floor takes all of its walls.
    return reachesInto(nearA, nearB, b, allB, slack) || reachesInto(nearB, nearA, a, allA, slack) ||
           shareASide(nearA, nearB, slack);
}

std::optional<std::pair<std::size_t, std::size_t>> firstOverlap(const std::vector<const Floor*>& floors) {
    std::vector<Box> boxes;
    boxes.reserve(floors.size());
    for (const Floor* floor : floors) boxes.push_back(boxOf(floor->outline));
    std::vector<std::size_t> order(floors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t i, std::size_t j) { return boxes[i].left < boxes[j].left; });
    std::optional<std::pair<std::size_t, std::size_t>> first;
    std::vector<std::size_t> open;
    for (const std::size_t i : order) {
        // Boxes that end before this one begins meet none after it.
        std::erase_if(open, [&](std::size_t j) { return boxes[j].right <= boxes[i].left; });
        for (const std::size_t j : open) {
            const Box& bi = boxes[i];
            const Box& bj = boxes[j];
            if (!(bi.bottom < bj.top && bj.bottom < bi.top && bi.left < bj.right)) continue;
            const std::pair<std::size_t, std::size_t> pair{std::min(i, j), std::max(i, j)};
            if (first && *first < pair) continue;
            const double slack = kOverlapShare * std::min(sizeOf(bi), sizeOf(bj));
            if (floorsOverlap(*floors[pair.first], *floors[pair.second], slack)) first = pair;
        }
        open.push_back(i);
    }
    return first;
}

}  // namespace sensor_layout
