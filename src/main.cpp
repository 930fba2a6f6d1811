// sensor-layout: plans where to mount identical sensors in a rectangular room.
#include <iostream>
#include <memory>

#include "dialogue.h"
#include "platform.h"
#include "progress.h"

int main() {
    namespace sl = sensor_layout;
    // Standard input through the library's own buffer rather than C stdio
    // one character at a time; prompts are flushed explicitly before each
    // read, so std::cout's tie is not needed.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // A long list written to a file or pipe shows how far it has got, on the
    // terminal the user is watching, never in the data.
    std::unique_ptr<sl::TerminalProgress> progress;
    if (sl::platform::isTerminal(sl::platform::kStandardError) &&
        !sl::platform::isTerminal(sl::platform::kStandardOutput)) {
        progress = std::make_unique<sl::TerminalProgress>(sl::platform::kStandardError);
    }
    sl::FileDescriptorSink standardOutput(sl::platform::kStandardOutput);
    sl::OutputBuffer out(standardOutput);
    return sl::runCalculator(std::cin, out, std::cerr, progress.get());
}
