/*
 * Takes one output from opened target to exit status: the work supplies a writer, which fills a
 * buffer over the target's sink, and finish settles the outcome.
 */
#include "plan_output.h"

#include "output_target.h"
#include "run_messages.h"

namespace sensor_layout {

int writeOutput(const std::string& path, const std::function<int(Writer&)>& work,
                const ProgressStyle& style) {
    OutputTarget target(path);
    if (const std::string problem = target.open(); !problem.empty()) return fail(kOutputError, problem);
    Writer write;
    if (const int status = work(write); status != 0) return status;
    bool complete = false;
    int writeError = 0;
    {
        // Progress and buffer both end with this block, before finish runs on the target.
        const auto progress = progressOnTerminal(target.isTerminal(), style);
        OutputBuffer out(target.sink());
        complete = write(out, progress.get());
        out.flush();
        // Read after the flush, so a failure on the last buffered bytes counts.
        writeError = out.good() ? 0 : out.error();
    }
    const OutputTarget::Ending ending = target.finish(complete, writeError);
    if (ending.readerGone) return kOutputError;  // nothing to tell a reader that left
    if (!ending.problem.empty()) return fail(kOutputError, ending.problem);
    // A writer's false with no reported problem gives kUsageError, without a message here.
    return complete ? 0 : kUsageError;
}

}  // namespace sensor_layout
