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

#include <CLI/CLI.hpp>

#include "dxf_writer.h"
#include "number_scanner.h"
#include "output.h"
#include "plan.h"
#include "plan_arguments.h"
#include "plan_writers.h"
#include "platform.h"
#include "progress.h"
#include "quoted_text.h"
#include "room_schedule.h"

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

std::string quoted(const std::string& text) { return sl::quotedStart(text, sl::kQuotedArgumentChars); }

// --max-sensors: plain decimal digits, as the three numbers are plain
// decimals (no octal, hex or white space).
std::string readLimit(const std::string& text, std::uint64_t& limit) {
    std::string problem = "--max-sensors must be a whole number from 1 to " +
                          std::to_string(sl::kLargestMaxSensors) + ", not " + quoted(text);
    if (text.empty() || text.size() > 20) return problem;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return problem;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > sl::kLargestMaxSensors) return problem;
    }
    if (value == 0) return problem;
    limit = value;
    return "";
}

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

void writePlan(sl::OutputBuffer& out, const sl::Plan& plan, const std::string& format,
               sl::ListProgress* progress) {
    if (format == "csv") {
        sl::writeCsv(out, plan, progress);
    } else if (format == "json") {
        sl::writeJson(out, plan, progress);
    } else if (format == "dxf") {
        sl::writeDxf(out, plan, progress);
    } else {
        sl::writeSvg(out, plan, progress);
    }
    out.flush();
}

using Writer = std::function<void(sl::OutputBuffer&, sl::ListProgress*)>;

// The output goes to a new file beside the target, which replaces it only
// once complete (see openReplacement): a failed or interrupted run leaves the
// old file as it was and nothing else behind.
int writeToFile(const std::string& path, const Writer& write, const ProgressStyle& style) {
    sl::platform::OpenedReplacement opened = sl::platform::openReplacement(path);
    const auto cannot = [&path](const std::string& problem, int error) {
        std::string text = "cannot write " + path + ": ";
        if (!problem.empty() && error != ENOENT && error != ENOTDIR) text += problem + ": ";
        return fail(kOutputError, text + sl::platform::errorText(error));
    };
    if (opened.error != 0) {
        if (opened.problem == "it is read-only") {
            return fail(kOutputError, "cannot write " + path + ": it is read-only");
        }
        return cannot(opened.problem, opened.error);
    }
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
        return cannot("", sink.error());
    }
    if (const int error = sl::platform::commitReplacement(file); error != 0) return cannot("", error);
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
int runSchedule(const std::string& path, const sl::PlanInput& options, bool json, const std::string& output) {
    const bool fromInput = path == "-";
    std::FILE* source = fromInput ? stdin : std::fopen(path.c_str(), "rb");
    if (source == nullptr) {
        return fail(kUsageError, "cannot read the schedule " + path + ": " + sl::platform::errorText(errno));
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
            const std::string where = fromInput ? "on standard input" : path;
            if (!reader.problem().empty())
                return fail(kUsageError, "schedule " + where + ": " + reader.problem());
            return fail(kUsageError, "cannot read the schedule " + where);
        }
    }
    if (rooms == 0) {
        close();
        return fail(kUsageError, "the schedule " + (fromInput ? std::string("on standard input") : path) +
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

int runPlan(int argc, char** argv) {
    CLI::App app{"Draws the sensor layout sensor-layout plans for a room, and measures what it covers.",
                 kProgram};
    std::string format = "svg";
    std::string layout = "report";
    std::string outputPath;
    int effort = 1;
    std::string maxSensorsText = std::to_string(sl::kDefaultMaxSensors);
    std::string arguments[3];
    app.add_option("--format", format,
                   "svg (a picture), csv (the sensors), json (everything) or dxf (a CAD drawing)")
        ->check(CLI::IsMember({"svg", "csv", "json", "dxf"}))
        ->capture_default_str();
    app.add_option(
           "--layout", layout,
           "report (the calculator's positions), covering (the smallest grid that covers the floor) or "
           "fewest (sensors anywhere, as few as the search finds, covering the floor)")
        ->check(CLI::IsMember({"report", "covering", "fewest"}))
        ->capture_default_str();
    app.add_option("--effort", effort,
                   "how long the fewest layout searches, 0 (no search: the grid and rows only) to 10")
        ->check(CLI::Range(0, 10))
        ->capture_default_str();
    app.add_option("-o,--output", outputPath, "write to FILE instead of standard output (- for it)")
        ->type_name("FILE");
    app.add_option("--max-sensors", maxSensorsText, "refuse layouts of more sensors than this")
        ->type_name("N")
        ->capture_default_str();
    std::string schedule;
    app.add_option("--rooms", schedule,
                   "plan every room of a CSV schedule (name,range,length,breadth; - for standard input) "
                   "and write each layout's sensors per room, as csv or json")
        ->type_name("FILE");
    CLI::Option* rangeOption = app.add_option("RANGE", arguments[0], "the diameter a sensor covers");
    app.add_option("LENGTH", arguments[1], "the room's length, in the same unit");
    app.add_option("BREADTH", arguments[2], "the room's breadth, in the same unit");
    app.set_version_flag("--version", std::string(kProgram) + " " + SENSOR_LAYOUT_VERSION);
    // An empty file name is a mistake, never standard output; CLI11 would
    // take it as a missing value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        const bool emptyNext =
            (argument == "-o" || argument == "--output") && i + 1 < argc && argv[i + 1][0] == '\0';
        if (emptyNext || argument == "--output=")
            return usageError("-o needs a file name (- for standard output)");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    CLI::Option* formatOption = app.get_option("--format");
    if (!schedule.empty()) {
        if (rangeOption->count() > 0)
            return usageError("--rooms plans the schedule's rooms: give no RANGE LENGTH BREADTH");
        if (formatOption->count() > 0 && format != "csv" && format != "json") {
            return usageError("--rooms writes csv or json, not " + format);
        }
    } else {
        const char* const required[3] = {"RANGE", "LENGTH", "BREADTH"};
        for (int i = 0; i < 3; ++i) {
            if (app.get_option(required[i])->count() == 0)
                return usageError(std::string(required[i]) + " is required");
        }
    }
    sl::PlanInput input;
    input.layout = layout == "covering" ? sl::PlanLayout::Covering
                   : layout == "fewest" ? sl::PlanLayout::Fewest
                                        : sl::PlanLayout::Report;
    input.effort = effort;
    if (const std::string problem = readLimit(maxSensorsText, input.maxSensors); !problem.empty()) {
        return usageError(problem);
    }
    if (!schedule.empty()) {
        // A search costs up to a second a room: a schedule keeps to the grid
        // and rows unless asked to search.
        if (app.get_option("--effort")->count() == 0) input.effort = 0;
        return runSchedule(schedule, input, format == "json", outputPath);
    }
    const char* const names[3] = {"RANGE", "LENGTH", "BREADTH"};
    float* const values[3] = {&input.range, &input.length, &input.breadth};
    for (int i = 0; i < 3; ++i) {
        const std::string problem = sl::readPlanNumber(arguments[i], names[i], *values[i]);
        if (!problem.empty()) return usageError(problem);
    }
    const sl::PlanOutcome outcome = sl::makePlan(input);
    if (!outcome.error.empty()) return fail(kUsageError, "no plan: " + outcome.error);
    if (format == "svg") {
        if (const std::string problem = sl::svgProblem(outcome.plan); !problem.empty()) {
            return fail(kUsageError, "no plan: " + problem);
        }
    }

    return writeOutput(outputPath, [&](sl::OutputBuffer& out, sl::ListProgress* progress) {
        writePlan(out, outcome.plan, format, progress);
    });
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
