#include "run_floor.h"

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check_job.h"
#include "floor_job.h"
#include "imdf_levels.h"
#include "layout_reader.h"
#include "plan_output.h"
#include "plan_text.h"
#include "platform.h"
#include "run_messages.h"
#include "terminal_progress.h"
#include "whole_file.h"
#include "zip_archive.h"

namespace sensor_layout {

namespace {

// IMDF units name their level by id; the venue's level.geojson beside them
// names each level and gives its ordinal. None when the floor names no
// level id or has no level file beside it.
std::vector<ImdfLevel> venueLevels(const std::string& path, const std::string& text,
                                   std::vector<std::string>& notes) {
    // An archive holds its own levels.
    if (path == "-" || looksLikeZip(text) || text.find("\"level_id\"") == std::string::npos) return {};
    const std::string beside = platform::besideFile(path, "level.geojson");
    if (platform::sameFile(path, beside) || !platform::isRegularFile(beside)) return {};
    std::string levelText;
    const std::string shown = quotedPath(beside);
    if (const std::string problem = readWhole(beside, levelText, "the venue's levels"); !problem.empty()) {
        notes.push_back(problem + "; each level is named by its id");
        return {};
    }
    ImdfLevels read = readImdfLevels(levelText);
    if (!read.problem.empty()) {
        notes.push_back("the venue's levels " + shown + " are not read: " + read.problem +
                        "; each level is named by its id");
        return {};
    }
    notes.push_back("levels are named by " + shown + " beside the floor, by their ordinals");
    return std::move(read.levels);
}

// The layout given to check or keep, read; 0, or the status to stop with
// once its problem is told.
int readGiven(const PlanRequest& request, GivenLayout& given) {
    const std::string& checked = request.check.empty() ? request.keep : request.check;
    if (!checked.empty()) {
        std::string text;
        if (const std::string problem = readWhole(checked, text, "the layout"); !problem.empty())
            return fail(kUsageError, problem);
        given = readGivenLayout(text, request.sensorsLayer);
        const std::string shown = checked == "-" ? "on standard input" : quotedPath(checked);
        for (const std::string& note : given.notes)
            std::cerr << kProgram << ": note: the layout " << shown << ": " << note << "\n";
        if (!given.problem.empty())
            return fail(kUsageError, "the layout " + shown + " is not read: " + given.problem);
    }
    return 0;
}

// The floor read: what is to be avoided, the notes, then each room planned
// (or the layout given checked, or kept) and the whole floor written.
int planJob(const PlanRequest& request, FloorJob& job, const GivenLayout& given, const std::string& path) {
    const std::string& checked = request.check.empty() ? request.keep : request.check;
    // Things to keep the sensors from, in the floor's plane.
    if (!request.avoid.empty() && job.problem.empty()) {
        if (request.avoid == "-" && (path == "-" || checked == "-"))
            return usageError("--avoid - and another file cannot both read standard input: give it a file");
        std::string text;
        if (const std::string problem = readWhole(request.avoid, text, "the things to avoid");
            !problem.empty())
            return fail(kUsageError, problem);
        const std::string shown = request.avoid == "-" ? "on standard input" : quotedPath(request.avoid);
        const GivenLayout things = readGivenLayout(text, request.avoidLayer);
        if (std::string_view(things.kind) == "DXF" && request.avoidLayer.empty()) {
            return usageError("the things to avoid " + shown +
                              " are a DXF drawing: name the layer they are drawn on with --avoid-layer");
        }
        if (!things.problem.empty())
            return fail(kUsageError, "the things to avoid " + shown + " are not read: " + things.problem);
        for (const GivenSensor& thing : things.sensors)
            job.avoided.push_back(job.floors.geographic ? toPlane(*job.floors.geographic, thing.at)
                                                        : thing.at);
        job.notes.push_back("sensors are kept " + shortestText(request.avoidDistance) +
                            (request.avoidUnit.empty() ? std::string() : " " + request.avoidUnit) + " from " +
                            std::to_string(job.avoided.size()) +
                            (job.avoided.size() == 1 ? " thing" : " things") + " to avoid " + shown);
    }
    // What was left out, or may belong to the rooms, before any planning
    // (and before a problem with RANGE, which they may explain).
    for (const std::string& note : job.notes) std::cerr << kProgram << ": note: " << note << "\n";
    if (!job.problem.empty()) return job.usage ? usageError(job.problem) : fail(kUsageError, job.problem);
    std::vector<FloorLayout> layouts;
    // Why the plan could not be drawn, told once the file it would have
    // replaced is left as it was.
    std::string undrawn;
    std::vector<std::string> drawnNotes;  // what the output could not do as asked
    FloorCheck check;
    const int status = writeOutput(request.output, [&](Writer& write) {
        std::unique_ptr<RoomsOnTerminal> shown = roomsOnTerminal();
        const std::vector<DrawingRoom>& rooms = job.floors.rooms;
        if (!request.check.empty()) {
            check = checkFloorJob(job, request, given);
            layouts = std::move(check.layouts);
        } else if (!request.keep.empty()) {
            FloorKeeping keeping = keepFloorJob(job, request, given);
            if (!keeping.problem.empty()) {
                shown.reset();
                for (const std::string& fault : keeping.faults)
                    std::cerr << kProgram << ": " << fault << "\n";
                return fail(kOutputError, keeping.problem);
            }
            layouts = std::move(keeping.layouts);
            check.faults = std::move(keeping.faults);
            check.notes = std::move(keeping.notes);
        }
        for (std::size_t r = 0; r < rooms.size() && checked.empty(); ++r) {
            if (shown) shown->planning(r + 1, rooms.size(), rooms[r].name);
            RoomOutcome outcome = planJobRoom(job, request, r, [&](std::uint64_t sensors) {
                if (shown) shown->searching(sensors);
            });
            if (!outcome.problem.empty()) {
                shown.reset();  // the line goes before the message
                return fail(outcome.status, outcome.problem);
            }
            layouts.push_back(std::move(outcome.layout));
        }
        shown.reset();  // the line goes before the plan
        write = [&](OutputBuffer& out, ListProgress*) {
            // A PDF is named after the drawing, dated as it was last
            // changed unless a date is given.
            SheetNaming naming;
            if (request.format == PlanFormat::Pdf && path != "-") {
                naming.title = path.substr(path.find_last_of("/\\") + 1);
                naming.date = request.date.empty() ? platform::modifiedOn(path) : request.date;
            } else {
                naming.date = request.date;
            }
            return writeFloorJob(
                out, job, layouts, request, naming,
                request.toStandardOutput() && platform::isTerminal(platform::kStandardOutput), &undrawn,
                &drawnNotes);
        };
        return 0;
    });
    if (!undrawn.empty()) return fail(kOutputError, undrawn);
    if (status == 0) {
        for (const std::string& note : drawnNotes) std::cerr << kProgram << ": note: " << note << "\n";
    }
    if (status != 0 || checked.empty()) return status;
    // The check's findings follow the plan they are drawn in.
    for (const std::string& fault : check.faults) std::cerr << kProgram << ": " << fault << "\n";
    for (const std::string& note : check.notes) std::cerr << kProgram << ": note: " << note << "\n";
    return check.faults.empty() ? 0 : kOutputError;
}

}  // namespace

int runFloor(const PlanRequest& request) {
    const std::string& path = request.floor;
    const std::string where = path == "-" ? "on standard input" : quotedPath(path);
    if (path != "-" && !request.toStandardOutput() && platform::sameFile(path, request.output)) {
        return usageError("-o " + quotedPath(request.output) + " is the floor " + where +
                          " itself, which the plan would replace: write the plan to another file");
    }
    // A layout given to check, or to keep and plan round.
    const std::string& checked = request.check.empty() ? request.keep : request.check;
    const char* const option = request.check.empty() ? "--keep" : "--check";
    if (!checked.empty() && checked != "-" && !request.toStandardOutput() &&
        platform::sameFile(checked, request.output)) {
        return usageError("-o " + quotedPath(request.output) + " is the layout " + quotedPath(checked) +
                          " itself, which the plan would replace: write the plan to another file");
    }
    if (checked == "-" && path == "-") {
        return usageError(std::string("--floor and ") + option +
                          " cannot both read standard input: give one of them a file");
    }
    GivenLayout given;
    if (const int status = readGiven(request, given); status != 0) return status;
    FloorJob job;
    {
        std::string text;
        if (const std::string problem = readWhole(path, text); !problem.empty())
            return fail(kUsageError, problem);
        std::vector<std::string> levelNotes;
        const std::vector<ImdfLevel> levels = venueLevels(path, text, levelNotes);
        job = readFloorJob(request, text, where, levels);
        job.notes.insert(job.notes.begin(), levelNotes.begin(), levelNotes.end());
    }
    return planJob(request, job, given, path);
}

int runRectangleCheck(const PlanRequest& request) {
    const std::string& checked = request.check;
    if (checked != "-" && !request.toStandardOutput() && platform::sameFile(checked, request.output)) {
        return usageError("-o " + quotedPath(request.output) + " is the layout " + quotedPath(checked) +
                          " itself, which the plan would replace: write the plan to another file");
    }
    GivenLayout given;
    if (const int status = readGiven(request, given); status != 0) return status;
    // The rectangle as a floor of one room, in the unit of its numbers.
    FloorJob job;
    job.input = request.input;
    DrawingRoom room;
    room.name = "room";
    room.where = "the rectangle";
    const auto length = static_cast<double>(request.input.length);
    const auto breadth = static_cast<double>(request.input.breadth);
    room.floor.outline = {{0, 0}, {length, 0}, {length, breadth}, {0, breadth}};
    job.floors.rooms.push_back(std::move(room));
    return planJob(request, job, given, "");
}

}  // namespace sensor_layout
