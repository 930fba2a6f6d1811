// sensor-layout: plans where to mount identical sensors in a rectangular room.
#include <iostream>
#include <istream>
#include <memory>

#include "dialogue.h"
#include "input.h"
#include "platform.h"
#include "progress.h"

int main() {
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
