#include "schedule_job.h"

#include <memory>
#include <utility>

#include "floor_writer.h"
#include "platform.h"
#include "quoted_text.h"
#include "schedule_figures.h"
#include "schedule_writer.h"

namespace sensor_layout {

ScheduleCount countScheduleRooms(std::FILE* source, const PlanInput& options, std::FILE* copy,
                                 const std::string& where) {
    ScheduleCount count;
    ScheduleReader reader(source, options, copy);
    ScheduleRoom room;
    while (reader.next(room)) ++count.rooms;
    if (reader.readError() != 0) {
        count.problem = "cannot read the schedule " + where + ": " + platform::errorText(reader.readError());
    } else if (!reader.problem().empty()) {
        count.problem = "schedule " + where + ": " + reader.problem();
    } else {
        for (const std::string& note : reader.notes()) {
            std::string told = "schedule " + where + ": ";
            told += note;
            count.notes.push_back(std::move(told));
        }
        if (count.rooms == 0) count.problem = "the schedule " + where + " lists no rooms";
    }
    return count;
}

ScheduleRun planScheduleRooms(ScheduleReader& reader, std::uint64_t rooms, const PlanRequest& request,
                              const std::vector<ScheduleOutput>& outputs, ListProgress* progress,
                              const ScheduleRoomDone& roomDone) {
    const PlanInput& options = request.input;
    // Each room's figures, or with --layout each room's sensors.
    std::vector<std::unique_ptr<ScheduleWriter>> figuresWriters;
    std::vector<std::unique_ptr<FloorWriter>> sensorsWriters;
    for (const ScheduleOutput& output : outputs) {
        if (request.scheduleSensors) {
            sensorsWriters.push_back(std::make_unique<FloorWriter>(
                *output.out, output.format, 0, 0.0f, options.layout, 0.0f, nullptr, output.toTerminal,
                request.sight, request.labelPrefix));
        } else {
            figuresWriters.push_back(std::make_unique<ScheduleWriter>(
                *output.out, output.format == PlanFormat::Json, output.toTerminal));
        }
    }
    const auto good = [&] {
        for (const ScheduleOutput& output : outputs) {
            if (!output.out->good()) return false;
        }
        return true;
    };
    ScheduleRun run;
    ScheduleRoom room;
    if (progress != nullptr) progress->start("rooms", rooms);
    while (good() && reader.next(room)) {
        const std::string roomLine = "line " + std::to_string(room.line);
        bool planned = true;
        bool uncertified = false;
        if (request.scheduleSensors) {
            const RoomSensors sensors = roomSensors(room.outline, room.input, request.sight);
            planned = sensors.layout.shortfall == FloorShortfall::None;
            uncertified = sensors.layout.shortfall == FloorShortfall::Uncertified;
            if (planned) {
                for (const auto& writer : sensorsWriters)
                    writer->room({room.name, roomLine, sensors.floor, {}, {}, {}, {}, {}, {}}, sensors.layout,
                                 room.input.range);
            }
        } else {
            const RoomFigures figures = room.outline.empty()
                                            ? roomFigures(room.input)
                                            : outlineFigures(room.outline, room.input, request.sight);
            planned = figures.planned;
            uncertified = figures.uncertified;
            if (planned) {
                for (const auto& writer : figuresWriters) writer->room(room, figures);
            }
        }
        if (!planned) {
            run.unplanned =
                "no plan for the room " + quotedText(room.name, false) + " (" + roomLine + "): " +
                (uncertified ? std::string("no layout found could be certified to cover it, even with "
                                           "sensors added where it was unseen")
                             : "covering it needs more than the " + std::to_string(options.maxSensors) +
                                   " sensors --max-sensors allows");
            return run;
        }
        ++run.done;
        if (progress != nullptr) progress->advance(run.done);
        if (roomDone) roomDone(room, run.done, rooms);
    }
    if (progress != nullptr) progress->finish();
    run.changed = reader.problem();
    if (run.changed.empty() && good() && run.done != rooms)
        run.changed = "it lists other rooms than at first";
    if (run.changed.empty()) {
        for (const auto& writer : sensorsWriters) writer->finish();
        for (const auto& writer : figuresWriters) writer->finish();
    }
    return run;
}

}  // namespace sensor_layout
