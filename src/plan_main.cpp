// sensor-plan: draws a room's sensor layout and measures what it covers.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "number_scanner.h"
#include "output.h"
#include "plan.h"
#include "plan_writers.h"
#include "platform.h"

namespace {

namespace sl = sensor_layout;

constexpr const char* kProgram = "sensor-plan";
constexpr int kUsageError = 2;
constexpr int kOutputError = 1;
constexpr std::uint64_t kLargestMaxSensors = 1000000000;

int fail(int status, const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n";
    return status;
}

int usageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n"
              << "Try '" << kProgram << " --help' for more information.\n";
    return kUsageError;
}

// One whole number, read as the calculator reads its answers; an empty
// string when it is fine, else what is wrong with it.
std::string readArgument(const std::string& text, const char* name, float& value) {
    std::stringbuf source(text);
    const sl::ScannedNumber scanned = sl::scanNumber(source);
    const std::string quoted = "\"" + text + "\"";
    if (text.empty() || scanned.spaceBefore || scanned.outcome == sl::ScanOutcome::NoNumber ||
        scanned.outcome == sl::ScanOutcome::Incomplete || scanned.outcome == sl::ScanOutcome::InputEnded ||
        source.sgetc() != std::char_traits<char>::eof()) {
        return std::string(name) + " must be a number, not " + quoted;
    }
    if (scanned.outcome == sl::ScanOutcome::OutOfRange) {
        return std::string(name) + " " + quoted + " is beyond the largest value a 32-bit float can hold";
    }
    if (!(scanned.value > 0.0f)) return std::string(name) + " must be above 0, not " + quoted;
    value = scanned.value;
    return "";
}

void writePlan(sl::OutputBuffer& out, const sl::Plan& plan, const std::string& format) {
    if (format == "csv") {
        sl::writeCsv(out, plan);
    } else if (format == "json") {
        sl::writeJson(out, plan);
    } else {
        sl::writeSvg(out, plan);
    }
    out.flush();
}

// Writes beside `path` and renames over it only once everything is written,
// so a failed run never leaves a half-written plan. A path that is not a
// regular file (a device, a pipe) is written in place: renaming over it
// would replace it.
int writePlanToFile(const sl::Plan& plan, const std::string& format, const std::string& path) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    const bool inPlace = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    const std::string partial = inPlace ? path : path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return fail(kOutputError, "cannot create " + partial + ": " + sl::platform::errorText(errno));
    }
    sl::FileStreamSink sink(file);
    bool written = false;
    {
        sl::OutputBuffer out(sink);
        writePlan(out, plan, format);
        written = out.good();
    }
    const int writeError = sink.error();
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        if (!inPlace) std::filesystem::remove(partial, ignored);
        return fail(kOutputError, "cannot write " + path + ": " +
                                      sl::platform::errorText(!written ? writeError : closeError));
    }
    if (inPlace) return 0;
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        return fail(kOutputError, "cannot write " + path + ": " + renamed.message());
    }
    return 0;
}

int runPlan(int argc, char** argv) {
    CLI::App app{"Draws the sensor layout sensor-layout plans for a room, and measures what it covers.",
                 kProgram};
    std::string format = "svg";
    std::string layout = "report";
    std::string outputPath;
    std::uint64_t maxSensors = 100000;
    std::string arguments[3];
    app.add_option("--format", format, "svg (a picture), csv (the sensors) or json (everything)")
        ->check(CLI::IsMember({"svg", "csv", "json"}))
        ->capture_default_str();
    app.add_option(
           "--layout", layout,
           "report (the calculator's positions) or covering (the smallest grid that covers the floor)")
        ->check(CLI::IsMember({"report", "covering"}))
        ->capture_default_str();
    app.add_option("-o,--output", outputPath, "write to FILE instead of standard output")->type_name("FILE");
    app.add_option("--max-sensors", maxSensors, "refuse grids of more sensors than this")
        ->check(CLI::Range(std::uint64_t{1}, kLargestMaxSensors))
        ->capture_default_str();
    app.add_option("RANGE", arguments[0], "the diameter a sensor covers")->required();
    app.add_option("LENGTH", arguments[1], "the room's length, in the same unit")->required();
    app.add_option("BREADTH", arguments[2], "the room's breadth, in the same unit")->required();
    app.set_version_flag("--version", std::string(kProgram) + " " + SENSOR_LAYOUT_VERSION);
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
    input.layout = layout == "covering" ? sl::PlanLayout::Covering : sl::PlanLayout::Report;
    input.maxSensors = maxSensors;
    const char* const names[3] = {"RANGE", "LENGTH", "BREADTH"};
    float* const values[3] = {&input.range, &input.length, &input.breadth};
    for (int i = 0; i < 3; ++i) {
        const std::string problem = readArgument(arguments[i], names[i], *values[i]);
        if (!problem.empty()) return usageError(problem);
    }
    const sl::PlanOutcome outcome = sl::makePlan(input);
    if (!outcome.error.empty()) return fail(kUsageError, "no plan: " + outcome.error);

    if (!outputPath.empty()) return writePlanToFile(outcome.plan, format, outputPath);
    sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
    sl::OutputBuffer out(standardOutput);
    writePlan(out, outcome.plan, format);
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
