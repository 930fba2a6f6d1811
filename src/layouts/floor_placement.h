// Where a floor's sensors may stand, and the steps every floor layout takes
// to put them there: the floor turned to its longest wall, sensors moved
// onto the floor (or onto the nearest spot clear of the walls), and
// sensors added until no point of the floor is out of reach.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout {

// The floor turned so that its longest wall runs along x from the origin.
struct Frame {
    Point origin;
    double cosine = 1.0;
    double sine = 0.0;

    Point into(Point p) const {
        const double dx = p.x - origin.x;
        const double dy = p.y - origin.y;
        return {dx * cosine + dy * sine, -dx * sine + dy * cosine};
    }
    Point outOf(Point p) const {
        return {origin.x + p.x * cosine - p.y * sine, origin.y + p.x * sine + p.y * cosine};
    }
};

// Walls whose lengths differ by less than this share are as long.
inline constexpr double kSameLength = 1e-9;

// The frame whose x axis runs along the outline's longest wall (the first
// of those as long).
Frame longestWallFrame(const Polygon& outline);

// The grid a floor in its own frame is rounded to, as a share of its size:
// far coarser than the roundings of reading it (from longitude and
// latitude, say), far finer than any reach.
inline constexpr double kFrameStep = 1e-7;

// A floor rounded once to a grid (a power of ten near kFrameStep of
// `size`, the floor's), so that the same floor however it was written is searched as the
// same numbers; `moved` is how far any corner moved. A floor that rounding
// would spoil comes back as it was, with a step of 0.
struct RoundedFloor {
    Floor floor;
    double step = 0.0;
    double moved = 0.0;
};
RoundedFloor roundedInFrame(const Floor& floor, double size);

// The floor in the frame's coordinates.
Floor turned(const Floor& floor, const Frame& frame);

// Where sensors may stand: anywhere on the floor, or only where they keep
// `clearance` from every wall and column.
struct Placement {
    const Floor& floor;      // the floor to cover
    double clearance = 0.0;  // 0: anywhere on the floor
    double tolerance = 0.0;  // how near a wall counts as on it, without a clearance
    // Where sensors stand, when that is narrower than `floor`: a wall drawn
    // as an arc is covered out to straight walls beyond it, and stood by
    // up to straight walls within it, so that a sensor is on the real floor
    // and keeps its clearance from the real wall. None: `floor` itself.
    const Floor* ground = nullptr;
    // The columns' boxes and the outlines' bands, for telling sooner what
    // is on the floor and on the ground.
    ColumnBoxes boxes = columnBoxes(floor);
    RingBands outlineBands = ringBands(floor.outline);
    std::optional<ColumnBoxes> groundBoxes =
        ground != nullptr ? std::optional<ColumnBoxes>(columnBoxes(*ground)) : std::nullopt;
    std::optional<RingBands> groundBands =
        ground != nullptr ? std::optional<RingBands>(ringBands(ground->outline)) : std::nullopt;

    const Floor& standing() const { return ground != nullptr ? *ground : floor; }
    const ColumnBoxes& standingBoxes() const { return groundBoxes ? *groundBoxes : boxes; }
    const RingBands& standingBands() const { return groundBands ? *groundBands : outlineBands; }
};

// The point itself when a sensor may stand there, else the nearest point
// of a wall or a column's edge of the ground that does.
Point ontoFloor(Point p, const Placement& placement);

// Every sensor moved where it may stand (one that cannot stand within
// `radius` of where it was is dropped), and any two that land together
// made one.
std::vector<Point> standing(const std::vector<Point>& sensors, const Placement& placement, double radius);

// Uncertified: sensors added where the certificate finds the floor unseen
// did not bring it to certify the layout.
enum class Completion { Covered, TooMany, OutOfReach, AtRoundingLimit, Uncertified };

struct Completed {
    Completion how = Completion::Covered;
    Point point;  // OutOfReach, AtRoundingLimit: the point no sensor may stand within reach of
};

// Adds sensors where the floor is still out of reach (each at, or with a
// clearance nearest to, the farthest point of a cell that reaches too far,
// unless a sensor added in the same round stands within reach of it) until
// all of it is covered. TooMany when that would pass `maxSensors`.
// `fullRadius` and `fullClearance` are the reach and clearance asked for,
// of which `radius` and `placement.clearance` leave a margin.
Completed coverTheRest(const Placement& placement, std::vector<Point>& sensors, double radius,
                       std::uint64_t maxSensors, double fullRadius, double fullClearance);

}  // namespace sensor_layout
