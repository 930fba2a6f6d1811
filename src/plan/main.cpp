// sensor-plan: draws a room's sensor layout and measures what it covers.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "number_scanner.h"
#include "dxf_writer.h"
#include "output.h"
#include "plan.h"
#include "plan_arguments.h"
#include "plan_writers.h"
#include "platform.h"
#include "progress.h"
#include "quoted_text.h"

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

// Progress while a long plan is written to a file or a pipe, on the
// terminal the user is watching.
std::unique_ptr<sl::TerminalProgress> progressOnTerminal(bool outputIsTerminal) {
    if (!sl::platform::isTerminal(sl::platform::kStandardError) || outputIsTerminal) return nullptr;
    return std::make_unique<sl::TerminalProgress>(sl::platform::kStandardError, kProgram, "writing ", "");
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

// The plan goes to a new file beside the target, which replaces it only once
// complete (see openReplacement): a failed or interrupted run leaves the old
// file as it was and nothing else behind.
int writePlanToFile(const sl::Plan& plan, const std::string& format, const std::string& path) {
    sl::platform::OpenedReplacement opened = sl::platform::openReplacement(path);
    const auto cannot = [&path](const std::string& problem, int error) {
        std::string text = "cannot write " + path + ": ";
        if (!problem.empty() && error != ENOENT && error != ENOTDIR) text += problem + ": ";
        return fail(kOutputError, text + sl::platform::errorText(error));
    };
    if (opened.error != 0) {
        if (opened.problem == "it is read-only")
            return fail(kOutputError, "cannot write " + path + ": it is read-only");
        return cannot(opened.problem, opened.error);
    }
    sl::platform::ReplacementFile& file = opened.file;
    sl::FileDescriptorSink sink(file.fd);
    bool written = false;
    {
        const auto progress = progressOnTerminal(sl::platform::isTerminal(file.fd));
        sl::OutputBuffer out(sink);
        writePlan(out, plan, format, progress.get());
        written = out.good();
    }
    if (!written) {
        sl::platform::abandonReplacement(file);
        return cannot("", sink.error());
    }
    if (const int error = sl::platform::commitReplacement(file); error != 0) return cannot("", error);
    return 0;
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
    app.add_option("--effort", effort, "how long the fewest layout searches, 1 (quick) to 10")
        ->check(CLI::Range(1, 10))
        ->capture_default_str();
    app.add_option("-o,--output", outputPath, "write to FILE instead of standard output (- for it)")
        ->type_name("FILE");
    app.add_option("--max-sensors", maxSensorsText, "refuse layouts of more sensors than this")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("RANGE", arguments[0], "the diameter a sensor covers")->required();
    app.add_option("LENGTH", arguments[1], "the room's length, in the same unit")->required();
    app.add_option("BREADTH", arguments[2], "the room's breadth, in the same unit")->required();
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

    sl::PlanInput input;
    input.layout = layout == "covering" ? sl::PlanLayout::Covering
                   : layout == "fewest" ? sl::PlanLayout::Fewest
                                        : sl::PlanLayout::Report;
    input.effort = effort;
    if (const std::string problem = readLimit(maxSensorsText, input.maxSensors); !problem.empty()) {
        return usageError(problem);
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

    if (!outputPath.empty() && outputPath != "-") return writePlanToFile(outcome.plan, format, outputPath);
    sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
    sl::OutputBuffer out(standardOutput);
    const auto progress = progressOnTerminal(sl::platform::isTerminal(sl::platform::kStandardOutput));
    writePlan(out, outcome.plan, format, progress.get());
    if (!out.good()) {
        if (out.error() == EPIPE) return kOutputError;
        return fail(kOutputError, "cannot write to standard output: " + sl::platform::errorText(out.error()));
    }
    return 0;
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
