#include "grid_coverage.h"

#include <algorithm>
#include <cmath>

#include "portable_trig.h"

namespace sensor_layout {
namespace {

// The area under sqrt(r^2 - t^2) from 0 to x, for 0 <= x <= r.
double underArc(double x, double radius) {
    const double height = std::sqrt(std::max(0.0, radius * radius - x * x));
    return 0.5 * (x * height + radius * radius * portable::asin(std::clamp(x / radius, -1.0, 1.0)));
}

// Area of the disc of radius r at the origin within [0, x] x [0, y], x, y >= 0.
double quadrantArea(double x, double y, double radius) {
    x = std::min(x, radius);
    y = std::min(y, radius);
    if (x * x + y * y <= radius * radius) return x * y;
    // The arc meets the line Y = y at X = crossing; beyond it the arc is lower.
    const double crossing = std::sqrt(std::max(0.0, radius * radius - y * y));
    return crossing * y + underArc(x, radius) - underArc(crossing, radius);
}

// The same with signs: the area between the origin and the corner (x, y),
// negative where exactly one of them is negative.
double signedCornerArea(double x, double y, double radius) {
    const double area = quadrantArea(std::fabs(x), std::fabs(y), radius);
    return ((x < 0) != (y < 0)) ? -area : area;
}

// Sorted, without repeats.
std::vector<double> distinct(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The cell boundaries of sorted positions on [0, extent]: the two ends and
// the midpoints between neighbours.
std::vector<double> cellBounds(const std::vector<double>& positions, double extent) {
    std::vector<double> bounds;
    bounds.reserve(positions.size() + 1);
    bounds.push_back(0.0);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        bounds.push_back(std::clamp(0.5 * (positions[i - 1] + positions[i]), 0.0, extent));
    }
    bounds.push_back(extent);
    return bounds;
}

// The largest distance along one axis from a point of a cell to its
// sensor, and the cell bound where it is.
struct Gap {
    double size = 0.0;
    double at = 0.0;
};

Gap largestGap(const std::vector<double>& positions, const std::vector<double>& bounds) {
    Gap gap;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (const double bound : {bounds[i], bounds[i + 1]}) {
            const double size = std::fabs(positions[i] - bound);
            if (size > gap.size) gap = {size, bound};
        }
    }
    return gap;
}

}  // namespace

double discRectangleArea(double cx, double cy, double radius, double x0, double x1, double y0, double y1) {
    if (!(radius > 0.0) || !(x1 > x0) || !(y1 > y0)) return 0.0;
    x0 -= cx;
    x1 -= cx;
    y0 -= cy;
    y1 -= cy;
    return signedCornerArea(x1, y1, radius) - signedCornerArea(x0, y1, radius) -
           signedCornerArea(x1, y0, radius) + signedCornerArea(x0, y0, radius);
}

Coverage gridCoverage(std::vector<double> xs, std::vector<double> ys, double length, double breadth,
                      double range) {
    xs = distinct(std::move(xs));
    ys = distinct(std::move(ys));
    const std::vector<double> xBounds = cellBounds(xs, length);
    const std::vector<double> yBounds = cellBounds(ys, breadth);
    const double radius = range / 2;
    Coverage coverage;
    // A point's nearest sensor is the nearest along each axis, so the
    // farthest point pairs the largest gaps of the two axes.
    const Gap xGap = largestGap(xs, xBounds);
    const Gap yGap = largestGap(ys, yBounds);
    coverage.farthest = lengthOf(xGap.size, yGap.size);
    coverage.farthestPoint = {xGap.at, yGap.at};
    double covered = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            covered += discRectangleArea(xs[i], ys[j], radius, xBounds[i], xBounds[i + 1], yBounds[j],
                                         yBounds[j + 1]);
        }
    }
    coverage.coveredShare = std::clamp(covered / (length * breadth), 0.0, 1.0);
    coverage.fullyCovered = coverage.farthest <= radius;
    return coverage;
}

double gridFarthest(std::vector<double> xs, std::vector<double> ys, double length, double breadth) {
    xs = distinct(std::move(xs));
    ys = distinct(std::move(ys));
    return lengthOf(largestGap(xs, cellBounds(xs, length)).size,
                    largestGap(ys, cellBounds(ys, breadth)).size);
}

CoveringGrid smallestCoveringGrid(double length, double breadth, double range, std::uint64_t maxSensors) {
    const double radius = range / 2;
    const auto covers = [&](std::uint64_t nx, std::uint64_t ny) {
        const double dx = length / (2.0 * static_cast<double>(nx));
        const double dy = breadth / (2.0 * static_cast<double>(ny));
        return dx * dx + dy * dy <= radius * radius;
    };
    const auto squarer = [](std::uint64_t nx, std::uint64_t ny, const CoveringGrid& than) {
        const auto spread = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; };
        return spread(nx, ny) < spread(than.nx, than.ny);
    };
    CoveringGrid best;
    // However many sensors stand along the length, the breadth needs at
    // least breadth / range of them.
    const double fewestAcross = std::max(1.0, std::ceil(breadth / range));
    // Each nx needs length / 2nx < range / 2, and with it the fewest ny that
    // cover; nx beyond the best total so far cannot do better.
    // Fewer than length / range along the length leaves dx >= radius.
    const double fewestAlong = std::floor(length / range);
    if (!(fewestAlong < static_cast<double>(maxSensors))) return best;
    const auto firstNx = static_cast<std::uint64_t>(std::max(1.0, fewestAlong));
    for (std::uint64_t nx = firstNx; nx <= maxSensors; ++nx) {
        if (best.found && nx > best.nx * best.ny) break;
        if (static_cast<double>(nx) * fewestAcross > static_cast<double>(maxSensors)) break;
        const double dx = length / (2.0 * static_cast<double>(nx));
        if (dx >= radius) continue;
        const double room = std::sqrt(radius * radius - dx * dx);
        double estimate = std::ceil(breadth / (2.0 * room));
        if (!(estimate >= 1.0)) estimate = 1.0;
        if (estimate > static_cast<double>(maxSensors)) continue;
        auto ny = static_cast<std::uint64_t>(estimate);
        // The estimate may be one off either way through rounding.
        while (ny > 1 && covers(nx, ny - 1)) --ny;
        while (!covers(nx, ny) && ny <= maxSensors) ++ny;
        if (ny > maxSensors || nx * ny > maxSensors) continue;
        const std::uint64_t total = nx * ny;
        const std::uint64_t bestTotal = best.nx * best.ny;
        if (!best.found || total < bestTotal || (total == bestTotal && squarer(nx, ny, best))) {
            best = {nx, ny, true};
        }
    }
    return best;
}

}  // namespace sensor_layout
