#include "floor_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "floor_clearance.h"
#include "floor_validation.h"

namespace sensor_layout {
namespace {

// Where a sensor goes to cover `q`: `q` itself, or with a clearance the
// clear spot nearest it. None when no spot a sensor may stand on is within
// `radius`; then `completed` says whether that holds at the full reach and
// clearance too (the point is out of reach of any layout) or only at those
// a hair short of it that placing uses.
std::optional<Point> spotFor(Point q, const Placement& placement, double radius, double fullRadius,
                             double fullClearance, Completed& completed) {
    if (placement.clearance <= 0) return placement.ground != nullptr ? ontoFloor(q, placement) : q;
    std::optional<Point> spot = nearestClearSpot(q, placement.standing(), placement.clearance, radius);
    if (spot) return spot;
    const bool nowhere =
        !nearestClearSpot(q, placement.standing(), fullClearance * (1 - 1e-9), fullRadius * (1 + 1e-9));
    completed = {nowhere ? Completion::OutOfReach : Completion::AtRoundingLimit, q};
    return std::nullopt;
}

}  // namespace

Frame longestWallFrame(const Polygon& outline) {
    double longest = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        longest = std::max(longest, distance(outline[(i + 1) % outline.size()], outline[i]));
    // Walls as long as the longest but for rounding (a rectangle's two long
    // sides, read from longitude and latitude): the first of them, so that
    // how the floor was written does not turn it round.
    Frame frame;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i];
        const Point b = outline[(i + 1) % outline.size()];
        const double length = distance(b, a);
        if (length >= longest * (1 - kSameLength) && length > 0) {
            frame.origin = a;
            frame.cosine = (b.x - a.x) / length;
            frame.sine = (b.y - a.y) / length;
            break;
        }
    }
    return frame;
}

RoundedFloor roundedInFrame(const Floor& floor, double size) {
    RoundedFloor result{floor, 0.0, 0.0};
    if (!(size > 0) || !std::isfinite(size)) return result;
    // A decimal step, so that a floor drawn in round figures keeps them
    // (2.2 m stays the double nearest 2.2): a power of ten, divided by as
    // an exact whole number where it is below one.
    const int exponent = static_cast<int>(std::floor(std::log10(size * kFrameStep)));
    if (exponent < -22) return result;
    const double tens = std::pow(10.0, std::abs(exponent));
    const double step = exponent < 0 ? 1 / tens : tens;
    const auto onGrid = [&](double v) {
        return exponent < 0 ? std::round(v * tens) / tens : std::round(v / tens) * tens;
    };
    double moved = 0.0;
    const auto round = [&](Polygon& ring) {
        for (Point& p : ring) {
            const Point q{onGrid(p.x), onGrid(p.y)};
            moved = std::max(moved, distance(p, q));
            p = q;
        }
    };
    Floor rounded = floor;
    round(rounded.outline);
    for (Polygon& column : rounded.columns) round(column);
    // Features nearer than a step (a spike, columns all but touching) may
    // not survive it: such a floor is searched as it is.
    if (!floorProblem(rounded).empty()) return result;
    return {std::move(rounded), step, moved};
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

Point ontoFloor(Point p, const Placement& placement) {
    const Floor& floor = placement.standing();
    const auto onIt = [&](Point q) {
        return onFloor(q, floor, placement.standingBoxes(), placement.standingBands(), placement.tolerance);
    };
    if (onIt(p)) return p;
    Point best = floor.outline.front();
    double nearest = std::numeric_limits<double>::infinity();
    const auto tryRing = [&](const Polygon& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point q = closestOnSegment(p, ring[i], ring[(i + 1) % ring.size()]);
            const double away = distance(q, p);
            if (away < nearest && onIt(q)) {
                nearest = away;
                best = q;
            }
        }
    };
    // A point in a column most often has its nearest spot on that column's
    // edge: the columns at the point bound how far the nearest spot is, so
    // that the columns farther than that are passed over. The rest are
    // tried in the floor's order, as if every one were, for the same spot.
    const ColumnBoxes& boxes = placement.standingBoxes();
    double bound = std::numeric_limits<double>::infinity();
    if (boxes.size() > 0) {
        Box at;
        at.add(p);
        std::vector<std::uint32_t> here;
        columnsMeeting(boxes, at, here);
        for (const std::uint32_t c : here) {
            const Polygon& ring = floor.columns[c];
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Point q = closestOnSegment(p, ring[i], ring[(i + 1) % ring.size()]);
                if (distance(q, p) < bound && onIt(q)) bound = distance(q, p);
            }
        }
    }
    tryRing(floor.outline);
    for (std::size_t c = 0; c < floor.columns.size(); ++c) {
        const Box& box = boxes[c];
        const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
        const double dy = std::max({box.bottom - p.y, 0.0, p.y - box.top});
        if (lengthOf(dx, dy) > std::min(bound, nearest)) continue;
        tryRing(floor.columns[c]);
    }
    return best;
}

std::vector<Point> standing(const std::vector<Point>& sensors, const Placement& placement, double radius) {
    std::vector<Point> moved;
    moved.reserve(sensors.size());
    for (const Point p : sensors) {
        std::optional<Point> q = placement.clearance > 0
                                     ? nearestClearSpot(p, placement.standing(), placement.clearance, radius)
                                     : ontoFloor(p, placement);
        if (q && distance(*q, p) > radius) q.reset();
        if (q && std::find(moved.begin(), moved.end(), *q) == moved.end()) moved.push_back(*q);
    }
    return moved;
}

Completed coverTheRest(const Placement& placement, std::vector<Point>& sensors, double radius,
                       std::uint64_t maxSensors, double fullRadius, double fullClearance) {
    const Floor& floor = placement.floor;
    std::vector<SensorReach> reaches;
    Completed completed;
    while (true) {
        if (sensors.empty()) {
            // Anything on the floor starts it: a corner.
            const std::optional<Point> spot =
                spotFor(floor.outline.front(), placement, radius, fullRadius, fullClearance, completed);
            if (!spot) return completed;
            sensors.push_back(*spot);
        }
        const Coverage coverage = floorCoverage(floor, sensors, radius, &reaches);
        if (coverage.fullyCovered) return completed;
        std::vector<Point> added;
        const auto add = [&](Point q) {
            const bool near =
                std::any_of(added.begin(), added.end(), [&](Point p) { return distance(p, q) <= radius; });
            if (near) return true;
            const std::optional<Point> spot =
                spotFor(q, placement, radius, fullRadius, fullClearance, completed);
            if (spot) added.push_back(*spot);
            return spot.has_value();
        };
        for (const SensorReach& reach : reaches) {
            if (reach.farthest > radius && !add(reach.point)) return completed;
        }
        if (added.empty() && !add(coverage.farthestPoint)) return completed;
        sensors.insert(sensors.end(), added.begin(), added.end());
        if (sensors.size() > maxSensors) return {Completion::TooMany, {}};
    }
}

}  // namespace sensor_layout
