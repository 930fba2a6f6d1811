/*
 * Reads an archive's directory from its end backwards, then gives out one entry's bytes at a time.
 * readZipArchive turns the directory into entries without unpacking their data; zipEntryBytes
 * takes one of those entries with the same archive bytes, follows its header offset to the packed
 * data, unpacks it and checks it. The two share no state, so the caller keeps the archive's bytes
 * for both calls. A failure comes back as a phrase in `problem`, with no entries or no bytes
 * beside it.
 */
#include "zip_archive.h"

#include <algorithm>
#include <string>

#include "inflate.h"

namespace sensor_layout {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::size_t kDirectoryEndSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncrypted = 1;

// Puts the last byte highest: 50 4B 03 04 reads as 0x04034b50. Nothing here checks the range, so
// callers first make sure that `at + count` lies within `bytes`.
std::uint32_t little(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}
std::uint16_t u16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(little(bytes, at, 2));
}
std::uint32_t u32(std::string_view bytes, std::size_t at) { return little(bytes, at, 4); }

}  // namespace

// An archive with no entries has no local header and begins with the directory's end record, hence
// the second signature.
bool looksLikeZip(std::string_view bytes) {
    return bytes.size() >= 4 && (u32(bytes, 0) == kLocalHeader || u32(bytes, 0) == kDirectoryEnd);
}

ZipArchive readZipArchive(std::string_view bytes) {
    ZipArchive archive;
    // The directory's end record is the last thing in the archive but its
    // comment: found from the end.
    if (bytes.size() < kDirectoryEndSize) {
        archive.problem = "is cut short (it has no directory)";
        return archive;
    }
    std::size_t end = std::string_view::npos;
    // The `min` keeps the unsigned subtraction from wrapping in short files: of 100 bytes, 78 may
    // be comment, so the search goes down to 0.
    const std::size_t lowest =
        bytes.size() - kDirectoryEndSize - std::min(kLongestComment, bytes.size() - kDirectoryEndSize);
    // Begins one too high because `at--` lowers it before the body runs; `lowest` itself is still
    // tried, even when it is 0.
    for (std::size_t at = bytes.size() - kDirectoryEndSize + 1; at-- > lowest;) {
        // The comment's length must lead exactly to the last byte, so a signature that merely
        // occurs inside a comment is passed over.
        if (u32(bytes, at) == kDirectoryEnd && at + kDirectoryEndSize + u16(bytes, at + 20) == bytes.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) {
        archive.problem = "is cut short or damaged (its directory's end is not found)";
        return archive;
    }
    const std::uint16_t count = u16(bytes, end + 10);
    const std::uint32_t size = u32(bytes, end + 12);
    const std::uint32_t start = u32(bytes, end + 16);
    if (u16(bytes, end + 4) != 0 || u16(bytes, end + 6) != 0 || u16(bytes, end + 8) != count) {
        archive.problem = "is one part of an archive split over several files";
        return archive;
    }
    // A field filled with ones means that the real value stands in a ZIP64 record.
    if (count == 0xFFFF || size == 0xFFFFFFFFU || start == 0xFFFFFFFFU) {
        archive.problem = "is a ZIP64 archive, which is not read: zip it again without ZIP64";
        return archive;
    }
    // Added in 64 bits, where two 32-bit values cannot wrap. Passing this also gives `start <=
    // end`, which `end - at` below relies on.
    if (static_cast<std::uint64_t>(start) + size > end) {
        archive.problem = "is damaged (its directory lies beyond it)";
        return archive;
    }
    std::size_t at = start;
    for (std::uint16_t k = 0; k < count; ++k) {
        // 46 bytes are the fixed part of a directory entry; they must be there before its fields
        // are read.
        if (end - at < 46 || u32(bytes, at) != kCentralHeader) {
            archive.problem = "is damaged (its directory's entry " + std::to_string(k + 1) + ")";
            archive.entries.clear();
            return archive;
        }
        ZipEntry entry;
        entry.flags = u16(bytes, at + 8);
        entry.method = u16(bytes, at + 10);
        entry.crc = u32(bytes, at + 16);
        entry.packedSize = u32(bytes, at + 20);
        entry.size = u32(bytes, at + 24);
        const std::size_t nameSize = u16(bytes, at + 28);
        const std::size_t extraSize = u16(bytes, at + 30);
        const std::size_t commentSize = u16(bytes, at + 32);
        entry.header = u32(bytes, at + 42);
        // Name, extra field and comment must fit before the end record. This keeps the name's
        // bytes in range and `at <= end` for the next round.
        if (end - at - 46 < nameSize + extraSize + commentSize) {
            archive.problem = "is damaged (its directory's entry " + std::to_string(k + 1) + ")";
            archive.entries.clear();
            return archive;
        }
        entry.name = std::string(bytes.substr(at + 46, nameSize));
        archive.entries.push_back(std::move(entry));
        at += 46 + nameSize + extraSize + commentSize;
    }
    return archive;
}

ZipContent zipEntryBytes(std::string_view archive, const ZipEntry& entry, std::size_t most) {
    ZipContent content;
    if ((entry.flags & kEncrypted) != 0) {
        content.problem = "it is encrypted";
        return content;
    }
    if (entry.method != kStored && entry.method != kDeflated) {
        content.problem = "it is compressed by method " + std::to_string(entry.method) +
                          ", which is not read (only stored and deflated entries are)";
        return content;
    }
    // The size the directory states is checked before unpacking, so an entry over the limit is
    // refused without being unpacked.
    if (entry.size > most) {
        content.problem = "it unpacks to " + std::to_string(entry.size) + " bytes, more than any floor plan";
        return content;
    }
    const std::uint64_t at = entry.header;
    // The order matters: only once `at` is within the archive can the subtraction not wrap, and
    // only with 30 bytes left can the header be read.
    if (at > archive.size() || archive.size() - at < 30 ||
        u32(archive, static_cast<std::size_t>(at)) != kLocalHeader) {
        content.problem = "the archive is damaged (no header where its directory says)";
        return content;
    }
    const std::size_t here = static_cast<std::size_t>(at);
    // The local header's own name and extra lengths are used, since its extra field may differ in
    // length from the directory's. The sizes stay the directory's, as a local header may hold
    // zeros for them.
    const std::uint64_t data = at + 30 + u16(archive, here + 26) + u16(archive, here + 28);
    if (data > archive.size() || archive.size() - data < entry.packedSize) {
        content.problem = "the archive is cut short";
        return content;
    }
    const std::string_view packed =
        archive.substr(static_cast<std::size_t>(data), static_cast<std::size_t>(entry.packedSize));
    if (entry.method == kStored) {
        if (entry.packedSize != entry.size) {
            content.problem = "the archive is damaged (a stored entry of two sizes)";
            return content;
        }
        content.bytes = std::string(packed);
    } else {
        Inflated unpacked = inflate(packed, static_cast<std::size_t>(entry.size));
        if (!unpacked.problem.empty()) {
            content.problem = std::move(unpacked.problem);
            return content;
        }
        // Also catches data that unpacks without a problem but ends early.
        if (unpacked.bytes.size() != entry.size) {
            content.problem = "it unpacks to another size than the archive says (it is damaged)";
            return content;
        }
        content.bytes = std::move(unpacked.bytes);
    }
    // The CRC is of the unpacked bytes, so it is checked after either method; on a mismatch the
    // bytes are dropped.
    if (crc32Of(content.bytes) != entry.crc) {
        content.problem = "its bytes are not those the archive checks (it is damaged)";
        content.bytes.clear();
    }
    return content;
}

}  // namespace sensor_layout
