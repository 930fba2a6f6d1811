// What sensor-plan shows on the terminal while it works: how far a long
// output or check has got, and how a long search is going; the line is
// gone before anything else is written. Where standard error is not a
// terminal, the same lines are written whole as the run's log of progress
// finds them due (none when it is off).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <string>

#include "fewest_search.h"
#include "platform.h"
#include "progress.h"
#include "run_messages.h"

namespace sensor_layout {

// Progress while a long plan is written to a file or a pipe, on the
// terminal the user is watching: what the line says and from how many
// items it shows.
struct ProgressStyle {
    const char* activity = "writing ";
    std::uint64_t shownFrom = TerminalProgress::kShownFrom;
    const char* after = "";
};

// The progress line for an output, when standard error is a terminal that
// the output does not go to, or a log of progress; else none.
std::unique_ptr<TerminalProgress> progressOnTerminal(bool outputIsTerminal, const ProgressStyle& style);

// A search that runs longer than a moment says on the terminal what it is
// trying and the fewest sensors found so far; the line is gone before
// anything else is written.
class SearchOnTerminal final : public SearchProgress {
public:
    static constexpr std::chrono::seconds kShownAfter{1};

    explicit SearchOnTerminal(bool log = false)
        : line_(platform::kStandardError, log), started_(Clock::now()) {}
    ~SearchOnTerminal() override { line_.clear(); }
    SearchOnTerminal(const SearchOnTerminal&) = delete;
    SearchOnTerminal& operator=(const SearchOnTerminal&) = delete;

    void searching(std::uint64_t bestCount, std::uint64_t count, int restart, int restarts) override {
        const Clock::time_point now = Clock::now();
        if (!line_.log() &&
            (now - started_ < kShownAfter || now - drawn_ < TerminalProgress::kRedrawInterval))
            return;
        drawn_ = now;
        line_.show(std::string(kProgram) + ": " + searchStatus(bestCount, count, restart, restarts));
    }

private:
    using Clock = std::chrono::steady_clock;
    TerminalLine line_;
    Clock::time_point started_;
    Clock::time_point drawn_;
};

// The search's line, when standard error is a terminal or a log of
// progress; else none.
std::unique_ptr<SearchOnTerminal> searchOnTerminal();

// A floor that takes longer than a moment says on the terminal which of its
// rooms it is planning; the line is gone before anything else is written.
class RoomsOnTerminal {
public:
    explicit RoomsOnTerminal(bool log = false)
        : line_(platform::kStandardError, log), started_(Clock::now()) {}
    ~RoomsOnTerminal() { line_.clear(); }
    RoomsOnTerminal(const RoomsOnTerminal&) = delete;
    RoomsOnTerminal& operator=(const RoomsOnTerminal&) = delete;

    // Room `room` (from 1) of `rooms`, named `name`, is next.
    void planning(std::size_t room, std::size_t rooms, const std::string& name);
    // Its search is trying `sensors`.
    void searching(std::uint64_t sensors);

private:
    using Clock = std::chrono::steady_clock;
    TerminalLine line_;
    Clock::time_point started_;
    Clock::time_point drawn_;
    std::string room_;  // the line of the room being planned
};

// The rooms' line, when standard error is a terminal or a log of progress;
// else none.
std::unique_ptr<RoomsOnTerminal> roomsOnTerminal();

// Seconds a run goes before it first says on a log how far it has got.
inline constexpr int kProgressLogAfter = 5;

// Starts the run's log of progress as the environment's
// SENSOR_PLAN_PROGRESS sets it (`setting`, null when unset): a whole number
// of seconds before its first line (and between lines), or "off";
// kProgressLogAfter when unset. A setting it cannot read is said in the
// note returned, and the default holds; else "".
std::string startProgressLog(const char* setting);

}  // namespace sensor_layout
