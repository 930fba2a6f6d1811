#include "run_messages.h"

#include <iostream>

#include "quoted_text.h"

namespace sensor_layout {

int fail(int status, const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n";
    return status;
}

int usageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n"
              << "Try '" << kProgram << " --help' for more information.\n";
    return kUsageError;
}

std::string quotedPath(const std::string& path) { return quotedText(path, false); }

}  // namespace sensor_layout
