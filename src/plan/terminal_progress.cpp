#include "terminal_progress.h"

#include <string>

#include "platform.h"
#include "quoted_text.h"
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

void RoomsOnTerminal::planning(std::size_t room, std::size_t rooms, const std::string& name) {
    // Each room is one step: shown once a moment has passed, for every room
    // from then on, so that a long room shows whose it is.
    if (Clock::now() - started_ < SearchOnTerminal::kShownAfter) return;
    line_.show(std::string(kProgram) + ": planning room " + std::to_string(room) + " of " +
               std::to_string(rooms) + " (" + quotedText(name, false) + ")");
}

std::unique_ptr<RoomsOnTerminal> roomsOnTerminal() {
    if (!platform::isTerminal(platform::kStandardError)) return nullptr;
    return std::make_unique<RoomsOnTerminal>();
}

}  // namespace sensor_layout
