/*
 * Picks the two walls a sensor is measured from. Each edge of the outline and columns becomes a
 * candidate with its distance and unit direction from the sensor. One pass takes the nearest, and
 * a second takes the nearest lying well across it, or failing that the nearest in a clearly
 * different direction.
 */
#include "setting_out.h"

#include <cmath>
#include <limits>
#include <vector>

namespace sensor_layout {
namespace {

struct Candidate {
    double distance;
    Point toward;
};

void addEdges(std::vector<Candidate>& candidates, const Polygon& ring, Point sensor) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        // A repeated corner makes an edge of no length, which would divide by zero in the normal
        // below.
        if (a == b) continue;
        const Point near = closestOnSegment(sensor, a, b);
        const double apart = distance(sensor, near);
        Point toward{near.x - sensor.x, near.y - sensor.y};
        if (apart > 0) {
            toward = {toward.x / apart, toward.y / apart};
        } else {
            // On the wall: its normal, either way; set out as 0 from it.
            const double length = distance(a, b);
            // A wall from (0, 0) to (4, 0) gives (0, 1); reversing its corners flips the sign.
            toward = {-(b.y - a.y) / length, (b.x - a.x) / length};
        }
        candidates.push_back({apart, toward});
    }
}

}  // namespace

std::array<WallOffset, 2> settingOut(const Floor& floor, Point sensor) {
    std::vector<Candidate> candidates;
    addEdges(candidates, floor.outline, sensor);
    for (const Polygon& column : floor.columns) addEdges(candidates, column, sensor);
    std::array<WallOffset, 2> offsets{};
    if (candidates.empty()) return offsets;
    std::size_t first = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        if (candidates[k].distance < candidates[first].distance) first = k;
    }
    offsets[0] = {true, candidates[first].distance, candidates[first].toward};
    // Across the first: cos of the angle between them at most cos 45.
    constexpr double kAcross = 0.7071067811865476;
    // An index of candidates.size() means none chosen yet.
    std::size_t across = candidates.size();
    std::size_t other = candidates.size();
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (k == first) continue;
        const Point t = candidates[k].toward;
        const Point u = candidates[first].toward;
        const double cosine = t.x * u.x + t.y * u.y;
        if (std::fabs(cosine) <= kAcross &&
            (across == candidates.size() || candidates[k].distance < candidates[across].distance))
            across = k;
        // Two edges nearest at a corner they share have the same direction, cosine 1, and would
        // repeat one measurement. The cut is about 2.6 degrees; an opposite wall, cosine -1, still
        // qualifies.
        if (cosine < 0.999 &&
            (other == candidates.size() || candidates[k].distance < candidates[other].distance))
            other = k;
    }
    const std::size_t second = across < candidates.size() ? across : other;
    // With neither found, the second offset keeps found = false.
    if (second < candidates.size())
        offsets[1] = {true, candidates[second].distance, candidates[second].toward};
    return offsets;
}

}  // namespace sensor_layout
