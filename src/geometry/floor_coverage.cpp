#include "floor_coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "voronoi_cells.h"

namespace sensor_layout {

std::size_t bandOf(const RingBands& bands, double y) {
    if (bands.height == 0.0) return 0;
    const double at = std::floor((y - bands.bottom) / bands.height);
    const double last = static_cast<double>(bands.edges.size() - 1);
    return at <= 0 ? 0 : at >= last ? bands.edges.size() - 1 : static_cast<std::size_t>(at);
}

namespace {

// A ring of this many corners is banded both ways.
constexpr std::size_t kBandsAcross = 64;

RingBands bandsOf(const Polygon& ring, bool bothWays);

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

// The distance from `p` to the nearest edge of the ring within `within` of
// it, by the bands (infinity for none): an edge whose box the point is
// within the margin of lies in a band of the heights that margin spans.
double nearestEdge(Point p, const Polygon& ring, const RingBands& bands, double within) {
    const std::size_t count = ring.size();
    const double margin = 2 * within + 0x1p-48 * bands.reach;
    double nearest = std::numeric_limits<double>::infinity();
    const std::size_t high = bandOf(bands, p.y + margin);
    for (std::size_t band = bandOf(bands, p.y - margin); band <= high; ++band) {
        for (const std::uint32_t i : bands.edges[band]) {
            const Point a = ring[i];
            const Point b = ring[(i + 1) % count];
            if (p.x < std::min(a.x, b.x) - margin || p.x > std::max(a.x, b.x) + margin ||
                p.y < std::min(a.y, b.y) - margin || p.y > std::max(a.y, b.y) + margin)
                continue;
            nearest = std::min(nearest, distance(p, closestOnSegment(p, a, b)));
        }
    }
    return nearest;
}

// The ray test to the right, on the edges at the point's height only: an
// edge a crossing to the right of the point counts spans its height, so
// lies in its band; every other edge would only be passed over.
bool insideAlong(Point p, const Polygon& ring, const RingBands& bands) {
    if (p.y < bands.bottom || ring.empty()) return false;
    const std::size_t count = ring.size();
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

// insideOrNear with the ring's bands: the same tests, on the edges near the
// point only, along whichever axis fewer walls span there. Across, the ray
// runs up rather than right: for a point farther from every wall than
// either ray's rounding, both count the same walls; one nearer is asked as
// the plain test asks it.
bool insideOrNearBanded(Point p, const Polygon& ring, const RingBands& bands, double tolerance) {
    if (!bands.across.empty()) {
        const RingBands& across = bands.across.front();
        if (across.edges[bandOf(across, p.x)].size() < bands.edges[bandOf(bands, p.y)].size()) {
            const Point swapped{p.y, p.x};
            const double clear = std::max(tolerance, 0x1p-36 * bands.reach);
            const double nearest = nearestEdge(swapped, bands.swapped, across, clear);
            if (nearest <= tolerance) return true;
            if (nearest > clear) return insideAlong(swapped, bands.swapped, across);
        }
    }
    return nearestEdge(p, ring, bands, tolerance) <= tolerance || insideAlong(p, ring, bands);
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

Polygon clippedNear(const Polygon& ring, const Polygon& cell, const Box& cellBox) {
    // Which sides of the box a corner lies beyond. A run of corners beyond
    // one side between them stays beyond it (a half-plane holds the walls
    // joining them), so a wall from its first corner to its last changes
    // nothing of the ring within the box, nor how often the ring winds
    // round any point there.
    const auto beyond = [&](Point p) {
        return (p.x < cellBox.left ? 1U : 0U) | (p.x > cellBox.right ? 2U : 0U) |
               (p.y < cellBox.bottom ? 4U : 0U) | (p.y > cellBox.top ? 8U : 0U);
    };
    Polygon near;
    const std::size_t count = ring.size();
    std::size_t i = 0;
    while (i < count) {
        unsigned sides = beyond(ring[i]);
        near.push_back(ring[i]);
        std::size_t last = i;
        while (sides != 0 && last + 1 < count && (sides & beyond(ring[last + 1])) != 0) {
            sides &= beyond(ring[last + 1]);
            ++last;
        }
        if (last != i) near.push_back(ring[last]);
        i = last + 1;
    }
    return clippedToConvex(near, cell);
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

bool insideOrNear(Point p, const Polygon& ring, const RingBands& bands, double tolerance) {
    return insideOrNearBanded(p, ring, bands, tolerance);
}

bool edgesMeet(const Polygon& ring, const RingBands& bands, const Box& box) {
    // An edge's box meets `box` only where their heights overlap, and the
    // edge lies in every band of its heights.
    const std::size_t count = ring.size();
    const std::size_t low = bandOf(bands, box.bottom);
    const std::size_t high = bandOf(bands, box.top);
    for (std::size_t band = low; band <= high && band < bands.edges.size(); ++band) {
        for (const std::uint32_t i : bands.edges[band]) {
            Box edge;
            edge.add(ring[i]);
            edge.add(ring[(i + 1) % count]);
            if (edge.meets(box)) return true;
        }
    }
    return false;
}

bool onFloor(Point p, const Floor& floor, double tolerance) {
    if (!insideOrNear(p, floor.outline, tolerance)) return false;
    return std::none_of(floor.columns.begin(), floor.columns.end(), [&](const Polygon& column) {
        return insidePolygon(p, column) && !nearEdges(p, column, tolerance);
    });
}

ColumnBoxes columnBoxes(const Floor& floor) {
    ColumnBoxes columns;
    columns.boxes.reserve(floor.columns.size());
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
        columns.boxes.push_back(box);
        columns.bounds.add({box.left, box.bottom});
        columns.bounds.add({box.right, box.top});
    }
    if (columns.boxes.empty()) return columns;
    // About as many cells as columns, as near square as the bounds allow.
    const double width = std::max(columns.bounds.right - columns.bounds.left, 0x1p-1000);
    const double height = std::max(columns.bounds.top - columns.bounds.bottom, 0x1p-1000);
    const double many = static_cast<double>(columns.boxes.size());
    const double side = std::sqrt(width * height / many);
    columns.across = static_cast<std::size_t>(std::clamp(std::ceil(width / side), 1.0, many));
    columns.up = static_cast<std::size_t>(std::clamp(std::ceil(height / side), 1.0, many));
    columns.cellWidth = width / static_cast<double>(columns.across);
    columns.cellHeight = height / static_cast<double>(columns.up);
    columns.cells.resize(columns.across * columns.up);
    // A column over more cells than this is asked about wherever a point is.
    constexpr std::size_t kMostCellsListed = 16;
    for (std::size_t i = 0; i < columns.boxes.size(); ++i) {
        const Box& box = columns.boxes[i];
        const std::size_t left = columns.column(box.left);
        const std::size_t right = columns.column(box.right);
        const std::size_t bottom = columns.row(box.bottom);
        const std::size_t top = columns.row(box.top);
        const auto index = static_cast<std::uint32_t>(i);
        if ((right - left + 1) * (top - bottom + 1) > kMostCellsListed) {
            columns.large.push_back(index);
            continue;
        }
        for (std::size_t row = bottom; row <= top; ++row) {
            for (std::size_t column = left; column <= right; ++column)
                columns.cells[row * columns.across + column].push_back(index);
        }
    }
    return columns;
}

void columnsMeeting(const ColumnBoxes& columns, const Box& box, std::vector<std::uint32_t>& found) {
    found.clear();
    if (columns.boxes.empty() || !columns.bounds.meets(box)) return;
    const std::size_t left = columns.column(box.left);
    const std::size_t right = columns.column(box.right);
    const std::size_t bottom = columns.row(box.bottom);
    const std::size_t top = columns.row(box.top);
    for (std::size_t row = bottom; row <= top; ++row) {
        for (std::size_t column = left; column <= right; ++column) {
            for (const std::uint32_t c : columns.cells[row * columns.across + column]) {
                if (columns.boxes[c].meets(box)) found.push_back(c);
            }
        }
    }
    for (const std::uint32_t c : columns.large) {
        if (columns.boxes[c].meets(box)) found.push_back(c);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

RingBands ringBands(const Polygon& ring) { return bandsOf(ring, ring.size() >= kBandsAcross); }

namespace {

RingBands bandsOf(const Polygon& ring, bool bothWays) {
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
    if (bothWays) {
        bands.swapped.reserve(ring.size());
        for (const Point p : ring) bands.swapped.push_back({p.y, p.x});
        bands.across.push_back(bandsOf(bands.swapped, false));
    }
    return bands;
}

}  // namespace

bool onFloor(Point p, const Floor& floor, const ColumnBoxes& boxes, const RingBands& outline,
             double tolerance) {
    if (!insideOrNearBanded(p, floor.outline, outline, tolerance)) return false;
    if (boxes.boxes.empty()) return true;
    const Box& bounds = boxes.bounds;
    if (p.x < bounds.left || p.x > bounds.right || p.y < bounds.bottom || p.y > bounds.top) return true;
    const auto inColumn = [&](std::uint32_t i) {
        const Box& box = boxes.boxes[i];
        if (p.x < box.left || p.x > box.right || p.y < box.bottom || p.y > box.top) return false;
        return insidePolygon(p, floor.columns[i]) && !nearEdges(p, floor.columns[i], tolerance);
    };
    const std::vector<std::uint32_t>& near = boxes.cells[boxes.row(p.y) * boxes.across + boxes.column(p.x)];
    return std::none_of(near.begin(), near.end(), inColumn) &&
           std::none_of(boxes.large.begin(), boxes.large.end(), inColumn);
}

double wallTolerance(const Box& bounds) {
    return 0x1p-40 * std::max(bounds.right - bounds.left, bounds.top - bounds.bottom);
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
    const double tolerance = wallTolerance(box);
    const ColumnBoxes boxes = columnBoxes(here);
    const RingBands bands = ringBands(here.outline);
    std::vector<std::uint32_t> near;
    double covered = 0.0;
    forEachCell(moving, length, breadth, [&](std::size_t i, const Polygon& cell, double, Point) {
        const Point sensor = moving[i];
        SensorReach own;
        forEachFloorPiece(here, boxes, bands, cell, near, [&](const Polygon& piece, bool hole) {
            // Pieces joined by bridges keep one orientation, so each whole
            // clip result's area is its pieces' sum.
            const double area = polygonDiscArea(piece, sensor, radius);
            covered += hole ? -area : area;
            for (const Point corner : piece) {
                const double away = distance(corner, sensor);
                if (away > own.farthest && onFloor(corner, here, boxes, bands, tolerance)) {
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

namespace {

// Each other sensor's cell within the square `radius` round `centre`, for
// the check round a sensor: `visit(sensor, cell)` for each cell not empty.
template <typename Visit>
void forEachCellAround(Point centre, const std::vector<Point>& others, double radius, Visit visit) {
    const Polygon square = {{centre.x - radius, centre.y - radius},
                            {centre.x + radius, centre.y - radius},
                            {centre.x + radius, centre.y + radius},
                            {centre.x - radius, centre.y + radius}};
    Polygon cell;
    Polygon scratch;
    for (std::size_t j = 0; j < others.size(); ++j) {
        const Point sensor = others[j];
        cell = square;
        for (std::size_t k = 0; k < others.size() && !cell.empty(); ++k) {
            if (k != j) clipToNearer(cell, scratch, sensor, others[k]);
        }
        if (!cell.empty()) visit(sensor, cell);
    }
}

}  // namespace

double farthestAround(const Floor& floor, Point centre, const std::vector<Point>& others, double radius) {
    if (others.empty()) return std::numeric_limits<double>::infinity();
    const double tolerance = wallTolerance(boxOf(floor.outline));
    double farthest = 0.0;
    forEachCellAround(centre, others, radius, [&](Point sensor, const Polygon& cell) {
        forEachFloorPiece(floor, cell, [&](const Polygon& piece, bool) {
            for (const Point corner : piece) {
                const double away = distance(corner, sensor);
                if (away > farthest && onFloor(corner, floor, tolerance)) farthest = away;
            }
        });
    });
    return farthest;
}

double farthestAround(const Floor& floor, const ColumnBoxes& boxes, const RingBands& bands, Point centre,
                      const std::vector<Point>& others, double radius) {
    if (others.empty()) return std::numeric_limits<double>::infinity();
    const double tolerance = wallTolerance(boxOf(floor.outline));
    double farthest = 0.0;
    std::vector<std::uint32_t> near;
    forEachCellAround(centre, others, radius, [&](Point sensor, const Polygon& cell) {
        forEachFloorPiece(floor, boxes, bands, cell, near, [&](const Polygon& piece, bool) {
            for (const Point corner : piece) {
                const double away = distance(corner, sensor);
                if (away > farthest && onFloor(corner, floor, boxes, bands, tolerance)) farthest = away;
            }
        });
    });
    return farthest;
}

}  // namespace sensor_layout
