// Files the programs write for a path the user named: a new file beside the
// target that replaces it only once complete, so that a failed or
// interrupted run leaves the old file as it was and nothing else behind.
// Part of the platform layer: the only other file with system calls.
#pragma once

#include <string>

namespace sensor_layout::platform {

// A file being written for a path the user named. A regular file (or a path
// that names none yet) gets a new file of a unique name in the same folder,
// which replaces it only when complete; a device, a FIFO or a terminal is
// written in place, since renaming over it would replace it. Symbolic links
// are followed to the file they name, which is the one replaced.
struct ReplacementFile {
    int fd = -1;
    std::string temporary;    // empty when written in place
    std::string destination;  // what the finished file is renamed to
};

// What stood in the way of writing the file, beside the errno value.
enum class ReplacementProblem {
    None,                  // nothing, or the target itself could not be opened or examined
    ReadOnly,              // the target is a regular file nobody may write
    CannotCreate,          // no new file could be made in the target's folder
    CannotSetMode,         // the new file could not be given the target's mode
    UnsafeLink,            // a link another user made in a shared sticky folder
    OthersInStickyFolder,  // another user's file in a sticky folder: only they may replace it
    MountPoint,            // something is mounted on the target: it cannot be renamed over
};

struct OpenedReplacement {
    ReplacementFile file;
    int error = 0;  // 0 when `file` is open; otherwise an errno value
    ReplacementProblem problem = ReplacementProblem::None;
};

// Opens the file that will stand at `path`. The new file gets the mode (and,
// where allowed, the owner) of the file it replaces, or the usual mode for a
// new file. Until it is committed or abandoned, an interrupt, a termination
// or a hang-up removes it before the program ends.
OpenedReplacement openReplacement(const std::string& path);

// Makes the written file durable and puts it in place; 0 or an errno value.
// On failure the temporary file is removed and the old file stays as it was.
int commitReplacement(ReplacementFile& file);

// Closes and removes what was written, leaving the target as it was.
void abandonReplacement(ReplacementFile& file);

// Makes a write past the process's file-size limit fail with EFBIG, like a
// full disk, rather than end the process before it can clean up.
void treatFileSizeLimitAsError();

}  // namespace sensor_layout::platform
