// A layout of as few sensors as the search can find that leaves no point of
// the floor farther than the reach from a sensor: the cheap good layouts
// first (the centred grid, staggered rows, one row for a corridor), then,
// for small counts, a minimax search for layouts of fewer sensors.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geometry.h"
#include "progress.h"

namespace sensor_layout {

// Hears how the search is going: the fewest sensors found to cover so far,
// the count it is trying now, and how many of its restarts it has used.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    virtual void searching(std::uint64_t bestCount, std::uint64_t count, int restart, int restarts) = 0;
};

// What the search is doing, in the words every front end shows: "searching
// for a layout of 20 sensors (start 37 of 100); 21 cover so far".
std::string searchStatus(std::uint64_t bestCount, std::uint64_t count, int restart, int restarts);

struct FewestOptions {
    double length = 0.0;
    double breadth = 0.0;
    double radius = 0.0;  // range / 2
    std::uint64_t maxSensors = 0;
    std::uint64_t lowerBound = 0;  // no search below this many
    // How hard to search: each unit allows kRestartsPerEffort restarts of
    // the search for each count, and searches layouts of up to
    // kSensorsPerEffort sensors.
    int effort = 1;
    // Hears how far each layout's check has got (large layouts take long).
    ListProgress* progress = nullptr;
    // Hears each restart of the search, when given.
    SearchProgress* search = nullptr;
    // Whether the search goes past its cheap steps: layouts of up to 32
    // sensors polished by exact steps, and layouts of a few hundred to a few
    // thousand thinned a sensor at a time. Off where many rectangles are
    // laid as mere starts, as a floor's parts are.
    bool thorough = true;
};

inline constexpr int kRestartsPerEffort = 100;
inline constexpr std::uint64_t kSensorsPerEffort = 100;

// How a thinning try's gap is closing, from the largest reach of each cheap
// step: a gap that closes shrinks it a little at nearly every step, one
// that cannot stops within a few. The try is given up once the reach has
// not fallen by kLeastFall of itself in kStallSteps steps.
struct GapClosing {
    static constexpr double kLeastFall = 1e-6;
    static constexpr int kStallSteps = 200;
    double lowest = std::numeric_limits<double>::infinity();
    int lastFall = 0;  // the step that last lowered it

    void see(int step, double reach) {
        if (reach < lowest * (1 - kLeastFall)) {
            lowest = reach;
            lastFall = step;
        }
    }
    bool stalled(int step) const { return step - lastFall > kStallSteps; }
};

struct FewestLayout {
    std::vector<Point> sensors;  // as written (float values); empty when none within maxSensors was found
    Coverage coverage;           // of the sensors as written
};

// Sensors in the order they are found; the same options give the same
// layout. Every layout returned has been checked from its cells at the float
// coordinates it holds. `coveringGrid` is the first layout tried.
FewestLayout findFewest(const FewestOptions& options, const std::vector<Point>& coveringGrid);

}  // namespace sensor_layout
