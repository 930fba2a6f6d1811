// Plans of rooms whose walls carry corners on or a hair off their line, as
// published maps draw them, judged by exact predicates: every plan that is
// written must leave no point of a lattice of its floor unseen within
// reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "floor_layout.h"
#include "floor_validation.h"
#include "fuzz_support.h"
#include "sight_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sensor_layout;
    if (size < 8) return 0;
    // Small rooms and reaches of a few metres, so that each input plans in
    // a fraction of a second: the shape, its size and arms, the seed of its
    // nodes, how it lies, whether columns stand and what blocks the view.
    const double length = 4.0 + data[0] % 14;
    const double breadth = 2.0 + data[1] % 9;
    const double arm = std::max(1.0, std::min(length, breadth) * (1 + data[2] % 3) / 5);
    Polygon outline;
    switch (data[3] % 3) {
        case 0: outline = {{0, 0}, {length, 0}, {length, breadth}, {0, breadth}}; break;
        case 1:
            outline = {{0, 0}, {length, 0}, {length, arm}, {arm, arm}, {arm, breadth}, {0, breadth}};
            break;
        default:
            outline = {
                {0, 0},     {length, 0},    {length, breadth}, {length - arm, breadth}, {length - arm, arm},
                {arm, arm}, {arm, breadth}, {0, breadth}};
            break;
    }
    const std::uint32_t seed = data[4] | static_cast<std::uint32_t>(data[5]) << 8;
    const double angle = data[6] * 0.0245;
    const Point offset{(data[7] & 3) == 0 ? 0.0 : 1e5, (data[7] & 3) == 1 ? 0.0 : -3e4};
    const double quantum = (data[7] & 4) != 0 ? 0.0111 : 0.0;
    const double radius = 1.0 + (data[7] >> 3) % 4;
    const SightRule rule = (data[7] & 0x80) != 0 ? SightRule::Walls : SightRule::WallsAndColumns;
    Floor floor{oracle::withDoorNodes(outline, seed, 6, angle, offset, quantum), {}};
    if (size > 8 && data[3] % 3 == 0 && length > 3 && breadth > 3) {
        const double x = 1.0 + (data[8] % 16) / 16.0 * (length - 2.5);
        const double y = 1.0 + (data[8] >> 4) / 16.0 * (breadth - 2.5);
        floor.columns.push_back(oracle::withDoorNodes(
            {{x, y}, {x + 0.4, y}, {x + 0.4, y + 0.4}, {x, y + 0.4}}, seed, 0, angle, offset, quantum));
    }
    // Only floors the readers would take: a U whose arms meet leaves a wall
    // of no length, which the nodes turn into corners that are no number.
    if (!floorProblem(floor).empty()) return 0;
    // Mostly without the search's thinning, which costs the most and is not
    // what is judged: what the certificate lets be written.
    const int effort = (data[2] & 0x80) != 0 ? 1 : 0;
    const FloorLayout layout = planFloor(floor, radius, PlanLayout::Fewest, effort, 400, 0.0, nullptr, rule);
    if (layout.shortfall != FloorShortfall::None) return 0;
    std::string detail = "shape " + std::to_string(data[3] % 3) + ", " + std::to_string(length) + " x " +
                         std::to_string(breadth) + ", seed " + std::to_string(seed) + ", radius " +
                         std::to_string(radius);
    fuzzing::require(layout.coverage.fullyCovered && layout.coverage.farthest <= radius,
                     "a plan is written only as certified", detail);
    const std::optional<Point> unseen =
        oracle::unseenPoint(floor, layout.sensors, radius, rule == SightRule::WallsAndColumns, radius / 5);
    if (unseen) detail += ": (" + std::to_string(unseen->x) + ", " + std::to_string(unseen->y) + ") unseen";
    fuzzing::require(!unseen, "every point of the floor is seen within reach", detail);
    return 0;
}
