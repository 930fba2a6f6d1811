// DEFLATE (RFC 1951) undone: the compression of a ZIP archive's entries,
// read here rather than by a library so that the program, the Windows
// build and the browser page, which cannot link one offline, read an
// archive alike, and so that an archive claiming less than it unpacks to
// cannot fill memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sensor_layout {

struct Inflated {
    std::string bytes;
    // Why the stream cannot be undone, "" when it was: damaged, cut short,
    // or unpacking to more than asked.
    std::string problem;
};

// The bytes the raw DEFLATE stream `deflated` unpacks to, at most `most`
// of them.
Inflated inflate(std::string_view deflated, std::size_t most);

// The CRC-32 (ISO 3309, as ZIP and PNG use it) of `bytes`.
std::uint32_t crc32Of(std::string_view bytes);

}  // namespace sensor_layout
