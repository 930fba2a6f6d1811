/*
 * Measures how far a point stands from a floor's walls and finds the nearest spot that keeps a
 * clearance from them. Walls are the edges of the outline and of the columns, visited alike by
 * forEachWall. nearestClearSpot gathers candidate spots by geometry, sorts them by distance and
 * returns the first that passes the real checks, so surplus candidates cost time but do no harm.
 * largestClearance halves an interval with nearestClearSpot as its test.
 */
#include "floor_clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sensor_layout {
namespace {

struct Segment {
    Point a;
    Point b;
};

double segmentDistance(Point p, const Segment& s) { return distance(p, closestOnSegment(p, s.a, s.b)); }

// The modulo joins the last corner to the first. A ring that repeats its first corner therefore
// yields a wall of no length, which visitors must bear.
template <typename Visit>
void forEachWall(const Floor& floor, Visit visit) {
    const auto ring = [&](const Polygon& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i)
            visit(Segment{corners[i], corners[(i + 1) % corners.size()]});
    };
    ring(floor.outline);
    for (const Polygon& column : floor.columns) ring(column);
}

// The spots exactly `offset` from a wall lie on two lines along it and on
// circles round its ends; the nearest clear spot is the foot of `p` on one
// of them or a crossing of two.
struct Line {
    Point origin;
    Point direction;  // of unit length
};

// `t` is a distance along the line only because `direction` has unit length.
Point foot(Point p, const Line& line) {
    const double t = (p.x - line.origin.x) * line.direction.x + (p.y - line.origin.y) * line.direction.y;
    return {line.origin.x + t * line.direction.x, line.origin.y + t * line.direction.y};
}

// `cross` is the sine of the angle between the lines, so nearly parallel ones are skipped before
// the division. From (0,0) along x and (3,-2) along y, cross is 1 and t is 3: they cross at (3,0).
void lineCrossings(const Line& l, const Line& m, std::vector<Point>& out) {
    const double cross = l.direction.x * m.direction.y - l.direction.y * m.direction.x;
    if (std::fabs(cross) < 1e-12) return;
    const double dx = m.origin.x - l.origin.x;
    const double dy = m.origin.y - l.origin.y;
    const double t = (dx * m.direction.y - dy * m.direction.x) / cross;
    out.push_back({l.origin.x + t * l.direction.x, l.origin.y + t * l.direction.y});
}

// Near-tangent crossings count as touching, so that rounding loses none.
double touchingRoot(double squared, double radius) {
    // -1 tells the callers there is no crossing. With radius 1, -1e-10 still gives 0, while -1e-8
    // gives -1.
    if (squared >= 0) return std::sqrt(squared);
    return squared > -1e-9 * radius * radius ? 0.0 : -1.0;
}

void lineCircleCrossings(const Line& line, Point centre, double radius, std::vector<Point>& out) {
    const Point f = foot(centre, line);
    const double d = distance(f, centre);
    const double h = touchingRoot(radius * radius - d * d, radius);
    if (h < 0) return;
    out.push_back({f.x + h * line.direction.x, f.y + h * line.direction.y});
    out.push_back({f.x - h * line.direction.x, f.y - h * line.direction.y});
}

// With equal radii the crossings lie either side of the midpoint, square to the line of centres:
// radius 5 and centres 6 apart give h = 4. Coinciding centres have no such direction and are
// skipped.
void circleCrossings(Point c, Point e, double radius, std::vector<Point>& out) {
    const double d = distance(c, e);
    if (!(d > 0)) return;
    const double h = touchingRoot(radius * radius - d * d / 4, radius);
    if (h < 0) return;
    const Point middle{(c.x + e.x) / 2, (c.y + e.y) / 2};
    const double ux = (e.x - c.x) / d;
    const double uy = (e.y - c.y) / d;
    out.push_back({middle.x - h * uy, middle.y + h * ux});
    out.push_back({middle.x + h * uy, middle.y - h * ux});
}

bool clearOf(Point p, const std::vector<Segment>& walls, double clearance) {
    return std::all_of(walls.begin(), walls.end(),
                       [&](const Segment& s) { return segmentDistance(p, s) >= clearance; });
}

}  // namespace

double wallDistance(Point p, const Floor& floor) {
    // The nearest wall found by squared distances, the root taken once: the
    // check runs for every sensor moved, and roots were most of its cost.
    double nearest2 = std::numeric_limits<double>::infinity();
    Point nearest = p;
    forEachWall(floor, [&](const Segment& s) {
        const Point q = closestOnSegment(p, s.a, s.b);
        const double d2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        if (d2 < nearest2) {
            nearest2 = d2;
            nearest = q;
        }
    });
    // Without walls the distance stays infinite, which meets every finite clearance.
    return nearest2 < std::numeric_limits<double>::infinity() ? distance(p, nearest) : nearest2;
}

// wallDistance has no sign, so a point outside the outline may be just as far from the walls;
// onFloor tells the two apart.
bool standsClear(Point p, const Floor& floor, double clearance) {
    return onFloor(p, floor, 0.0) && wallDistance(p, floor) >= clearance;
}

std::optional<Point> nearestClearSpot(Point p, const Floor& floor, double clearance, double within) {
    if (standsClear(p, floor, clearance)) return p;
    // Only walls within reach of a spot near enough can bound one.
    std::vector<Segment> walls;
    // A spot within `within` of `p` stays at least `clearance` from a wall farther than their sum:
    // with 2 and 0.5, a wall 3 away cannot matter. That is why testing candidates against `walls`
    // alone suffices below.
    forEachWall(floor, [&](const Segment& s) {
        if (segmentDistance(p, s) <= (within + clearance) * (1 + 1e-9)) walls.push_back(s);
    });
    // Curves a hair farther out than asked, so that a spot on one rounds to
    // a clear one.
    const double scale = std::fabs(p.x) + std::fabs(p.y) + within + clearance;
    // The second term grows with the coordinates, as rounding error does, and still moves the
    // curves out when `clearance` is 0.
    const double offset = clearance * (1 + 1e-9) + 0x1p-50 * scale;
    std::vector<Line> lines;
    std::vector<Point> ends;
    for (const Segment& s : walls) {
        const double length = distance(s.a, s.b);
        if (!(length > 0)) continue;
        const Point direction{(s.b.x - s.a.x) / length, (s.b.y - s.a.y) / length};
        const Point normal{-direction.y * offset, direction.x * offset};
        // A line on both sides, whichever way round the ring runs; spots on the wrong side fall to
        // onFloor at the end.
        lines.push_back({{s.a.x + normal.x, s.a.y + normal.y}, direction});
        lines.push_back({{s.a.x - normal.x, s.a.y - normal.y}, direction});
        // Neighbouring walls share a corner; keeping it once avoids repeating its circle in the
        // pairwise loops.
        if (std::find(ends.begin(), ends.end(), s.a) == ends.end()) ends.push_back(s.a);
        if (std::find(ends.begin(), ends.end(), s.b) == ends.end()) ends.push_back(s.b);
    }
    std::vector<Point> spots;
    spots.reserve(lines.size() + 2 * ends.size());
    for (const Line& line : lines) spots.push_back(foot(p, line));
    for (const Point c : ends) {
        const double d = distance(p, c);
        // When `p` is the corner itself there is no direction to divide by; the lines and
        // crossings still offer spots.
        if (!(d > 0)) continue;
        spots.push_back({c.x + (p.x - c.x) * offset / d, c.y + (p.y - c.y) * offset / d});
        spots.push_back({c.x - (p.x - c.x) * offset / d, c.y - (p.y - c.y) * offset / d});
    }
    // Crossings serve where two walls bind at once. With walls along both axes, clearance 0.5 and
    // `p` at (0.1, 0.2), the feet (0.5, 0.2) and (0.1, 0.5) are each too near the other wall, but
    // the crossing near (0.5, 0.5) is clear.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) lineCrossings(lines[i], lines[j], spots);
        for (const Point c : ends) lineCircleCrossings(lines[i], c, offset, spots);
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (std::size_t j = i + 1; j < ends.size(); ++j) circleCrossings(ends[i], ends[j], offset, spots);
    }
    std::vector<std::pair<double, Point>> near;
    for (const Point spot : spots) {
        const double d = distance(p, spot);
        if (d <= within) near.push_back({d, spot});
    }
    // Equal distances are ordered by x, then y, so the choice does not hang on the order of the
    // walls.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
        return a.first < b.first ||
               (a.first == b.first &&
                (a.second.x < b.second.x || (a.second.x == b.second.x && a.second.y < b.second.y)));
    });
    for (const auto& [d, spot] : near) {
        // Tested against `clearance`, not the slightly larger `offset`, which leaves room for
        // rounding.
        if (clearOf(spot, walls, clearance) && onFloor(spot, floor, 0.0)) return spot;
    }
    return std::nullopt;
}

// Gives nothing when the outline is empty, the walls are too many, or `clearance` itself already
// fits somewhere.
std::optional<double> largestClearance(const Floor& floor, double clearance) {
    std::size_t walls = floor.outline.size();
    for (const Polygon& column : floor.columns) walls += column.size();
    if (floor.outline.empty() || walls > kMostWallsForLargestClearance) return std::nullopt;
    // Every spot of the floor is within its box's diagonal of a corner.
    const Box box = boxOf(floor.outline);
    const double everywhere = lengthOf(box.right - box.left, box.top - box.bottom);
    const auto somewhere = [&](double at) {
        return nearestClearSpot(floor.outline.front(), floor, at, everywhere).has_value();
    };
    if (somewhere(clearance)) return std::nullopt;
    double low = 0.0;
    double high = clearance;
    // Halving works because a spot clear at one distance is clear at any smaller one. Asked for 1
    // where 0.3 is the most, it tries 0.5 (fails), 0.25 (fits), 0.375 (fails) and so on.
    while (high - low > 1e-12 * high) {
        const double middle = low + (high - low) / 2;
        (somewhere(middle) ? low : high) = middle;
    }
    // `low` rises only to clearances that fitted, so the answer errs on the small side; `high` has
    // failed.
    return low;
}

}  // namespace sensor_layout
