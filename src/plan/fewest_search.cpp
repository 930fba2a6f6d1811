#include "fewest_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "covering_bounds.h"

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

std::vector<SensorPoint> rounded(const std::vector<Point>& points) {
    std::vector<SensorPoint> sensors;
    sensors.reserve(points.size());
    for (const Point p : points) sensors.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return sensors;
}

std::vector<Point> widened(const std::vector<SensorPoint>& sensors) {
    std::vector<Point> points;
    points.reserve(sensors.size());
    for (const SensorPoint s : sensors)
        points.push_back({static_cast<double>(s.x), static_cast<double>(s.y)});
    return points;
}

// Points kept inside the floor, so that written coordinates stay in the room.
Point clamped(Point p, double length, double breadth) {
    return {std::clamp(p.x, 0.0, length), std::clamp(p.y, 0.0, breadth)};
}

struct Candidate {
    std::vector<SensorPoint> sensors;
    CellCoverage coverage;
};

// Keeps `points` (rounded to floats) as the best so far if they cover and
// are fewer; returns whether they cover.
bool offer(const std::vector<Point>& points, const FewestOptions& options, Candidate& best) {
    if (points.empty() || points.size() > options.maxSensors) return false;
    if (!best.sensors.empty() && points.size() >= best.sensors.size()) return false;
    std::vector<SensorPoint> sensors = rounded(points);
    const CellCoverage coverage =
        cellCoverage(widened(sensors), options.length, options.breadth, options.radius);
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
struct RowPlan {
    std::uint64_t perRow = 0;
    std::uint64_t rows = 0;
    std::uint64_t total = 0;
};

RowPlan bestRows(double along, double across, double radius, std::uint64_t maxSensors, std::uint64_t skip) {
    std::vector<RowPlan> plans;
    const auto first = static_cast<std::uint64_t>(std::floor(along / (2 * radius))) + 1;
    std::uint64_t fewest = maxSensors;
    for (std::uint64_t n = first; n <= maxSensors; ++n) {
        // Every layout has at least n sensors: past the fewest so far, none can do better.
        if (n > fewest) break;
        const double spacing = along / static_cast<double>(n);
        const double edge = std::sqrt(std::max(0.0, radius * radius - spacing * spacing / 4));
        if (!(edge > 0.0)) continue;
        double rowsNeeded = 1.0;
        if (across > 2 * edge) rowsNeeded = 1.0 + std::ceil((across - 2 * edge) / (radius + edge));
        const double total = rowsNeeded * static_cast<double>(n) + std::floor(rowsNeeded / 2);
        if (total > static_cast<double>(maxSensors)) {
            // More per row only pays while it saves rows; stop once a row alone is too many.
            if (static_cast<double>(n) > static_cast<double>(maxSensors)) break;
            continue;
        }
        const auto rows = static_cast<std::uint64_t>(rowsNeeded);
        plans.push_back({n, rows, static_cast<std::uint64_t>(total)});
        fewest = std::min(fewest, plans.back().total);
        if (rows == 1) break;  // more per row cannot save anything now
    }
    std::stable_sort(plans.begin(), plans.end(),
                     [](const RowPlan& a, const RowPlan& b) { return a.total < b.total; });
    return skip < plans.size() ? plans[skip] : RowPlan{};
}

std::vector<Point> layRows(const RowPlan& plan, double along, double across, double radius, bool swapped) {
    std::vector<Point> points;
    if (plan.rows == 0) return points;
    const double spacing = along / static_cast<double>(plan.perRow);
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
    for (std::uint64_t k = 0; k < plan.rows; ++k) {
        const bool offset = k % 2 == 0;
        const std::uint64_t count = offset ? plan.perRow : plan.perRow + 1;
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

// Searches for `count` sensors that reach no farther than `target`; empty
// when none was found within the budget.
std::vector<Point> searchCount(std::size_t count, const std::vector<Point>& larger,
                               const FewestOptions& options, double target, Random& random) {
    const int restarts = 100 * options.effort;
    const int iterations = 250;
    const double length = options.length;
    const double breadth = options.breadth;
    for (int restart = 0; restart < restarts; ++restart) {
        std::vector<Point> points;
        if (restart % 2 == 1 && larger.size() > count) {
            // The larger layout with sensors taken out at random.
            points = larger;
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
        for (int step = 0; step < iterations; ++step) {
            const std::vector<Point> before = points;
            const double worst = minimaxStep(points, length, breadth);
            if (worst < best * (1 - 1e-9)) {
                best = worst;
                bestPoints = before;
                stale = 0;
            } else if (++stale > 12) {
                // Stuck: shake every sensor a little and go on.
                const double shake = 0.15 * best;
                for (Point& p : points) {
                    p = clamped({p.x + (random.unit() - 0.5) * shake, p.y + (random.unit() - 0.5) * shake},
                                length, breadth);
                }
                stale = 0;
            }
            if (best <= target) return bestPoints;
        }
    }
    return {};
}

}  // namespace

Point smallestCircleCentre(const std::vector<Point>& points) {
    if (points.empty()) return {};
    Point centre = points[0];
    double r2 = 0.0;
    const auto outside = [&](Point p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        return dx * dx + dy * dy > r2 * (1 + 1e-12);
    };
    const auto span = [&](Point a, Point b) {
        centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        r2 = ((a.x - centre.x) * (a.x - centre.x) + (a.y - centre.y) * (a.y - centre.y));
    };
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
                const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
                const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
                centre = {a.x + ux, a.y + uy};
                r2 = ux * ux + uy * uy;
            }
        }
    }
    return centre;
}

std::vector<Point> staggeredRows(double length, double breadth, double radius, std::uint64_t maxSensors) {
    const bool swapped = breadth > length;
    const double along = swapped ? breadth : length;
    const double across = swapped ? length : breadth;
    return layRows(bestRows(along, across, radius, maxSensors, 0), along, across, radius, swapped);
}

FewestLayout findFewest(const FewestOptions& options, const std::vector<SensorPoint>& coveringGrid) {
    Candidate best;
    offer(widened(coveringGrid), options, best);
    // A row on the centre line is the best there is for a corridor.
    for (std::uint64_t extra = 0; extra < 3; ++extra) {
        if (offer(corridorRow(options.length, options.breadth, options.radius, extra), options, best)) break;
    }
    // Staggered rows both ways round, the best few per-row counts each, until one covers as written.
    for (const bool swapped : {false, true}) {
        const double along = swapped ? options.breadth : options.length;
        const double across = swapped ? options.length : options.breadth;
        for (std::uint64_t skip = 0; skip < 4; ++skip) {
            const RowPlan plan = bestRows(along, across, options.radius, options.maxSensors, skip);
            if (plan.rows == 0) break;
            if (!best.sensors.empty() && plan.total >= best.sensors.size()) break;
            if (offer(layRows(plan, along, across, options.radius, swapped), options, best)) break;
        }
    }
    // Fewer sensors than that, while the counts are small enough to search.
    const std::uint64_t searchUpTo = 100 * static_cast<std::uint64_t>(options.effort);
    Random random(0x5eed5eedULL);
    // Aim a hair inside the reach, so that rounding to floats keeps coverage.
    const double target = options.radius * (1 - 1e-6);
    while (!best.sensors.empty() && best.sensors.size() <= searchUpTo &&
           best.sensors.size() > std::max<std::uint64_t>(options.lowerBound, 1)) {
        const std::vector<Point> found =
            searchCount(best.sensors.size() - 1, widened(best.sensors), options, target, random);
        if (found.empty() || !offer(found, options, best)) break;
    }
    return {best.sensors, best.coverage};
}

}  // namespace sensor_layout
