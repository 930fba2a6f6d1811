// The coverage certificate from each sensor's cell: the farthest point it
// finds is never nearer than the farthest point of a lattice (a brute force
// over the same floor), never farther than the room's diagonal, and lies on
// the floor.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "geometry.h"
#include "lattice_farthest.h"
#include "voronoi_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sensor_layout;
    if (size < 2) return 0;
    // The room from the first two bytes, sensors from each further pair:
    // coarse coordinates land on walls, corners and each other often.
    const double length = 1.0 + data[0] % 16;
    const double breadth = 1.0 + data[1] % 16;
    std::vector<Point> sensors;
    for (std::size_t i = 2; i + 1 < size && sensors.size() < 64; i += 2) {
        sensors.push_back(written({length * (data[i] % 33) / 32.0, breadth * (data[i + 1] % 33) / 32.0}));
    }
    if (sensors.empty()) return 0;
    const Coverage coverage = cellCoverage(sensors, length, breadth, 1.0);
    std::string detail = std::to_string(length) + " x " + std::to_string(breadth) + ":";
    for (const Point p : sensors) detail += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    constexpr int kSteps = 32;
    const double lattice = latticeFarthest(sensors, length, breadth, kSteps);
    fuzzing::require(coverage.farthest >= lattice - 1e-9, "never nearer than a lattice point", detail);
    fuzzing::require(coverage.farthest <= std::hypot(length, breadth) + 1e-9, "within the room's diagonal",
                     detail);
    const Point far = coverage.farthestPoint;
    fuzzing::require(far.x >= -1e-9 && far.x <= length + 1e-9 && far.y >= -1e-9 && far.y <= breadth + 1e-9,
                     "the farthest point is on the floor", detail);
    fuzzing::require(coverage.coveredShare >= 0.0 && coverage.coveredShare <= 1.0, "a share", detail);
    return 0;
}
