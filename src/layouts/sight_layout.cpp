#include "sight_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "floor_clearance.h"
#include "floor_plan.h"
#include "portable_trig.h"

namespace sensor_layout {
namespace {

// Spots tried round a point the nearest clear spot does not see: this many
// rings out to the reach, this many spots a ring.
constexpr int kSpotRings = 8;
constexpr int kSpotsARing = 32;

// A greedy start's spots and the points they are to see, this many to a
// reach apart.
constexpr double kSpotsPerReach = 6;
constexpr double kTargetsPerReach = 6;

}  // namespace

std::vector<Point> sightStart(const Placement& placement, double radius, SightRule rule) {
    const Floor& floor = placement.floor;
    const Floor& ground = placement.standing();
    const bool columnsBlock = rule == SightRule::WallsAndColumns;
    const Box box = boxOf(floor.outline);
    const double near = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    const auto lattice = [&](double step, const Floor& on, bool corners) {
        std::vector<Point> points;
        if (corners) {
            for (const Point p : on.outline) points.push_back(p);
            for (const Polygon& column : on.columns)
                points.insert(points.end(), column.begin(), column.end());
        }
        for (double x = box.left + step / 2; x < box.right; x += step) {
            for (double y = box.bottom + step / 2; y < box.top; y += step) {
                if (onFloor({x, y}, on, 0.0)) points.push_back({x, y});
            }
        }
        return points;
    };
    std::vector<Point> spots;
    for (const Point p : lattice(radius / kSpotsPerReach, ground, placement.clearance <= 0)) {
        if (placement.clearance <= 0 || standsClear(p, ground, placement.clearance)) spots.push_back(p);
    }
    const double step = radius / kTargetsPerReach;
    const std::vector<Point> targets = lattice(step, floor, true);
    // What each spot sees within reach, short by the most a point of the
    // floor lies from the nearest target, so that the floor between them
    // is in reach too.
    // A hair shorter still, so that lattice points at that distance, which
    // tie, are not told apart by the roundings of where the floor lies.
    const double reach = (radius - step / std::sqrt(2.0)) * (1 - 1e-6);
    std::vector<std::vector<std::uint32_t>> sees(spots.size());
    for (std::size_t s = 0; s < spots.size(); ++s) {
        for (std::size_t t = 0; t < targets.size(); ++t) {
            if (distance(spots[s], targets[t]) <= reach &&
                seesAlong(spots[s], targets[t], floor, columnsBlock, near))
                sees[s].push_back(static_cast<std::uint32_t>(t));
        }
    }
    std::vector<bool> seen(targets.size(), false);
    std::size_t left = targets.size();
    std::vector<Point> chosen;
    while (left > 0) {
        std::size_t best = spots.size();
        std::size_t most = 0;
        for (std::size_t s = 0; s < spots.size(); ++s) {
            const auto many = static_cast<std::size_t>(
                std::count_if(sees[s].begin(), sees[s].end(), [&](std::uint32_t t) { return !seen[t]; }));
            if (many > most) {
                most = many;
                best = s;
            }
        }
        if (best == spots.size()) break;  // the rest no spot sees: the completion finds them
        chosen.push_back(spots[best]);
        for (const std::uint32_t t : sees[best]) {
            if (!seen[t]) {
                seen[t] = true;
                --left;
            }
        }
    }
    return chosen;
}

SeenLayout coverInSight(const Placement& placement, std::vector<Point>& sensors, double radius,
                        SightRule rule, std::uint64_t maxSensors, bool thinned) {
    const Floor& floor = placement.floor;
    const Box box = boxOf(floor.outline);
    const double same = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    SeenLayout seen;
    const bool columnsBlock = rule == SightRule::WallsAndColumns;
    const auto taken = [&](Point spot) {
        return std::any_of(sensors.begin(), sensors.end(),
                           [&](Point p) { return distance(p, spot) <= same; });
    };
    // The spot a sensor goes to see `q`: `q` itself, or with a clearance
    // the nearest clear spot, else the nearest of rings of spots round it
    // that stands clear and sees it.
    const auto spotFor = [&](Point q) -> std::optional<Point> {
        if (placement.clearance <= 0) return ontoFloor(q, placement);
        std::optional<Point> spot = nearestClearSpot(q, placement.standing(), placement.clearance, radius);
        if (spot && !taken(*spot) && seesAlong(*spot, q, floor, columnsBlock, same)) return spot;
        for (int ring = 1; ring <= kSpotRings; ++ring) {
            const double away = radius * ring / kSpotRings;
            for (int k = 0; k < kSpotsARing; ++k) {
                const double angle = 2 * std::numbers::pi * k / kSpotsARing;
                const Point p{q.x + away * portable::cos(angle), q.y + away * portable::sin(angle)};
                if (standsClear(p, placement.standing(), placement.clearance) && !taken(p) &&
                    seesAlong(p, q, floor, columnsBlock, same))
                    return p;
            }
        }
        return std::nullopt;
    };
    std::vector<Point> gaps;
    while (true) {
        seen.coverage = sightCoverage(floor, sensors, radius, rule, &gaps);
        if (seen.coverage.fullyCovered) break;
        // A sensor for each gap, unless one added for another sees it.
        std::vector<Point> added;
        for (const Point q : gaps) {
            const bool seenNow = std::any_of(added.begin(), added.end(), [&](Point p) {
                return distance(p, q) <= radius && seesAlong(p, q, floor, columnsBlock, same);
            });
            if (seenNow) continue;
            const std::optional<Point> spot = spotFor(q);
            // A spot where a sensor stands already does not see the point:
            // none tried that may stand near it does.
            if (!spot || taken(*spot)) {
                seen.how = Completion::OutOfReach;
                seen.point = q;
                return seen;
            }
            added.push_back(*spot);
        }
        sensors.insert(sensors.end(), added.begin(), added.end());
        if (sensors.size() > maxSensors) {
            seen.how = Completion::TooMany;
            return seen;
        }
    }
    if (!thinned) return seen;
    bool thinnedAny = false;
    for (std::size_t i = sensors.size(); i-- > 0 && sensors.size() > 1;) {
        if (sightCoversWithout(floor, sensors, i, radius, rule)) {
            sensors.erase(sensors.begin() + static_cast<std::ptrdiff_t>(i));
            thinnedAny = true;
        }
    }
    if (thinnedAny) seen.coverage = sightCoverage(floor, sensors, radius, rule);
    return seen;
}

}  // namespace sensor_layout
