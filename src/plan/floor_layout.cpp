#include "floor_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "covering_bounds.h"
#include "fewest_search.h"

namespace sensor_layout {
namespace {

// Sensors are placed for a reach this much short of the real one, so that
// turning them back into the drawing's coordinates keeps them covering.
constexpr double kPlacementMargin = 1e-9;

// Taking sensors out costs a coverage check per sensor: past this many, a
// layout is kept as laid.
constexpr std::size_t kMostSensorsToThin = 400;

// Sensors are written to this step of the drawing's unit (a micrometre in
// a drawing in metres) where that keeps them on the floor: short numbers,
// exact in any reader.
constexpr double kWrittenSteps = 1e6;

// A start over the floor's bounds may hold this many times the sensors a
// layout may have (most of them off a floor that fills little of its box).
constexpr double kStartsPerAllowedSensor = 16;

// How many of the smallest covering starts are thinned.
constexpr std::size_t kStartsThinned = 2;

// Offsets of the staggered rows tried, in fractions of a step along and
// across the rows.
constexpr double kAlongOffsets[] = {0.0, 1.0 / 3, 2.0 / 3};
constexpr double kAcrossOffsets[] = {0.0, 0.5};

// The floor turned so that its longest wall runs along x from the origin.
struct Frame {
    Point origin;
    double cosine = 1.0;
    double sine = 0.0;

    Point into(Point p) const {
        const double dx = p.x - origin.x;
        const double dy = p.y - origin.y;
        return {dx * cosine + dy * sine, -dx * sine + dy * cosine};
    }
    Point outOf(Point p) const {
        return {origin.x + p.x * cosine - p.y * sine, origin.y + p.x * sine + p.y * cosine};
    }
};

Frame longestWallFrame(const Polygon& outline) {
    Frame frame;
    double longest = -1.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i];
        const Point b = outline[(i + 1) % outline.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > longest) {
            longest = length;
            frame.origin = a;
            frame.cosine = (b.x - a.x) / length;
            frame.sine = (b.y - a.y) / length;
        }
    }
    return frame;
}

Floor turned(const Floor& floor, const Frame& frame) {
    Floor result;
    for (const Point p : floor.outline) result.outline.push_back(frame.into(p));
    for (const Polygon& column : floor.columns) {
        result.columns.emplace_back();
        for (const Point p : column) result.columns.back().push_back(frame.into(p));
    }
    return result;
}

struct Bounds {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();
};

Bounds boundsOf(const Polygon& outline) {
    Bounds bounds;
    for (const Point p : outline) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.bottom = std::min(bounds.bottom, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::max(bounds.top, p.y);
    }
    return bounds;
}

double tolerance(const Bounds& bounds) {
    return 0x1p-40 * std::max(bounds.right - bounds.left, bounds.top - bounds.bottom);
}

Point closestOnSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return {a.x + dx * t, a.y + dy * t};
}

// The point itself when it stands on the floor, else the nearest point of
// a wall or a column's edge that does.
Point ontoFloor(Point p, const Floor& floor, double tolerance) {
    if (onFloor(p, floor, tolerance)) return p;
    Point best = floor.outline.front();
    double nearest = std::numeric_limits<double>::infinity();
    const auto tryRing = [&](const Polygon& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point q = closestOnSegment(p, ring[i], ring[(i + 1) % ring.size()]);
            const double distance = std::hypot(q.x - p.x, q.y - p.y);
            if (distance < nearest && onFloor(q, floor, tolerance)) {
                nearest = distance;
                best = q;
            }
        }
    };
    tryRing(floor.outline);
    for (const Polygon& column : floor.columns) tryRing(column);
    return best;
}

// Every sensor moved onto the floor, and any two that land together made one.
std::vector<Point> ontoFloor(const std::vector<Point>& sensors, const Floor& floor, double tolerance) {
    std::vector<Point> moved;
    moved.reserve(sensors.size());
    for (const Point p : sensors) {
        const Point q = ontoFloor(p, floor, tolerance);
        if (std::find(moved.begin(), moved.end(), q) == moved.end()) moved.push_back(q);
    }
    return moved;
}

// The centred square grid over the bounds whose cells' half diagonals are
// within the reach.
std::vector<Point> squareGrid(const Bounds& bounds, double radius) {
    const double side = std::sqrt(2.0) * radius;
    const double width = bounds.right - bounds.left;
    const double height = bounds.top - bounds.bottom;
    const auto columns = static_cast<long long>(std::max(1.0, std::ceil(width / side)));
    const auto rows = static_cast<long long>(std::max(1.0, std::ceil(height / side)));
    std::vector<Point> sensors;
    for (long long i = 0; i < columns; ++i) {
        for (long long j = 0; j < rows; ++j) {
            sensors.push_back(
                {bounds.left + width * (static_cast<double>(i) + 0.5) / static_cast<double>(columns),
                 bounds.bottom + height * (static_cast<double>(j) + 0.5) / static_cast<double>(rows)});
        }
    }
    return sensors;
}

// The fewest layout of the floor's bounding rectangle, as the rectangle's
// own search finds it.
std::vector<Point> boundingRectangleFewest(const Bounds& bounds, double radius, int effort,
                                           std::uint64_t maxSensors) {
    const double width = bounds.right - bounds.left;
    const double height = bounds.top - bounds.bottom;
    std::vector<Point> grid = squareGrid(bounds, radius);
    for (Point& p : grid) p = {p.x - bounds.left, p.y - bounds.bottom};
    FewestOptions options;
    options.length = width;
    options.breadth = height;
    options.radius = radius;
    options.maxSensors = maxSensors;
    options.lowerBound = coveringLowerBound(width, height, radius);
    options.effort = effort;
    std::vector<Point> sensors = findFewest(options, grid).sensors;
    for (Point& p : sensors) p = {p.x + bounds.left, p.y + bounds.bottom};
    return sensors;
}

// Staggered rows along x: √3 r apart along a row, rows 1.5 r apart, every
// other row moved half a step, the whole shifted by the given fractions of
// a step.
std::vector<Point> staggeredRows(const Bounds& bounds, double radius, double alongShift, double acrossShift) {
    const double step = std::sqrt(3.0) * radius;
    const double gap = 1.5 * radius;
    std::vector<Point> sensors;
    const double firstY = bounds.bottom + radius / 2 - acrossShift * gap;
    for (long long row = 0;; ++row) {
        const double y = firstY + static_cast<double>(row) * gap;
        if (y > bounds.top + radius) break;
        const double offset = (row % 2 == 0 ? 0.0 : 0.5) + alongShift;
        for (long long k = -1;; ++k) {
            const double x = bounds.left + (static_cast<double>(k) + offset) * step;
            if (x > bounds.right + step) break;
            sensors.push_back({x, y});
        }
    }
    return sensors;
}

// Adds sensors where the floor is still out of reach (each at the farthest
// point of a cell that reaches too far, unless a sensor added in the same
// round stands within reach of it) until all of it is covered; false when
// that would pass `maxSensors`.
bool coverTheRest(const Floor& floor, std::vector<Point>& sensors, double radius, std::uint64_t maxSensors) {
    std::vector<SensorReach> reaches;
    while (true) {
        if (sensors.empty()) {
            // Anything on the floor starts it: a corner.
            sensors.push_back(floor.outline.front());
        }
        const Coverage coverage = floorCoverage(floor, sensors, radius, &reaches);
        if (coverage.fullyCovered) return true;
        std::vector<Point> added;
        for (const SensorReach& reach : reaches) {
            if (reach.farthest <= radius) continue;
            const bool near = std::any_of(added.begin(), added.end(), [&](Point p) {
                return std::hypot(p.x - reach.point.x, p.y - reach.point.y) <= radius;
            });
            if (!near) added.push_back(reach.point);
        }
        if (added.empty()) added.push_back(coverage.farthestPoint);
        sensors.insert(sensors.end(), added.begin(), added.end());
        if (sensors.size() > maxSensors) return false;
    }
}

// Takes out, one at a time, each sensor the others cover for.
void thin(const Floor& floor, std::vector<Point>& sensors, double radius, int passes) {
    if (sensors.size() > kMostSensorsToThin) return;
    for (int pass = 0; pass < passes; ++pass) {
        bool changed = false;
        for (std::size_t i = sensors.size(); i-- > 0 && sensors.size() > 1;) {
            std::vector<Point> without = sensors;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
            if (floorCoverage(floor, without, radius).fullyCovered) {
                sensors = std::move(without);
                changed = true;
            }
        }
        if (!changed) break;
    }
}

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

}  // namespace

std::uint64_t floorLowerBound(const Floor& floor, double radius) {
    if (!(radius > 0.0)) return 0;
    const double most = floor.columns.empty() && isConvex(floor.outline) ? hexagonArea(radius)
                                                                         : std::numbers::pi * radius * radius;
    const double count = std::ceil(floorArea(floor) / most * (1 - 1e-12));
    return count >= 0x1p63 ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(std::max(1.0, count));
}

FloorLayout planFloor(const Floor& floor, double radius, PlanLayout layout, int effort,
                      std::uint64_t maxSensors) {
    FloorLayout result;
    result.lowerBound = floorLowerBound(floor, radius);
    if (layout == PlanLayout::Report || result.lowerBound > maxSensors) return result;
    const Frame frame = longestWallFrame(floor.outline);
    const Floor local = turned(floor, frame);
    const Bounds bounds = boundsOf(local.outline);
    const double placed = radius * (1 - kPlacementMargin);

    // Every start is moved onto the floor, completed where it leaves floor
    // out of reach and, for the fewest, thinned; the smallest wins. Starts
    // laid over the floor's bounds would be far too many for a thin floor
    // across a wide box: such a floor starts from sensors at its farthest
    // points alone.
    const double boxSensors = std::ceil((bounds.right - bounds.left) / (std::sqrt(2.0) * placed)) *
                              std::ceil((bounds.top - bounds.bottom) / (std::sqrt(2.0) * placed));
    const bool boxStarts = boxSensors <= kStartsPerAllowedSensor * static_cast<double>(maxSensors);
    std::vector<std::vector<Point>> candidates{boxStarts ? squareGrid(bounds, placed) : std::vector<Point>{}};
    if (layout == PlanLayout::Fewest && boxStarts) {
        candidates.push_back(boundingRectangleFewest(bounds, placed, effort, maxSensors));
        for (const double along : kAlongOffsets) {
            for (const double across : kAcrossOffsets) {
                candidates.push_back(staggeredRows(bounds, placed, along, across));
            }
        }
    }
    for (std::vector<Point>& sensors : candidates) sensors = ontoFloor(sensors, local, tolerance(bounds));
    std::vector<std::vector<Point>> covering;
    for (std::vector<Point>& sensors : candidates) {
        if (sensors.size() <= maxSensors && coverTheRest(local, sensors, placed, maxSensors)) {
            covering.push_back(std::move(sensors));
        }
    }
    if (covering.empty()) return result;
    // Thinning costs a check per sensor: only the smallest few starts get it.
    std::stable_sort(covering.begin(), covering.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    if (layout == PlanLayout::Fewest) {
        covering.resize(std::min(covering.size(), kStartsThinned));
        for (std::vector<Point>& sensors : covering) thin(local, sensors, placed, effort);
        std::stable_sort(covering.begin(), covering.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    }
    const std::vector<Point>& best = covering.front();
    // Back in the drawing's coordinates, checked there at the full reach;
    // a sensor more where rounding left a hair of floor uncovered.
    for (const Point p : best) {
        const Point exact = frame.outOf(p);
        const Point rounded{std::round(exact.x * kWrittenSteps) / kWrittenSteps,
                            std::round(exact.y * kWrittenSteps) / kWrittenSteps};
        result.sensors.push_back(onFloor(rounded, floor, 0.0) ? rounded : exact);
    }
    if (!coverTheRest(floor, result.sensors, radius, maxSensors)) {
        result.sensors.clear();
        return result;
    }
    result.coverage = floorCoverage(floor, result.sensors, radius);
    return result;
}

}  // namespace sensor_layout
