/*
 * Wraps descriptor reads and writes, file identity, file dates and path handling, with separate
 * bodies for Windows and POSIX where the calls differ. A transfer makes one successful system call
 * and reports its count, so the caller loops for the rest; an interrupted call is repeated here,
 * and other failures come back as errno values in the result. Questions about files go through
 * stat or a briefly opened handle, and a failure there turns into false or an empty string.
 */
#include "platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sensor_layout::platform {

#ifdef _WIN32

WriteResult writeSome(int fd, const char* data, std::size_t size) {
    // _write takes an unsigned count; text-mode translation also needs room
    // to double the bytes internally, so calls stay well below that.
    constexpr std::size_t kMaxCall = std::size_t{1} << 30;
    // The clamp also keeps the narrowing cast lossless: a 3 GiB request becomes a call of 2^30
    // bytes, and the returned count tells the caller where to go on.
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

bool isOpen(int fd) { return _get_osfhandle(fd) != -1; }

namespace {

// The volume and index that tell a file, or false when it cannot be opened.
bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
    // Asks for attributes only and allows all sharing, so that a file in use elsewhere can still
    // be identified; the backup flag lets a folder be opened too.
    const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Kept in a variable so that the handle is closed whether or not the query succeeded.
    const bool known = GetFileInformationByHandle(file, &identity) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return fileIdentity(first, a) && fileIdentity(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

#else

WriteResult writeSome(int fd, const char* data, std::size_t size) {
    // POSIX leaves larger requests to the implementation, and the signed return value could not
    // hold their count.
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

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // A failed stat ends the test, so two missing paths differ even when spelled alike. Inode
    // numbers repeat between devices, hence both fields.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

#endif

bool isRegularFile(const std::string& path) {
#ifdef _WIN32
    struct _stat64 status {};
    return ::_stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

std::string besideFile(const std::string& path, const std::string& name) {
#ifdef _WIN32
    // The colon counts as a separator so that a path relative to a drive keeps it: C:unit.txt
    // gives C: and then the name.
    const std::size_t slash = path.find_last_of("/\\:");
#else
    const std::size_t slash = path.rfind('/');
#endif
    // The separator stays in the prefix, so /a gives / and then the name; with no separator the
    // name stands alone.
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

void readStandardInputAsBytes() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}

namespace {

// The date of a count of days from 1970-01-01 (the proleptic Gregorian
// calendar, by eras of 400 years), without the C library's time zones.
std::string dateOfDays(long long days) {
    // Counts from 0000-03-01 instead, so that a leap day falls at the end of its counted year. Day
    // 0 becomes 719468: era 4, day 135080 of it, year 369, day 306 of that year, which comes out
    // as 1970-01-01.
    days += 719468;
    // Integer division truncates toward zero, so a negative count is lowered first to round down;
    // ofEra then stays within 0 to 146096.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long ofEra = days - era * 146097;
    const long long yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const long long dayOfYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, with 153 days to each five; January and February are 10 and 11
    // and belong to the next calendar year.
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", year, month, day);
    return text;
}

}  // namespace

std::string modifiedOn(const std::string& path) {
#ifdef _WIN32
    struct _stat64 status {};
    if (::_stat64(path.c_str(), &status) != 0) return "";
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "";
#endif
    const auto seconds = static_cast<long long>(status.st_mtime);
    // Rounds down before 1970 as well: -1 second gives day -1, 1969-12-31, where plain division
    // would give day 0.
    return dateOfDays(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
}

std::string errorText(int error) {
    // strerror's text is static for every value the program passes in, and
    // the program has one thread.
    return std::strerror(error);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace sensor_layout::platform
