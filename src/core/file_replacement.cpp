#include "file_replacement.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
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

// The temporary file's name: hidden, beside the target, named for it. A
// long name is cut so that the temporary one stays within the 255 bytes a
// file name may have.
std::string temporaryStem(const std::string& destination) {
    constexpr std::size_t kNameKept = 200;
    std::string folder = folderOf(destination);
    if (folder != "/") folder += '/';
    return folder + "." + nameOf(destination).substr(0, kNameKept) + ".";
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

// Windows has no file-size limit signal: a write past a quota just fails.
void treatFileSizeLimitAsError() {}

#else

namespace {

// Whether the kernel's protected_symlinks rule lets this process follow
// `link`: in a sticky folder anyone may write to (/tmp), only a link of the
// process's own or of the folder's owner is followed, so that another user
// cannot plant a link that makes the program replace a file of the
// caller's. Checked here because links are followed in user space.
bool mayFollow(const std::string& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Follows the chain of symbolic links that `path` names to the path of what
// it ends at, existing or not; empty with `opened` saying why when the
// chain cannot or may not be followed.
std::string followLinks(const std::string& path, OpenedReplacement& opened) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0) {
            if (errno == ENOENT) return current;
            opened.error = errno;
            return "";
        }
        if (!S_ISLNK(link.st_mode)) return current;
        if (!mayFollow(current, link)) {
            opened.error = EACCES;
            opened.problem = ReplacementProblem::UnsafeLink;
            return "";
        }
        std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1, '\0');
        const ssize_t got = ::readlink(current.c_str(), target.data(), target.size());
        if (got < 0) {
            opened.error = errno;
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
    opened.error = ELOOP;
    return "";
}

// The descriptor an already-open path names (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), or -1. Such a file is written through a
// copy of the descriptor, where it stands: reopening it would start at its
// beginning, and renaming over it would replace what the caller wrote.
int namedDescriptor(const std::string& path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = path.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(digits);
    }
    return -1;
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

// Whether something is mounted on `file` from the same file system (a
// bind mount), which a rename cannot replace: its mount is not its
// folder's. Only Linux says which mount a file is on; elsewhere only a
// mount of another file system shows, through the device numbers.
bool mountedOn(const std::string& file) {
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx onFile {};
    struct statx onFolder {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_MNT_ID, &onFile) != 0 ||
        ::statx(AT_FDCWD, folderOf(file).c_str(), 0, STATX_MNT_ID, &onFolder) != 0) {
        return false;
    }
    if ((onFile.stx_mask & onFolder.stx_mask & STATX_MNT_ID) == 0) return false;
    return onFile.stx_mnt_id != onFolder.stx_mnt_id;
#else
    (void)file;
    return false;
#endif
}

// Why an existing regular file may not be replaced, found before any work:
// no write permission, a file nobody may write (refused even for root), a
// sticky folder where only its owner may rename over it, or a mount point.
bool replaceable(const std::string& file, const struct stat& existing, OpenedReplacement& opened) {
    if (::access(file.c_str(), W_OK) != 0) {
        opened.error = errno;
        return false;
    }
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        opened.error = EACCES;
        opened.problem = ReplacementProblem::ReadOnly;
        return false;
    }
    struct stat folder {};
    if (::stat(folderOf(file).c_str(), &folder) != 0) {
        opened.error = errno;
        return false;
    }
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) != 0 && user != 0 && existing.st_uid != user && folder.st_uid != user) {
        opened.error = EPERM;
        opened.problem = ReplacementProblem::OthersInStickyFolder;
        return false;
    }
    if (folder.st_dev != existing.st_dev || mountedOn(file)) {
        opened.error = EBUSY;
        opened.problem = ReplacementProblem::MountPoint;
        return false;
    }
    return true;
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
    OpenedReplacement opened;
    if (const int named = namedDescriptor(path); named >= 0) {
        const int fd = ::fcntl(named, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) {
            opened.error = errno;
        } else {
            opened.file = {fd, "", path};
        }
        return opened;
    }
    const std::string file = followLinks(path, opened);
    if (file.empty()) return opened;
    struct stat existing {};
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return {{}, errno, ReplacementProblem::None};
    if (exists && !S_ISREG(existing.st_mode)) return openInPlace(file);
    if (exists && !replaceable(file, existing, opened)) return opened;
    // The folders on the way are resolved too, so that the rename lands
    // where the file is even if a folder link changes meanwhile.
    std::string destination = file;
    if (exists) {
        char* resolved = ::realpath(file.c_str(), nullptr);
        if (resolved == nullptr) return {{}, errno, ReplacementProblem::None};
        destination = resolved;
        std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc)
    }
    std::string name = temporaryStem(destination) + "XXXXXX";
    if (name.size() >= kMaxPendingPath) return {{}, ENAMETOOLONG, ReplacementProblem::None};
    removePendingOnSignals();
    const int fd = createPending(name);
    if (fd < 0) return {{}, errno, ReplacementProblem::CannotCreate};
    ReplacementFile made{fd, name, destination};
    if (!takeModeAndOwner(fd, exists ? &existing : nullptr)) {
        opened = {{}, errno, ReplacementProblem::CannotSetMode};
        abandonReplacement(made);
        return opened;
    }
    opened.file = made;
    return opened;
}

void treatFileSizeLimitAsError() {
    // Past the limit a write then fails with EFBIG, which the program
    // reports like a full disk and cleans up after, instead of dying.
    std::signal(SIGXFSZ, SIG_IGN);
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
