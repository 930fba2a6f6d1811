#include "fewest_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "covering_bounds.h"
#include "floor_coverage.h"
#include "minimax_polish.h"
#include "voronoi_cells.h"

namespace sensor_layout {
namespace {

// A fixed-sequence generator (splitmix64), the same on every platform,
// unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// The search's tuning, each found by trying squares of 2 to 30 sensors at
// their best known reach:
// - a restart runs at most this many minimax steps; nearly every restart
//   that reaches the target does so well within it;
constexpr int kStepsPerRestart = 250;
// - after this many steps without a gain the layout is stuck in a local
//   optimum, and each sensor is shaken by up to this share of the reach;
constexpr int kStepsBeforeShake = 12;
constexpr double kShakeShare = 0.15;
// - a step counts as a gain only when it shrinks the reach by more than
//   rounding could;
constexpr double kLeastGain = 1e-9;
// - the search aims this share inside the reach, so that rounding the
//   coordinates to floats keeps the layout covering;
constexpr double kTargetMargin = 1e-6;
// - a corridor's single row is tried with up to this many sensors more
//   than its closed-form count, for rounding at the walls;
constexpr std::uint64_t kCorridorExtras = 3;
// - staggered rows try this many of their best per-row counts each way
//   round, as the best on paper may not cover once rounded;
constexpr std::uint64_t kRowPlansTried = 4;
// - the exact polish of each restart takes at most this many steps (most
//   reach a local optimum well within it);
constexpr int kPolishSteps = 100;
// - the polish solves a linear program on every sensor near the farthest
//   corners, whose cost grows as the count's cube; past this count it
//   costs more than the restarts it would replace;
constexpr std::size_t kPolishedUpTo = 32;
// - and only for a restart whose cheap steps ended within this factor of
//   the target; the others seldom polish down to it;
constexpr double kPolishedWithin = 1.015;
// - the best layout so far is shaken by up to this share of its reach to
//   start a restart near it;
constexpr double kRestartShake = 0.5;
// - a layout of more sensors than the first effort searches, up to this
//   many, is thinned a sensor at a time instead, alike at every effort, so
//   that a larger effort starts its search where a smaller one did; past
//   this many each cheap step costs more than one sensor saved is worth;
constexpr std::size_t kThinnedFrom = kSensorsPerEffort;
constexpr std::size_t kThinnedUpTo = 2000;
// - each sensor taken out gets at most this many cheap steps to cover
//   again (those that do mostly need a few hundred), and all of them
//   together at most this many sensors' moves, a couple of seconds at most
//   however many sensors the slack lets go;
constexpr int kThinningSteps = 2000;
constexpr double kThinningMoves = 6e6;
// - when the sensor with the least floor cannot go, the one with the next
//   least is tried, up to this many in all;
constexpr std::size_t kThinningTries = 2;
// - the gap closes over hundreds of steps, each sensor drifting a little
//   way each: moving it this far past its smallest circle's centre nearly
//   halves the steps, and more makes the rows ripple;
constexpr double kOverRelaxation = 1.6;
// - a sensor's cell is cut only by the sensors within this many reaches of
//   it (a cell that reaches less than half as far cannot be cut by any
//   other), found again after this many steps, in which none moves far;
constexpr double kNeighbourReach = 2.5;
constexpr int kNeighboursKeptFor = 20;
// - the generator's seed: any fixed value gives the same layout everywhere.
constexpr std::uint64_t kSeed = 0x5eed5eedULL;

// Points kept inside the floor, so that written coordinates stay in the room.
Point clamped(Point p, double length, double breadth) {
    return {std::clamp(p.x, 0.0, length), std::clamp(p.y, 0.0, breadth)};
}

struct Candidate {
    std::vector<Point> sensors;  // as written
    Coverage coverage;
};

// Keeps `points` (rounded to floats) as the best so far if they cover, are
// fewer and number at most `limit`; returns whether they cover.
bool offer(const std::vector<Point>& points, const FewestOptions& options, std::uint64_t limit,
           Candidate& best) {
    if (points.empty() || points.size() > limit) return false;
    if (!best.sensors.empty() && points.size() >= best.sensors.size()) return false;
    std::vector<Point> sensors = written(points);
    const Coverage coverage =
        cellCoverage(sensors, options.length, options.breadth, options.radius, options.progress);
    if (!coverage.fullyCovered) return false;
    best = {std::move(sensors), coverage};
    return true;
}

std::vector<Point> corridorRow(double length, double breadth, double radius, std::uint64_t extra) {
    const std::uint64_t count = corridorCount(length, breadth, radius);
    if (count == 0) return {};
    const std::uint64_t n = count + extra;
    std::vector<Point> points;
    const bool alongLength = length >= breadth;
    const double along = alongLength ? length : breadth;
    const double across = alongLength ? breadth : length;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double at = (static_cast<double>(i) + 0.5) * along / static_cast<double>(n);
        points.push_back(alongLength ? Point{at, across / 2} : Point{across / 2, at});
    }
    return points;
}

// Staggered rows along `along`: rows of n sensors (centred, spacing along/n)
// alternate with rows of n + 1 (the same spacing, the ends on the walls).
// Rows stand `gap` apart and the outer ones `edge` from the walls. With
// spacing s and e = √(r² − s²/4), the walls are covered while the edge is
// at most e, and the floor between rows while the gap is at most r + e.
// Or, zigzag, every row of n with spacing along/(n − ½), each row's first
// or last on a wall in turn: the same reach at the walls for half a
// sensor less a row, which pays when along/s lies just above a whole
// number (a corridor a little wider than √3 r: two such rows).
struct RowPlan {
    std::uint64_t perRow = 0;
    std::uint64_t rows = 0;
    std::uint64_t total = 0;
    bool zigzag = false;
};

double rowSpacing(double along, std::uint64_t perRow, bool zigzag) {
    return along / (static_cast<double>(perRow) - (zigzag ? 0.5 : 0.0));
}

RowPlan bestRows(double along, double across, double radius, std::uint64_t maxSensors, std::uint64_t skip,
                 bool zigzag) {
    std::vector<RowPlan> plans;
    const auto first = static_cast<std::uint64_t>(std::floor(along / (2 * radius))) + 1;
    std::uint64_t fewest = maxSensors;
    for (std::uint64_t n = first; n <= maxSensors; ++n) {
        // Every layout has at least n sensors: past the fewest so far, none can do better.
        if (n > fewest) break;
        const double spacing = rowSpacing(along, n, zigzag);
        const double edge = std::sqrt(std::max(0.0, radius * radius - spacing * spacing / 4));
        if (!(edge > 0.0)) continue;
        double rowsNeeded = 1.0;
        if (across > 2 * edge) rowsNeeded = 1.0 + std::ceil((across - 2 * edge) / (radius + edge));
        // A zigzag of one row is a plain row, which the plain plans hold.
        if (zigzag && rowsNeeded < 2) break;
        const double total =
            rowsNeeded * static_cast<double>(n) + (zigzag ? 0.0 : std::floor(rowsNeeded / 2));
        if (total > static_cast<double>(maxSensors)) {
            // More per row only pays while it saves rows; stop once a row alone is too many.
            if (static_cast<double>(n) > static_cast<double>(maxSensors)) break;
            continue;
        }
        const auto rows = static_cast<std::uint64_t>(rowsNeeded);
        plans.push_back({n, rows, static_cast<std::uint64_t>(total), zigzag});
        fewest = std::min(fewest, plans.back().total);
        if (rows == 1) break;  // more per row cannot save anything now
    }
    std::stable_sort(plans.begin(), plans.end(),
                     [](const RowPlan& a, const RowPlan& b) { return a.total < b.total; });
    return skip < plans.size() ? plans[static_cast<std::size_t>(skip)] : RowPlan{};
}

std::vector<Point> layRows(const RowPlan& plan, double along, double across, double radius, bool swapped) {
    std::vector<Point> points;
    if (plan.rows == 0) return points;
    const double spacing = rowSpacing(along, plan.perRow, plan.zigzag);
    const double edge = std::sqrt(std::max(0.0, radius * radius - spacing * spacing / 4));
    std::vector<double> heights;
    if (plan.rows == 1) {
        heights.push_back(across / 2);
    } else {
        // Edge and gap shrunk alike until the rows just span the breadth.
        const double full = 2 * edge + static_cast<double>(plan.rows - 1) * (radius + edge);
        const double scale = std::min(1.0, across / full);
        const double e = edge * scale;
        const double gap = (across - 2 * e) / static_cast<double>(plan.rows - 1);
        for (std::uint64_t k = 0; k < plan.rows; ++k) heights.push_back(e + gap * static_cast<double>(k));
    }
    // Rows and sensors number at most maxSensors, which any size_t holds.
    for (std::size_t k = 0; k < static_cast<std::size_t>(plan.rows); ++k) {
        const bool offset = k % 2 == 0;
        const std::uint64_t count = offset || plan.zigzag ? plan.perRow : plan.perRow + 1;
        for (std::uint64_t i = 0; i < count; ++i) {
            const double at =
                offset ? (static_cast<double>(i) + 0.5) * spacing : static_cast<double>(i) * spacing;
            const double x = std::min(at, along);
            points.push_back(swapped ? Point{heights[k], x} : Point{x, heights[k]});
        }
    }
    return points;
}

// The largest reach any sensor needs, and each sensor moved to the centre
// of the smallest circle round its cell: the move that most shrinks that
// cell's reach while its neighbours stay put.
double minimaxStep(std::vector<Point>& points, double length, double breadth) {
    const std::vector<Cell> cells = voronoiCells(points, length, breadth);
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        worst = std::max(worst, cells[i].farthest);
        if (!cells[i].vertices.empty()) points[i] = smallestCircleCentre(cells[i].vertices);
    }
    return worst;
}

// A cheap step for a large layout: cells cut only by each sensor's `near`
// ones, and each sensor moved past its smallest circle's centre. Returns the
// largest reach of the cells before the move, never less than the exact one.
double relaxedStep(std::vector<Point>& points, const std::vector<std::vector<std::size_t>>& near,
                   double length, double breadth) {
    std::vector<Point> moved = points;
    double worst = 0.0;
    forEachCellAmong(
        points, near, length, breadth, [&](std::size_t i, const Polygon& cell, double farthest, Point) {
            worst = std::max(worst, farthest);
            const Point p = points[i];
            const Point centre = smallestCircleCentre(cell);
            moved[i] =
                clamped({p.x + kOverRelaxation * (centre.x - p.x), p.y + kOverRelaxation * (centre.y - p.y)},
                        length, breadth);
        });
    points = std::move(moved);
    return worst;
}

// Searches for `count` sensors that reach no farther than `target`; empty
// when none was found within the budget. Restarts take turns: fresh random
// points, the larger layout with a sensor taken out (each in turn), the
// best layout of this count so far shaken, and fresh random points again.
// Each is moved by the cheap smallest-circle steps, then, for small counts,
// polished by exact steps (the shaken ones only polished).
std::vector<Point> searchCount(std::size_t count, const std::vector<Point>& larger,
                               const FewestOptions& options, double target) {
    // Each count has its own sequence, so that a larger effort repeats the
    // restarts of a smaller one before its own: it finds every layout the
    // smaller effort finds, and more effort never means more sensors.
    Random random(kSeed ^ (static_cast<std::uint64_t>(count) * 0x9e3779b97f4a7c15ULL));
    const int restarts = kRestartsPerEffort * options.effort;
    const double length = options.length;
    const double breadth = options.breadth;
    std::vector<Point> kept;
    double keptReach = std::numeric_limits<double>::infinity();
    const bool polished = options.thorough && count <= kPolishedUpTo;
    for (int restart = 0; restart < restarts; ++restart) {
        if (options.search != nullptr) options.search->searching(larger.size(), count, restart, restarts);
        std::vector<Point> points;
        const int turns = polished ? 4 : 2;
        const int turn = restart % turns;
        if (turn == 2 && !kept.empty()) {
            points = kept;
            const double shake = kRestartShake * keptReach;
            for (Point& p : points) {
                p = clamped({p.x + (random.unit() - 0.5) * shake, p.y + (random.unit() - 0.5) * shake},
                            length, breadth);
            }
        } else {
            if (turn == 1 && larger.size() > count) {
                points = larger;
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(
                                                  static_cast<std::size_t>(restart / turns) % points.size()));
                while (points.size() > count) {
                    points.erase(points.begin() + static_cast<std::ptrdiff_t>(random.next() % points.size()));
                }
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    points.push_back({random.unit() * length, random.unit() * breadth});
            }
            double best = std::numeric_limits<double>::infinity();
            std::vector<Point> bestPoints = points;
            int stale = 0;
            for (int step = 0; step < kStepsPerRestart; ++step) {
                const std::vector<Point> before = points;
                const double worst = minimaxStep(points, length, breadth);
                if (worst < best * (1 - kLeastGain)) {
                    best = worst;
                    bestPoints = before;
                    stale = 0;
                } else if (++stale > kStepsBeforeShake) {
                    // Stuck: shake every sensor a little and go on.
                    const double shake = kShakeShare * best;
                    for (Point& p : points) {
                        p = clamped(
                            {p.x + (random.unit() - 0.5) * shake, p.y + (random.unit() - 0.5) * shake},
                            length, breadth);
                    }
                    stale = 0;
                }
                if (best <= target) return bestPoints;
            }
            // Only a start near enough to the target is worth the polish.
            if (!polished || best > kPolishedWithin * target) continue;
            points = std::move(bestPoints);
        }
        const double reach = polishReach(points, length, breadth, kPolishSteps, target);
        if (reach <= target) return points;
        if (reach < keptReach) {
            keptReach = reach;
            kept = std::move(points);
        }
    }
    return {};
}

// Takes sensors out of a large layout one at a time while the rest, spread
// again by the cheap steps, still cover. Staggered rows end in sensors on
// the walls, each with half its disc outside the room: the sensor with the
// least floor in its cell goes first, and its neighbours close up round the
// gap, which the small slack of rows rounded to whole counts can absorb.
void thin(const FewestOptions& options, std::uint64_t limit, double target, Candidate& best) {
    const double length = options.length;
    const double breadth = options.breadth;
    const double reach = kNeighbourReach * options.radius;
    double movesLeft = kThinningMoves;
    while (best.sensors.size() > kThinnedFrom && best.sensors.size() <= kThinnedUpTo &&
           best.sensors.size() > options.lowerBound && movesLeft > 0) {
        if (options.search != nullptr)
            options.search->searching(best.sensors.size(), best.sensors.size() - 1, 0, 1);
        const std::vector<Cell> cells = voronoiCells(best.sensors, length, breadth);
        std::vector<std::pair<double, std::size_t>> byArea;
        byArea.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            byArea.emplace_back(std::abs(signedArea(cells[i].vertices)), i);
        const std::size_t tries = std::min(kThinningTries, byArea.size());
        std::sort(byArea.begin(), byArea.end());
        bool thinned = false;
        for (std::size_t t = 0; t < tries && !thinned && movesLeft > 0; ++t) {
            std::vector<Point> points = best.sensors;
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(byArea[t].second));
            std::vector<std::vector<std::size_t>> near;
            bool covers = false;
            GapClosing closing;
            for (int step = 0; step < kThinningSteps && !closing.stalled(step) && movesLeft > 0 && !covers;
                 ++step) {
                if (step % kNeighboursKeptFor == 0) near = sensorsWithin(points, reach, length, breadth);
                movesLeft -= static_cast<double>(points.size());
                std::vector<Point> before = points;
                const double worst = relaxedStep(points, near, length, breadth);
                closing.see(step, worst);
                if (worst <= target) {
                    points = std::move(before);
                    covers = true;
                }
            }
            thinned = covers && offer(points, options, limit, best);
        }
        if (!thinned) return;
    }
}

}  // namespace

std::string searchStatus(std::uint64_t bestCount, std::uint64_t count, int restart, int restarts) {
    return "searching for a layout of " + std::to_string(count) + " sensors (start " +
           std::to_string(restart + 1) + " of " + std::to_string(restarts) + "); " +
           std::to_string(bestCount) + " cover so far";
}

FewestLayout findFewest(const FewestOptions& options, const std::vector<Point>& coveringGrid) {
    // A layout over the limit that the search can start from is kept too:
    // fewer sensors may be found within it. What is returned keeps to it.
    const std::uint64_t searchUpTo = kSensorsPerEffort * static_cast<std::uint64_t>(options.effort);
    const std::uint64_t limit = std::max(options.maxSensors, searchUpTo);
    Candidate best;
    offer(coveringGrid, options, limit, best);
    // A row on the centre line is the best there is for a corridor.
    for (std::uint64_t extra = 0; extra < kCorridorExtras; ++extra) {
        if (offer(corridorRow(options.length, options.breadth, options.radius, extra), options, limit,
                  best)) {
            break;
        }
    }
    // Staggered rows both ways round, the best few per-row counts each, until one covers as written.
    // Rows that just cover on paper can fail once their coordinates are
    // rounded to floats, and a large room would then be planned again and
    // again: they are laid for a reach short by the most a point can move
    // when it is written.
    const double extent = std::max(options.length, options.breadth);
    const double rowRadius = options.radius - std::sqrt(2.0) * extent * 0x1p-24;
    const auto offerRows = [&](bool zigzag) {
        for (const bool swapped : {false, true}) {
            const double along = swapped ? options.breadth : options.length;
            const double across = swapped ? options.length : options.breadth;
            for (std::uint64_t skip = 0; skip < kRowPlansTried; ++skip) {
                const RowPlan plan = bestRows(along, across, rowRadius, limit, skip, zigzag);
                if (plan.rows == 0) break;
                if (!best.sensors.empty() && plan.total >= best.sensors.size()) break;
                if (offer(layRows(plan, along, across, rowRadius, swapped), options, limit, best)) break;
            }
        }
    };
    offerRows(false);
    // Fewer sensors than that: large layouts thinned, then, while the counts
    // are small enough, searched. Aim a hair inside the reach, so that
    // rounding to floats keeps coverage.
    const double target = options.radius * (1 - kTargetMargin);
    if (options.effort > 0 && options.thorough) {
        // A zigzag that beats the rows is the better start for thinning,
        // which aims short by the most writing can move a sensor, as the
        // rows do: a large layout found would otherwise fail as written.
        if (best.sensors.size() > kThinnedFrom) offerRows(true);
        thin(options, limit, std::min(target, rowRadius * (1 - kTargetMargin)), best);
    }
    while (!best.sensors.empty() && best.sensors.size() <= searchUpTo &&
           best.sensors.size() > std::max<std::uint64_t>(options.lowerBound, 1)) {
        const std::vector<Point> found = searchCount(best.sensors.size() - 1, best.sensors, options, target);
        if (found.empty() || !offer(found, options, limit, best)) break;
    }
    // Zigzag rows come last: the search does better from the plain rows,
    // which it has always started from, and a zigzag only ever replaces a
    // larger layout.
    offerRows(true);
    if (best.sensors.size() > options.maxSensors) return {};
    return {best.sensors, best.coverage};
}

}  // namespace sensor_layout
