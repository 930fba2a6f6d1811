/*
 * Plans a whole room schedule in one call: the fields become a command line, the text goes into a
 * temporary file, and one pass counts the rooms before a second plans them into CSV and JSON
 * together. A failure returns early with problem set and both files empty, though notes and the
 * room count are there once counting has run.
 */
#include "page_schedule.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "output.h"
#include "page_api.h"
#include "plan_command_line.h"
#include "platform.h"
#include "run_messages.h"

namespace sensor_layout {
namespace {

// unique_ptr does not call its deleter on null, so a failed tmpfile never reaches fclose. Closing
// also deletes the temporary file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

PageSchedule pageSchedule(const PageScheduleFields& fields, const std::string& fileName,
                          const std::string& text, const ScheduleRoomDone& roomDone) {
    // Each option with its value in one argument, so that no field can be
    // taken for another option.
    std::vector<std::string> arguments{std::string(kProgram), "--rooms=" + fileName, "--format=csv"};
    const auto option = [&](const char* name, const std::string& value) {
        if (!value.empty()) arguments.push_back(std::string(name) + "=" + value);
    };
    option("--layout", fields.layout);
    option("--effort", fields.effort);
    option("--blocked-by", fields.blockedBy);

    PageSchedule schedule;
    const CommandLine command = pageCommandLine(arguments);
    if (command.action != CommandAction::Run) {
        schedule.problem = planMessage(command.text);
        return schedule;
    }
    // The schedule is read twice, as the program reads a file: first to
    // count and check its rooms, then to plan them.
    const std::unique_ptr<std::FILE, FileCloser> source(std::tmpfile());
    // The null test must come first. Empty text passes, as 0 of 0 bytes are written. C also
    // requires a seek like this one between writing and reading a stream.
    if (source == nullptr || std::fwrite(text.data(), 1, text.size(), source.get()) != text.size() ||
        std::fseek(source.get(), 0, SEEK_SET) != 0) {
        schedule.problem = planMessage("cannot keep the schedule aside: " + platform::errorText(errno));
        return schedule;
    }
    const std::string where = quotedPath(fileName);
    const PlanRequest& request = command.request;
    const ScheduleCount counted = countScheduleRooms(source.get(), request.input, nullptr, where);
    schedule.notes = counted.notes;
    schedule.rooms = counted.rooms;
    // Counting has moved the file position, so the second pass needs this rewind; it is only tried
    // when the count found no problem.
    if (!counted.problem.empty() || std::fseek(source.get(), 0, SEEK_SET) != 0) {
        schedule.problem =
            planMessage(counted.problem.empty() ? "cannot read the schedule again" : counted.problem);
        return schedule;
    }
    StringSink csv;
    StringSink json;
    ScheduleRun run;
    {
        OutputBuffer csvOut(csv);
        OutputBuffer jsonOut(json);
        ScheduleReader reader(source.get(), request.input);
        // Each room is planned once and goes to both outputs.
        run = planScheduleRooms(reader, counted.rooms, request,
                                {{&csvOut, PlanFormat::Csv, false}, {&jsonOut, PlanFormat::Json, false}},
                                nullptr, roomDone);
        csvOut.flush();
        jsonOut.flush();
    }
    // The text written so far is dropped, so the page gets no partial file.
    if (!run.unplanned.empty()) {
        schedule.problem = planMessage(run.unplanned + "; the output is incomplete");
        return schedule;
    }
    schedule.csv = csv.text();
    schedule.json = json.text();
    return schedule;
}

}  // namespace sensor_layout
