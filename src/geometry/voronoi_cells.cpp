/*
 * Splits a length by breadth room into one convex cell per sensor, starting from the whole room
 * and clipping it by one other sensor at a time. eachCell holds the common loop; its callers
 * differ in how they choose the sensors to cut by, either rings of a bucket grid round the sensor
 * or a list made beforehand. Results leave through a visitor, which stores the cells or adds them
 * up into a coverage figure. Cells share working buffers, so a polygon is valid only during its
 * visit.
 */
#include "voronoi_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace sensor_layout {
namespace {

// Looking at the vertices alone is enough: distance from a point is a convex function, so over a
// convex cell it is largest at a vertex. An empty polygon gives 0 and p itself.
double farthestFrom(const std::vector<Point>& polygon, Point p, Point& where) {
    double farthest = 0.0;
    where = p;
    for (const Point v : polygon) {
        const double away = distance(v, p);
        if (away > farthest) {
            farthest = away;
            where = v;
        }
    }
    return farthest;
}

// Cuts sensor i's cell by sensor j. False when j stands at i's place and
// comes first: the first of sensors at one place takes the cell.
bool cutBy(std::vector<Point>& polygon, std::vector<Point>& scratch, const std::vector<Point>& sensors,
           std::size_t i, std::size_t j) {
    const Point p = sensors[i];
    const Point q = sensors[j];
    // Equal places have no bisector, so the index decides. With sensors 2 and 5 at one place,
    // cutting 2 by 5 leaves the cell as it is and returns true, while cutting 5 by 2 returns
    // false.
    if (q.x == p.x && q.y == p.y) return j > i;
    clipToNearer(polygon, scratch, p, q);
    return true;
}

// Each sensor's cell: the room, cut by the sensors `cut(i, polygon,
// scratch)` chooses, and visited unless that finds an earlier sensor at the
// same place (it returns false).
template <typename Cut>
void eachCell(const std::vector<Point>& sensors, double length, double breadth, const CellVisitor& visit,
              Cut cut) {
    const std::vector<Point> room = {{0.0, 0.0}, {length, 0.0}, {length, breadth}, {0.0, breadth}};
    std::vector<Point> polygon;
    std::vector<Point> scratch;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        polygon = room;
        if (!cut(i, polygon, scratch)) continue;
        Point farthestPoint;
        const double farthest = farthestFrom(polygon, sensors[i], farthestPoint);
        visit(i, polygon, farthest, farthestPoint);
    }
}

// Sensors sorted into square buckets over the room.
struct Buckets {
    double size = 1.0;
    std::int64_t columns = 1;
    std::int64_t rows = 1;
    // Bucket b, numbered row * columns + column, owns the members from start[b] up to but not
    // including start[b + 1].
    std::vector<std::size_t> start;  // per bucket, into `members`, plus one
    std::vector<std::size_t> members;

    // Clamped, so that a sensor on the far wall still has a bucket: with 5 columns of size 2, x =
    // 10 gives 5 and is put in column 4.
    std::int64_t column(double x) const {
        return std::clamp(static_cast<std::int64_t>(std::floor(x / size)), std::int64_t{0}, columns - 1);
    }
    std::int64_t row(double y) const {
        return std::clamp(static_cast<std::int64_t>(std::floor(y / size)), std::int64_t{0}, rows - 1);
    }
};

// Buckets of about `size` a side, and never more than 4096 along a side.
Buckets bucketSensors(const std::vector<Point>& sensors, double length, double breadth, double size) {
    Buckets buckets;
    const double extent = std::max(length, breadth);
    buckets.size = std::max(size, extent / 4096.0);
    // Catches a size of zero, infinity or not-a-number: one bucket then spans the longer side, and
    // a room of no extent gets size 1, so the divisions below stay defined.
    if (!(buckets.size > 0.0) || !std::isfinite(buckets.size)) buckets.size = extent > 0 ? extent : 1.0;
    buckets.columns = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(length / buckets.size)));
    buckets.rows = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(breadth / buckets.size)));
    const auto total = static_cast<std::size_t>(buckets.columns * buckets.rows);
    // A counting sort. Counts are kept one place up, so that after the running sum each entry is
    // its bucket's start: sensors in buckets 1, 0, 1 count as 0, 1, 2, sum to 0, 1, 3, and give
    // members 1, 0, 2.
    std::vector<std::size_t> counts(total + 1, 0);
    std::vector<std::size_t> home(sensors.size());
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        home[i] = static_cast<std::size_t>(buckets.row(sensors[i].y) * buckets.columns +
                                           buckets.column(sensors[i].x));
        ++counts[home[i] + 1];
    }
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    // Copied before the next loop, which uses counts as write positions and moves them on.
    buckets.start = counts;
    buckets.members.resize(sensors.size());
    for (std::size_t i = 0; i < sensors.size(); ++i) buckets.members[counts[home[i]]++] = i;
    return buckets;
}

// About two sensors a bucket.
Buckets bucketSensors(const std::vector<Point>& sensors, double length, double breadth) {
    return bucketSensors(sensors, length, breadth,
                         std::sqrt(2.0 * length * breadth / static_cast<double>(sensors.size())));
}

}  // namespace

void forEachCell(const std::vector<Point>& sensors, double length, double breadth, const CellVisitor& visit) {
    if (sensors.empty()) return;
    const Buckets buckets = bucketSensors(sensors, length, breadth);
    eachCell(sensors, length, breadth, visit, [&](std::size_t i, Polygon& polygon, Polygon& scratch) {
        const Point p = sensors[i];
        const std::int64_t column = buckets.column(p.x);
        const std::int64_t row = buckets.row(p.y);
        bool duplicate = false;
        const std::int64_t widest = std::max(buckets.columns, buckets.rows);
        for (std::int64_t ring = 0; ring <= widest && !duplicate && !polygon.empty(); ++ring) {
            // Sensors beyond this ring are at least ring * size away; once
            // that passes twice the cell's reach, none of them can cut it.
            Point unused;
            // A bisector lies halfway to the other sensor, so one farther off than twice the
            // cell's reach cannot cut it. The ring counts one less because the sensor may stand at
            // the edge of its own bucket: with size 2 and reach 3, ring 4 is still searched (6 is
            // not above 6) and ring 5 is not (8 is).
            if (ring >= 2 &&
                static_cast<double>(ring - 1) * buckets.size > 2.0 * farthestFrom(polygon, p, unused)) {
                break;
            }
            for (std::int64_t r = row - ring; r <= row + ring && !duplicate; ++r) {
                if (r < 0 || r >= buckets.rows) continue;
                const bool edgeRow = r == row - ring || r == row + ring;
                // Only the rim of the square is new. In ring 3 the top and bottom rows visit seven
                // buckets, and the rows between just the two ends, six columns apart.
                const std::int64_t step = edgeRow ? 1 : 2 * ring;
                for (std::int64_t c = column - ring; c <= column + ring;
                     c += std::max<std::int64_t>(step, 1)) {
                    if (c < 0 || c >= buckets.columns) continue;
                    const auto bucket = static_cast<std::size_t>(r * buckets.columns + c);
                    for (std::size_t k = buckets.start[bucket]; k < buckets.start[bucket + 1]; ++k) {
                        const std::size_t j = buckets.members[k];
                        if (j != i && !cutBy(polygon, scratch, sensors, i, j)) duplicate = true;
                    }
                    if (step == 0) break;
                }
            }
        }
        return !duplicate;
    });
}

std::vector<std::vector<std::size_t>> sensorsWithin(const std::vector<Point>& sensors, double reach,
                                                    double length, double breadth) {
    std::vector<std::vector<std::size_t>> near(sensors.size());
    if (sensors.empty()) return near;
    // The bucket size may be raised above the reach but not below it, and clamping to the grid can
    // only bring two indices closer, so neighbours stay within one bucket of each other.
    const Buckets buckets = bucketSensors(sensors, length, breadth, reach);
    // Buckets at least `reach` a side: the neighbours are in the 3 x 3 round the sensor's own.
    constexpr std::int64_t span = 1;
    std::vector<std::pair<double, std::size_t>> found;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        const Point p = sensors[i];
        found.clear();
        const std::int64_t column = buckets.column(p.x);
        const std::int64_t row = buckets.row(p.y);
        for (std::int64_t r = std::max<std::int64_t>(0, row - span);
             r <= std::min(buckets.rows - 1, row + span); ++r) {
            for (std::int64_t c = std::max<std::int64_t>(0, column - span);
                 c <= std::min(buckets.columns - 1, column + span); ++c) {
                const auto bucket = static_cast<std::size_t>(r * buckets.columns + c);
                for (std::size_t k = buckets.start[bucket]; k < buckets.start[bucket + 1]; ++k) {
                    const std::size_t j = buckets.members[k];
                    if (j == i) continue;
                    const double dx = sensors[j].x - p.x;
                    const double dy = sensors[j].y - p.y;
                    const double squared = dx * dx + dy * dy;
                    // A sensor at exactly the reach counts: 3 and 4 across give 25 against 5 * 5.
                    // Pairs sort by square and then by index, which fixes the order of equals.
                    if (squared <= reach * reach) found.emplace_back(squared, j);
                }
            }
        }
        // Nearest first, so that the cell shrinks early and later cuts are cheap.
        std::sort(found.begin(), found.end());
        near[i].reserve(found.size());
        for (const auto& f : found) near[i].push_back(f.second);
    }
    return near;
}

void forEachCellAmong(const std::vector<Point>& sensors, const std::vector<std::vector<std::size_t>>& near,
                      double length, double breadth, const CellVisitor& visit) {
    eachCell(sensors, length, breadth, visit, [&](std::size_t i, Polygon& polygon, Polygon& scratch) {
        bool duplicate = false;
        // An earlier sensor at the same place is noticed only if the list names it; sensorsWithin
        // does, at distance 0.
        for (const std::size_t j : near[i]) {
            if (!cutBy(polygon, scratch, sensors, i, j)) duplicate = true;
        }
        return !duplicate;
    });
}

std::vector<Cell> voronoiCells(const std::vector<Point>& sensors, double length, double breadth) {
    // Sized beforehand, since a sensor at an earlier one's place gets no visit and keeps this
    // empty cell.
    std::vector<Cell> cells(sensors.size());
    forEachCell(sensors, length, breadth,
                [&cells](std::size_t i, const Polygon& polygon, double farthest, Point farthestPoint) {
                    cells[i] = {polygon, farthest, farthestPoint};
                });
    return cells;
}

Coverage cellCoverage(const std::vector<Point>& sensors, double length, double breadth, double radius,
                      ListProgress* progress) {
    Coverage coverage;
    double covered = 0.0;
    if (progress != nullptr) progress->start("sensors", sensors.size());
    // Cell by cell, none kept: memory stays with the sensors, not their cells.
    forEachCell(sensors, length, breadth,
                [&](std::size_t i, const Polygon& polygon, double farthest, Point farthestPoint) {
                    if (farthest > coverage.farthest) {
                        coverage.farthest = farthest;
                        coverage.farthestPoint = farthestPoint;
                    }
                    // Each disc is counted only inside its own sensor's cell, so where discs
                    // overlap no floor is counted twice.
                    covered += polygonDiscArea(polygon, sensors[i], radius);
                    if (progress != nullptr && (i + 1) % ListProgress::kProgressStride == 0)
                        progress->advance(i + 1);
                });
    if (progress != nullptr) progress->finish();
    coverage.fullyCovered = !sensors.empty() && coverage.farthest <= radius;
    // Full coverage is stated as exactly 1, as the summed areas may round to a little less; the
    // clamp holds a sum that rounds past the floor's area.
    coverage.coveredShare = coverage.fullyCovered ? 1.0 : std::clamp(covered / (length * breadth), 0.0, 1.0);
    return coverage;
}

}  // namespace sensor_layout
