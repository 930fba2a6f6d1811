#include "sight_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>

#include "floor_clearance.h"
#include "floor_plan.h"
#include "portable_trig.h"

namespace sensor_layout {
namespace {

// Spots tried round a point the nearest clear spot does not see: this many
// rings out to the reach, this many spots a ring.
constexpr int kSpotRings = 8;
constexpr int kSpotsARing = 32;

// A greedy start's spots and the points they are to see lie on lattices
// this many to a reach apart, fewer (down to kFewestPerReach) on a floor so
// large that the spots would weigh more than kMostPairs points within
// reach, and coarser still beyond that.
constexpr double kPointsPerReach = 6;
constexpr double kFewestPerReach = 3;
constexpr double kMostPairs = 16e6;

// Rounds of sensors added where the whole layout's certificate still finds
// the floor unseen, before the room is given up as one it cannot certify.
constexpr int kMendingRounds = 8;

}  // namespace

std::vector<Point> sightStart(const Placement& placement, double radius, SightRule rule) {
    const Floor& floor = placement.floor;
    const Floor& ground = placement.standing();
    const Box box = boxOf(floor.outline);
    const double near = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    const SightIndex index = sightIndex(floor, rule);
    const ColumnBoxes groundBoxes = columnBoxes(ground);
    const RingBands groundBands = ringBands(ground.outline);
    const double area = floorArea(floor);
    const auto pairs = [&](double at) {
        const double reach = std::max(radius - at / std::sqrt(2.0), 0.0);
        return area / (at * at) * std::numbers::pi * reach * reach / (at * at);
    };
    double step = radius / kPointsPerReach;
    for (double many = kPointsPerReach - 1; many >= kFewestPerReach && pairs(step) > kMostPairs; --many)
        step = radius / many;
    // A pair's count falls at least as the fourth power of the step.
    if (pairs(step) > kMostPairs) step *= std::sqrt(std::sqrt(pairs(step) / kMostPairs));
    const auto lattice = [&](double apart, const Floor& on, const ColumnBoxes& boxes, const RingBands& bands,
                             bool corners) {
        std::vector<Point> points;
        if (corners) {
            for (const Point p : on.outline) points.push_back(p);
            for (const Polygon& column : on.columns)
                points.insert(points.end(), column.begin(), column.end());
        }
        for (double x = box.left + apart / 2; x < box.right; x += apart) {
            for (double y = box.bottom + apart / 2; y < box.top; y += apart) {
                if (onFloor({x, y}, on, boxes, bands, 0.0)) points.push_back({x, y});
            }
        }
        return points;
    };
    std::vector<Point> spots;
    for (const Point p : lattice(step, ground, groundBoxes, groundBands, placement.clearance <= 0)) {
        if (placement.clearance <= 0 || standsClear(p, ground, placement.clearance)) spots.push_back(p);
    }
    const std::vector<Point> targets = lattice(step, floor, index.columns, index.bands, true);
    // What each spot sees within reach, short by the most a point of the
    // floor lies from the nearest target, so that the floor between them
    // is in reach too.
    // A hair shorter still, so that lattice points at that distance, which
    // tie, are not told apart by the roundings of where the floor lies.
    const double reach = (radius - step / std::sqrt(2.0)) * (1 - 1e-6);
    if (!(reach > 0)) return {};
    // The targets in cells a reach a side, so that a spot looks only at
    // the cells round its own.
    const auto across = static_cast<std::size_t>((box.right - box.left) / reach) + 1;
    const auto up = static_cast<std::size_t>((box.top - box.bottom) / reach) + 1;
    const auto cellOf = [&](double at, double from, std::size_t count) {
        const double i = std::floor((at - from) / reach);
        return !(i > 0) ? std::size_t{0} : std::min(static_cast<std::size_t>(i), count - 1);
    };
    std::vector<std::vector<std::uint32_t>> cells(across * up);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        cells[cellOf(targets[t].y, box.bottom, up) * across + cellOf(targets[t].x, box.left, across)]
            .push_back(static_cast<std::uint32_t>(t));
    }
    std::vector<std::vector<std::uint32_t>> sees(spots.size());
    for (std::size_t s = 0; s < spots.size(); ++s) {
        const std::size_t row = cellOf(spots[s].y, box.bottom, up);
        const std::size_t column = cellOf(spots[s].x, box.left, across);
        for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, up - 1); ++r) {
            for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, across - 1); ++c) {
                for (const std::uint32_t t : cells[r * across + c]) {
                    if (distance(spots[s], targets[t]) <= reach &&
                        seesAlong(spots[s], targets[t], index, near))
                        sees[s].push_back(t);
                }
            }
        }
        // In the targets' order, as a walk of them all would find them.
        std::sort(sees[s].begin(), sees[s].end());
    }
    // Greedy, lazily: a spot's count only falls as points are seen, so the
    // spot on top of the heap whose count is still what the heap holds sees
    // the most (the first such spot on a tie, the heap ordering by spot).
    std::vector<bool> seen(targets.size(), false);
    const auto unseen = [&](std::size_t s) {
        return static_cast<std::size_t>(
            std::count_if(sees[s].begin(), sees[s].end(), [&](std::uint32_t t) { return !seen[t]; }));
    };
    std::vector<std::pair<std::size_t, std::size_t>> heap;  // count, and spot from the last
    heap.reserve(spots.size());
    for (std::size_t s = 0; s < spots.size(); ++s) {
        if (!sees[s].empty()) heap.emplace_back(sees[s].size(), spots.size() - 1 - s);
    }
    std::make_heap(heap.begin(), heap.end());
    std::vector<Point> chosen;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        auto [count, from] = heap.back();
        const std::size_t s = spots.size() - 1 - from;
        const std::size_t now = unseen(s);
        if (now == 0) {
            heap.pop_back();
            continue;
        }
        if (now < count) {
            heap.back().first = now;
            std::push_heap(heap.begin(), heap.end());
            continue;
        }
        heap.pop_back();
        chosen.push_back(spots[s]);
        for (const std::uint32_t t : sees[s]) seen[t] = true;
    }
    // The rest no spot sees: the completion finds them.
    return chosen;
}

SeenLayout coverInSight(const Placement& placement, std::vector<Point>& sensors, double radius,
                        SightRule rule, std::uint64_t maxSensors, bool thinned) {
    const Floor& floor = placement.floor;
    const Box box = boxOf(floor.outline);
    const double same = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    SeenLayout seen;
    const SightIndex index = sightIndex(floor, rule);
    const auto taken = [&](Point spot) {
        return std::any_of(sensors.begin(), sensors.end(),
                           [&](Point p) { return distance(p, spot) <= same; });
    };
    // The spot a sensor goes to see `q`: `q` itself, or with a clearance
    // the nearest clear spot, else the nearest of rings of spots round it
    // that stands clear and sees it.
    const auto spotFor = [&](Point q) -> std::optional<Point> {
        // A gap is a point of the floor: with no ground narrower than the
        // floor, a sensor may stand there, on a wall too.
        if (placement.clearance <= 0) return placement.ground != nullptr ? ontoFloor(q, placement) : q;
        std::optional<Point> spot = nearestClearSpot(q, placement.standing(), placement.clearance, radius);
        if (spot && !taken(*spot) && seesAlong(*spot, q, index, same)) return spot;
        for (int ring = 1; ring <= kSpotRings; ++ring) {
            const double away = radius * ring / kSpotRings;
            for (int k = 0; k < kSpotsARing; ++k) {
                const double angle = 2 * std::numbers::pi * k / kSpotsARing;
                const Point p{q.x + away * portable::cos(angle), q.y + away * portable::sin(angle)};
                if (standsClear(p, placement.standing(), placement.clearance) && !taken(p) &&
                    seesAlong(p, q, index, same))
                    return p;
            }
        }
        return std::nullopt;
    };
    // A sensor for each gap, unless one added for another sees it; false
    // (with `seen` saying why) when a gap has no spot or the layout grows
    // past the most allowed.
    const auto addFor = [&](const std::vector<Point>& gaps) {
        std::vector<Point> added;
        for (const Point q : gaps) {
            const bool seenNow = std::any_of(added.begin(), added.end(), [&](Point p) {
                return distance(p, q) <= radius && seesAlong(p, q, index, same);
            });
            if (seenNow) continue;
            const std::optional<Point> spot = spotFor(q);
            // A spot where a sensor stands already does not see the point:
            // none tried that may stand near it does.
            if (!spot || taken(*spot)) {
                seen.how = Completion::OutOfReach;
                seen.point = q;
                return false;
            }
            added.push_back(*spot);
        }
        sensors.insert(sensors.end(), added.begin(), added.end());
        if (sensors.size() > maxSensors) {
            seen.how = Completion::TooMany;
            return false;
        }
        return true;
    };
    // Only the windows a round leaves open are asked again.
    std::vector<Box> open = sightWindows(floor, radius);
    while (true) {
        const std::vector<Point> gaps = sightGaps(index, sensors, radius, open);
        if (gaps.empty()) break;
        if (!addFor(gaps)) return seen;
    }
    // Takes out each sensor from `first` on, last first, that the others
    // cover for, as asked round its own reach.
    const auto thinFrom = [&](std::size_t first) {
        for (std::size_t i = sensors.size(); i-- > first && sensors.size() > 1;) {
            if (sightCoversWithout(index, sensors, i, radius)) {
                sensors.erase(sensors.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    };
    if (thinned) thinFrom(0);
    // What is written is what the certificate of the whole layout, as it
    // stands, says. The rounds above ask the floor piece by piece (a window,
    // a sensor's reach), and on walls drawn with corners a hair off their
    // line a piece can miss a sliver its neighbour's shadows reveal: where
    // the whole certificate finds the floor unseen, sensors are added
    // there, and those added taken out again where the others still cover,
    // until it is certified.
    std::vector<Point> gaps;
    seen.coverage = sightCoverage(floor, sensors, radius, rule, &gaps);
    for (int round = 0; !seen.coverage.fullyCovered; ++round) {
        if (round == kMendingRounds) {
            seen.how = Completion::Uncertified;
            seen.point = seen.coverage.farthestPoint;
            return seen;
        }
        const std::size_t before = sensors.size();
        if (!addFor(gaps)) return seen;
        const std::vector<Point> mended = sensors;
        if (thinned) thinFrom(before);
        seen.coverage = sightCoverage(floor, sensors, radius, rule, &gaps);
        if (!seen.coverage.fullyCovered && sensors.size() < mended.size()) {
            // Thinned too far: the sensors added, all of them, and on.
            sensors = mended;
            seen.coverage = sightCoverage(floor, sensors, radius, rule, &gaps);
        }
    }
    // The share needs no lattice here: all is covered.
    return seen;
}

}  // namespace sensor_layout
