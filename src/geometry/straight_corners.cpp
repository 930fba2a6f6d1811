#include "straight_corners.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sensor_layout {

Polygon withoutStraightCorners(const Polygon& ring, double tolerance) {
    const std::size_t n = ring.size();
    if (n <= 3) return ring;
    // From the least corner, which lies between no two others on a line:
    // it stays, and the walk round ends back at it.
    const auto least =
        static_cast<std::size_t>(std::min_element(ring.begin(), ring.end(), byXThenY) - ring.begin());
    const auto at = [&](std::size_t i) { return ring[(least + i) % n]; };
    // Whether every corner after `from` and before `to` (indices from the
    // least, `to` up to n for the least again) is within the tolerance of
    // the wall from one to the other.
    const auto straight = [&](std::size_t from, std::size_t to) {
        const Point a = at(from);
        const Point b = at(to);
        for (std::size_t i = from + 1; i < to; ++i) {
            const Point p = at(i);
            if (distance(p, closestOnSegment(p, a, b)) > tolerance) return false;
        }
        return true;
    };
    std::vector<std::size_t> kept{0};
    for (std::size_t i = 1; i <= n; ++i) {
        while (kept.size() >= 2 && straight(kept[kept.size() - 2], i)) kept.pop_back();
        if (i < n) kept.push_back(i);
    }
    if (kept.size() < 3) return ring;
    Polygon fewer;
    fewer.reserve(kept.size());
    for (const std::size_t i : kept) fewer.push_back(at(i));
    return fewer;
}

Floor withoutStraightCorners(const Floor& floor) {
    const Box box = boxOf(floor.outline);
    const double tolerance = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    Floor fewer;
    fewer.outline = withoutStraightCorners(floor.outline, tolerance);
    fewer.columns.reserve(floor.columns.size());
    for (const Polygon& column : floor.columns)
        fewer.columns.push_back(withoutStraightCorners(column, tolerance));
    return fewer;
}

}  // namespace sensor_layout
