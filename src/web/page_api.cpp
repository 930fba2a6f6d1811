#include "page_api.h"

#include <cerrno>
#include <sstream>
#include <string_view>
#include <vector>

#include "dialogue.h"
#include "output.h"
#include "plan_command_line.h"
#include "plan_file.h"
#include "room_writers.h"
#include "run_messages.h"

namespace sensor_layout {
std::string planMessage(std::string_view message) {
    return std::string(kProgram) + ": " + std::string(message) + "\n";
}

PageReport pageReport(const PageRoom& room, std::size_t longest) {
    const std::string before = textBeforeReport();
    std::istringstream answers(room.range + "\n" + room.length + "\n" + room.breadth + "\n");
    std::ostringstream messages;
    StringSink sink(before.size() + longest);
    {
        OutputBuffer out(sink);
        runCalculator(answers, out, messages);
    }
    PageReport report;
    const std::string& written = sink.text();
    if (written.compare(0, before.size(), before) == 0) report.text = written.substr(before.size());
    if (sink.error() == ENOSPC) {
        // The console would have gone on writing; only the page stopped.
        report.problem =
            std::string(kProgramName) +
            ": the report is longer than this page shows; the sensor-layout program writes it whole\n";
    } else {
        report.problem = messages.str();
    }
    return report;
}

CommandLine pageCommandLine(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return readCommandLine(static_cast<int>(argv.size()), argv.data(), "");
}

PagePlan pagePlan(const PageRoom& room, ListProgress* checking, SearchProgress* search) {
    // Each option with its value in one argument, so that no field can be
    // taken for another option; the numbers after "--" are never options.
    std::vector<std::string> arguments{std::string(kProgram), "--layout=" + room.layout};
    if (!room.effort.empty()) arguments.push_back("--effort=" + room.effort);
    arguments.insert(arguments.end(), {"--", room.range, room.length, room.breadth});
    PagePlan page;
    const CommandLine command = pageCommandLine(arguments);
    if (command.action != CommandAction::Run) {
        page.problem = planMessage(command.text);
        return page;
    }
    PlanOutcome outcome = makePlan(command.request.input, checking, search);
    if (!outcome.error.empty()) {
        page.problem = planMessage("no plan: " + outcome.error);
        return page;
    }
    // The page always draws the plan.
    if (const std::string problem = svgProblem(outcome.plan); !problem.empty()) {
        page.problem = planMessage("no plan: " + problem);
        return page;
    }
    page.plan = std::move(outcome.plan);
    return page;
}

std::string pageFile(const Plan& plan, PlanFormat format) {
    StringSink sink;
    {
        OutputBuffer out(sink);
        writePlan(out, plan, format);
    }
    return sink.text();
}

}  // namespace sensor_layout
