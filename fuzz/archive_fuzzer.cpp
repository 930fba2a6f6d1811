// Reads the fuzzer's bytes as a raw DEFLATE stream, held to zlib's own
// inflate: both undo it to the same bytes or both refuse it; and as a ZIP
// archive, whose every entry read is whole and checked by its CRC.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "inflate.h"
#include "zip_archive.h"

namespace {

using namespace sensor_layout;
using fuzzing::require;

constexpr std::size_t kMost = std::size_t{1} << 20;

// zlib's answer: the bytes, and whether the stream ended well within kMost.
bool zlibInflate(std::string_view deflated, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    out.assign(kMost + 1, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    return status == Z_STREAM_END && out.size() <= kMost;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Inflated ours = sensor_layout::inflate(bytes, kMost);
    std::string theirs;
    const bool zlibRead = zlibInflate(bytes, theirs);
    require(ours.problem.empty() == zlibRead, "the stream is read by one reader only",
            ours.problem.empty() ? "zlib refuses it" : "zlib reads it; ours: " + ours.problem);
    if (zlibRead) require(ours.bytes == theirs, "the stream is read to other bytes than zlib's", "");
    const ZipArchive archive = readZipArchive(bytes);
    for (const ZipEntry& entry : archive.entries) {
        const ZipContent content = zipEntryBytes(bytes, entry, kMost);
        if (!content.problem.empty()) continue;
        require(content.bytes.size() == entry.size && crc32Of(content.bytes) == entry.crc,
                "an entry is read other than its directory says", entry.name);
    }
    return 0;
}
