#include "progress.h"

#include <algorithm>
#include <cstdio>

#include "platform.h"

namespace sensor_layout {

std::string progressLine(std::string_view program, std::string_view activity, std::uint64_t written,
                         std::uint64_t expected, double secondsElapsed) {
    const std::uint64_t shown = std::min(written, expected);
    const unsigned tenths =
        expected == 0 ? 0U
                      : static_cast<unsigned>(shown * 1000 / expected);  // rounds down: 100% only at the end
    std::string line = std::string(program) + ": " + std::string(activity) + " " +
                       std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "% (" +
                       std::to_string(written) + " of " + std::to_string(expected);
    if (secondsElapsed > 0.0) {
        const auto perSecond = static_cast<std::uint64_t>(static_cast<double>(written) / secondsElapsed);
        line += ", " + std::to_string(perSecond / 1000000) + " million a second";
    }
    line += ")";
    return line;
}

void TerminalProgress::start(std::string_view side, std::uint64_t expected) {
    shown_ = expected > shownFrom_;
    if (!shown_) return;
    side_ = side;
    expected_ = expected;
    started_ = Clock::now();
    draw(0, started_);
}

void TerminalProgress::advance(std::uint64_t written) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (now - lastDrawn_ >= kRedrawInterval) draw(written, now);
}

void TerminalProgress::finish() {
    if (!shown_) return;
    shown_ = false;
    line_.clear();
}

void TerminalProgress::draw(std::uint64_t written, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - started_).count();
    line_.show(progressLine(program_, before_ + side_ + after_, written, expected_, seconds));
    lastDrawn_ = now;
}

namespace {

std::optional<ProgressLog> runLog;

}  // namespace

bool progressLineDue(ProgressLog& log, ProgressLog::Clock::time_point now) {
    const ProgressLog::Clock::duration every =
        std::max<ProgressLog::Clock::duration>(log.after, std::chrono::seconds(1));
    const bool due = log.written ? now - log.last >= every : now - log.started >= log.after;
    if (due) {
        log.last = now;
        log.written = true;
    }
    return due;
}

void logProgress(std::optional<std::chrono::milliseconds> after) {
    runLog.reset();
    if (after) runLog = ProgressLog{*after, ProgressLog::Clock::now(), {}, false};
}

bool progressLogged() { return runLog.has_value(); }

void TerminalLine::show(std::string line) {
    if (log_) {
        if (runLog && progressLineDue(*runLog, ProgressLog::Clock::now())) emit(line + "\n");
        return;
    }
    const std::size_t width = line.size();
    // A shorter line than the last must cover all of it.
    if (width < width_) line.append(width_ - width, ' ');
    emit("\r" + line);
    width_ = std::max(width_, width);
}

void TerminalLine::clear() {
    if (log_ || width_ == 0) return;
    // Blanks over the whole line, then back to its start.
    std::string blank(width_ + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    emit(blank);
    width_ = 0;
}

void TerminalLine::emit(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const platform::WriteResult result = platform::writeSome(fd_, text.data() + done, text.size() - done);
        if (result.error != 0 || result.written == 0) return;
        done += result.written;
    }
}

}  // namespace sensor_layout
