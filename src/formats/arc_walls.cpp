#include "arc_walls.h"

#include <algorithm>
#include <cmath>

#include "portable_trig.h"

namespace sensor_layout {
namespace {

// The most straight walls one arc becomes.
constexpr int kMostWallsPerArc = 256;

void addArc(Polygon& out, Point p, Point q, double bulge, bool floorOnDiscSide) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double chord = lengthOf(dx, dy);
    const double angle = 4 * portable::atan(bulge);  // signed, counter-clockwise positive
    if (chord == 0.0 || angle == 0.0) return;
    const double radius = chord / (2 * portable::sin(std::fabs(angle) / 2));
    // The centre lies left of p -> q for a counter-clockwise arc, by the
    // chord's half times (1 - b^2) / (2 b).
    const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const Point centre{(p.x + q.x) / 2 - dy / chord * offset, (p.y + q.y) / 2 + dx / chord * offset};
    const double start = portable::atan2(p.y - centre.y, p.x - centre.x);
    // The widest step that keeps each wall within the tolerance of the arc.
    const double widest =
        floorOnDiscSide ? 2 * portable::acos(1 / (1 + kArcTolerance)) : 2 * portable::acos(1 - kArcTolerance);
    const int walls = std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / widest)), 1, kMostWallsPerArc);
    const double step = angle / walls;
    if (floorOnDiscSide) {
        // Tangents at the ends of each step meet beyond the circle.
        const double reach = radius / portable::cos(step / 2);
        for (int i = 1; i <= walls; ++i) {
            const double at = start + (i - 0.5) * step;
            out.push_back({centre.x + reach * portable::cos(at), centre.y + reach * portable::sin(at)});
        }
    } else {
        for (int i = 1; i < walls; ++i) {
            const double at = start + i * step;
            out.push_back({centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)});
        }
    }
}

}  // namespace

bool arcAt(const DxfPolyline& polyline, std::size_t i) {
    const std::size_t count = polyline.corners.size();
    const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
    // A bulge below 10^-9 bows a wall by less than a billionth of its
    // length: a straight wall, whose arc would be a circle far beyond the
    // drawing.
    return i < count && std::fabs(bulge) >= kStraightBulge && std::isfinite(bulge) &&
           (i + 1 < count || polyline.closed);
}

Polygon withArcsAsWalls(const DxfPolyline& polyline, bool floorLeft, bool within) {
    Polygon ring;
    const std::size_t count = polyline.corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        ring.push_back(polyline.corners[i]);
        if (!arcAt(polyline, i)) continue;
        const double bulge = polyline.bulges[i];
        // A counter-clockwise arc has its circle on its left.
        addArc(ring, polyline.corners[i], polyline.corners[(i + 1) % count], bulge,
               ((bulge > 0) == floorLeft) != within);
    }
    return ring;
}

}  // namespace sensor_layout
