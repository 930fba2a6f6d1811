/*
 * Produces lists of positions for a floor or its bounds, as plain values with no state kept
 * between calls. The square grid is handed to the rectangle search, which also runs once on each
 * box a floor is cut into; the joined result is then thinned along the seams. Staggered rows are
 * computed from the bounds alone and may stand off the floor. Floor samples are points to be
 * covered rather than sensors, and clustering turns such points into centres. Only the joined
 * layout is tested for coverage here, just before its thinning.
 */
#include "floor_starts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "covering_bounds.h"
#include "fewest_search.h"
#include "floor_thinning.h"
#include "floor_validation.h"

namespace sensor_layout {

// A square of side √2 r has a half diagonal of r, so a sensor at its centre reaches its corners.
// Rounding the counts up shrinks the cells to fit: with radius 1 over bounds 3 by 2 from the
// origin, the side is 1.414, giving 3 columns and 2 rows of 1 by 1 cells, with sensors at x 0.5,
// 1.5, 2.5 and y 0.5, 1.5.
std::vector<Point> squareGrid(const Box& bounds, double radius) {
    const double side = std::sqrt(2.0) * radius;
    const double width = bounds.right - bounds.left;
    const double height = bounds.top - bounds.bottom;
    // At least one column and one row, so that bounds with no width or height still get a sensor.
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

// The search is told only the length and breadth, so the grid goes in measured from the bounds'
// lower left corner and the answer is moved back by the same amount.
std::vector<Point> boundingRectangleFewest(const Box& bounds, double radius, int effort,
                                           std::uint64_t maxSensors, bool thorough) {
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
    // These layouts are mostly starts, laid for every room and every part
    // of one, and the floor's own search thins them: the rectangle's exact
    // polish and thinning would cost more than they gain, unless the floor
    // is the rectangle itself or a large part of the floor.
    options.thorough = thorough;
    std::vector<Point> sensors = findFewest(options, grid).sensors;
    for (Point& p : sensors) p = {p.x + bounds.left, p.y + bounds.bottom};
    return sensors;
}

// Sweeps the bands upwards. The L with corners (0,0), (4,0), (4,2), (2,2), (2,5), (0,5) has
// heights 0, 2 and 5: the lower band runs from x 0 to 4 and the upper from 0 to 2, so it gives two
// parts, 4 by 2 and 2 by 3. With `across`, x and y are swapped first and the same L gives 2 by 5
// and 2 by 2.
std::vector<Box> rectangleParts(const Floor& floor, bool across) {
    if (!floor.columns.empty()) return {};
    Polygon ring = floor.outline;
    if (across) {
        for (Point& p : ring) p = {p.y, p.x};
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        // Compared exactly: a wall tilted by one rounding leaves the floor without parts, so a
        // floor turned to its frame may need its corners rounded to a grid first.
        if (a.x != b.x && a.y != b.y) return {};
    }
    std::vector<double> heights;
    for (const Point p : ring) heights.push_back(p.y);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<Box> parts;
    std::vector<std::size_t> open;  // parts reaching the band's bottom
    for (std::size_t band = 0; band + 1 < heights.size(); ++band) {
        const double bottom = heights[band];
        const double top = heights[band + 1];
        // Taken between two neighbouring corner heights, so that each upright wall either spans
        // the whole band or misses it, and the crossings of a closed outline pair up.
        const double middle = (bottom + top) / 2;
        // Where the band's middle line crosses the walls, in order: runs in
        // and out of the floor.
        std::vector<double> crossings;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i];
            const Point b = ring[(i + 1) % ring.size()];
            if (a.x == b.x && (a.y < middle) != (b.y < middle)) crossings.push_back(a.x);
        }
        std::sort(crossings.begin(), crossings.end());
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const double left = crossings[k];
            const double right = crossings[k + 1];
            // Exact equality suffices, since a run that continues is bounded by the same wall
            // coordinates. Indices are kept rather than pointers because adding a part may move
            // the others in memory.
            const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t j) {
                return parts[j].left == left && parts[j].right == right;
            });
            if (same != open.end()) {
                parts[*same].top = top;
                next.push_back(*same);
            } else {
                next.push_back(parts.size());
                parts.push_back({left, bottom, right, top});
            }
        }
        // Only runs of the band just done can be continued, so a part that stopped lower down is
        // not stretched over a gap.
        open = std::move(next);
    }
    if (across) {
        for (Box& part : parts) part = {part.bottom, part.left, part.top, part.right};
    }
    return parts;
}

std::vector<Point> rectanglesFewest(const Floor& floor, const std::vector<Box>& parts, double radius,
                                    int effort, std::uint64_t maxSensors) {
    std::vector<Point> sensors;
    for (const Box& part : parts) {
        const std::vector<Point> own = boundingRectangleFewest(
            part, radius, effort, maxSensors,
            coveringLowerBound(part.right - part.left, part.top - part.bottom, radius) > kSensorsPerEffort);
        sensors.insert(sensors.end(), own.begin(), own.end());
        // A result longer than `maxSensors` may leave later parts bare, so its size has to be
        // checked before it is used.
        if (sensors.size() > maxSensors) return sensors;
    }
    // Thinning starts only from a layout that covers the floor; any other is returned as joined.
    if (effort <= 0 || !floorCoverage(floor, sensors, radius).fullyCovered) return sensors;
    std::vector<std::pair<Point, Point>> seams;
    const double nudge = 1e-6 * radius;
    for (const Box& part : parts) {
        const Point corners[] = {{part.left, part.bottom},
                                 {part.right, part.bottom},
                                 {part.right, part.top},
                                 {part.left, part.top}};
        for (std::size_t i = 0; i < 4; ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % 4];
            // Outward from a counter-clockwise rectangle: the right of its edge.
            const double length = distance(b, a);
            // For the edge from (0,0) to (4,0) this is (2, -nudge), just below its middle. Floor
            // there means another part adjoins; a wall there means no seam.
            const Point beyond{(a.x + b.x) / 2 + (b.y - a.y) / length * nudge,
                               (a.y + b.y) / 2 - (b.x - a.x) / length * nudge};
            if (onFloor(beyond, floor, 0.0)) seams.push_back({a, b});
        }
    }
    thin(floor, sensors, radius, 1, [&](Point p) {
        // A sensor more than two reaches from a seam shares no covered spot with one across it, so
        // that overlap cannot make it unneeded.
        return std::any_of(seams.begin(), seams.end(), [&](const auto& seam) {
            const Point q = closestOnSegment(p, seam.first, seam.second);
            return distance(q, p) <= 2 * radius;
        });
    });
    return sensors;
}

// Three neighbours form a triangle of side √3 r, whose centre is r from each, so the pattern
// leaves no gap between rows. Unshifted, the first row stands r/2 above the bottom, the height at
// which neighbouring circles cross there. `radius` must be above 0, or the rows would not advance.
std::vector<Point> staggeredRows(const Box& bounds, double radius, double alongShift, double acrossShift) {
    const double step = std::sqrt(3.0) * radius;
    const double gap = 1.5 * radius;
    std::vector<Point> sensors;
    const double firstY = bounds.bottom + radius / 2 - acrossShift * gap;
    for (long long row = 0;; ++row) {
        const double y = firstY + static_cast<double>(row) * gap;
        if (y > bounds.top + radius) break;
        const double offset = (row % 2 == 0 ? 0.0 : 0.5) + alongShift;
        // Starts a step early and ends up to a step late, so that shifted rows still reach both
        // side walls.
        for (long long k = -1;; ++k) {
            const double x = bounds.left + (static_cast<double>(k) + offset) * step;
            if (x > bounds.right + step) break;
            sensors.push_back({x, y});
        }
    }
    return sensors;
}

std::vector<Point> floorSamples(const Floor& floor, double step) {
    std::vector<Point> points = withoutRepeats(floor.outline);
    const Box bounds = boxOf(floor.outline);
    const double across = std::ceil((bounds.right - bounds.left) / step);
    const double up = std::ceil((bounds.top - bounds.bottom) / step);
    // The spacing is shrunk to fit the bounds: a width of 5 with a step of 2 gives 3 intervals of
    // 1.67. The bounds need some width and height, as both counts are divided by.
    for (double i = 0; i <= across; ++i) {
        for (double j = 0; j <= up; ++j) {
            const Point p{bounds.left + (bounds.right - bounds.left) * i / across,
                          bounds.bottom + (bounds.top - bounds.bottom) * j / up};
            if (onFloor(p, floor, 0.0)) points.push_back(p);
        }
    }
    return points;
}

// With points at 0, 4 and 10 on a line, k 2 and `first` 0, the centres start at 10 and 0; the
// point at 4 joins the latter, which moves to 2. Fewer than `k` centres come back when the points
// run out.
std::vector<Point> clusterCentres(const std::vector<Point>& points, std::size_t k, Point first) {
    std::vector<Point> centres;
    if (points.empty() || k == 0) return centres;
    // Lattice points tie; a point counts as farther or nearer only by more
    // than rounding, so that the same floor drawn elsewhere or turned (its
    // corners a rounding apart) clusters alike, the first in order winning.
    Box bounds;
    for (const Point p : points) bounds.add(p);
    const double hair = 1e-9 * std::max(bounds.right - bounds.left, bounds.top - bounds.bottom);
    std::vector<double> nearest(points.size(), std::numeric_limits<double>::infinity());
    Point next = first;
    double farthest = -1.0;
    for (const Point p : points) {
        if (distance(p, first) > farthest + hair) {
            farthest = distance(p, first);
            next = p;
        }
    }
    while (centres.size() < k) {
        centres.push_back(next);
        farthest = -1.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Holds each point's distance to its nearest centre so far, so a round measures only
            // against the newest one.
            nearest[i] = std::min(nearest[i], distance(points[i], centres.back()));
            if (nearest[i] > farthest + hair) {
                farthest = nearest[i];
                next = points[i];
            }
        }
        if (farthest <= hair) break;  // fewer points than centres
    }
    // Each centre to the middle of its points, as minimax clustering moves them.
    constexpr int kMoves = 8;
    std::vector<std::vector<Point>> groups(centres.size());
    for (int move = 0; move < kMoves; ++move) {
        for (std::vector<Point>& group : groups) group.clear();
        for (const Point p : points) {
            std::size_t best = 0;
            for (std::size_t c = 1; c < centres.size(); ++c) {
                if (distance(p, centres[c]) < distance(p, centres[best]) - hair) best = c;
            }
            groups[best].push_back(p);
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            // A centre left without points stays where it is.
            if (!groups[c].empty()) centres[c] = smallestCircleCentre(groups[c]);
        }
    }
    return centres;
}

}  // namespace sensor_layout
