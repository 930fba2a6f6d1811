#include "page_floor.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

#include "drawing_units.h"
#include "output.h"
#include "page_api.h"
#include "plan_command_line.h"
#include "plan_text.h"
#include "quoted_text.h"
#include "run_messages.h"

namespace sensor_layout {
namespace {

using Json = nlohmann::json;

// Names reach the page as the drawing gives them; a byte that is no UTF-8
// is shown as U+FFFD rather than stopping the page.
std::string jsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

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
    const auto option = [&](const char* name, const std::string& value) {
        if (!value.empty()) arguments.push_back(std::string(name) + "=" + value);
    };
    option("--effort", fields.effort);
    option("--wall-clearance", fields.wallClearance);
    option("--blocked-by", fields.blockedBy);
    option("--layer", fields.layer);
    for (const std::string& layer : fields.columnsLayers) option("--columns-layer", layer);
    for (const std::string& layer : fields.namesLayers) option("--names-layer", layer);
    option("--level", fields.level);
    for (const std::string& each : fields.where) option("--where", each);
    option("--units", fields.units);
    option("--label-prefix", fields.labelPrefix);
    // Without RANGE the drawing is read alone, for the page to show what
    // it holds: any RANGE reads it the same.
    const bool noRange = fields.range.empty();
    arguments.insert(arguments.end(), {"--", noRange ? std::string("1") : fields.range});

    PageFloor floor;
    const CommandLine command = pageCommandLine(arguments);
    if (command.action != CommandAction::Run) {
        floor.problem = planMessage(command.text);
        return floor;
    }
    floor.request = command.request;
    floor.noRange = noRange;
    const std::string where = quotedPath(fileName);
    // What the drawing is read as: its bytes (by their hash), its name and
    // the options that choose its rooms.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : text) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    std::string key = std::to_string(hash) + "\n" + std::to_string(text.size()) + "\n" + fileName + "\n" +
                      fields.layer + "\n" + fields.units;
    key += "\n" + fields.level;
    for (const auto* layers : {&fields.columnsLayers, &fields.namesLayers, &fields.where}) {
        key += "\n";
        for (const std::string& layer : *layers) key += layer + "\t";
    }
    if (previous != nullptr && previous->readKey == key) {
        floor.read = previous->read;
    } else {
        floor.read = readFloorDrawing(floor.request, text, where);
    }
    floor.readKey = std::move(key);
    floor.job = floor.read;
    if (floor.job.problem.empty() && !noRange) sizeFloorJob(floor.request, floor.job, where);
    if (!floor.job.problem.empty()) floor.problem = planMessage(floor.job.problem);
    return floor;
}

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
    const FloorLayout& layout = floor.layouts.at(room);
    const DrawingFloors& floors = floor.job.floors;
    // A floor in longitude and latitude is planned in metres.
    const std::string unit = floors.geographic ? std::string("m") : unitName(floors.units);
    const std::uint64_t sensors = layout.sensors.size();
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

std::string pageFloorFile(const PageFloor& floor, PlanFormat format) {
    if (!floor.problem.empty() || floor.noRange || floor.layouts.size() != floor.job.floors.rooms.size())
        return {};
    PlanRequest request = floor.request;
    request.format = format;
    StringSink sink;
    {
        OutputBuffer out(sink);
        writeFloorJob(out, floor.job, floor.layouts, request, SheetNaming{}, false);
    }
    return sink.text();
}

}  // namespace sensor_layout
