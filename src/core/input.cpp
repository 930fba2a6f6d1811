/*
 * Feeds a stream from a descriptor through one buffer, refilled only once its characters are used
 * up.
 */
#include "input.h"

#include "platform.h"

namespace sensor_layout {

FileDescriptorSource::FileDescriptorSource(int fd) : fd_(fd), buffer_(new char[kCapacity]) {
    // The get area starts empty, so the first read calls underflow.
    setg(buffer_.get(), buffer_.get(), buffer_.get());
}

FileDescriptorSource::int_type FileDescriptorSource::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (error_ != 0) return traits_type::eof();
    const platform::ReadResult result = platform::readSome(fd_, buffer_.get(), kCapacity);
    if (result.error != 0) error_ = result.error;
    // Unlike an error, an end of input is not remembered: the next call reads the descriptor
    // again.
    if (result.read == 0) return traits_type::eof();
    setg(buffer_.get(), buffer_.get(), buffer_.get() + result.read);
    return traits_type::to_int_type(*gptr());
}

}  // namespace sensor_layout
