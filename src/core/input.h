// Standard input as a stream buffer of the program's own, so that reading
// behaves the same with every standard library.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

namespace sensor_layout {

// Reads a file descriptor in blocks of whatever has arrived. A read error
// ends the input (and is kept in error()); nothing throws.
class FileDescriptorSource final : public std::streambuf {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;

    explicit FileDescriptorSource(int fd);
    int error() const { return error_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace sensor_layout
