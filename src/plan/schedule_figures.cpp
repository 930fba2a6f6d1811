#include "schedule_figures.h"

namespace sensor_layout {

std::string roomProblem(const PlanInput& input) {
    for (const PlanLayout layout : {PlanLayout::Report, PlanLayout::Covering, PlanLayout::Fewest}) {
        PlanInput each = input;
        each.layout = layout;
        std::string problem = planProblem(each);
        if (!problem.empty()) return problem;
    }
    return "";
}

RoomFigures roomFigures(const PlanInput& input) {
    RoomFigures figures;
    PlanInput report = input;
    report.layout = PlanLayout::Report;
    const PlanOutcome reported = makePlan(report);
    PlanInput fewest = input;
    fewest.layout = PlanLayout::Fewest;
    const PlanOutcome found = makePlan(fewest);
    figures.counts = reported.plan.counts;
    figures.reportX = reported.plan.xs.size();
    figures.reportY = reported.plan.ys.size();
    figures.reportCoveredShare = reported.plan.coverage.coveredShare;
    figures.covering = found.plan.fullCoverage.nx * found.plan.fullCoverage.ny;
    figures.fewest = found.plan.sensorCount();
    figures.lowerBound = found.plan.lowerBound;
    return figures;
}

}  // namespace sensor_layout
