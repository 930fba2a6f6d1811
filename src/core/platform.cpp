#include "platform.h"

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

#ifdef _WIN32

WriteResult writeSome(int fd, const char* data, std::size_t size) {
    // _write takes an unsigned count; text-mode translation also needs room
    // to double the bytes internally, so calls stay well below that.
    constexpr std::size_t kMaxCall = std::size_t{1} << 30;
    const unsigned count = static_cast<unsigned>(size < kMaxCall ? size : kMaxCall);
    for (;;) {
        const int written = _write(fd, data, count);
        if (written >= 0) return {static_cast<std::size_t>(written), 0};
        const int error = errno;
        if (error == EINTR) continue;
        // The C runtime reports a pipe closed at the far end as EINVAL; the
        // system error says what really happened.
        const DWORD system = _doserrno;
        if (error == EPIPE || system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE ||
            system == ERROR_PIPE_NOT_CONNECTED) {
            return {0, EPIPE};
        }
        return {0, error};
    }
}

ReadResult readSome(int fd, char* data, std::size_t size) {
    constexpr std::size_t kMaxCall = std::size_t{1} << 30;
    const unsigned count = static_cast<unsigned>(size < kMaxCall ? size : kMaxCall);
    for (;;) {
        const int got = _read(fd, data, count);
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR) return {0, errno};
    }
}

bool isTerminal(int fd) { return _isatty(fd) != 0; }

#else

WriteResult writeSome(int fd, const char* data, std::size_t size) {
    constexpr std::size_t kMaxCall = SSIZE_MAX;
    for (;;) {
        const auto written = ::write(fd, data, size < kMaxCall ? size : kMaxCall);
        if (written >= 0) return {static_cast<std::size_t>(written), 0};
        if (errno != EINTR) return {0, errno};
    }
}

ReadResult readSome(int fd, char* data, std::size_t size) {
    constexpr std::size_t kMaxCall = SSIZE_MAX;
    for (;;) {
        const auto got = ::read(fd, data, size < kMaxCall ? size : kMaxCall);
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR) return {0, errno};
    }
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

#endif

std::string errorText(int error) {
    // strerror's text is static for every value the program passes in, and
    // the program has one thread.
    return std::strerror(error);  // NOLINT(concurrency-mt-unsafe)
}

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
        opened.problem = "it is read-only";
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
            opened.problem = "cannot create a file in its folder";
            return opened;
        }
    }
    opened.error = EEXIST;
    opened.problem = "cannot create a file in its folder";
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

}  // namespace

OpenedReplacement openReplacement(const std::string& path) {
    OpenedReplacement opened;
    struct stat existing {};
    std::string destination;
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            // A device, a FIFO, a terminal, or /dev/stdout on one of them.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                opened.error = errno;
                return opened;
            }
            opened.file = {fd, "", path};
            return opened;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            opened.error = errno;
            return opened;
        }
        // Root may write anything; a file nobody may write is still not
        // meant to be replaced.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            opened.error = EACCES;
            opened.problem = "it is read-only";
            return opened;
        }
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            opened.error = errno;
            return opened;
        }
        destination = resolved;
        std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc)
    } else {
        if (errno != ENOENT) {
            opened.error = errno;
            return opened;
        }
        int error = 0;
        destination = danglingDestination(path, error);
        if (destination.empty()) {
            opened.error = error;
            return opened;
        }
    }

    std::string name = temporaryStem(destination) + "XXXXXX";
    if (name.size() >= kMaxPendingPath) {
        opened.error = ENAMETOOLONG;
        return opened;
    }
    struct sigaction cleanup {};
    cleanup.sa_handler = removePendingAndDie;
    sigemptyset(&cleanup.sa_mask);
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        // A signal the caller's parent chose to ignore stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &cleanup, nullptr);
    }
    sigset_t saved;
    blockCleanupSignals(SIG_BLOCK, saved);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const int createError = errno;
    if (fd >= 0) {
        std::memcpy(pendingPath, name.c_str(), name.size() + 1);
        pendingSet = 1;
    }
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (fd < 0) {
        opened.error = createError;
        opened.problem = "cannot create a file in its folder";
        return opened;
    }
    mode_t mode = 0;
    if (S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
        // Only an owner may set the owner; a group the user is in may be kept.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        opened.error = errno;
        opened.problem = "cannot set the new file's mode";
        ReplacementFile made{fd, name, destination};
        abandonReplacement(made);
        return opened;
    }
    opened.file = {fd, name, destination};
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
