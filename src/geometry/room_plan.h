// A sensor plan for a rectangular room, as the layouts make it and the
// writers write it: the calculator's own grid, the smallest grid that
// covers the floor, or the fewest sensors the search finds anywhere in the
// room that still cover it; with its coverage, the covering grid and a
// lower bound for any covering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry.h"
#include "grid_coverage.h"
#include "layout.h"

namespace sensor_layout {

enum class PlanLayout {
    Report,    // the calculator's positions along each side
    Covering,  // the smallest centred grid that leaves no floor uncovered
    Fewest     // sensors anywhere, as few as the search finds, covering the floor
};

inline constexpr std::uint64_t kDefaultMaxSensors = 100000;
// Plans are held in memory and their coverage is worked out before the
// first byte is written: beyond this a plan would take minutes and
// gigabytes, so larger limits are refused up front.
inline constexpr std::uint64_t kLargestMaxSensors = 10000000;

// How hard the fewest layout searches: 0 tries only the grid and rows, each
// step up adds restarts of the search and larger layouts to search (see
// fewest_search.h among the layouts). Past 10 a search takes minutes and
// finds no more.
inline constexpr int kLeastEffort = 0;
inline constexpr int kDefaultEffort = 1;
inline constexpr int kMostEffort = 10;

struct PlanInput {
    float range = 0.0f;
    float length = 0.0f;
    float breadth = 0.0f;
    PlanLayout layout = PlanLayout::Report;
    std::uint64_t maxSensors = kDefaultMaxSensors;
    int effort = kDefaultEffort;  // kLeastEffort to kMostEffort
};

struct Plan {
    PlanInput input;
    RoomLayout counts;  // the calculator's figures for the room
    // A grid layout has its sensors at every pair (x, y) of xs and ys; a
    // free layout (fewest) has them at `points`, and xs and ys are empty.
    std::vector<float> xs;      // sensor positions along the length
    std::vector<float> ys;      // and along the breadth
    std::vector<Point> points;  // float values, as written
    float spacingX = 0.0f;      // spacing of the planned grid
    float spacingY = 0.0f;
    Coverage coverage;          // of the planned grid
    CoveringGrid fullCoverage;  // the smallest grid that covers the floor
    // No layout of fewer sensors can cover the floor.
    std::uint64_t lowerBound = 0;

    bool isGrid() const { return points.empty(); }
    std::uint64_t sensorCount() const { return isGrid() ? xs.size() * ys.size() : points.size(); }
};

// Calls `visit(x, y)` for every sensor, grid rows by x then y; stops early
// (and returns false) when `visit` returns false.
template <typename Visit>
bool forEachSensor(const Plan& plan, Visit&& visit) {
    if (!plan.isGrid()) {
        for (const Point& point : plan.points) {
            // Exact: the points hold float values.
            if (!visit(static_cast<float>(point.x), static_cast<float>(point.y))) return false;
        }
        return true;
    }
    for (const float x : plan.xs) {
        for (const float y : plan.ys) {
            if (!visit(x, y)) return false;
        }
    }
    return true;
}

}  // namespace sensor_layout
