#include "floor_coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "voronoi_cells.h"

namespace sensor_layout {
namespace {

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Keeps the part of `polygon` left of the line a -> b.
void clipToLeftOf(Polygon& polygon, Polygon& scratch, Point a, Point b) {
    scratch.clear();
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point p = polygon[i];
        const Point q = polygon[(i + 1) % count];
        const double sp = cross(a, b, p);
        const double sq = cross(a, b, q);
        if (sp >= 0) scratch.push_back(p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            const double t = sp / (sp - sq);
            scratch.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    polygon.swap(scratch);
}

Polygon moved(const Polygon& polygon, Point origin) {
    Polygon result;
    result.reserve(polygon.size());
    for (const Point p : polygon) result.push_back({p.x - origin.x, p.y - origin.y});
    return result;
}

bool nearEdges(Point p, const Polygon& polygon, double tolerance) {
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % count];
        // Most edges are far: a point outside an edge's box by twice the
        // tolerance, and by more than the nearest point's rounding, is
        // farther than the tolerance from it, with no nearest point to find.
        // Only the test is cheaper; every answer stays the same.
        const double slack =
            0x1p-48 * std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        const double margin = 2 * tolerance + slack;
        if (p.x < std::min(a.x, b.x) - margin || p.x > std::max(a.x, b.x) + margin ||
            p.y < std::min(a.y, b.y) - margin || p.y > std::max(a.y, b.y) + margin)
            continue;
        if (distance(p, closestOnSegment(p, a, b)) <= tolerance) return true;
    }
    return false;
}

// The band a height falls in, the nearest one for heights beyond them.
std::size_t bandOf(const RingBands& bands, double y) {
    if (bands.height == 0.0) return 0;
    const double at = std::floor((y - bands.bottom) / bands.height);
    const double last = static_cast<double>(bands.edges.size() - 1);
    return at <= 0 ? 0 : at >= last ? bands.edges.size() - 1 : static_cast<std::size_t>(at);
}

// insideOrNear with the ring's bands: the same tests, on the edges at the
// point's height only. An edge a crossing to the right of the point counts
// spans its height, so lies in its band; one whose box the point is within
// the near test's margin of lies in a band of the heights that margin
// spans; every other edge would only be passed over.
bool insideOrNear(Point p, const Polygon& ring, const RingBands& bands, double tolerance) {
    const std::size_t count = ring.size();
    const double margin = 2 * tolerance + 0x1p-48 * bands.reach;
    const std::size_t low = bandOf(bands, p.y - margin);
    const std::size_t high = bandOf(bands, p.y + margin);
    for (std::size_t band = low; band <= high; ++band) {
        for (const std::uint32_t i : bands.edges[band]) {
            const Point a = ring[i];
            const Point b = ring[(i + 1) % count];
            if (p.x < std::min(a.x, b.x) - margin || p.x > std::max(a.x, b.x) + margin ||
                p.y < std::min(a.y, b.y) - margin || p.y > std::max(a.y, b.y) + margin)
                continue;
            if (distance(p, closestOnSegment(p, a, b)) <= tolerance) return true;
        }
    }
    if (p.y < bands.bottom || ring.empty()) return false;
    bool inside = false;
    for (const std::uint32_t i : bands.edges[bandOf(bands, p.y)]) {
        // As insidePolygon has it: a, the corner after the edge; b, the one before.
        const Point a = ring[(i + 1) % count];
        const Point b = ring[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

Polygon clippedToConvex(const Polygon& subject, const Polygon& clip) {
    Polygon result = subject;
    Polygon scratch;
    const std::size_t count = clip.size();
    for (std::size_t i = 0; i < count && !result.empty(); ++i) {
        clipToLeftOf(result, scratch, clip[i], clip[(i + 1) % count]);
    }
    return result;
}

double signedArea(const Polygon& polygon) {
    double twice = 0.0;
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % count];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

bool insideOrNear(Point p, const Polygon& polygon, double tolerance) {
    return nearEdges(p, polygon, tolerance) || insidePolygon(p, polygon);
}

bool onFloor(Point p, const Floor& floor, double tolerance) {
    if (!insideOrNear(p, floor.outline, tolerance)) return false;
    return std::none_of(floor.columns.begin(), floor.columns.end(), [&](const Polygon& column) {
        return insidePolygon(p, column) && !nearEdges(p, column, tolerance);
    });
}

std::vector<Box> columnBoxes(const Floor& floor) {
    std::vector<Box> boxes;
    boxes.reserve(floor.columns.size());
    for (const Polygon& column : floor.columns) {
        Box box = boxOf(column);
        // The crossing a point-in-polygon test works out is off by a few
        // units in the last place of the corners' coordinates at most; the
        // tolerance of a near edge only matters inside the column.
        const double slack = 0x1p-48 * std::max({std::fabs(box.left), std::fabs(box.right),
                                                 std::fabs(box.bottom), std::fabs(box.top)});
        box.left -= slack;
        box.bottom -= slack;
        box.right += slack;
        box.top += slack;
        boxes.push_back(box);
    }
    return boxes;
}

RingBands ringBands(const Polygon& ring) {
    RingBands bands;
    const Box box = boxOf(ring);
    bands.reach =
        std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.bottom), std::fabs(box.top)});
    // About two edges a band.
    const std::size_t count = std::clamp<std::size_t>(ring.size() / 2, 1, 1 << 16);
    bands.bottom = box.bottom;
    bands.height = (box.top - box.bottom) / static_cast<double>(count);
    if (!(bands.height > 0) || !std::isfinite(bands.height) || !std::isfinite(bands.reach)) {
        bands.height = 0.0;
        bands.edges.assign(1, {});
        for (std::size_t i = 0; i < ring.size(); ++i) bands.edges[0].push_back(static_cast<std::uint32_t>(i));
        return bands;
    }
    bands.edges.resize(count);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        const std::size_t low = bandOf(bands, std::min(a.y, b.y));
        const std::size_t high = bandOf(bands, std::max(a.y, b.y));
        for (std::size_t band = low; band <= high; ++band)
            bands.edges[band].push_back(static_cast<std::uint32_t>(i));
    }
    return bands;
}

bool onFloor(Point p, const Floor& floor, const std::vector<Box>& boxes, const RingBands& outline,
             double tolerance) {
    if (!insideOrNear(p, floor.outline, outline, tolerance)) return false;
    for (std::size_t i = 0; i < floor.columns.size(); ++i) {
        const Box& box = boxes[i];
        if (p.x < box.left || p.x > box.right || p.y < box.bottom || p.y > box.top) continue;
        if (insidePolygon(p, floor.columns[i]) && !nearEdges(p, floor.columns[i], tolerance)) return false;
    }
    return true;
}

double floorArea(const Floor& floor) {
    double area = std::fabs(signedArea(floor.outline));
    for (const Polygon& column : floor.columns) area -= std::fabs(signedArea(column));
    return area;
}

Coverage floorCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius,
                       std::vector<SensorReach>* reaches) {
    Coverage coverage;
    if (reaches != nullptr) {
        reaches->assign(sensors.size(), {});
        for (std::size_t i = 0; i < sensors.size(); ++i) (*reaches)[i].point = sensors[i];
    }
    if (floor.outline.size() < 3 || sensors.empty()) return coverage;
    // The cells are built over the outline's box with its corner at the
    // origin: floor, columns and sensors move there alike.
    const Box box = boxOf(floor.outline);
    const Point origin{box.left, box.bottom};
    Floor here{moved(floor.outline, origin), {}};
    for (const Polygon& column : floor.columns) here.columns.push_back(moved(column, origin));
    const Polygon moving = moved(sensors, origin);
    const double length = box.right - box.left;
    const double breadth = box.top - box.bottom;
    // A corner within this of a wall counts as on it: corners are computed,
    // and one a rounding off the floor must not be dropped. Corners off the
    // floor are those of bridges between pieces, and cell corners inside a
    // column.
    const double tolerance = 0x1p-40 * std::max(length, breadth);
    double covered = 0.0;
    forEachCell(moving, length, breadth, [&](std::size_t i, const Polygon& cell, double, Point) {
        const Point sensor = moving[i];
        SensorReach own;
        forEachFloorPiece(here, cell, [&](const Polygon& piece, bool hole) {
            // Pieces joined by bridges keep one orientation, so each whole
            // clip result's area is its pieces' sum.
            const double area = polygonDiscArea(piece, sensor, radius);
            covered += hole ? -area : area;
            for (const Point corner : piece) {
                const double away = distance(corner, sensor);
                if (away > own.farthest && onFloor(corner, here, tolerance)) {
                    own.farthest = away;
                    own.point = {corner.x + origin.x, corner.y + origin.y};
                }
            }
        });
        if (own.farthest > coverage.farthest) {
            coverage.farthest = own.farthest;
            coverage.farthestPoint = own.point;
        }
        if (reaches != nullptr && own.farthest > 0.0) (*reaches)[i] = own;
    });
    coverage.fullyCovered = coverage.farthest <= radius;
    const double area = floorArea(floor);
    coverage.coveredShare = coverage.fullyCovered ? 1.0 : std::clamp(covered / area, 0.0, 1.0);
    return coverage;
}

double farthestAround(const Floor& floor, Point centre, const std::vector<Point>& others, double radius) {
    if (others.empty()) return std::numeric_limits<double>::infinity();
    const Box box = boxOf(floor.outline);
    // As in floorCoverage: a computed corner a rounding off a wall is on it.
    const double tolerance = 0x1p-40 * std::max(box.right - box.left, box.top - box.bottom);
    const Polygon square = {{centre.x - radius, centre.y - radius},
                            {centre.x + radius, centre.y - radius},
                            {centre.x + radius, centre.y + radius},
                            {centre.x - radius, centre.y + radius}};
    double farthest = 0.0;
    Polygon cell;
    Polygon scratch;
    for (std::size_t j = 0; j < others.size(); ++j) {
        const Point sensor = others[j];
        cell = square;
        for (std::size_t k = 0; k < others.size() && !cell.empty(); ++k) {
            if (k != j) clipToNearer(cell, scratch, sensor, others[k]);
        }
        if (cell.empty()) continue;
        forEachFloorPiece(floor, cell, [&](const Polygon& piece, bool) {
            for (const Point corner : piece) {
                const double away = distance(corner, sensor);
                if (away > farthest && onFloor(corner, floor, tolerance)) farthest = away;
            }
        });
    }
    return farthest;
}

}  // namespace sensor_layout
