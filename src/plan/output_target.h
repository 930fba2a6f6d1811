// Where sensor-plan writes: standard output, or -o's file. A file is
// written as a new file beside it that replaces it only when the whole run
// succeeds; an already-open descriptor, device or FIFO is written in place.
// Whatever happens before the end (an error, an exception, a refused
// schedule), the new file is removed and the old one stays as it was.
#pragma once

#include <memory>
#include <string>

#include "file_replacement.h"
#include "output.h"

namespace sensor_layout {

class OutputTarget {
public:
    // `path`: -o's FILE; empty or "-" for standard output.
    explicit OutputTarget(std::string path);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // Opens the file before any work, so that a target that cannot be
    // written is refused at once; "" or what is wrong, for a message.
    std::string open();
    ByteSink& sink() { return *sink_; }
    bool isStandardOutput() const { return toStandardOutput_; }
    bool isTerminal() const;

    // How the output ended: `problem` is "" when it stands complete (or was
    // left alone because the run was incomplete), else what went wrong, for a
    // message. A reader of standard output that went away is no problem to
    // tell anyone about, but the output did fail.
    struct Ending {
        std::string problem;
        bool readerGone = false;
    };

    // Ends the run. When `complete` and everything was written, the new file
    // takes the target's place; otherwise it is removed.
    Ending finish(bool complete, int writeError);

private:
    std::string describe(platform::ReplacementProblem problem, int error) const;

    std::string path_;
    bool toStandardOutput_;
    platform::ReplacementFile file_;
    bool open_ = false;
    std::unique_ptr<FileDescriptorSink> sink_;
};

}  // namespace sensor_layout
