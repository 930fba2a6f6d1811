/*
 * Supplies plane geometry for the layout code: rounding points to float precision, clipping and
 * testing polygons, measuring how much of a polygon a disc covers, and finding a smallest
 * enclosing circle. Nothing is remembered between calls; clipToNearer alone changes its arguments,
 * the rest return new values. Polygons are rings whose last corner joins the first without being
 * repeated, so loops over edges wrap the index round to close them.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

#include "portable_trig.h"

namespace sensor_layout {
namespace {

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// The signed area of the triangle (0, a, b) within `radius` of the origin.
double triangleDiscArea(Point a, Point b, double radius) {
    const double r2 = radius * radius;
    const Point d{b.x - a.x, b.y - a.y};
    const double qa = d.x * d.x + d.y * d.y;
    if (qa == 0.0) return 0.0;
    // Half the usual linear coefficient, so the roots below need no factors of 2 or 4. For a =
    // (-8, 3), b = (8, 3) and radius 5: qa = 256, qb = -128, qc = 48, root = 64, and the cuts fall
    // at 0.25 and 0.75, where x is -4 and 4.
    const double qb = a.x * d.x + a.y * d.y;
    const double qc = a.x * a.x + a.y * a.y - r2;
    const double discriminant = qb * qb - qa * qc;
    // Pieces of a -> b split where the segment meets the circle.
    double cuts[4] = {0.0, 0.0, 0.0, 1.0};
    int count = 1;
    if (discriminant > 0.0) {
        const double root = std::sqrt(discriminant);
        const double t1 = (-qb - root) / qa;
        const double t2 = (-qb + root) / qa;
        // As qa is positive, t1 comes before t2 and the cuts stay in ascending order. The strict
        // bounds leave out cuts at the segment's own ends, which would only add empty pieces.
        if (t1 > 0.0 && t1 < 1.0) cuts[count++] = t1;
        if (t2 > 0.0 && t2 < 1.0) cuts[count++] = t2;
    }
    cuts[count++] = 1.0;
    double area = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const Point p{a.x + d.x * cuts[i], a.y + d.y * cuts[i]};
        const Point q{a.x + d.x * cuts[i + 1], a.y + d.y * cuts[i + 1]};
        const double mid = 0.5 * (cuts[i] + cuts[i + 1]);
        const Point m{a.x + d.x * mid, a.y + d.y * mid};
        // A piece touching the circle only at one point (a tangent) lies outside.
        if (m.x * m.x + m.y * m.y < r2) {
            area += 0.5 * cross(p, q);
        } else {
            // Outside the circle the piece counts as the sector it spans seen from the origin:
            // half the squared radius times the signed angle from p to q.
            area += 0.5 * r2 * portable::atan2(cross(p, q), p.x * q.x + p.y * q.y);
        }
    }
    return area;
}

}  // namespace

Point closestOnSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Clamping keeps the foot of the perpendicular on the segment; a segment of no length gives a
    // itself instead of dividing by zero.
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return {a.x + dx * t, a.y + dy * t};
}

namespace {

// The nearest float to `value`. The float passes through a volatile: GCC 12
// at -O2 and above vectorises a pair of double -> float -> double
// conversions and then drops them as if they changed nothing (0.1 stays
// 0.1, not 0.100000001), which would certify sensors at places no file
// holds.
double nearestFloat(double value) {
    volatile float rounded = static_cast<float>(value);
    return static_cast<double>(rounded);
}

}  // namespace

Point written(Point p) { return {nearestFloat(p.x), nearestFloat(p.y)}; }

std::vector<Point> written(const std::vector<Point>& points) {
    std::vector<Point> rounded;
    rounded.reserve(points.size());
    for (const Point p : points) rounded.push_back(written(p));
    return rounded;
}

// Every float has an exact double, so nothing is lost here.
std::vector<double> widened(const std::vector<float>& values) { return {values.begin(), values.end()}; }

// Cuts the polygon along the bisector of p and q, keeping the part where the bisector's side is
// zero or negative. The result is built in `scratch` and swapped in, so `scratch` must be a
// different object and ends up holding the polygon as it was; reusing it over many cuts saves
// allocations.
void clipToNearer(Polygon& polygon, Polygon& scratch, Point p, Point q) {
    const Bisector bisector(p, q);
    scratch.clear();
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % count];
        const double sa = bisector.side(a);
        const double sb = bisector.side(b);
        if (sa <= 0) scratch.push_back(a);
        // Strict signs on both ends: a corner exactly on the line was already kept above and must
        // not be added again as a crossing.
        if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
            scratch.push_back(Bisector::crossing(a, b, sa, sb));
        }
    }
    polygon.swap(scratch);
}

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. A point
// exactly on an edge may come out either way.
bool insidePolygon(Point p, const Polygon& polygon) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        // Comparing with > at both ends counts a corner level with p for just one of two edges
        // passing through it, and skips horizontal edges, so the division never has a zero
        // divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Adds up signed triangles from the centre to each edge. Where the centre lies outside the
// polygon, the surplus parts cancel, and the final absolute value makes the ring's direction
// irrelevant.
double polygonDiscArea(const std::vector<Point>& polygon, Point centre, double radius) {
    double area = 0.0;
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a{polygon[i].x - centre.x, polygon[i].y - centre.y};
        const Point b{polygon[(i + 1) % count].x - centre.x, polygon[(i + 1) % count].y - centre.y};
        area += triangleDiscArea(a, b, radius);
    }
    return std::fabs(area);
}

Point smallestCircleCentre(const std::vector<Point>& points) {
    if (points.empty()) return {};
    Point centre = points[0];
    double r2 = 0.0;
    const auto outside = [&](Point p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        // The small relative slack stops points that define the circle from counting as outside it
        // through rounding.
        return dx * dx + dy * dy > r2 * (1 + 1e-12);
    };
    const auto span = [&](Point a, Point b) {
        centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        r2 = ((a.x - centre.x) * (a.x - centre.x) + (a.y - centre.y) * (a.y - centre.y));
    };
    // Grows the circle point by point: after each round it holds all points up to i. A point found
    // outside must lie on the new circle's edge, so the inner loops rebuild it through that point,
    // then through a second and a third as needed.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!outside(points[i])) continue;
        centre = points[i];
        r2 = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            if (!outside(points[j])) continue;
            span(points[i], points[j]);
            for (std::size_t k = 0; k < j; ++k) {
                if (!outside(points[k])) continue;
                // The circle through all three.
                const Point a = points[i];
                const Point b = points[j];
                const Point c = points[k];
                const double bx = b.x - a.x;
                const double by = b.y - a.y;
                const double cx = c.x - a.x;
                const double cy = c.y - a.y;
                const double d = 2 * (bx * cy - by * cx);
                if (d == 0.0) {
                    // In a line: the two farthest apart span it.
                    const double ab = bx * bx + by * by;
                    const double ac = cx * cx + cy * cy;
                    const double bc = (c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y);
                    if (ab >= ac && ab >= bc)
                        span(a, b);
                    else if (ac >= bc)
                        span(a, c);
                    else
                        span(b, c);
                    continue;
                }
                // The centre relative to a. With a = (0, 0), b = (4, 0), c = (2, 4): d = 32, ux =
                // 2, uy = 1.5 and r2 = 6.25, a radius of 2.5.
                const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
                const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
                centre = {a.x + ux, a.y + uy};
                r2 = ux * ux + uy * uy;
            }
        }
    }
    return centre;
}

Box boxOf(const Polygon& polygon) {
    Box box;
    for (const Point p : polygon) box.add(p);
    return box;
}

// Requires all turns to go the same way, in either direction. Straight corners and repeated points
// give a zero turn and are skipped. The test looks at turns alone, so it relies on a ring that
// does not cross itself.
bool isConvex(const Polygon& ring) {
    int turn = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        const Point c = ring[(i + 2) % ring.size()];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int sign = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (sign == 0) continue;
        if (turn != 0 && sign != turn) return false;
        turn = sign;
    }
    return true;
}

bool isRectangle(const Polygon& ring) {
    if (ring.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % 4];
        const Point c = ring[(i + 2) % 4];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double lengths = lengthOf(ux, uy) * lengthOf(vx, vy);
        // Dividing by the lengths makes the tolerance a bound on the corner's cosine, independent
        // of the rectangle's size. The negated comparison also rejects edges of no length and
        // coordinates that are not numbers.
        if (!(lengths > 0) || std::fabs(ux * vx + uy * vy) > 1e-9 * lengths) return false;
    }
    return true;
}

}  // namespace sensor_layout
