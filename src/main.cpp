// sensor-layout: plans where to mount identical sensors in a rectangular room.
#include <iostream>
#include <locale>

#include <unistd.h>

#include "dialogue.h"

int main() {
    // Numbers are read in the classic locale whatever the environment says;
    // prompts are flushed explicitly before each read, so std::cout's tie is
    // not needed.
    std::cin.imbue(std::locale::classic());
    std::cin.tie(nullptr);
    sensor_layout::FileDescriptorSink standardOutput(STDOUT_FILENO);
    sensor_layout::OutputBuffer out(standardOutput);
    return sensor_layout::runCalculator(std::cin, out, std::cerr);
}
