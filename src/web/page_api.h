// What the browser page shows for a room, from the text typed into its
// fields: the calculator's result block and sensor-plan's plan, with the
// programs' own messages, made by the same code as the programs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fewest_search.h"
#include "plan_command_line.h"
#include "plan_request.h"
#include "progress.h"
#include "rectangle_plan.h"

namespace sensor_layout {

// The page's fields as typed.
struct PageRoom {
    std::string range;
    std::string length;
    std::string breadth;
    std::string layout = "report";  // report, covering or fewest
    std::string effort;             // fewest only; empty for the default
};

// A page shows at most this much of a report: a browser holds a few
// megabytes of text well, and a report can run to gigabytes.
inline constexpr std::size_t kLongestShownReport = std::size_t{4} << 20;

struct PageReport {
    // The lines the console writes after its three prompts; empty when an
    // answer could not be read.
    std::string text;
    // The console program's messages, a line each with its name in front;
    // empty when there are none.
    std::string problem;
};

// The report as sensor-layout writes it when the three fields are typed at
// its prompts, each followed by Enter.
PageReport pageReport(const PageRoom& room, std::size_t longest = kLongestShownReport);

struct PagePlan {
    Plan plan;
    // sensor-plan's message when it would refuse the room ("sensor-plan:
    // ..."); the plan is only there when this is empty.
    std::string problem;
};

// The plan sensor-plan makes for `sensor-plan --layout L [--effort E] --
// RANGE LENGTH BREADTH`, checked as it checks it before drawing.
PagePlan pagePlan(const PageRoom& room, ListProgress* checking = nullptr, SearchProgress* search = nullptr);

// A message as sensor-plan tells it: "sensor-plan: ...", a line.
std::string planMessage(std::string_view message);

// sensor-plan's command line of `arguments` (its name first), read as the
// program reads its own; a refusal's text is then its message.
CommandLine pageCommandLine(const std::vector<std::string>& arguments);

// The plan as the file sensor-plan writes in `format`.
std::string pageFile(const Plan& plan, PlanFormat format);

}  // namespace sensor_layout
