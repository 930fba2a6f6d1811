#include "covering_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "floor_validation.h"
#include "point_cover.h"

namespace sensor_layout {
namespace {

// Floors whose area bound is at most this may be bounded by covering
// points of the floor exactly as well, for up to kPointCoverRounds rounds.
constexpr std::uint64_t kMostForPointCover = 40;
constexpr std::size_t kPointCoverRounds = 40;
// All the rounds together take at most this many times one round's steps.
constexpr std::uint64_t kPointCoverShares = 4;

// A bound computed in floating point is lowered by a hair before rounding
// up, so that rounding error can never raise it past the true count.
std::uint64_t ceilingBelow(double value) {
    constexpr double kLargest = 9223372036854775808.0;  // 2^63
    const double lowered = value * (1.0 - 1e-12);
    if (!(lowered > 0.0)) return 0;
    if (lowered >= kLargest) return std::uint64_t{1} << 63;
    return static_cast<std::uint64_t>(std::ceil(lowered));
}

// Discs needed to cover both walls of length `along` that stand `across` apart.
double wallBound(double along, double across, double radius) {
    const double reach = across <= std::sqrt(3.0) * radius
                             ? std::sqrt(std::max(0.0, 4 * radius * radius - across * across))
                             : radius;
    return along / reach;
}

}  // namespace

double hexagonArea(double radius) { return 1.5 * std::sqrt(3.0) * radius * radius; }

std::uint64_t coveringLowerBound(double length, double breadth, double radius) {
    if (!(length > 0.0) || !(breadth > 0.0) || !(radius > 0.0)) return 0;
    const double area = length * breadth / hexagonArea(radius);
    const double walls = std::max(wallBound(length, breadth, radius), wallBound(breadth, length, radius));
    return std::max<std::uint64_t>(1, ceilingBelow(std::max(area, walls)));
}

std::uint64_t corridorCount(double length, double breadth, double radius) {
    const double along = std::max(length, breadth);
    const double across = std::min(length, breadth);
    if (!(across > 0.0) || !(radius > 0.0) || across > std::sqrt(3.0) * radius) return 0;
    const double reach = std::sqrt(4 * radius * radius - across * across);
    const double count = std::ceil(along / reach);
    if (!(count < 9223372036854775808.0)) return 0;
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(count));
}

namespace {

// The bound from the floor's shape (a rectangle's own, else its area over
// the most one disc covers), or `farApart` corners' count when more.
std::uint64_t areaBound(const Floor& floor, double radius, std::size_t farApart) {
    // Drawings repeat the first corner to close a ring.
    const Polygon r = withoutRepeats(floor.outline);
    if (floor.columns.empty() && isRectangle(r)) {
        // A rectangle, turned or not: its own bound, which a corridor's two
        // long walls raise above the area's. A turned one's sides a hair
        // short, so that rounding in the corners' coordinates never lifts it.
        const double a = distance(r[1], r[0]);
        const double b = distance(r[2], r[1]);
        const bool upright = (r[0].x == r[1].x || r[0].y == r[1].y) && (r[1].x == r[2].x || r[1].y == r[2].y);
        const double shortBy = upright ? 1.0 : 1 - 1e-9;
        return coveringLowerBound(a * shortBy, b * shortBy, radius);
    }
    // The hexagon inscribed in a disc is the most of a convex polygon of at
    // most six sides one disc covers; of a round room it is not (one disc
    // covers a disc), so any other floor takes the disc itself.
    const double most = floor.columns.empty() && isConvex(r) && sideCount(r) <= 6
                            ? hexagonArea(radius)
                            : std::numbers::pi * radius * radius;
    const double count = std::ceil(floorArea(floor) / most * (1 - 1e-12));
    const std::uint64_t byArea =
        count >= 0x1p63 ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(std::max(1.0, count));
    return std::max<std::uint64_t>(byArea, farApart);
}

}  // namespace

namespace {

// Points of the floor that need `discs` at the least, found by covering
// them exactly and adding the floor those discs leave out, until the discs
// cover the whole floor (then no layout does with fewer, and `covering`
// receives them) or the rounds, the points or the search's steps run out;
// 0 when none are found.
std::uint64_t pointCoverBound(const Floor& floor, double radius, std::uint64_t steps,
                              std::vector<Point>& points, std::vector<Point>& covering) {
    // The corners, and points along every wall half a reach apart.
    points.clear();
    const auto along = [&](const Polygon& ring) {
        const Polygon corners = withoutRepeats(ring);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % corners.size()];
            const auto pieces = static_cast<std::size_t>(std::ceil(distance(a, b) / (radius / 2)));
            for (std::size_t k = 0; k < pieces && points.size() <= kMostCoveredPoints; ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(pieces);
                points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            }
        }
    };
    along(floor.outline);
    for (const Polygon& column : floor.columns) along(column);
    std::sort(points.begin(), points.end(), byXThenY);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() > kMostCoveredPoints) return 0;
    std::uint64_t bound = 0;
    std::vector<SensorReach> reaches;
    const Box box = boxOf(floor.outline);
    // The rounds share a few rounds' steps: one that cannot finish does
    // not run on for every round left.
    std::uint64_t left = kPointCoverShares * steps;
    for (std::size_t round = 0; round < kPointCoverRounds && left > 0; ++round) {
        const PointCover cover = fewestDiscsCovering(points, radius, std::min(steps, left));
        left -= std::min(left, std::max<std::uint64_t>(cover.steps, 1));
        bound = std::max(bound, cover.discs);
        if (!cover.exact) break;
        // Centres outside the floor's box moved onto it, each then nearer
        // every point of the floor than it was.
        std::vector<Point> centres = cover.centres;
        for (Point& c : centres)
            c = {std::clamp(c.x, box.left, box.right), std::clamp(c.y, box.bottom, box.top)};
        if (floorCoverage(floor, centres, radius, &reaches).fullyCovered) {
            covering = std::move(centres);
            break;
        }
        const std::size_t before = points.size();
        for (const SensorReach& reach : reaches) {
            if (reach.farthest > radius && points.size() < kMostCoveredPoints) points.push_back(reach.point);
        }
        if (points.size() == before) break;
    }
    return bound;
}

}  // namespace

std::uint64_t floorLowerBound(const Floor& floor, double radius, std::vector<Point>* witness,
                              std::uint64_t pointCoverSteps, std::vector<Point>* covering) {
    if (!(radius > 0.0)) return 0;
    std::vector<Point> corners = farApartCorners(floor, radius);
    std::uint64_t bound = areaBound(floor, radius, corners.size());
    // The corners prove the bound whenever they reach it.
    if (witness != nullptr && corners.size() == bound && corners.size() > 1) *witness = std::move(corners);
    if (pointCoverSteps > 0 && bound <= kMostForPointCover) {
        std::vector<Point> points;
        std::vector<Point> discs;
        const std::uint64_t covered = pointCoverBound(floor, radius, pointCoverSteps, points, discs);
        if (covered > bound) {
            bound = covered;
            if (witness != nullptr) *witness = std::move(points);
        }
        if (covering != nullptr && !discs.empty() && discs.size() == bound) *covering = std::move(discs);
    }
    return bound;
}

std::size_t sideCount(const Polygon& ring) {
    std::size_t sides = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[(i + ring.size() - 1) % ring.size()];
        const Point b = ring[i];
        const Point c = ring[(i + 1) % ring.size()];
        // A corner on a straight wall makes no side.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0) ++sides;
    }
    return sides;
}

std::vector<Point> farApartCorners(const Floor& floor, double radius) {
    std::vector<Point> corners = withoutRepeats(floor.outline);
    for (const Polygon& column : floor.columns) {
        for (const Point p : withoutRepeats(column)) corners.push_back(p);
    }
    if (corners.size() > kMostCornersForFarApart || !(radius > 0)) return {};
    // More than a diameter apart, with room for rounding: no one disc
    // holds two of them.
    const double apart = 2 * radius * (1 + 1e-9);
    std::vector<Point> best;
    std::vector<Point> chosen;
    // Greedy from each corner in turn, each next the first corner far from
    // all chosen: the largest set found.
    for (std::size_t start = 0; start < corners.size(); ++start) {
        chosen.assign(1, corners[start]);
        for (std::size_t k = 1; k < corners.size(); ++k) {
            const Point p = corners[(start + k) % corners.size()];
            if (std::all_of(chosen.begin(), chosen.end(), [&](Point q) { return distance(p, q) > apart; }))
                chosen.push_back(p);
        }
        if (chosen.size() > best.size()) best = chosen;
    }
    return best;
}

}  // namespace sensor_layout
