#include "terminal_progress.h"

#include <string>

#include "platform.h"
#include "quoted_text.h"
#include "run_messages.h"

namespace sensor_layout {

namespace {

// Standard error as a terminal, as a log of progress, or neither.
enum class StatusOn { Nothing, Terminal, Log };

StatusOn statusOn() {
    if (platform::isTerminal(platform::kStandardError)) return StatusOn::Terminal;
    return progressLogged() ? StatusOn::Log : StatusOn::Nothing;
}

}  // namespace

std::unique_ptr<TerminalProgress> progressOnTerminal(bool outputIsTerminal, const ProgressStyle& style) {
    const StatusOn on = statusOn();
    if (on == StatusOn::Nothing || (on == StatusOn::Terminal && outputIsTerminal)) return nullptr;
    // A log hears of any list that takes long, however few its items.
    const bool log = on == StatusOn::Log;
    return std::make_unique<TerminalProgress>(platform::kStandardError, kProgram, style.activity, style.after,
                                              log ? 0 : style.shownFrom, log);
}

std::unique_ptr<SearchOnTerminal> searchOnTerminal() {
    const StatusOn on = statusOn();
    if (on == StatusOn::Nothing) return nullptr;
    return std::make_unique<SearchOnTerminal>(on == StatusOn::Log);
}

void RoomsOnTerminal::planning(std::size_t room, std::size_t rooms, const std::string& name) {
    // Each room is one step: shown once a moment has passed, for every room
    // from then on, so that a long room shows whose it is.
    room_ = std::string(kProgram) + ": planning room " + std::to_string(room) + " of " +
            std::to_string(rooms) + " (" + quotedText(name, false) + ")";
    if (!line_.log() && Clock::now() - started_ < SearchOnTerminal::kShownAfter) return;
    drawn_ = Clock::now();
    line_.show(room_);
}

void RoomsOnTerminal::searching(std::uint64_t sensors) {
    const Clock::time_point now = Clock::now();
    if (!line_.log() &&
        (now - started_ < SearchOnTerminal::kShownAfter || now - drawn_ < TerminalProgress::kRedrawInterval))
        return;
    drawn_ = now;
    line_.show(room_ + ", searching " + std::to_string(sensors) + (sensors == 1 ? " sensor" : " sensors"));
}

std::unique_ptr<RoomsOnTerminal> roomsOnTerminal() {
    const StatusOn on = statusOn();
    if (on == StatusOn::Nothing) return nullptr;
    return std::make_unique<RoomsOnTerminal>(on == StatusOn::Log);
}

std::string startProgressLog(const char* setting) {
    const std::string given = setting == nullptr ? "" : setting;
    if (given == "off") {
        logProgress(std::nullopt);
        return "";
    }
    // A day at most: a log line once a day is as good as none.
    constexpr int kLongest = 86400;
    int seconds = 0;
    const bool whole = !given.empty() && given.size() <= 5 &&
                       given.find_first_not_of("0123456789") == std::string::npos &&
                       (seconds = std::stoi(given)) <= kLongest;
    if (!whole) seconds = kProgressLogAfter;
    logProgress(std::chrono::seconds(seconds));
    if (whole || given.empty()) return "";
    return "SENSOR_PLAN_PROGRESS is " + quotedText(given, false) +
           ", neither a whole number of seconds up to 86400 nor \"off\": a long run's progress is written "
           "after " +
           std::to_string(kProgressLogAfter) + " s";
}

}  // namespace sensor_layout
