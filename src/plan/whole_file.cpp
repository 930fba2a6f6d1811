#include "whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform.h"
#include "run_messages.h"

namespace sensor_layout {

std::string readWhole(const std::string& path, std::string& text, const std::string& what) {
    const bool fromInput = path == "-";
    if (fromInput && !platform::isOpen(platform::kStandardInput)) {
        return "cannot read " + what + " on standard input: " + platform::errorText(EBADF);
    }
    // A drawing from standard input is read byte for byte, as from a file.
    if (fromInput) platform::readStandardInputAsBytes();
    std::FILE* source = fromInput ? stdin : std::fopen(path.c_str(), "rb");
    if (source == nullptr)
        return "cannot read " + what + " " + quotedPath(path) + ": " + platform::errorText(errno);
    // A file's size, where it has one, taken at once: growing by doubling
    // would hold up to twice the file.
    if (!fromInput && std::fseek(source, 0, SEEK_END) == 0) {
        const long size = std::ftell(source);
        if (size > 0) text.reserve(std::min(static_cast<std::size_t>(size), kLargestFloorFile + 1));
        std::rewind(source);
    }
    char block[1 << 16];
    std::string problem;
    while (true) {
        const std::size_t got = std::fread(block, 1, sizeof block, source);
        text.append(block, got);
        if (text.size() > kLargestFloorFile) {
            problem = what + " " + (fromInput ? std::string("on standard input") : quotedPath(path)) +
                      " is larger than 256 MiB, more than any floor plan";
            break;
        }
        if (got < sizeof block) {
            if (std::ferror(source) != 0) {
                problem = "cannot read " + what + " " +
                          (fromInput ? std::string("on standard input") : quotedPath(path)) + ": " +
                          platform::errorText(errno);
            }
            break;
        }
    }
    if (!fromInput) std::fclose(source);
    return problem;
}

}  // namespace sensor_layout
