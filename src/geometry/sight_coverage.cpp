#include "sight_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "portable_trig.h"

namespace sensor_layout {
namespace {

// An outline of this many corners has its walls in a grid for the segments
// asked about; fewer are asked all, which costs less than the grid.
constexpr std::size_t kWallsIndexed = 64;

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

struct Segment {
    Point a;
    Point b;
};

// The rings that block the view under the rule: the outline, and the
// columns when they block.
Floor blocking(const Floor& floor, bool columnsBlock) {
    return columnsBlock ? floor : Floor{floor.outline, {}};
}

template <typename Visit>
void forEachEdge(const Floor& floor, Visit visit) {
    const auto ring = [&](const Polygon& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i) visit(corners[i], corners[(i + 1) % corners.size()]);
    };
    ring(floor.outline);
    for (const Polygon& column : floor.columns) ring(column);
}

// Where along a -> b (0 at a, 1 at b) it meets the edge p -> q: at the
// edge's ends where they lie on it, else where it crosses the edge.
void meetings(Point a, Point b, Point p, Point q, double tolerance, std::vector<double>& at) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) return;
    const double onLine = tolerance * std::sqrt(length2);
    const double sp = cross(a, b, p);
    const double sq = cross(a, b, q);
    const bool pOn = std::fabs(sp) <= onLine;
    const bool qOn = std::fabs(sq) <= onLine;
    const auto along = [&](Point r) { return ((r.x - a.x) * dx + (r.y - a.y) * dy) / length2; };
    if (pOn) at.push_back(along(p));
    if (qOn) at.push_back(along(q));
    if (!pOn && !qOn && (sp > 0) != (sq > 0)) {
        const double ca = cross(p, q, a);
        const double cb = cross(p, q, b);
        if (ca != cb) at.push_back(ca / (ca - cb));
    }
}

// The pieces a -> b is cut into where it meets the floor's edges, in
// order: `visit(on, end)` with whether each lies on the floor (its middle
// does) and where along a -> b it ends, until `visit` returns false.
template <typename Visit>
void forEachPiece(Point a, Point b, const Floor& floor, double tolerance, Visit visit) {
    std::vector<double> at{0.0, 1.0};
    forEachEdge(floor, [&](Point p, Point q) { meetings(a, b, p, q, tolerance, at); });
    std::sort(at.begin(), at.end());
    double last = 0.0;
    for (const double t : at) {
        if (t <= last + 1e-12 || t > 1.0) continue;
        const double middle = (last + t) / 2;
        const Point m{a.x + (b.x - a.x) * middle, a.y + (b.y - a.y) * middle};
        if (!visit(onFloor(m, floor, tolerance), t)) return;
        last = t;
    }
}

// forEachPiece asking only the index's walls and columns near a -> b:
// an edge whose box is farther from the segment's than the near test's
// margin meets it nowhere on it, so the pieces are the same.
template <typename Visit>
void forEachPiece(Point a, Point b, const SightIndex& index, double tolerance, Visit visit) {
    const Floor& floor = *index.floor;
    const bool columnsBlock = index.rule == SightRule::WallsAndColumns;
    std::vector<double>& at = index.at;
    at.assign({0.0, 1.0});
    const auto edge = [&](const Polygon& ring, std::size_t i) {
        meetings(a, b, ring[i], ring[(i + 1) % ring.size()], tolerance, at);
    };
    const double margin = 2 * tolerance + 0x1p-48 * index.bands.reach;
    const Polygon& outline = floor.outline;
    Box near;
    near.add({std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin});
    near.add({std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin});
    if (index.walls.boxes.empty()) {
        for (std::size_t i = 0; i < outline.size(); ++i) edge(outline, i);
    } else {
        columnsMeeting(index.walls, near, index.wallsFound);
        for (const std::uint32_t i : index.wallsFound) edge(outline, i);
    }
    if (columnsBlock) {
        columnsMeeting(index.columns, near, index.found);
        for (const std::uint32_t c : index.found) {
            const Polygon& column = floor.columns[c];
            for (std::size_t i = 0; i < column.size(); ++i) edge(column, i);
        }
    }
    std::sort(at.begin(), at.end());
    // With no boxes, the columns are not asked: the outline alone blocks.
    const ColumnBoxes& blocking = columnsBlock ? index.columns : index.none;
    double last = 0.0;
    for (const double t : at) {
        if (t <= last + 1e-12 || t > 1.0) continue;
        const double middle = (last + t) / 2;
        const Point m{a.x + (b.x - a.x) * middle, a.y + (b.y - a.y) * middle};
        if (!visit(onFloor(m, floor, blocking, index.bands, tolerance), t)) return;
        last = t;
    }
}

double tolerance(const Floor& floor) { return wallTolerance(boxOf(floor.outline)); }

// Whether the segments cross at a point inside both; where.
bool crossing(const Segment& one, const Segment& other, Point& at) {
    const double d1 = cross(one.a, one.b, other.a);
    const double d2 = cross(one.a, one.b, other.b);
    const double d3 = cross(other.a, other.b, one.a);
    const double d4 = cross(other.a, other.b, one.b);
    if (!(((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))))
        return false;
    const double t = d3 / (d3 - d4);
    at = {one.a.x + (one.b.x - one.a.x) * t, one.a.y + (one.b.y - one.a.y) * t};
    return true;
}

Box segmentBox(const Segment& segment) {
    Box box;
    box.add(segment.a);
    box.add(segment.b);
    return box;
}

// Things sorted into square cells over a box, a list of indices a cell:
// the nearest cell for a place beyond the box.
struct CellGrid {
    Box box;
    double cell = 1.0;
    std::size_t across = 1;
    std::size_t up = 1;
    std::vector<std::vector<std::uint32_t>> cells;

    std::size_t index(double at, double from, std::size_t count) const {
        const double i = std::floor((at - from) / cell);
        return !(i > 0) ? 0 : i >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(i);
    }
    std::size_t cellAt(Point p) const {
        return index(p.y, box.bottom, up) * across + index(p.x, box.left, across);
    }
};

// The part of the segment within the box, when any (Liang and Barsky's
// clipping).
bool clipToBox(Segment& segment, const Box& box) {
    const double dx = segment.b.x - segment.a.x;
    const double dy = segment.b.y - segment.a.y;
    double from = 0.0;
    double to = 1.0;
    const auto side = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > to) return false;
            from = std::max(from, t);
        } else {
            if (t < from) return false;
            to = std::min(to, t);
        }
        return true;
    };
    if (!side(-dx, segment.a.x - box.left) || !side(dx, box.right - segment.a.x) ||
        !side(-dy, segment.a.y - box.bottom) || !side(dy, box.top - segment.a.y))
        return false;
    const Point a = segment.a;
    if (from > 0) segment.a = {a.x + dx * from, a.y + dy * from};
    if (to < 1) segment.b = {a.x + dx * to, a.y + dy * to};
    return true;
}

// The lines sorted into a grid of cells over the floor's box, each line in
// every cell it passes within `near` of (walked in steps of half a cell,
// with the cells round each step), so that the lines through a point are
// found among its cell's.
using LineGrid = CellGrid;

LineGrid lineGrid(const std::vector<Segment>& lines, const Box& box, double near) {
    LineGrid grid;
    grid.box = box;
    const double width = std::max(box.right - box.left, near);
    const double height = std::max(box.top - box.bottom, near);
    const double side = std::clamp(std::sqrt(static_cast<double>(lines.size())), 1.0, 256.0);
    grid.cell = std::max(width, height) / side;
    grid.across = static_cast<std::size_t>(std::ceil(width / grid.cell)) + 1;
    grid.up = static_cast<std::size_t>(std::ceil(height / grid.cell)) + 1;
    grid.cells.resize(grid.across * grid.up);
    // A line is walked only where it passes over the grid (a cell round
    // it): beyond, every step would fall in the same border cells, and a
    // wall across a window a hair wide would take billions of them.
    Box over;
    over.add({box.left - grid.cell, box.bottom - grid.cell});
    over.add({box.right + grid.cell, box.top + grid.cell});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Segment line = lines[i];
        if (!clipToBox(line, over)) continue;
        const double length = distance(line.a, line.b);
        const auto steps = static_cast<std::size_t>(std::ceil(2 * length / grid.cell)) + 1;
        std::size_t lastRow = grid.up;
        std::size_t lastColumn = grid.across;
        for (std::size_t k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(steps);
            const Point p{line.a.x + (line.b.x - line.a.x) * t, line.a.y + (line.b.y - line.a.y) * t};
            const std::size_t row = grid.index(p.y, box.bottom, grid.up);
            const std::size_t column = grid.index(p.x, box.left, grid.across);
            if (row == lastRow && column == lastColumn) continue;
            lastRow = row;
            lastColumn = column;
            for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, grid.up - 1); ++r) {
                for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, grid.across - 1);
                     ++c) {
                    std::vector<std::uint32_t>& here = grid.cells[r * grid.across + c];
                    if (here.empty() || here.back() != i) here.push_back(static_cast<std::uint32_t>(i));
                }
            }
        }
    }
    for (std::vector<std::uint32_t>& here : grid.cells) {
        std::sort(here.begin(), here.end());
        here.erase(std::unique(here.begin(), here.end()), here.end());
    }
    return grid;
}

// The cells a segment passes within a cell of, each once, in order.
void cellsAlong(const LineGrid& grid, const Segment& line, std::vector<std::size_t>& cells) {
    cells.clear();
    const double length = distance(line.a, line.b);
    const auto steps = static_cast<std::size_t>(std::ceil(2 * length / grid.cell)) + 1;
    for (std::size_t k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(steps);
        const Point p{line.a.x + (line.b.x - line.a.x) * t, line.a.y + (line.b.y - line.a.y) * t};
        const std::size_t row = grid.index(p.y, grid.box.bottom, grid.up);
        const std::size_t column = grid.index(p.x, grid.box.left, grid.across);
        for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, grid.up - 1); ++r) {
            for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, grid.across - 1); ++c)
                cells.push_back(r * grid.across + c);
        }
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

}  // namespace

bool sightMatters(const Floor& floor, SightRule rule) {
    if (rule == SightRule::None) return false;
    return !isConvex(floor.outline) || (rule == SightRule::WallsAndColumns && !floor.columns.empty());
}

namespace {

// The directions a sensor's view is cast in: `arcSteps` round, and either
// side of each corner within reach, where the view's end jumps. Unsorted.
std::vector<double> viewAngles(const SightIndex& index, Point sensor, double radius, int arcSteps) {
    const Floor& floor = *index.floor;
    const double near = tolerance(floor);
    constexpr double kPast = 1e-7;  // radians either side of a corner
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(arcSteps));
    for (int k = 0; k < arcSteps; ++k)
        angles.push_back(2 * std::numbers::pi * k / arcSteps - std::numbers::pi);
    const auto past = [&](const Polygon& ring) {
        for (const Point v : ring) {
            const double away = distance(v, sensor);
            if (away <= near || away > radius) continue;
            const double at = portable::atan2(v.y - sensor.y, v.x - sensor.x);
            for (const double each : {at - kPast, at, at + kPast}) angles.push_back(each);
        }
    };
    past(floor.outline);
    if (index.rule == SightRule::WallsAndColumns) {
        Box reach;
        reach.add({sensor.x - radius, sensor.y - radius});
        reach.add({sensor.x + radius, sensor.y + radius});
        std::vector<std::uint32_t> columns;
        columnsMeeting(index.columns, reach, columns);
        for (const std::uint32_t c : columns) past(floor.columns[c]);
    }
    return angles;
}

}  // namespace

Polygon seenReach(const SightIndex& index, Point sensor, double radius) {
    const Floor& floor = *index.floor;
    const double near = tolerance(floor);
    constexpr int kArcSteps = 180;
    std::vector<double> angles = viewAngles(index, sensor, radius, kArcSteps);
    std::sort(angles.begin(), angles.end());
    Polygon seen;
    for (const double angle : angles) {
        const Point far{sensor.x + radius * portable::cos(angle), sensor.y + radius * portable::sin(angle)};
        double end = 0.0;
        forEachPiece(sensor, far, index, near, [&](bool on, double t) {
            if (on) end = t;
            return on;
        });
        const Point p{sensor.x + (far.x - sensor.x) * end, sensor.y + (far.y - sensor.y) * end};
        if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
    }
    if (seen.size() > 1 && seen.front() == seen.back()) seen.pop_back();
    return seen;
}

Polygon seenCover(const SightIndex& index, Point sensor, double radius) {
    const double near = tolerance(*index.floor);
    constexpr int kArcSteps = 720;
    constexpr int kHalvings = 40;
    // A chord of the arc between rays kArcSteps apart lies within the reach
    // by up to this share of it: the arc's ends are pushed out by as much.
    const double outward = 1 / portable::cos(std::numbers::pi / kArcSteps);
    std::vector<double> angles = viewAngles(index, sensor, radius, kArcSteps);
    // One turn, each direction once: a corner straight behind the sensor
    // is at pi, the first ray's -pi, and the two would draw a spike.
    for (double& angle : angles) {
        if (angle >= std::numbers::pi) angle -= 2 * std::numbers::pi;
        if (angle < -std::numbers::pi) angle += 2 * std::numbers::pi;
    }
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    // How far along the ray at `angle` the view ends, 1 at the reach.
    const auto viewEnd = [&](double angle) {
        const Point far{sensor.x + radius * portable::cos(angle), sensor.y + radius * portable::sin(angle)};
        double end = 0.0;
        forEachPiece(sensor, far, index, near, [&](bool on, double t) {
            if (on) end = t;
            return on;
        });
        return end;
    };
    const auto pointAt = [&](double angle, double end) {
        const double scale = end >= 1.0 ? radius * outward : radius * end;
        return Point{sensor.x + scale * portable::cos(angle), sensor.y + scale * portable::sin(angle)};
    };
    Polygon seen;
    const auto add = [&](Point p) {
        if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
    };
    const std::size_t count = angles.size();
    std::vector<double> ends(count);
    for (std::size_t i = 0; i < count; ++i) ends[i] = viewEnd(angles[i]);
    for (std::size_t i = 0; i < count; ++i) {
        add(pointAt(angles[i], ends[i]));
        // Where the reach meets a wall between two rays, the view's end
        // is found by halving, so that no chord cuts across what is seen.
        const std::size_t next = (i + 1) % count;
        const bool full = ends[i] >= 1.0;
        if (full == (ends[next] >= 1.0)) continue;
        double low = angles[i];
        double high = next == 0 ? angles[0] + 2 * std::numbers::pi : angles[next];
        for (int h = 0; h < kHalvings; ++h) {
            const double middle = (low + high) / 2;
            ((viewEnd(middle) >= 1.0) == full ? low : high) = middle;
        }
        add(pointAt(low, viewEnd(low)));
        add(pointAt(high, viewEnd(high)));
    }
    if (seen.size() > 1 && seen.front() == seen.back()) seen.pop_back();
    return seen;
}

bool seesAlong(Point a, Point b, const Floor& floor, bool columnsBlock, double tolerance) {
    const Floor walls = blocking(floor, columnsBlock);
    bool sees = true;
    forEachPiece(a, b, walls, tolerance, [&](bool on, double) {
        sees = on;
        return on;
    });
    return sees;
}

SightIndex sightIndex(const Floor& floor, SightRule rule) {
    SightIndex index;
    index.floor = &floor;
    index.rule = rule;
    index.columns = columnBoxes(floor);
    index.bands = ringBands(floor.outline);
    // Each wall a two-cornered "column", for its box in the grid.
    if (floor.outline.size() >= kWallsIndexed) {
        Floor walls;
        walls.columns.reserve(floor.outline.size());
        for (std::size_t i = 0; i < floor.outline.size(); ++i)
            walls.columns.push_back({floor.outline[i], floor.outline[(i + 1) % floor.outline.size()]});
        index.walls = columnBoxes(walls);
    }
    return index;
}

bool seesAlong(Point a, Point b, const SightIndex& index, double tolerance) {
    bool sees = true;
    forEachPiece(a, b, index, tolerance, [&](bool on, double) {
        sees = on;
        return on;
    });
    return sees;
}

namespace {

// A corner's probe stands at least this many tolerances clear of the
// lines either side of its angle.
constexpr double kProbeClearance = 100;

// Rooms of up to this many sensors are certified whole; more, window by
// window.
constexpr std::size_t kSightedWhole = 40;
// Nor a floor of more than this many corners: its whole arrangement of
// shadow edges costs the square of theirs, where windows cost each only
// what is near it.
constexpr std::size_t kCornersWhole = 256;

bool certifiedWhole(const Floor& floor, std::size_t sensors) {
    if (sensors > kSightedWhole) return false;
    std::size_t corners = floor.outline.size();
    for (const Polygon& column : floor.columns) corners += column.size();
    return corners <= kCornersWhole;
}

// The share of the floor seen within reach, on a lattice of about 40,000
// points: the figure for a floor not all covered.
double latticeShare(const SightIndex& index, const std::vector<Point>& sensors, double radius) {
    const Floor& floor = *index.floor;
    const double near = tolerance(floor);
    const Box box = boxOf(floor.outline);
    const double step = std::max(box.right - box.left, box.top - box.bottom) / 200;
    long long on = 0;
    long long covered = 0;
    for (double x = box.left + step / 2; x < box.right; x += step) {
        for (double y = box.bottom + step / 2; y < box.top; y += step) {
            const Point q{x, y};
            if (!onFloor(q, floor, index.columns, index.bands, 0.0)) continue;
            ++on;
            covered +=
                std::any_of(sensors.begin(), sensors.end(),
                            [&](Point s) { return distance(q, s) <= radius && seesAlong(s, q, index, near); })
                    ? 1
                    : 0;
        }
    }
    return on > 0 ? static_cast<double>(covered) / static_cast<double>(on) : 0.0;
}

// sightCoverage, measuring only the corners inside `region` when one is
// given (and then no covered share).
Coverage sightWithin(const SightIndex& index, const std::vector<Point>& sensors, double radius,
                     const Box* region) {
    const Floor& floor = *index.floor;
    Coverage coverage;
    if (floor.outline.size() < 3) return coverage;
    const bool columnsBlock = index.rule == SightRule::WallsAndColumns;
    const double near = tolerance(floor);
    const Box box = boxOf(floor.outline);
    const double span = 2 * (lengthOf(box.right - box.left, box.top - box.bottom) + 1);
    // Within a region only whether it is covered is asked, and a sensor
    // covers nothing beyond its reach: what it cannot see there changes
    // nothing, so its shadow edges are cast only from the corners within
    // its reach, and end there.
    const double shadowReach =
        region != nullptr ? radius * (1 + 1e-9) + near : std::numeric_limits<double>::infinity();

    // Within a region, only what lies in it (and a hair round it) is asked.
    Box reach;
    if (region != nullptr) {
        reach.add({region->left - near, region->bottom - near});
        reach.add({region->right + near, region->top + near});
    }
    // Lines are cut short of what is asked only well beyond it, so that
    // where they cross a wall or an edge there is still a crossing.
    const double margin = 1e-6 * std::max(box.right - box.left, box.top - box.bottom);
    const auto grown = [&](const Box& around) {
        Box wider;
        wider.add({around.left - margin, around.bottom - margin});
        wider.add({around.right + margin, around.top + margin});
        return wider;
    };
    const Box clipTo = grown(region != nullptr ? reach : box);

    // Each sensor's shadow edges: past each corner it sees where both walls
    // there lie to one side of its view, on to where the view leaves the
    // floor.
    std::vector<std::vector<Segment>> shadows(sensors.size());
    const auto castPast = [&](std::size_t k, const Polygon& ring) {
        const Point s = sensors[k];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point v = ring[i];
            const double length = distance(v, s);
            if (length <= near || length > shadowReach) continue;
            // Which side of the view each wall at the corner lies; none for
            // a wall the sensor stands on (within the tolerance), whose
            // line the view runs along: a sensor on a wall of a map, a node
            // ahead of it bending a hair into the room, has floor hidden
            // just past that node.
            const auto side = [&](Point other) {
                const double turn = cross(s, v, other);
                return std::fabs(turn) <= near * distance(other, v) ? 0.0 : turn;
            };
            const double before = side(ring[(i + ring.size() - 1) % ring.size()]);
            const double after = side(ring[(i + 1) % ring.size()]);
            if ((before > 0 && after < 0) || (before < 0 && after > 0)) continue;
            if (!seesAlong(s, v, index, near)) continue;
            const Point far = region != nullptr ? Point{s.x + (v.x - s.x) / length * shadowReach,
                                                        s.y + (v.y - s.y) / length * shadowReach}
                                                : Point{v.x + (v.x - s.x) / length * span,
                                                        v.y + (v.y - s.y) / length * span};
            double end = 0.0;
            forEachPiece(v, far, index, near, [&](bool on, double t) {
                if (on) end = t;
                return on;
            });
            if (!(end > 0)) continue;
            Segment edge{v, {v.x + (far.x - v.x) * end, v.y + (far.y - v.y) * end}};
            // Beyond the region its pieces are not asked about.
            if (region == nullptr || clipToBox(edge, clipTo)) shadows[k].push_back(edge);
        }
    };
    std::vector<std::uint32_t> columnsNear;
    for (std::size_t k = 0; k < sensors.size(); ++k) {
        castPast(k, floor.outline);
        if (!columnsBlock) continue;
        if (region == nullptr) {
            for (const Polygon& column : floor.columns) castPast(k, column);
            continue;
        }
        Box seen;
        seen.add({sensors[k].x - shadowReach, sensors[k].y - shadowReach});
        seen.add({sensors[k].x + shadowReach, sensors[k].y + shadowReach});
        columnsMeeting(index.columns, seen, columnsNear);
        for (const std::uint32_t c : columnsNear) castPast(k, floor.columns[c]);
    }

    // The lines that bound what each sensor sees: walls and shadow edges.
    // The corners of the pieces: theirs and where they cross; where a
    // bisector of two sensors crosses them; and the centre of the circle
    // through every three sensors (a Voronoi corner of any set that sees
    // there), the only corners the nearest sensor's change makes.
    // Within a region, only the walls that reach it, and the region's own
    // edges, which cut the pieces there.
    const auto inRegion = [&](Point q) {
        return region == nullptr ||
               (q.x >= reach.left && q.x <= reach.right && q.y >= reach.bottom && q.y <= reach.top);
    };
    std::vector<Segment> lines;
    std::vector<Point> corners;
    const auto walls = [&](const Polygon& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point p = ring[i];
            const Point q = ring[(i + 1) % ring.size()];
            if (region == nullptr || segmentBox({p, q}).meets(reach)) lines.push_back({p, q});
            if (inRegion(p)) corners.push_back(p);
        }
    };
    walls(floor.outline);
    if (region == nullptr) {
        for (const Polygon& column : floor.columns) walls(column);
    } else {
        columnsMeeting(index.columns, reach, columnsNear);
        for (const std::uint32_t c : columnsNear) walls(floor.columns[c]);
        const Polygon edges{{region->left, region->bottom},
                            {region->right, region->bottom},
                            {region->right, region->top},
                            {region->left, region->top}};
        for (std::size_t i = 0; i < 4; ++i) {
            lines.push_back({edges[i], edges[(i + 1) % 4]});
            corners.push_back(edges[i]);
        }
    }
    for (const std::vector<Segment>& own : shadows) lines.insert(lines.end(), own.begin(), own.end());
    std::vector<Box> boxes;
    boxes.reserve(lines.size());
    for (const Segment& line : lines) boxes.push_back(segmentBox(line));
    // Corners where the nearest sensor changes, with their distance from it.
    std::vector<std::pair<double, Point>> between;
    for (const std::vector<Segment>& own : shadows) {
        for (const Segment& edge : own) {
            corners.push_back(edge.a);  // its corner, or where it enters the region
            corners.push_back(edge.b);
        }
    }
    // Two lines that cross both pass near the cell of where they do: each
    // crossing is found there, once.
    const LineGrid grid = lineGrid(lines, region != nullptr ? reach : box, near);
    for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
        const std::vector<std::uint32_t>& here = grid.cells[cell];
        for (std::size_t a = 0; a < here.size(); ++a) {
            for (std::size_t b = a + 1; b < here.size(); ++b) {
                const std::uint32_t i = here[a];
                const std::uint32_t j = here[b];
                Point at;
                if (boxes[i].meets(boxes[j]) && crossing(lines[i], lines[j], at) && grid.cellAt(at) == cell)
                    corners.push_back(at);
            }
        }
    }
    std::vector<std::size_t> along;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        for (std::size_t j = i + 1; j < sensors.size(); ++j) {
            const Point p = sensors[i];
            const Point q = sensors[j];
            const double length = distance(p, q);
            if (length <= near) continue;
            const Point middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
            const Point across{-(q.y - p.y) / length * span, (q.x - p.x) / length * span};
            Segment bisector{{middle.x - across.x, middle.y - across.y},
                             {middle.x + across.x, middle.y + across.y}};
            if (clipToBox(bisector, clipTo)) {
                const Box bisectorBox = segmentBox(bisector);
                cellsAlong(grid, bisector, along);
                for (const std::size_t cell : along) {
                    for (const std::uint32_t k : grid.cells[cell]) {
                        Point at;
                        if (boxes[k].meets(bisectorBox) && crossing(bisector, lines[k], at) &&
                            grid.cellAt(at) == cell)
                            between.emplace_back(distance(at, p), at);
                    }
                }
            }
            for (std::size_t k = j + 1; k < sensors.size(); ++k) {
                const Point r = sensors[k];
                const double d = 2 * cross(p, q, r);
                if (std::fabs(d) <= near * length * length) continue;  // in line: no circle
                const double pp = p.x * p.x + p.y * p.y;
                const double qq = q.x * q.x + q.y * q.y;
                const double rr = r.x * r.x + r.y * r.y;
                const Point centre{(pp * (q.y - r.y) + qq * (r.y - p.y) + rr * (p.y - q.y)) / d,
                                   (pp * (r.x - q.x) + qq * (p.x - r.x) + rr * (q.x - p.x)) / d};
                if (centre.x >= box.left && centre.x <= box.right && centre.y >= box.bottom &&
                    centre.y <= box.top)
                    between.emplace_back(distance(centre, p), centre);
            }
        }
    }

    // Each corner measured in every piece round it: probed a hair away in
    // the middle of each angle the lines through it make, from the sensors
    // that see the probe, at the distance from the corner itself (the
    // piece's figure there). A corner no line but a wall passes through is
    // probed all round.
    const double hair = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);

    std::vector<double> angles;
    std::vector<std::pair<double, std::size_t>> byDistance;
    std::vector<std::pair<double, std::size_t>> heap;
    coverage.farthest = 0.0;
    // Within a region only whether all is covered is asked: the first point
    // beyond reach of every sensor that sees it settles that.
    bool beyond = false;
    coverage.farthestPoint = floor.outline.front();
    const auto measure = [&](Point q) {
        if (beyond || !inRegion(q)) return;
        if (!onFloor(q, floor, index.columns, index.bands, near)) return;
        angles.clear();
        // How far from q the nearest line not through it passes: every
        // line within a cell of q is among its cell's.
        double clear = grid.cell;
        for (const std::uint32_t i : grid.cells[grid.cellAt(q)]) {
            const Segment& line = lines[i];
            const double away = distance(q, closestOnSegment(q, line.a, line.b));
            if (away > near) {
                clear = std::min(clear, away);
                continue;
            }
            // The directions from q along the line, one for each end it
            // does not stand on.
            for (const Point end : {line.a, line.b}) {
                if (distance(end, q) > near) angles.push_back(portable::atan2(end.y - q.y, end.x - q.x));
            }
        }
        std::sort(angles.begin(), angles.end());
        // Each probe in the middle of its angle, a hair out; in an angle so
        // narrow (a view grazing a map's node, the wall beyond bending a
        // hair into the room) that a hair out is within the tolerance of
        // the lines either side, as far out as keeps it clear of them and
        // short of any other line: else the sensors whose view bounds the
        // angle would be taken to see into it.
        std::vector<std::pair<double, double>> probes;  // angle, distance out
        for (std::size_t i = 0; i < angles.size(); ++i) {
            const double next = i + 1 < angles.size() ? angles[i + 1] : angles.front() + 2 * std::numbers::pi;
            const double half = (next - angles[i]) / 2;
            if (!(half > 0.5e-12)) continue;
            const double out = half < std::numbers::pi / 2
                                   ? std::max(hair, kProbeClearance * near / portable::sin(half))
                                   : hair;
            probes.emplace_back(angles[i] + half, std::max(hair, std::min(out, clear / 2)));
        }
        if (probes.empty()) probes = {{0.0, hair}, {2.0, hair}, {4.0, hair}};
        byDistance.clear();
        for (std::size_t k = 0; k < sensors.size(); ++k) byDistance.emplace_back(distance(q, sensors[k]), k);
        // Nearest first, taken off a heap as far as a probe needs them.
        const auto nearer = [](const auto& a, const auto& b) { return a > b; };
        std::make_heap(byDistance.begin(), byDistance.end(), nearer);
        for (const auto& [angle, out] : probes) {
            const Point probe{q.x + out * portable::cos(angle), q.y + out * portable::sin(angle)};
            if (!onFloor(probe, floor, index.columns, index.bands, 0.0)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            heap = byDistance;
            while (!heap.empty()) {
                const auto [away, k] = heap.front();
                if (region != nullptr && away > radius) break;
                if (seesAlong(sensors[k], probe, index, near)) {
                    nearest = away;
                    break;
                }
                std::pop_heap(heap.begin(), heap.end(), nearer);
                heap.pop_back();
            }
            if (nearest > coverage.farthest) {
                coverage.farthest = nearest;
                coverage.farthestPoint = q;
            }
            if (region != nullptr && coverage.farthest > radius) {
                beyond = true;
                return;
            }
        }
    };
    for (const Point q : corners) measure(q);
    // A corner where the nearest sensor changes is as far from the sensors
    // that see round it as from the two or three it lies between, at most:
    // those no farther than the farthest found cannot be farther.
    std::sort(between.begin(), between.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [away, q] : between) {
        if (away <= coverage.farthest) break;
        measure(q);
    }
    coverage.fullyCovered = coverage.farthest <= radius;
    if (coverage.fullyCovered) coverage.coveredShare = 1.0;
    return coverage;
}

}  // namespace

Coverage sightCoverageWhole(const Floor& floor, const std::vector<Point>& sensors, double radius,
                            SightRule rule) {
    if (rule == SightRule::None) return floorCoverage(floor, sensors, radius);
    const SightIndex index = sightIndex(floor, rule);
    Coverage coverage = sightWithin(index, sensors, radius, nullptr);
    if (!coverage.fullyCovered) coverage.coveredShare = latticeShare(index, sensors, radius);
    return coverage;
}

namespace {

// The sensors sorted into cells of the windows' size, so that a window
// meets only the sensors of the cells round it.
using SensorCells = CellGrid;

SensorCells sensorCells(const Box& box, const std::vector<Point>& sensors, double side) {
    SensorCells cells;
    cells.box = box;
    cells.cell = side;
    cells.across = static_cast<std::size_t>(std::ceil((box.right - box.left) / side)) + 1;
    cells.up = static_cast<std::size_t>(std::ceil((box.top - box.bottom) / side)) + 1;
    cells.cells.resize(cells.across * cells.up);
    for (std::size_t k = 0; k < sensors.size(); ++k)
        cells.cells[cells.cellAt(sensors[k])].push_back(static_cast<std::uint32_t>(k));
    return cells;
}

// The window's certificate from the sensors within reach of it (no other
// can cover a point there), in the sensors' order.
Coverage windowCoverage(const SightIndex& index, const std::vector<Point>& sensors, const SensorCells& cells,
                        double radius, const Box& window, std::vector<std::uint32_t>& found,
                        std::vector<Point>& near) {
    found.clear();
    const std::size_t left = cells.index(window.left - radius, cells.box.left, cells.across);
    const std::size_t right = cells.index(window.right + radius, cells.box.left, cells.across);
    const std::size_t bottom = cells.index(window.bottom - radius, cells.box.bottom, cells.up);
    const std::size_t top = cells.index(window.top + radius, cells.box.bottom, cells.up);
    for (std::size_t row = bottom; row <= top; ++row) {
        for (std::size_t column = left; column <= right; ++column) {
            for (const std::uint32_t k : cells.cells[row * cells.across + column]) {
                const Point s = sensors[k];
                const double dx = std::max({window.left - s.x, 0.0, s.x - window.right});
                const double dy = std::max({window.bottom - s.y, 0.0, s.y - window.top});
                if (lengthOf(dx, dy) <= radius) found.push_back(k);
            }
        }
    }
    std::sort(found.begin(), found.end());
    near.clear();
    for (const std::uint32_t k : found) near.push_back(sensors[k]);
    return sightWithin(index, near, radius, &window);
}

// Each window's certificate, for a floor of many sensors.
template <typename Visit>
void forEachWindow(const SightIndex& index, const std::vector<Point>& sensors, double radius, Visit visit) {
    const Box box = boxOf(index.floor->outline);
    const SensorCells cells = sensorCells(box, sensors, 2 * radius);
    std::vector<std::uint32_t> found;
    std::vector<Point> near;
    for (const Box& window : sightWindows(*index.floor, radius))
        visit(windowCoverage(index, sensors, cells, radius, window, found, near));
}

}  // namespace

std::vector<Box> sightWindows(const Floor& floor, double radius) {
    const Box box = boxOf(floor.outline);
    const double side = 2 * radius;
    // The last window of a row or column takes what is left when that is
    // a sliver (a floor a rounding wider than a whole number of windows),
    // rather than leaving a window a hair wide.
    const auto end = [&](double from, double last) {
        return last - (from + side) < side * 1e-3 ? last : from + side;
    };
    std::vector<Box> windows;
    for (double left = box.left; left < box.right; left = end(left, box.right)) {
        for (double bottom = box.bottom; bottom < box.top; bottom = end(bottom, box.top)) {
            Box window;
            window.add({left, bottom});
            window.add({end(left, box.right), end(bottom, box.top)});
            windows.push_back(window);
        }
    }
    return windows;
}

std::vector<Point> sightGaps(const SightIndex& index, const std::vector<Point>& sensors, double radius,
                             std::vector<Box>& windows) {
    if (certifiedWhole(*index.floor, sensors.size())) {
        const Coverage whole = sightWithin(index, sensors, radius, nullptr);
        if (whole.fullyCovered) {
            windows.clear();
            return {};
        }
        return {whole.farthestPoint};
    }
    const SensorCells cells = sensorCells(boxOf(index.floor->outline), sensors, 2 * radius);
    std::vector<std::uint32_t> found;
    std::vector<Point> near;
    std::vector<Point> gaps;
    std::vector<Box> open;
    for (const Box& window : windows) {
        const Coverage own = windowCoverage(index, sensors, cells, radius, window, found, near);
        if (own.fullyCovered) continue;
        gaps.push_back(own.farthestPoint);
        open.push_back(window);
    }
    windows = std::move(open);
    return gaps;
}

Coverage sightCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius, SightRule rule,
                       std::vector<Point>* gaps) {
    if (gaps != nullptr) gaps->clear();
    Coverage coverage;
    if (rule == SightRule::None) {
        coverage = floorCoverage(floor, sensors, radius);
        if (gaps != nullptr && !coverage.fullyCovered) gaps->push_back(coverage.farthestPoint);
        return coverage;
    }
    const SightIndex index = sightIndex(floor, rule);
    if (certifiedWhole(floor, sensors.size())) {
        coverage = sightWithin(index, sensors, radius, nullptr);
    } else {
        coverage.farthestPoint = floor.outline.front();
        forEachWindow(index, sensors, radius, [&](const Coverage& own) {
            if (own.farthest > coverage.farthest) {
                coverage.farthest = own.farthest;
                coverage.farthestPoint = own.farthestPoint;
            }
            if (gaps != nullptr && !own.fullyCovered) gaps->push_back(own.farthestPoint);
        });
        coverage.fullyCovered = coverage.farthest <= radius;
        if (coverage.fullyCovered) coverage.coveredShare = 1.0;
    }
    if (coverage.fullyCovered) return coverage;
    // Certified whole, the floor's farthest point is the one gap told.
    if (gaps != nullptr && gaps->empty()) gaps->push_back(coverage.farthestPoint);
    // The share costs a lattice of the floor: not for a caller that only
    // fills the gaps.
    if (gaps == nullptr) coverage.coveredShare = latticeShare(index, sensors, radius);
    return coverage;
}

bool sightCoversWithout(const Floor& floor, const std::vector<Point>& sensors, std::size_t gone,
                        double radius, SightRule rule) {
    return sightCoversWithout(sightIndex(floor, rule), sensors, gone, radius);
}

bool sightCoversWithout(const SightIndex& index, const std::vector<Point>& sensors, std::size_t gone,
                        double radius) {
    const Point centre = sensors[gone];
    // Only sensors within reach of the square round its reach can cover
    // there.
    std::vector<Point> near;
    for (std::size_t k = 0; k < sensors.size(); ++k) {
        if (k != gone && distance(sensors[k], centre) <= radius * (1 + std::sqrt(2.0)) * (1 + 1e-9))
            near.push_back(sensors[k]);
    }
    if (near.empty()) return false;
    if (index.rule == SightRule::None)
        return farthestAround(*index.floor, index.columns, index.bands, centre, near, radius) <= radius;
    Box region;
    region.add({centre.x - radius, centre.y - radius});
    region.add({centre.x + radius, centre.y + radius});
    return sightWithin(index, near, radius, &region).fullyCovered;
}

double sightFarthestOnLattice(const Floor& floor, const std::vector<Point>& sensors, SightRule rule,
                              double step) {
    const bool columnsBlock = rule == SightRule::WallsAndColumns;
    const double near = tolerance(floor);
    const Box box = boxOf(floor.outline);
    std::vector<Point> points;
    forEachEdge(floor, [&](Point p, Point) { points.push_back(p); });
    for (double x = box.left; x <= box.right; x += step) {
        for (double y = box.bottom; y <= box.top; y += step) points.push_back({x, y});
    }
    double farthest = 0.0;
    for (const Point q : points) {
        if (!onFloor(q, floor, near)) continue;
        double nearest = std::numeric_limits<double>::infinity();
        for (const Point s : sensors) {
            if (rule == SightRule::None || seesAlong(s, q, floor, columnsBlock, near))
                nearest = std::min(nearest, distance(q, s));
        }
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

}  // namespace sensor_layout
