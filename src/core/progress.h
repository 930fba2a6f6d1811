// A progress line for long lists, on a terminal's standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sensor_layout {

// Told how far a long list has got, every kProgressStride items.
class ListProgress {
public:
    static constexpr std::uint64_t kProgressStride = std::uint64_t{1} << 20;

    virtual ~ListProgress() = default;
    // A list starts; `expected` is how many items it will hold.
    virtual void start(std::string_view what, std::uint64_t expected) = 0;
    virtual void advance(std::uint64_t written) = 0;
    // The list has ended (or stopped because output failed).
    virtual void finish() = 0;
};

// Where standard error is not a terminal (a log, a CI job's output), a long
// run says how far it has got in whole lines: the first once the run has
// gone on for `after`, then one every `after`, and never more than one a
// second.
struct ProgressLog {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds after{5000};
    Clock::time_point started;
    Clock::time_point last;
    bool written = false;
};

// Whether a line is due at `now`; when it is, it counts as written.
bool progressLineDue(ProgressLog& log, ProgressLog::Clock::time_point now);

// The run's own log of progress: on from now with the first line `after`
// in, or off (the default).
void logProgress(std::optional<std::chrono::milliseconds> after);
bool progressLogged();

// One line of status on a terminal: each line drawn over the last ("\r"),
// padded to cover a longer one before it, and blanked by clear(). On a log
// instead, each line that the run's log of progress finds due is written
// whole, and clear() does nothing. A terminal or log that cannot be written
// to is ignored: status is a courtesy.
class TerminalLine {
public:
    explicit TerminalLine(int fd, bool log = false) : fd_(fd), log_(log) {}
    void show(std::string line);
    void clear();
    bool log() const { return log_; }

private:
    void emit(const std::string& text);

    int fd_;
    bool log_;
    std::size_t width_ = 0;
};

// Draws one line on the descriptor (a terminal) while a list of more than
// kShownFrom positions is written: share done, positions written and the
// rate. Redrawn at most every kRedrawInterval, erased when the list ends, so
// the terminal is left as if it had never been there.
class TerminalProgress final : public ListProgress {
public:
    static constexpr std::uint64_t kShownFrom = 4000000;
    static constexpr std::chrono::milliseconds kRedrawInterval{250};

    // The line reads "<program>: <before><side><after> 37.2% (...)".
    // Shown only for lists of more than `shownFrom` items.
    explicit TerminalProgress(int fd, std::string program = "sensor-layout", std::string before = "listing ",
                              std::string after = " positions", std::uint64_t shownFrom = kShownFrom,
                              bool log = false)
        : line_(fd, log),
          program_(std::move(program)),
          before_(std::move(before)),
          after_(std::move(after)),
          shownFrom_(shownFrom) {}

    void start(std::string_view side, std::uint64_t expected) override;
    void advance(std::uint64_t written) override;
    void finish() override;

private:
    using Clock = std::chrono::steady_clock;
    void draw(std::uint64_t written, Clock::time_point now);

    TerminalLine line_;
    std::string program_;
    std::string before_;
    std::string after_;
    std::uint64_t shownFrom_;
    bool shown_ = false;
    std::string side_;
    std::uint64_t expected_ = 0;
    Clock::time_point started_;
    Clock::time_point lastDrawn_;
};

// The text of the progress line, apart from the terminal handling:
// "<program>: <activity> 37.2% (written of expected, N million a second)".
std::string progressLine(std::string_view program, std::string_view activity, std::uint64_t written,
                         std::uint64_t expected, double secondsElapsed);

}  // namespace sensor_layout
