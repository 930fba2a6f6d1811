#include "output.h"

#include <cerrno>
#include <cstring>

#include "platform.h"

namespace sensor_layout {

bool FileDescriptorSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    while (!bytes.empty()) {
        const platform::WriteResult result = platform::writeSome(fd_, bytes.data(), bytes.size());
        if (result.error != 0) {
            error_ = result.error;
            return false;
        }
        bytes.remove_prefix(result.written);
    }
    return true;
}

bool FileStreamSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool StringSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    if (bytes.size() > limit_ - text_.size()) {
        text_.append(bytes.substr(0, limit_ - text_.size()));
        error_ = ENOSPC;
        return false;
    }
    text_.append(bytes);
    return true;
}

OutputBuffer::OutputBuffer(ByteSink& sink, std::size_t capacity)
    : sink_(sink), buffer_(new char[capacity]), next_(buffer_.get()), end_(buffer_.get() + capacity) {}

void OutputBuffer::drain() {
    const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
    if (!failed_ && !pending.empty() && !sink_.write(pending)) failed_ = true;
    next_ = buffer_.get();
}

void OutputBuffer::put(std::string_view text) {
    while (!text.empty()) {
        char* at = reserve(1);
        const std::size_t room = static_cast<std::size_t>(end_ - at);
        const std::size_t size = text.size() < room ? text.size() : room;
        std::memcpy(at, text.data(), size);
        commit(at + size);
        text.remove_prefix(size);
    }
}

void OutputBuffer::endLine() {
    put('\n');
    flush();
}

void OutputBuffer::flush() { drain(); }

}  // namespace sensor_layout
