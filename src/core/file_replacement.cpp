#include "file_replacement.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#include <cstdlib>
#endif

namespace sensor_layout::platform {

namespace {

// The temporary file an interrupt must remove. Written only while the
// signals that read it are blocked (or, on Windows, before its handler is
// set), so a handler never sees half a name.
constexpr std::size_t kMaxPendingPath = 4096;
char pendingPath[kMaxPendingPath];
volatile std::sig_atomic_t pendingSet = 0;

constexpr int kCleanupSignals[] = {
    SIGINT,
    SIGTERM,
#ifndef _WIN32
    SIGHUP,
#endif
};

extern "C" void removePendingAndDie(int signal) {
    if (pendingSet != 0) {
#ifdef _WIN32
        _unlink(pendingPath);
#else
        ::unlink(pendingPath);
#endif
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Where the last folder separator stands, or npos.
std::size_t lastSeparator(const std::string& path) {
#ifdef _WIN32
    return path.find_last_of("/\\");
#else
    return path.rfind('/');
#endif
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = lastSeparator(path);
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file's name: hidden, beside the target, named for it.
std::string temporaryStem(const std::string& destination) {
    std::string folder = folderOf(destination);
    if (folder != "/") folder += '/';
    return folder + "." + nameOf(destination) + ".";
}

void forgetPending() { pendingSet = 0; }

}  // namespace

#ifdef _WIN32

OpenedReplacement openReplacement(const std::string& path) {
    OpenedReplacement opened;
    struct _stat64 existing {};
    const bool exists = _stat64(path.c_str(), &existing) == 0;
    if (exists && (existing.st_mode & _S_IFMT) != _S_IFREG) {
        // A device such as NUL or CON: written in place.
        const int fd = _open(path.c_str(), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            opened.error = errno;
            return opened;
        }
        opened.file = {fd, "", path};
        return opened;
    }
    if (exists && (existing.st_mode & _S_IWRITE) == 0) {
        opened.error = EACCES;
        opened.problem = ReplacementProblem::ReadOnly;
        return opened;
    }
    for (const int signal : kCleanupSignals) std::signal(signal, removePendingAndDie);
    const std::string stem = temporaryStem(path);
    static unsigned attempt = 0;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string candidate = stem + std::to_string(_getpid()) + "-" + std::to_string(++attempt) +
                                      "-" + std::to_string(GetTickCount64() % 1000000);
        if (candidate.size() >= kMaxPendingPath) break;
        const int fd =
            _open(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            std::memcpy(pendingPath, candidate.c_str(), candidate.size() + 1);
            pendingSet = 1;
            opened.file = {fd, candidate, path};
            return opened;
        }
        if (errno != EEXIST) {
            opened.error = errno;
            opened.problem = ReplacementProblem::CannotCreate;
            return opened;
        }
    }
    opened.error = EEXIST;
    opened.problem = ReplacementProblem::CannotCreate;
    return opened;
}

int commitReplacement(ReplacementFile& file) {
    int error = 0;
    if (!file.temporary.empty() && _commit(file.fd) != 0) error = errno;
    if (_close(file.fd) != 0 && error == 0) error = errno;
    file.fd = -1;
    if (file.temporary.empty()) return error;
    if (error == 0 && MoveFileExA(file.temporary.c_str(), file.destination.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        error = EACCES;
    }
    if (error != 0) _unlink(file.temporary.c_str());
    forgetPending();
    return error;
}

void abandonReplacement(ReplacementFile& file) {
    if (file.fd >= 0) _close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty()) _unlink(file.temporary.c_str());
    forgetPending();
}

#else

namespace {

// Where a chain of symbolic links that ends nowhere would create the file.
// The empty string with `error` set when the chain cannot be followed.
std::string danglingDestination(const std::string& path, int& error) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0) {
            if (errno == ENOENT) return current;
            error = errno;
            return "";
        }
        if (!S_ISLNK(link.st_mode)) return current;
        std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1, '\0');
        const ssize_t got = ::readlink(current.c_str(), target.data(), target.size());
        if (got < 0) {
            error = errno;
            return "";
        }
        target.resize(static_cast<std::size_t>(got));
        if (target.empty() || target[0] != '/') {
            std::string folder = folderOf(current);
            if (folder != "/") folder += '/';
            folder += target;
            target = std::move(folder);
        }
        current = target;
    }
    error = ELOOP;
    return "";
}

void blockCleanupSignals(int how, sigset_t& saved) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanupSignals) sigaddset(&set, signal);
    sigprocmask(how, &set, &saved);
}

// A device, a FIFO, a terminal, or /dev/stdout on one of them: written in
// place, since renaming over it would replace it.
OpenedReplacement openInPlace(const std::string& path) {
    OpenedReplacement opened;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opened.error = errno;
    } else {
        opened.file = {fd, "", path};
    }
    return opened;
}

// The file that will be replaced: the existing regular file `path` names
// (through any links), or where a path naming nothing yet would create it;
// empty with `opened` saying why when it may not or cannot be replaced.
std::string replacedFile(const std::string& path, const struct stat* existing, OpenedReplacement& opened) {
    if (existing == nullptr) {
        int error = 0;
        std::string destination = danglingDestination(path, error);
        opened.error = error;
        return destination;
    }
    if (::access(path.c_str(), W_OK) != 0) {
        opened.error = errno;
        return "";
    }
    // Root may write anything; a file nobody may write is still not
    // meant to be replaced.
    if ((existing->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        opened.error = EACCES;
        opened.problem = ReplacementProblem::ReadOnly;
        return "";
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        opened.error = errno;
        return "";
    }
    std::string destination = resolved;
    std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc)
    return destination;
}

// An interrupt, a termination or a hang-up removes the pending file; a
// signal the caller's parent chose to ignore (nohup) stays ignored.
void removePendingOnSignals() {
    struct sigaction cleanup {};
    cleanup.sa_handler = removePendingAndDie;
    sigemptyset(&cleanup.sa_mask);
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &cleanup, nullptr);
    }
}

// Creates the temporary file `name` (its XXXXXX made unique) and records it
// as pending, with the cleanup signals blocked so that a handler never sees
// half a name; the descriptor, or -1 with errno set.
int createPending(std::string& name) {
    sigset_t saved;
    blockCleanupSignals(SIG_BLOCK, saved);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const int createError = errno;
    if (fd >= 0) {
        std::memcpy(pendingPath, name.c_str(), name.size() + 1);
        pendingSet = 1;
    }
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = createError;
    return fd;
}

// The replaced file's mode and, where allowed, its owner; a new file's
// mode follows the umask. False with errno set when the mode cannot be set.
bool takeModeAndOwner(int fd, const struct stat* existing) {
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
        // Only root may give a file away; a group the user is in may be kept.
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::fchmod(fd, mode) == 0;
}

}  // namespace

OpenedReplacement openReplacement(const std::string& path) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return {{}, errno, ReplacementProblem::None};
    if (exists && !S_ISREG(existing.st_mode)) return openInPlace(path);
    const struct stat* replaced = exists ? &existing : nullptr;

    OpenedReplacement opened;
    const std::string destination = replacedFile(path, replaced, opened);
    if (destination.empty()) return opened;
    std::string name = temporaryStem(destination) + "XXXXXX";
    if (name.size() >= kMaxPendingPath) return {{}, ENAMETOOLONG, ReplacementProblem::None};
    removePendingOnSignals();
    const int fd = createPending(name);
    if (fd < 0) return {{}, errno, ReplacementProblem::CannotCreate};
    ReplacementFile made{fd, name, destination};
    if (!takeModeAndOwner(fd, replaced)) {
        opened = {{}, errno, ReplacementProblem::CannotSetMode};
        abandonReplacement(made);
        return opened;
    }
    opened.file = made;
    return opened;
}

int commitReplacement(ReplacementFile& file) {
    int error = 0;
    if (!file.temporary.empty() && ::fsync(file.fd) != 0) error = errno;
    if (::close(file.fd) != 0 && error == 0) error = errno;
    file.fd = -1;
    if (file.temporary.empty()) return error;
    // Blocked so that an interrupt cannot remove a name the rename has
    // already handed to the finished file.
    sigset_t saved;
    blockCleanupSignals(SIG_BLOCK, saved);
    if (error == 0 && ::rename(file.temporary.c_str(), file.destination.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(file.temporary.c_str());
    forgetPending();
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    return error;
}

void abandonReplacement(ReplacementFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    if (file.temporary.empty()) return;
    sigset_t saved;
    blockCleanupSignals(SIG_BLOCK, saved);
    ::unlink(file.temporary.c_str());
    forgetPending();
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

#endif

}  // namespace sensor_layout::platform
