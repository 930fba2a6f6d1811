#include "output_target.h"

#include <cerrno>
#include <utility>

#include "platform.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

std::string problemText(platform::ReplacementProblem problem) {
    using platform::ReplacementProblem;
    switch (problem) {
        case ReplacementProblem::None: return "";
        case ReplacementProblem::ReadOnly: return "it is read-only";
        case ReplacementProblem::CannotCreate: return "cannot create a file in its folder";
        case ReplacementProblem::CannotSetMode: return "cannot set the new file's mode";
        case ReplacementProblem::UnsafeLink:
            return "it is a symbolic link another user made in a shared folder, which is not followed";
        case ReplacementProblem::OthersInStickyFolder:
            return "it belongs to another user in a shared folder, where only they may replace it";
        case ReplacementProblem::MountPoint: return "something is mounted on it, so it cannot be replaced";
    }
    return "";
}

}  // namespace

OutputTarget::OutputTarget(std::string path)
    : path_(std::move(path)), toStandardOutput_(path_.empty() || path_ == "-") {
    if (toStandardOutput_) sink_ = std::make_unique<FileDescriptorSink>(platform::kStandardOutput);
}

OutputTarget::~OutputTarget() {
    if (open_) platform::abandonReplacement(file_);
}

std::string OutputTarget::describe(platform::ReplacementProblem problem, int error) const {
    std::string text = "cannot write " + quotedText(path_, false) + ": ";
    const std::string what = problemText(problem);
    // Each of these says it all; the others add the system's words.
    if (problem == platform::ReplacementProblem::ReadOnly ||
        problem == platform::ReplacementProblem::UnsafeLink ||
        problem == platform::ReplacementProblem::OthersInStickyFolder ||
        problem == platform::ReplacementProblem::MountPoint) {
        return text + what;
    }
    if (!what.empty() && error != ENOENT && error != ENOTDIR) text += what + ": ";
    return text + platform::errorText(error);
}

std::string OutputTarget::open() {
    if (toStandardOutput_) return "";
    platform::OpenedReplacement opened = platform::openReplacement(path_);
    if (opened.error != 0) return describe(opened.problem, opened.error);
    file_ = opened.file;
    open_ = true;
    sink_ = std::make_unique<FileDescriptorSink>(file_.fd);
    return "";
}

bool OutputTarget::isTerminal() const {
    return platform::isTerminal(toStandardOutput_ ? platform::kStandardOutput : file_.fd);
}

OutputTarget::Ending OutputTarget::finish(bool complete, int writeError) {
    if (toStandardOutput_) {
        if (writeError == 0) return {};
        if (writeError == EPIPE) return {"", true};
        return {"cannot write to standard output: " + platform::errorText(writeError)};
    }
    open_ = false;
    if (writeError != 0 || !complete) {
        platform::abandonReplacement(file_);
        return {writeError != 0 ? describe(platform::ReplacementProblem::None, writeError) : ""};
    }
    if (const int error = platform::commitReplacement(file_); error != 0) {
        return {describe(platform::ReplacementProblem::None, error)};
    }
    return {};
}

}  // namespace sensor_layout
