#include "run_room.h"

#include <cstdint>
#include <string>

#include "plan_file.h"
#include "plan_output.h"
#include "platform.h"
#include "rectangle_plan.h"
#include "room_writers.h"
#include "run_messages.h"
#include "terminal_progress.h"

namespace sensor_layout {
namespace {

// The fewest layout's check shows its progress from this many sensors: a
// second's work or so.
constexpr std::uint64_t kCheckedShownFrom = 250000;

}  // namespace

int runRoom(const PlanRequest& request) {
    PlanOutcome outcome;
    return writeOutput(request.output, [&](Writer& write) {
        // Checking a large layout's coverage takes a while: say so.
        const bool outputIsTerminal =
            request.toStandardOutput() && platform::isTerminal(platform::kStandardOutput);
        const auto checking =
            progressOnTerminal(outputIsTerminal, {"checking ", kCheckedShownFrom, " for coverage"});
        {
            const auto search = searchOnTerminal();
            outcome = makePlan(request.input, checking.get(), search.get());
        }
        if (!outcome.error.empty()) return fail(kUsageError, "no plan: " + outcome.error);
        if (request.format == PlanFormat::Svg) {
            if (const std::string problem = svgProblem(outcome.plan); !problem.empty()) {
                return fail(kUsageError, "no plan: " + problem);
            }
        }
        write = [&](OutputBuffer& out, ListProgress* progress) {
            writePlan(out, outcome.plan, request.format, progress);
            return true;
        };
        return 0;
    });
}

}  // namespace sensor_layout
