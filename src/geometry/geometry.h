// The plan's geometry kernel: the types every algorithm above it shares
// (points, polygons, a coverage record) and the constructions that need no
// algorithm of their own. Sensors are written as 32-bit floats but placed,
// measured and searched in double; `written` is the one step between them.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sensor_layout {

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Points ordered by x, then by y on a tie: an order of their own for
// sorting corners, and the least corner of a ring, which lies between no
// two others on a line.
inline bool byXThenY(Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// A simple polygon's corners in order, counter-clockwise, not closed (the
// last corner joins the first). A floor of any outline is one such polygon
// with others inside it as holes; a sensor's cell is a convex one.
using Polygon = std::vector<Point>;

// The box round a polygon or points, edges along the axes; empty (left
// above right) until a point is added.
struct Box {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    void add(Point p) {
        left = std::min(left, p.x);
        bottom = std::min(bottom, p.y);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
    }
    bool meets(const Box& other) const {
        return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
    }
};

Box boxOf(const Polygon& polygon);

// Lengths as the square root of a sum of squares, never std::hypot: IEEE 754
// rounds each of these steps exactly, so every platform measures alike,
// while each C library rounds hypot as it sees fit (and more slowly).
inline double lengthOf(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
inline double distance(Point a, Point b) { return lengthOf(a.x - b.x, a.y - b.y); }

// The point of the segment from `a` to `b` nearest to `p`.
Point closestOnSegment(Point p, Point a, Point b);

// How well sensors that each reach a radius cover a floor.
struct Coverage {
    // The largest distance from a point of the floor to its nearest sensor,
    // and that point (one of them, when several are as far).
    double farthest = 0.0;
    Point farthestPoint;
    double coveredShare = 0.0;  // of the floor's area within reach, 0..1
    bool fullyCovered = false;  // farthest <= the reach
};

// The point as a plan file holds it: each coordinate rounded to the
// nearest float (and held in double, where it is exact).
Point written(Point p);
std::vector<Point> written(const std::vector<Point>& points);

// Float positions in double, exactly.
std::vector<double> widened(const std::vector<float>& values);

// The bisector of sensors p and q, for cutting a cell: side() is negative
// nearer p, positive nearer q and zero on the bisector (scaled by |q - p|);
// crossing() is where the segment a-b, its ends on either side, meets it.
struct Bisector {
    Bisector(Point p, Point q) : dx(q.x - p.x), dy(q.y - p.y), mx(0.5 * (p.x + q.x)), my(0.5 * (p.y + q.y)) {}
    double side(Point a) const { return (a.x - mx) * dx + (a.y - my) * dy; }
    static Point crossing(Point a, Point b, double sa, double sb) {
        const double t = sa / (sa - sb);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    double dx;
    double dy;
    double mx;
    double my;
};

// Keeps the part of the convex polygon no farther from `p` than from `q`
// (all of it when they stand at one place); `scratch` is working space.
void clipToNearer(Polygon& polygon, Polygon& scratch, Point p, Point q);

// Whether `p` lies inside the polygon, by the crossings of a ray to its
// right; a point on an edge may go either way.
bool insidePolygon(Point p, const Polygon& polygon);

// Area of the part of the convex polygon within `radius` of `centre`.
double polygonDiscArea(const Polygon& polygon, Point centre, double radius);

// The centre of the smallest circle round the points (none: the origin).
Point smallestCircleCentre(const std::vector<Point>& points);

// Whether the ring turns one way only (straight corners aside).
bool isConvex(const Polygon& ring);

// Four corners, each a right angle to well within rounding.
bool isRectangle(const Polygon& ring);

}  // namespace sensor_layout
