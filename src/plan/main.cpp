// sensor-plan: draws a room's sensor layout and measures what it covers.
// Reads the command line and hands the request to the run of its kind.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "file_replacement.h"
#include "plan_command_line.h"
#include "plan_output.h"
#include "platform.h"
#include "quoted_text.h"
#include "run_floor.h"
#include "run_messages.h"
#include "run_room.h"
#include "run_schedule.h"
#include "terminal_progress.h"

namespace {

namespace sl = sensor_layout;

int runPlan(int argc, char** argv) {
    const sl::CommandLine command = sl::readCommandLine(argc, argv, SENSOR_LAYOUT_VERSION);
    switch (command.action) {
        case sl::CommandAction::Help:
        case sl::CommandAction::Version:
            return sl::writeOutput("", [&](sl::Writer& write) {
                write = [&](sl::OutputBuffer& out, sl::ListProgress*) {
                    out.put(command.text);
                    return true;
                };
                return 0;
            });
        case sl::CommandAction::Refused: return sl::usageError(command.text);
        case sl::CommandAction::Run: break;
    }
    if (!command.request.schedule.empty()) return sl::runSchedule(command.request);
    if (!command.request.floor.empty()) return sl::runFloor(command.request);
    if (!command.request.check.empty()) return sl::runRectangleCheck(command.request);
    return sl::runRoom(command.request);
}

}  // namespace

int main(int argc, char** argv) {
    sl::platform::treatFileSizeLimitAsError();
    // Room names in messages as their users wrote them, where the terminal
    // or log reads UTF-8.
    sl::showLettersAsWritten(sl::environmentIsUtf8());
    // A long run says how far it has got on a log as well as a terminal.
    const std::string unread =
        sl::startProgressLog(std::getenv("SENSOR_PLAN_PROGRESS"));  // NOLINT(concurrency-mt-unsafe)
    if (!unread.empty()) std::cerr << sl::kProgram << ": note: " << unread << "\n";
    try {
        return runPlan(argc, argv);
    } catch (const std::exception& error) {
        // Out of memory, most likely, for a very large plan.
        return sl::fail(sl::kOutputError, std::string("stopped: ") + error.what());
    }
}
