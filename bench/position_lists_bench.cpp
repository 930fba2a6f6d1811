// How fast position lists stream: the whole program against two simpler
// writers of the same positions, all writing to /dev/null.
//
// Regimes (10 million positions each):
//   fixed    range 0.0005, length 5000: positions 0.0005 .. 5000
//   exponent range 1, length 10000000: positions 1 .. 1e7, mostly d.ddde+00X
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "layout.h"
#include "list_writer.h"
#include "output.h"
#include "plain_position_list.h"
#include "report.h"

extern char** environ;

namespace {

using sensor_layout::RoomInput;

struct Regime {
    const char* name;
    const char* standardInput;
    RoomInput input;
};

const Regime kRegimes[] = {
    {"fixed", "0.0005\n5000\n0\n", {0.0005f, 5000, 0}},
    {"exponent", "1\n10000000\n0\n", {1, 10000000, 0}},
};

// Peak resident memory of the program, in KiB, by regime.
std::map<std::string, long> peakMemoryKiB;

// Runs `arguments` (a program and its arguments) once with the regime's
// answers on standard input and standard output to /dev/null; returns
// whether it ran to a clean exit.
bool runOnce(const Regime& regime, std::vector<std::string> arguments) {
    int input[2];
    if (pipe(input) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (spawned != 0) {
        close(input[1]);
        return false;
    }
    const std::string text = regime.standardInput;
    const bool written = write(input[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(input[1]);
    int status = 0;
    return waitpid(child, &status, 0) == child && written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's peak resident memory in KiB, -1 if it cannot be measured.
// A child's own rusage would count this process's memory as well (a
// spawned child inherits its parent's peak until it starts the program),
// so GNU time, a small process, starts the program and reports its peak.
long peakMemoryOfOneRun(const Regime& regime) {
    const char* const kTime = "/usr/bin/time";
    if (access(kTime, X_OK) != 0) return -1;
    char path[] = "/tmp/position_lists_bench.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    close(fd);
    long peak = -1;
    if (runOnce(regime, {kTime, "-f", "%M", "-o", path, SENSOR_LAYOUT_PROGRAM})) {
        std::ifstream report(path);
        std::string line;
        while (std::getline(report, line)) {
            if (!line.empty()) peak = std::strtol(line.c_str(), nullptr, 10);
        }
    }
    unlink(path);
    return peak;
}

void Program(benchmark::State& state, const Regime& regime) {
    for (auto _ : state) {
        if (!runOnce(regime, {SENSOR_LAYOUT_PROGRAM})) {
            state.SkipWithError("the program did not run to a clean exit");
            return;
        }
    }
    long& recorded = peakMemoryKiB[regime.name];
    if (recorded == 0) recorded = peakMemoryOfOneRun(regime);
    state.counters["peak_KiB"] = static_cast<double>(recorded);
}

// The straightforward writer: one stream insertion per number.
void IostreamLoop(benchmark::State& state, const Regime& regime) {
    const sensor_layout::RoomLayout layout = sensor_layout::computeLayout(regime.input);
    for (auto _ : state) {
        std::ofstream out("/dev/null");
        out << std::setprecision(4) << "\tat ";
        bool first = true;
        for (const float position : sensor_layout::sidePositions(layout.ln, layout.ls)) {
            if (!first) out << ", ";
            first = false;
            out << position << "m";
        }
        out << std::endl;
    }
}

// std::to_chars with a precision into a 64 KiB buffer, written in blocks.
void ToCharsWriter(benchmark::State& state, const Regime& regime) {
    const sensor_layout::RoomLayout layout = sensor_layout::computeLayout(regime.input);
    const int fd = open("/dev/null", O_WRONLY);
    std::vector<char> buffer(std::size_t{1} << 16);
    for (auto _ : state) {
        char* next = buffer.data();
        char* const end = buffer.data() + buffer.size();
        bool first = true;
        for (const float position : sensor_layout::sidePositions(layout.ln, layout.ls)) {
            if (end - next < 64) {
                benchmark::DoNotOptimize(
                    write(fd, buffer.data(), static_cast<std::size_t>(next - buffer.data())));
                next = buffer.data();
            }
            if (!first) {
                *next++ = ',';
                *next++ = ' ';
            }
            first = false;
            next = std::to_chars(next, end, position, std::chars_format::general, 4).ptr;
            *next++ = 'm';
        }
        *next++ = '\n';
        benchmark::DoNotOptimize(write(fd, buffer.data(), static_cast<std::size_t>(next - buffer.data())));
    }
    close(fd);
}

// The plain running-sum loop, one position formatted at a time: what the
// closed-form runs replace.
void PlainLoop(benchmark::State& state, const Regime& regime) {
    const sensor_layout::RoomLayout layout = sensor_layout::computeLayout(regime.input);
    const int fd = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        sensor_layout::FileDescriptorSink sink(fd);
        sensor_layout::OutputBuffer out(sink);
        sensor_layout::testing::writePositionListPlainly(out, layout.ln, layout.ls, 3);
        out.flush();
    }
    close(fd);
}

// The library's report writer in this process, without the program's start-up.
void ReportWriter(benchmark::State& state, const Regime& regime) {
    const sensor_layout::RoomLayout layout = sensor_layout::computeLayout(regime.input);
    const int fd = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        sensor_layout::FileDescriptorSink sink(fd);
        sensor_layout::OutputBuffer out(sink);
        sensor_layout::writeReport(out, layout);
    }
    close(fd);
}

// Collects the median real time of every benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianSeconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medianSeconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / 1e3;  // reported in milliseconds
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void registerBenchmarks() {
    for (const Regime& regime : kRegimes) {
        const std::string suffix = std::string("/") + regime.name;
        const auto add = [&](const char* name, void (*function)(benchmark::State&, const Regime&),
                             int repetitions) {
            benchmark::RegisterBenchmark((name + suffix).c_str(), function, regime)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true);
        };
        add("Program", Program, 9);
        add("ReportWriter", ReportWriter, 9);
        add("PlainLoop", PlainLoop, 5);
        add("ToCharsWriter", ToCharsWriter, 5);
        add("IostreamLoop", IostreamLoop, 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerBenchmarks();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n10 million positions to /dev/null, median wall time (ms), and per position (ns):\n");
    std::printf("%-9s %9s %9s %9s %9s %9s %8s %8s %8s %13s %10s\n", "regime", "program", "library", "plain",
                "to_chars", "iostream", "lib ns", "plain ns", "tc ns", "to_chars/lib", "peak KiB");
    for (const Regime& regime : kRegimes) {
        const auto seconds = [&](const char* name) {
            const auto found = reporter.medianSeconds.find(std::string(name) + "/" + regime.name);
            return found == reporter.medianSeconds.end() ? 0.0 : found->second;
        };
        const long kib = peakMemoryKiB[regime.name];
        const std::string peak = kib > 0 ? std::to_string(kib) : "-";
        constexpr double kPositions = 1e7;
        const double library = seconds("ReportWriter");
        const double toChars = seconds("ToCharsWriter");
        std::printf("%-9s %9.1f %9.2f %9.1f %9.1f %9.1f %8.3f %8.3f %8.3f %12.0fx %10s\n", regime.name,
                    seconds("Program") * 1e3, library * 1e3, seconds("PlainLoop") * 1e3, toChars * 1e3,
                    seconds("IostreamLoop") * 1e3, library / kPositions * 1e9,
                    seconds("PlainLoop") / kPositions * 1e9, toChars / kPositions * 1e9,
                    library > 0 ? toChars / library : 0.0, peak.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
