// Buffered output with explicit line flushes and sticky write errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sensor_layout {

// Where finished blocks of output go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `bytes`; returns false (and gives up) on the first error.
    virtual bool write(std::string_view bytes) = 0;
    // The errno of the failed write, 0 if none.
    virtual int error() const = 0;
};

// Writes to a file descriptor, resuming after partial writes and signals.
class FileDescriptorSink final : public ByteSink {
public:
    explicit FileDescriptorSink(int fd) : fd_(fd) {}
    bool write(std::string_view bytes) override;
    int error() const override { return error_; }

private:
    int fd_;
    int error_ = 0;
};

// Collects output in memory; with a limit it fails like a full disk once the
// limit would be passed, keeping what fitted.
class StringSink final : public ByteSink {
public:
    StringSink() = default;
    explicit StringSink(std::size_t limit) : limit_(limit) {}
    bool write(std::string_view bytes) override;
    int error() const override { return error_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::size_t limit_ = static_cast<std::size_t>(-1);
    int error_ = 0;
};

// A fixed buffer in front of a sink. Numbers are formatted straight into it;
// it goes to the sink in large blocks when full and whenever a line ends.
// After the first failed write everything further is dropped, so callers can
// keep going and check good() where stopping early matters.
class OutputBuffer {
public:
    static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 18;

    explicit OutputBuffer(ByteSink& sink, std::size_t capacity = kDefaultCapacity);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Room for at least `size` bytes (size <= capacity); write there, then commit.
    char* reserve(std::size_t size) {
        if (static_cast<std::size_t>(end_ - next_) < size) drain();
        return next_;
    }
    void commit(char* end) { next_ = end; }

    void put(std::string_view text);
    void put(char c) {
        char* at = reserve(1);
        *at = c;
        commit(at + 1);
    }
    // `pattern` `times` times over. Once a run fills whole buffers, the same
    // buffer goes to the sink again and again, written only once.
    void putRepeated(std::string_view pattern, std::uint64_t times);
    // A newline, then everything so far goes to the sink.
    void endLine();
    void flush();

    bool good() const { return !failed_; }
    // The errno of the write that failed, 0 if none did.
    int error() const { return sink_.error(); }

private:
    void drain();

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* end_;
    bool failed_ = false;
};

}  // namespace sensor_layout
