#include "terminal_progress.h"

#include <string>

#include "platform.h"
#include "run_messages.h"

namespace sensor_layout {

std::unique_ptr<TerminalProgress> progressOnTerminal(bool outputIsTerminal, const ProgressStyle& style) {
    if (!platform::isTerminal(platform::kStandardError) || outputIsTerminal) return nullptr;
    return std::make_unique<TerminalProgress>(platform::kStandardError, kProgram, style.activity, style.after,
                                              style.shownFrom);
}

std::unique_ptr<SearchOnTerminal> searchOnTerminal() {
    if (!platform::isTerminal(platform::kStandardError)) return nullptr;
    return std::make_unique<SearchOnTerminal>();
}

}  // namespace sensor_layout
