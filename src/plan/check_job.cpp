#include "check_job.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "drawing_units.h"
#include "floor_clearance.h"
#include "floor_coverage.h"
#include "kept_layout.h"
#include "layout_check.h"
#include "plan_text.h"
#include "quoted_text.h"
#include "sensor_labels.h"
#include "uncovered_regions.h"

namespace sensor_layout {
namespace {

// A clearance is met by a sensor this share of it short: the rounding of
// coordinates written as text.
constexpr double kClearanceSlack = 1e-6;

const Floor& standingFloor(const DrawingRoom& room) {
    return room.ground.outline.empty() ? room.floor : room.ground;
}

std::string pointText(Point p) {
    std::string text(1, '(');
    text.append(shortestDoubleText(p.x)).append(", ").append(shortestDoubleText(p.y)).append(1, ')');
    return text;
}

std::string roomText(const DrawingRoom& room) {
    return "the room " + quotedText(room.name, false) + " (" + room.where + ")";
}

std::string withUnit(double value, const std::string& unit) { return lengthText(value, unit); }

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// An area a person reads: in square metres when the unit is known, as an
// installer prices the gap.
std::string areaText(double area, int units, bool metres) {
    const double perUnit = metres ? 1.0 : metresPerUnit(units);
    if (perUnit == 0.0) return readableText(static_cast<float>(area), 5) + " square units";
    return readableText(static_cast<float>(area * perUnit * perUnit), 5) + " m\u00b2";
}

// The given sensors, each in the room it stands in.
struct Placed {
    std::vector<Point> sensors;  // in the room's plane
    std::vector<std::string> labels;
    std::vector<std::string> faults;
};

// Each sensor into the room it stands in (on a wall two rooms share, the
// one the layout names), what is wrong with one a sentence each into
// `faults`; how many are wrong.
std::size_t placeSensors(const FloorJob& job, const GivenLayout& given, std::vector<Placed>& placed,
                         std::vector<std::string>& faults) {
    const DrawingFloors& floors = job.floors;
    const std::vector<DrawingRoom>& rooms = floors.rooms;
    const double clearance = static_cast<double>(job.clearance);
    const std::string unit = unitName(floors.units);
    placed.assign(rooms.size(), {});
    std::size_t misplaced = 0;
    for (const GivenSensor& sensor : given.sensors) {
        const Point p = floors.geographic ? toPlane(*floors.geographic, sensor.at) : sensor.at;
        const std::string which =
            "the sensor " + (sensor.label.empty() ? std::string() : quotedText(sensor.label, false) + " ") +
            "at " + pointText(sensor.at) + " (" + sensor.where + ")";
        // The room the layout names, when the sensor stands on it (a wall
        // two rooms share holds sensors of either), else the first it
        // stands on.
        std::optional<std::size_t> in;
        std::optional<std::size_t> first;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const Floor& ground = standingFloor(rooms[r]);
            if (!onFloor(p, ground, wallTolerance(boxOf(ground.outline)))) continue;
            if (!first) first = r;
            if (!sensor.room.empty() && rooms[r].name == sensor.room) {
                in = r;
                break;
            }
        }
        if (!in) in = first;
        if (!in) {
            ++misplaced;
            std::optional<std::size_t> column;
            for (std::size_t r = 0; r < rooms.size() && !column; ++r) {
                const Floor& ground = standingFloor(rooms[r]);
                if (insideOrNear(p, ground.outline, 0.0)) column = r;
            }
            faults.push_back(which + (column ? " stands in a column of " + roomText(rooms[*column])
                                             : std::string(" stands on no room's floor")));
            continue;
        }
        std::string fault;
        const DrawingRoom& room = rooms[*in];
        if (!sensor.room.empty() && room.name != sensor.room) {
            fault = "stands in " + roomText(room) + ", not in " + quotedText(sensor.room, false) +
                    " as the layout says";
        } else if (clearance > 0) {
            const double away = wallDistance(p, standingFloor(room));
            if (away < clearance * (1 - kClearanceSlack)) {
                fault = "stands " + withUnit(away, unit) + " from a wall or column of " + roomText(room) +
                        ", nearer than the --wall-clearance of " + withUnit(clearance, unit);
            }
        }
        if (!fault.empty()) {
            ++misplaced;
            faults.push_back(which);
            faults.back().append(1, ' ').append(fault);
        }
        Placed& here = placed[*in];
        here.sensors.push_back(p);
        here.labels.push_back(sensor.label);
        here.faults.push_back(std::move(fault));
    }
    return misplaced;
}

}  // namespace

FloorCheck checkFloorJob(const FloorJob& job, const PlanRequest& request, const GivenLayout& given) {
    const DrawingFloors& floors = job.floors;
    const std::vector<DrawingRoom>& rooms = floors.rooms;
    const double radius = static_cast<double>(job.input.range) / 2;
    const double clearance = static_cast<double>(job.clearance);
    const std::string lengthUnit = floors.geographic ? std::string("m") : unitName(floors.units);
    FloorCheck check;
    std::vector<Placed> placed;
    const std::size_t misplaced = placeSensors(job, given, placed, check.faults);
    std::size_t uncovered = 0;
    std::size_t sensors = 0;
    std::vector<std::string> roomFaults;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const DrawingRoom& room = rooms[r];
        Placed& here = placed[r];
        sensors += here.sensors.size();
        FloorLayout layout =
            checkLayout(room.floor, room.ground.outline.empty() ? nullptr : &room.ground, here.sensors,
                        radius, job.input.effort, job.input.maxSensors, clearance, request.sight);
        layout.labels = std::move(here.labels);
        layout.faults = std::move(here.faults);
        const std::string against =
            (layout.fewest > 0 ? "a plan lays " + std::to_string(layout.fewest) + ", " : std::string()) +
            "no layout covers it with fewer than " + std::to_string(layout.lowerBound);
        if (!layout.coverage.fullyCovered) {
            ++uncovered;
            // The point named is one truly out of reach: the certificate's
            // farthest, unless measured directly it is not, when it was
            // measured farther than it is (never nearer), and a corner of a
            // gap is named instead.
            Coverage coverage = layout.coverage;
            const double direct =
                nearestSeeing(coverage.farthestPoint, room.floor, layout.sensors, layout.sight);
            if (!(direct > radius) && !layout.uncovered.empty()) {
                coverage.farthestPoint = farthestCorner(layout.uncovered, room.floor, layout.sensors,
                                                        layout.sight, coverage.farthest);
            } else if (!(direct >= coverage.farthest)) {
                coverage.farthest = direct;
            }
            const Point far = floors.geographic ? toLonLat(*floors.geographic, coverage.farthestPoint)
                                                : coverage.farthestPoint;
            double area = 0.0;
            for (const Floor& region : layout.uncovered) area += floorArea(region);
            std::string message =
                roomText(room) + " is not covered: the point " + pointText(far) +
                (std::isfinite(coverage.farthest)
                     ? " lies " + withUnit(coverage.farthest, lengthUnit) + " from the nearest sensor" +
                           (layout.sight != SightRule::None && sightMatters(room.floor, layout.sight)
                                ? " that sees it"
                                : "") +
                           ", beyond the reach of " + withUnit(radius, lengthUnit)
                     : std::string(here.sensors.empty() ? " has no sensor" : " is seen by no sensor"));
            if (!layout.uncovered.empty()) {
                message += "; " + counted(layout.uncovered.size(), "region", "regions") + " of " +
                           areaText(area, floors.units, floors.geographic.has_value()) + " left out";
            }
            message.append(" (").append(counted(layout.sensors.size(), "sensor", "sensors")).append("; ");
            roomFaults.push_back(message.append(against).append(1, ')'));
        } else {
            std::vector<std::string> spare;
            for (std::size_t i = 0; i < layout.needless.size(); ++i) {
                if (!layout.needless[i]) continue;
                spare.push_back(
                    layoutLabel(layout, i, request.labelPrefix, sensors - layout.sensors.size() + i + 1));
            }
            if (!spare.empty() || (layout.fewest > 0 && layout.sensors.size() > layout.fewest)) {
                std::string note = roomText(room) + " is covered by " +
                                   counted(layout.sensors.size(), "sensor", "sensors") + "; " + against;
                if (!spare.empty()) {
                    note += "; it stays covered without any one of ";
                    for (std::size_t i = 0; i < spare.size(); ++i)
                        note += (i == 0 ? "" : i + 1 == spare.size() ? " and " : ", ") + spare[i];
                }
                check.notes.push_back(std::move(note));
            }
        }
        check.layouts.push_back(std::move(layout));
    }
    check.faults.insert(check.faults.end(), roomFaults.begin(), roomFaults.end());
    std::string summary = "checked " + counted(given.sensors.size(), "sensor", "sensors") + " on " +
                          counted(rooms.size(), "room", "rooms") + ": ";
    if (uncovered == 0 && misplaced == 0) {
        summary += "every room is covered";
    } else {
        if (uncovered > 0) summary += counted(uncovered, "room is", "rooms are") + " not covered";
        if (misplaced > 0)
            summary += std::string(uncovered > 0 ? ", " : "") +
                       counted(misplaced, "sensor stands where it", "sensors stand where they") + " may not";
    }
    check.notes.push_back(std::move(summary));
    return check;
}

FloorKeeping keepFloorJob(const FloorJob& job, const PlanRequest& request, const GivenLayout& given) {
    const DrawingFloors& floors = job.floors;
    const std::vector<DrawingRoom>& rooms = floors.rooms;
    const double radius = static_cast<double>(job.input.range) / 2;
    FloorKeeping keeping;
    std::vector<Placed> placed;
    placeSensors(job, given, placed, keeping.faults);
    // New sensors are numbered on from the kept ones' highest number of
    // the floor's prefix, so that no label is given twice.
    std::uint64_t number = 0;
    const std::string& prefix = request.labelPrefix;
    for (const Placed& here : placed) {
        for (const std::string& label : here.labels) number = std::max(number, labelNumber(label, prefix));
    }
    std::size_t kept = 0;
    std::size_t added = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const DrawingRoom& room = rooms[r];
        Placed& here = placed[r];
        Floor avoiding;
        const Floor* ground = standingGround(job, room, avoiding);
        FloorLayout layout =
            planAroundKept(room.floor, ground, here.sensors, radius, job.input.effort, job.input.maxSensors,
                           static_cast<double>(job.clearance), request.sight);
        if (layout.shortfall != FloorShortfall::None) {
            keeping.problem = "no plan for " + roomText(room) + " round the sensors kept in it";
            return keeping;
        }
        kept += layout.kept;
        added += layout.sensors.size() - layout.kept;
        for (std::string& label : here.labels) {
            if (label.empty()) label = sensorLabel(prefix, ++number);
        }
        layout.labels = std::move(here.labels);
        while (layout.labels.size() < layout.sensors.size())
            layout.labels.push_back(sensorLabel(prefix, ++number));
        keeping.layouts.push_back(std::move(layout));
    }
    keeping.notes.push_back("kept " + counted(kept, "sensor", "sensors") + " and added " +
                            counted(added, "sensor", "sensors") + " on " +
                            counted(rooms.size(), "room", "rooms"));
    return keeping;
}

}  // namespace sensor_layout
