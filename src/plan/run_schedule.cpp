#include "run_schedule.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "plan_output.h"
#include "platform.h"
#include "run_messages.h"
#include "schedule_job.h"
#include "schedule_reader.h"

namespace sensor_layout {
namespace {

// A schedule shows its progress from this many rooms: each may take a search.
constexpr std::uint64_t kRoomsShownFrom = 20;

}  // namespace

int runSchedule(const PlanRequest& request) {
    const std::string& path = request.schedule;
    const PlanInput& options = request.input;
    const std::string& output = request.output;
    const bool fromInput = path == "-";
    const std::string where = fromInput ? "on standard input" : quotedPath(path);
    if (!fromInput && !request.toStandardOutput() && platform::sameFile(path, output)) {
        return usageError("-o " + quotedPath(output) + " is the schedule " + where +
                          " itself, which the plan would replace: write the plan to another file");
    }
    if (fromInput && !platform::isOpen(platform::kStandardInput)) {
        return fail(kUsageError, "cannot read the schedule on standard input: " + platform::errorText(EBADF));
    }
    std::FILE* source = fromInput ? stdin : std::fopen(path.c_str(), "rb");
    if (source == nullptr) {
        return fail(kUsageError,
                    "cannot read the schedule " + quotedPath(path) + ": " + platform::errorText(errno));
    }
    // What cannot be read twice (standard input, a pipe, /dev/stdin) is
    // copied aside on the first reading.
    const bool spooled = fromInput || std::fseek(source, 0, SEEK_CUR) != 0;
    std::FILE* copy = spooled ? std::tmpfile() : nullptr;
    if (spooled && copy == nullptr) {
        if (!fromInput) std::fclose(source);
        return fail(kOutputError, "cannot keep the schedule aside: " + platform::errorText(errno));
    }
    const auto close = [&] {
        if (!fromInput) std::fclose(source);
        if (copy != nullptr) std::fclose(copy);
    };
    const ScheduleCount counted = countScheduleRooms(source, options, copy, where);
    for (const std::string& note : counted.notes) std::cerr << kProgram << ": note: " << note << "\n";
    if (!counted.problem.empty()) {
        close();
        return fail(kUsageError, counted.problem);
    }
    const std::uint64_t rooms = counted.rooms;
    std::FILE* again = spooled ? copy : source;
    if (std::fflush(again) != 0 || std::fseek(again, 0, SEEK_SET) != 0) {
        close();
        return fail(kOutputError, "cannot read the schedule again: " + platform::errorText(errno));
    }
    // A problem on the second reading means the file changed in between:
    // the output is then incomplete, and replaces nothing.
    std::string changed;
    std::string unplanned;  // a room given by its outline that needs more sensors than allowed
    const int status = writeOutput(
        output,
        [&](Writer& write) {
            write = [&](OutputBuffer& out, ListProgress* progress) {
                ScheduleReader reader(again, options);
                const bool toTerminal =
                    request.toStandardOutput() && platform::isTerminal(platform::kStandardOutput);
                const ScheduleRun run =
                    planScheduleRooms(reader, rooms, request, {{&out, request.format, toTerminal}}, progress);
                unplanned = run.unplanned;
                changed = run.changed;
                return unplanned.empty() && changed.empty();
            };
            return 0;
        },
        ProgressStyle{"planning ", kRoomsShownFrom});
    close();
    if (!unplanned.empty()) {
        const bool toFile = !request.toStandardOutput();
        fail(kUsageError,
             unplanned + "; " +
                 (toFile ? quotedPath(output) + " was left as it was" : "the output is incomplete"));
    }
    if (!changed.empty()) {
        const bool toFile = !request.toStandardOutput();
        fail(kUsageError,
             "the schedule changed while it was planned (" + changed + "); " +
                 (toFile ? quotedPath(output) + " was left as it was" : "the output is incomplete"));
    }
    return status;
}

}  // namespace sensor_layout
