// sensor-layout: plans where to mount identical sensors in a rectangular room.
#include <cerrno>
#include <iostream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "input.h"
#include "platform.h"
#include "progress.h"
#include "quoted_text.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: sensor-layout [--help | --version]\n"
    "Plans where to mount identical sensors in a rectangular room. Asks on standard\n"
    "input for the sensor's range (the diameter it covers) and the room's length and\n"
    "breadth, then writes how many sensors are needed along each side and in total,\n"
    "their spacing, and the position of every sensor along each side.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Example: printf '3 10 10\\n' | sensor-layout\n"
    "See sensor-layout(1) for the report's format and what odd answers do.\n";

// Only --help and --version are understood; anything else is a mistake the
// user should hear about rather than have silently ignored.
int answerArguments(int argc, char** argv) {
    const std::string_view argument = argv[1];
    std::string text;
    int status = 0;
    if (argc == 2 && argument == "--help") {
        text = kHelp;
    } else if (argc == 2 && argument == "--version") {
        text = std::string(sensor_layout::kProgramName) + " " + SENSOR_LAYOUT_VERSION + "\n";
    } else {
        std::cerr << sensor_layout::kProgramName << ": unexpected argument "
                  << sensor_layout::quotedStart(argument, 24)
                  << "; the program asks for its three numbers on standard input\n"
                  << "Try 'sensor-layout --help' for more information.\n";
        return 2;
    }
    sensor_layout::FileDescriptorSink standardOutput(sensor_layout::platform::kStandardOutput);
    {
        sensor_layout::OutputBuffer out(standardOutput);
        out.put(text);
        out.flush();
        if (!out.good() && out.error() != EPIPE) {
            std::cerr << sensor_layout::kProgramName << ": cannot write to standard output: "
                      << sensor_layout::platform::errorText(out.error()) << "\n";
            status = 1;
        } else if (!out.good()) {
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return answerArguments(argc, argv);
    namespace sl = sensor_layout;
    // Standard input through the program's own buffer: the same on every
    // platform, and a failed read ends the input instead of throwing.
    sl::FileDescriptorSource standardInput(sl::platform::kStandardInput);
    std::istream in(&standardInput);
    // A long list written to a file or pipe shows how far it has got, on the
    // terminal the user is watching, never in the data.
    std::unique_ptr<sl::TerminalProgress> progress;
    if (sl::platform::isTerminal(sl::platform::kStandardError) &&
        !sl::platform::isTerminal(sl::platform::kStandardOutput)) {
        progress = std::make_unique<sl::TerminalProgress>(sl::platform::kStandardError);
    }
    sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
    sl::OutputBuffer out(standardOutput);
    return sl::runCalculator(in, out, std::cerr, progress.get());
}
