// sensor-plan: draws a room's sensor layout and measures what it covers.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "dxf_writer.h"
#include "file_replacement.h"
#include "output.h"
#include "plan.h"
#include "plan_command_line.h"
#include "plan_writers.h"
#include "platform.h"
#include "progress.h"
#include "quoted_text.h"
#include "schedule_figures.h"
#include "schedule_reader.h"
#include "schedule_writer.h"

namespace {

namespace sl = sensor_layout;

constexpr const char* kProgram = "sensor-plan";
constexpr int kUsageError = 2;
constexpr int kOutputError = 1;

int fail(int status, const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n";
    return status;
}

int usageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n"
              << "Try '" << kProgram << " --help' for more information.\n";
    return kUsageError;
}

// A file name in a message: quoted, with any byte a terminal would act on
// escaped, so that a name cannot write over the message.
std::string quotedPath(const std::string& path) { return sl::quotedText(path, false); }

// A schedule shows its progress from this many rooms: each may take a search.
constexpr std::uint64_t kRoomsShownFrom = 20;

// Progress while a long plan is written to a file or a pipe, on the
// terminal the user is watching: what the line says and from how many
// items it shows.
struct ProgressStyle {
    const char* activity = "writing ";
    std::uint64_t shownFrom = sl::TerminalProgress::kShownFrom;
};

std::unique_ptr<sl::TerminalProgress> progressOnTerminal(bool outputIsTerminal, const ProgressStyle& style) {
    if (!sl::platform::isTerminal(sl::platform::kStandardError) || outputIsTerminal) return nullptr;
    return std::make_unique<sl::TerminalProgress>(sl::platform::kStandardError, kProgram, style.activity, "",
                                                  style.shownFrom);
}

void writePlan(sl::OutputBuffer& out, const sl::Plan& plan, sl::PlanFormat format,
               sl::ListProgress* progress) {
    switch (format) {
        case sl::PlanFormat::Csv: sl::writeCsv(out, plan, progress); break;
        case sl::PlanFormat::Json: sl::writeJson(out, plan, progress); break;
        case sl::PlanFormat::Dxf: sl::writeDxf(out, plan, progress); break;
        case sl::PlanFormat::Svg: sl::writeSvg(out, plan, progress); break;
    }
    out.flush();
}

// What stood in the way of replacing a file, in a message's words.
std::string problemText(sl::platform::ReplacementProblem problem) {
    switch (problem) {
        case sl::platform::ReplacementProblem::None: return "";
        case sl::platform::ReplacementProblem::ReadOnly: return "it is read-only";
        case sl::platform::ReplacementProblem::CannotCreate: return "cannot create a file in its folder";
        case sl::platform::ReplacementProblem::CannotSetMode: return "cannot set the new file's mode";
    }
    return "";
}

using Writer = std::function<void(sl::OutputBuffer&, sl::ListProgress*)>;

// The output goes to a new file beside the target, which replaces it only
// once complete (see openReplacement): a failed or interrupted run leaves the
// old file as it was and nothing else behind.
int writeToFile(const std::string& path, const Writer& write, const ProgressStyle& style) {
    sl::platform::OpenedReplacement opened = sl::platform::openReplacement(path);
    const auto cannot = [&path](sl::platform::ReplacementProblem problem, int error) {
        std::string text = "cannot write " + quotedPath(path) + ": ";
        if (problem == sl::platform::ReplacementProblem::ReadOnly)
            return fail(kOutputError, text + problemText(problem));
        if (problem != sl::platform::ReplacementProblem::None && error != ENOENT && error != ENOTDIR)
            text += problemText(problem) + ": ";
        return fail(kOutputError, text + sl::platform::errorText(error));
    };
    if (opened.error != 0) return cannot(opened.problem, opened.error);
    sl::platform::ReplacementFile& file = opened.file;
    sl::FileDescriptorSink sink(file.fd);
    bool written = false;
    {
        const auto progress = progressOnTerminal(sl::platform::isTerminal(file.fd), style);
        sl::OutputBuffer out(sink);
        write(out, progress.get());
        out.flush();
        written = out.good();
    }
    if (!written) {
        sl::platform::abandonReplacement(file);
        return cannot(sl::platform::ReplacementProblem::None, sink.error());
    }
    if (const int error = sl::platform::commitReplacement(file); error != 0)
        return cannot(sl::platform::ReplacementProblem::None, error);
    return 0;
}

// To -o's file, or to standard output when there is none or it is "-".
int writeOutput(const std::string& path, const Writer& write, const ProgressStyle& style = {}) {
    if (!path.empty() && path != "-") return writeToFile(path, write, style);
    sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
    sl::OutputBuffer out(standardOutput);
    const auto progress = progressOnTerminal(sl::platform::isTerminal(sl::platform::kStandardOutput), style);
    write(out, progress.get());
    out.flush();
    if (!out.good()) {
        if (out.error() == EPIPE) return kOutputError;
        return fail(kOutputError, "cannot write to standard output: " + sl::platform::errorText(out.error()));
    }
    return 0;
}

// The schedule at `path` ("-": standard input), every room checked before
// anything is written, then planned and written one at a time. Standard
// input is copied aside on the first reading, as it cannot be read twice.
int runSchedule(const sl::PlanRequest& request) {
    const std::string& path = request.schedule;
    const sl::PlanInput& options = request.input;
    const bool json = request.format == sl::PlanFormat::Json;
    const std::string& output = request.output;
    const bool fromInput = path == "-";
    std::FILE* source = fromInput ? stdin : std::fopen(path.c_str(), "rb");
    if (source == nullptr) {
        return fail(kUsageError,
                    "cannot read the schedule " + quotedPath(path) + ": " + sl::platform::errorText(errno));
    }
    std::FILE* copy = fromInput ? std::tmpfile() : nullptr;
    if (fromInput && copy == nullptr) {
        return fail(kOutputError, "cannot keep standard input aside: " + sl::platform::errorText(errno));
    }
    const auto close = [&] {
        if (!fromInput) std::fclose(source);
        if (copy != nullptr) std::fclose(copy);
    };
    std::uint64_t rooms = 0;
    {
        sl::ScheduleReader reader(source, options, copy);
        sl::ScheduleRoom room;
        while (reader.next(room)) ++rooms;
        if (!reader.problem().empty() || std::ferror(source) != 0) {
            close();
            const std::string where = fromInput ? "on standard input" : quotedPath(path);
            if (!reader.problem().empty())
                return fail(kUsageError, "schedule " + where + ": " + reader.problem());
            return fail(kUsageError, "cannot read the schedule " + where);
        }
    }
    if (rooms == 0) {
        close();
        return fail(kUsageError, "the schedule " +
                                     (fromInput ? std::string("on standard input") : quotedPath(path)) +
                                     " lists no rooms");
    }
    std::FILE* again = fromInput ? copy : source;
    if (std::fflush(again) != 0 || std::fseek(again, 0, SEEK_SET) != 0) {
        close();
        return fail(kOutputError, "cannot read the schedule again: " + sl::platform::errorText(errno));
    }
    // A problem on the second reading means the file changed in between.
    std::string changed;
    const int status = writeOutput(
        output,
        [&](sl::OutputBuffer& out, sl::ListProgress* progress) {
            sl::ScheduleReader reader(again, options);
            sl::ScheduleWriter writer(out, json);
            sl::ScheduleRoom room;
            std::uint64_t done = 0;
            if (progress != nullptr) progress->start("rooms", rooms);
            while (out.good() && reader.next(room)) {
                writer.room(room, sl::roomFigures(room.input));
                ++done;
                if (progress != nullptr) progress->advance(done);
            }
            if (progress != nullptr) progress->finish();
            changed = reader.problem();
            if (changed.empty() && out.good() && done != rooms)
                changed = "it lists other rooms than at first";
            if (changed.empty()) writer.finish();
        },
        ProgressStyle{"planning ", kRoomsShownFrom});
    close();
    if (status == 0 && !changed.empty()) {
        return fail(kUsageError,
                    "the schedule changed while it was planned; the output is incomplete: " + changed);
    }
    return status;
}

int runRoom(const sl::PlanRequest& request) {
    const sl::PlanOutcome outcome = sl::makePlan(request.input);
    if (!outcome.error.empty()) return fail(kUsageError, "no plan: " + outcome.error);
    if (request.format == sl::PlanFormat::Svg) {
        if (const std::string problem = sl::svgProblem(outcome.plan); !problem.empty()) {
            return fail(kUsageError, "no plan: " + problem);
        }
    }
    return writeOutput(request.toStandardOutput() ? "" : request.output,
                       [&](sl::OutputBuffer& out, sl::ListProgress* progress) {
                           writePlan(out, outcome.plan, request.format, progress);
                       });
}

int runPlan(int argc, char** argv) {
    const sl::CommandLine command = sl::readCommandLine(argc, argv, SENSOR_LAYOUT_VERSION);
    switch (command.action) {
        case sl::CommandAction::Help:
        case sl::CommandAction::Version: {
            sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
            sl::OutputBuffer out(standardOutput);
            out.put(command.text);
            out.flush();
            if (!out.good()) {
                if (out.error() == EPIPE) return kOutputError;
                return fail(kOutputError,
                            "cannot write to standard output: " + sl::platform::errorText(out.error()));
            }
            return 0;
        }
        case sl::CommandAction::Refused: return usageError(command.text);
        case sl::CommandAction::Run: break;
    }
    if (!command.request.schedule.empty()) return runSchedule(command.request);
    return runRoom(command.request);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return runPlan(argc, argv);
    } catch (const std::exception& error) {
        // Out of memory, most likely, for a very large plan.
        return fail(kOutputError, std::string("stopped: ") + error.what());
    }
}
