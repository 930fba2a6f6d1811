/*
 * Builds a sensor-plan command line from the page's fields, reads a drawing under it, then plans
 * its rooms one by one and lets the user move sensors before the floor is written. The state lives
 * in one PageFloor: pageFloor makes it, planNextRoom appends one layout per call, and editRoom and
 * pageFloorFile wait until there are as many layouts as rooms. layouts[i] belongs to
 * job.floors.rooms[i]. A problem or a missing RANGE makes these three later steps do nothing.
 */
#include "page_floor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "drawing_units.h"
#include "floor_placement.h"
#include "geojson_floors.h"
#include "layout_check.h"
#include "output.h"
#include "page_api.h"
#include "plan_command_line.h"
#include "plan_text.h"
#include "quoted_text.h"
#include "run_messages.h"
#include "sensor_labels.h"

namespace sensor_layout {
namespace {

using Json = nlohmann::json;

// Names reach the page as the drawing gives them; a byte that is no UTF-8
// is shown as U+FFFD rather than stopping the page.
std::string jsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Starting from Json::array() makes an empty list "[]"; a default Json would be written as null.
Json layerCounts(const std::vector<std::pair<std::string, std::size_t>>& layers) {
    Json list = Json::array();
    for (const auto& [name, count] : layers) list.push_back({{"name", name}, {"count", count}});
    return list;
}

}  // namespace

PageFloor pageFloor(const PageFloorFields& fields, const std::string& fileName, const std::string& text,
                    const PageFloor* previous) {
    // Each option with its value in one argument, so that no field can be
    // taken for another option; RANGE after "--" is never one.
    std::vector<std::string> arguments{std::string(kProgram), "--floor=" + fileName,
                                       "--layout=" + fields.layout};
    // An empty field adds no argument, which leaves the option at the program's default; a level
    // typed as 2 becomes --level=2.
    const auto option = [&](const char* name, const std::string& value) {
        if (!value.empty()) arguments.push_back(std::string(name) + "=" + value);
    };
    option("--effort", fields.effort);
    option("--wall-clearance", fields.wallClearance);
    option("--blocked-by", fields.blockedBy);
    option("--layer", fields.layer);
    for (const std::string& layer : fields.columnsLayers) option("--columns-layer", layer);
    for (const std::string& layer : fields.namesLayers) option("--names-layer", layer);
    for (const std::string& layer : fields.wallsLayers) option("--walls-layer", layer);
    option("--door-width", fields.doorWidth);
    option("--background", fields.background);
    option("--overlaps", fields.overlaps);
    if (fields.dimensions == "yes") arguments.push_back("--dimensions");
    option("--level", fields.level);
    for (const std::string& each : fields.where) option("--where", each);
    option("--units", fields.units);
    option("--label-prefix", fields.labelPrefix);
    // Without RANGE the drawing is read alone, for the page to show what
    // it holds: any RANGE reads it the same.
    const bool noRange = fields.range.empty();
    // The 1 only gets the command line accepted: sizeFloorJob is skipped under noRange, so no room
    // is sized by it.
    arguments.insert(arguments.end(), {"--", noRange ? std::string("1") : fields.range});

    PageFloor floor;
    const CommandLine command = pageCommandLine(arguments);
    if (command.action != CommandAction::Run) {
        // readKey is still empty on this early return, so the next call cannot match it and reads
        // the drawing afresh.
        floor.problem = planMessage(command.text);
        return floor;
    }
    // The page draws one floor to edit, its rooms by number; a sheet a
    // level is the program's.
    if (fields.level == kEveryLevel) {
        floor.problem = planMessage(
            "the page plans one level at a time: choose it under Level (sensor-plan --level all plans each)");
        return floor;
    }
    floor.request = command.request;
    floor.noRange = noRange;
    const std::string where = quotedPath(fileName);
    // What the drawing is read as: its bytes (by their hash), its name and
    // the options that choose its rooms.
    std::uint64_t hash = 14695981039346656037ULL;
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the upper bits of the hash too. Unsigned overflow in the product wraps by definition.
    for (const char byte : text) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    std::string key = std::to_string(hash) + "\n" + std::to_string(text.size()) + "\n" + fileName + "\n" +
                      fields.layer + "\n" + fields.units;
    // An option that changes what readFloorDrawing returns must be part of the key, or a stale
    // reading is used. An empty field still adds its newline, so the same value in two different
    // fields gives two keys.
    for (const std::string* field :
         {&fields.level, &fields.doorWidth, &fields.background, &fields.overlaps}) {
        key += '\n';
        key += *field;
    }
    // The tab after each entry keeps lists apart: "a", "b" gives "a\tb\t", while "ab" gives
    // "ab\t".
    for (const auto* layers :
         {&fields.columnsLayers, &fields.namesLayers, &fields.wallsLayers, &fields.where}) {
        key += "\n";
        for (const std::string& layer : *layers) key += layer + "\t";
    }
    // A reading that ended in a problem is reused as well, since its problem is kept in read. A
    // new RANGE or effort alone does not change the key.
    if (previous != nullptr && previous->readKey == key) {
        floor.read = previous->read;
    } else {
        floor.read = readFloorDrawing(floor.request, text, where);
    }
    floor.readKey = std::move(key);
    // Sizing works on this copy, so that read stays as it was before RANGE and can serve the next
    // call.
    floor.job = floor.read;
    if (floor.job.problem.empty() && !noRange) sizeFloorJob(floor.request, floor.job, where);
    if (!floor.job.problem.empty()) floor.problem = planMessage(floor.job.problem);
    return floor;
}

// Can be called on a refused floor too: the lists are then whatever was read, at least "[]".
// "planned" tells that rooms can be planned, not that any has been.
std::string pageFloorSummary(const PageFloor& floor) {
    const DrawingFloors& floors = floor.job.floors;
    Json rooms = Json::array();
    for (const DrawingRoom& room : floors.rooms)
        rooms.push_back({{"name", room.name}, {"where", room.where}});
    Json levels = Json::array();
    for (const DrawingFloors::Level& level : floors.levels)
        levels.push_back({{"level", level.level}, {"name", level.name}, {"rooms", level.rooms}});
    const Json summary{
        {"problem", floor.problem},
        {"planned", floor.problem.empty() && !floor.noRange},
        {"notes", floor.job.notes},
        {"rooms", rooms},
        {"layer", floors.layer},
        {"unit", floors.geographic ? std::string("longitude and latitude") : unitName(floors.units)},
        {"outlineLayers", layerCounts(floors.outlineLayers)},
        {"textLayers", layerCounts(floors.textLayers)},
        {"levels", levels},
    };
    return jsonText(summary);
}

// The count of layouts is also the index of the next room: with 1 layout of 3 rooms, rooms[1] is
// planned. False means either the end or a failure, and only a failure sets problem here.
bool planNextRoom(PageFloor& floor, const FloorSearching& searching) {
    if (!floor.problem.empty() || floor.noRange || floor.layouts.size() >= floor.job.floors.rooms.size())
        return false;
    RoomOutcome outcome = planJobRoom(floor.job, floor.request, floor.layouts.size(), searching);
    if (!outcome.problem.empty()) {
        floor.problem = planMessage(outcome.problem);
        return false;
    }
    floor.layouts.push_back(std::move(outcome.layout));
    return true;
}

std::string pageRoomRow(const PageFloor& floor, std::size_t room) {
    // at() throws std::out_of_range for a room that has no layout yet.
    const FloorLayout& layout = floor.layouts.at(room);
    const DrawingFloors& floors = floor.job.floors;
    // A floor in longitude and latitude is planned in metres.
    const std::string unit = floors.geographic ? std::string("m") : unitName(floors.units);
    const std::uint64_t sensors = layout.sensors.size();
    // Coverage is judged before the count: 4 sensors with a lower bound of 4 are "the fewest
    // possible" only if they cover the room; 5 would be plain "covered".
    const Json row{
        {"name", floors.rooms[room].name},
        {"sensors", sensors},
        {"lowerBound", layout.lowerBound},
        {"farthest", lengthText(layout.coverage.farthest, unit)},
        {"covered", percentText(layout.coverage.coveredShare)},
        {"status", layout.coverage.fullyCovered
                       ? (sensors == layout.lowerBound ? "covered, the fewest possible" : "covered")
                       : "not covered"},
    };
    return jsonText(row);
}

bool editRoom(PageFloor& floor, std::size_t room, const std::vector<PlacedSensor>& sensors) {
    const std::vector<DrawingRoom>& rooms = floor.job.floors.rooms;
    if (!floor.problem.empty() || floor.noRange || floor.layouts.size() != rooms.size() ||
        room >= rooms.size())
        return false;
    // The picture's frame, as the SVG writer sets it: from the outlines'
    // top left corner, y down.
    Box box;
    // The box spans every room, not just the edited one, because the picture has one origin for
    // the whole floor.
    for (const DrawingRoom& each : rooms) {
        for (const Point p : each.floor.outline) box.add(p);
    }
    // From now on each sensor keeps its label where others come and go.
    const std::string& prefix = floor.request.labelPrefix;
    // The number runs on through the rooms: after a first room of 2 sensors, the next room's first
    // sensor is handed 3. Labels already set are left alone.
    std::uint64_t number = 0;
    for (FloorLayout& layout : floor.layouts) {
        for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
            if (i >= layout.labels.size()) layout.labels.push_back("");
            if (layout.labels[i].empty()) layout.labels[i] = layoutLabel(layout, i, prefix, number + 1);
            ++number;
        }
    }
    // Taken while the edited room still has its old labels, so a number removed in this edit is
    // not given out again by it: with 7 the highest, an added sensor gets 8.
    std::uint64_t highest = 0;
    for (const FloorLayout& layout : floor.layouts) {
        for (const std::string& label : layout.labels)
            highest = std::max(highest, labelNumber(label, prefix));
    }
    const DrawingRoom& drawn = rooms[room];
    const Floor& ground = drawn.ground.outline.empty() ? drawn.floor : drawn.ground;
    const Placement onto{drawn.floor, 0.0, wallTolerance(boxOf(drawn.floor.outline)),
                         drawn.ground.outline.empty() ? nullptr : &drawn.ground};
    // Must run before the edited room is replaced, or its present places would be lost to a later
    // undo. With left 10 and top 50, a sensor at (13, 46) is stored under (3, 4).
    for (const FloorLayout& layout : floor.layouts) {
        for (const Point p : layout.sensors)
            floor.drawnAt.emplace(std::pair{p.x - box.left, box.top - p.y}, p);
    }
    std::vector<Point> placed;
    std::vector<std::string> labels;
    for (const PlacedSensor& sensor : sensors) {
        // The match is on exact doubles, so the page has to return the coordinates unchanged. A
        // known place skips the floor test below.
        const auto known = floor.drawnAt.find({sensor.at.x, sensor.at.y});
        if (known != floor.drawnAt.end()) {
            placed.push_back(known->second);
            labels.push_back(sensor.label.empty() ? sensorLabel(prefix, ++highest) : sensor.label);
            continue;
        }
        const Point p{box.left + sensor.at.x, box.top - sensor.at.y};
        placed.push_back(onFloor(p, ground, onto.tolerance) ? p : ontoFloor(p, onto));
        labels.push_back(sensor.label.empty() ? sensorLabel(prefix, ++highest) : sensor.label);
    }
    // The old layout is moved out, so nothing may read layouts[room] until the new one is put in
    // its place.
    const FloorLayout before = std::move(floor.layouts[room]);
    // The cast comes before the halving, so a range of 15 gives 7.5.
    FloorLayout after = checkedCoverage(drawn.floor, placed, static_cast<double>(floor.job.input.range) / 2,
                                        floor.request.sight);
    // The bound belongs to the room, not to where its sensors stand, so an edit carries it over.
    after.lowerBound = before.lowerBound;
    after.lowerBoundWitness = before.lowerBoundWitness;
    // An unchecked room takes its count before this edit: 6 planned sensors edited to 7 give 6. A
    // checked one hands on the figure it has.
    after.fewest = before.checked ? before.fewest : before.sensors.size();
    after.labels = std::move(labels);
    floor.layouts[room] = std::move(after);
    // The floor is a checked layout now, every room of it.
    for (FloorLayout& layout : floor.layouts) {
        // Rooms checked earlier are skipped, since their fewest may differ from their present
        // count.
        if (layout.checked) continue;
        layout.checked = true;
        layout.fewest = layout.sensors.size();
        layout.needless.assign(layout.sensors.size(), false);
    }
    return true;
}

std::string pageFloorFile(const PageFloor& floor, PlanFormat format) {
    if (!floor.problem.empty() || floor.noRange || floor.layouts.size() != floor.job.floors.rooms.size())
        return {};
    PlanRequest request = floor.request;
    request.format = format;
    StringSink sink;
    {
        // The inner block ends the buffer's life before sink.text() is read; keep that order, as
        // nothing here flushes it by hand.
        OutputBuffer out(sink);
        writeFloorJob(out, floor.job, floor.layouts, request, SheetNaming{}, false);
    }
    return sink.text();
}

}  // namespace sensor_layout
