// The entries of a ZIP archive (PKWARE's APPNOTE), as IMDF venues are
// published: its central directory read, and each entry's bytes unpacked
// (stored or deflated) and checked against its CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sensor_layout {

struct ZipEntry {
    std::string name;  // as the archive spells it, '/' between folders
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t header = 0;  // where its local header begins
};

struct ZipArchive {
    std::vector<ZipEntry> entries;
    // Why the archive cannot be read ("is cut short"), "" when it can.
    std::string problem;
};

// Whether `bytes` begin as a ZIP archive does.
bool looksLikeZip(std::string_view bytes);

ZipArchive readZipArchive(std::string_view bytes);

struct ZipContent {
    std::string bytes;
    std::string problem;  // "" when read whole and its CRC matches
};

// The entry's bytes, at most `most` of them.
ZipContent zipEntryBytes(std::string_view archive, const ZipEntry& entry, std::size_t most);

}  // namespace sensor_layout
