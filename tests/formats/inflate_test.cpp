// DEFLATE streams as zlib writes them, undone, and streams that are
// damaged, cut short or unpack to more than allowed, refused.
#include "inflate.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace sensor_layout {
namespace {

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    return bytes;
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t k = 0; k < times; ++k) out += text;
    return out;
}

// Written by Python's zlib (1.2.13) as raw DEFLATE: a stored block, a
// fixed-code block copying what it is still writing (distance 3, length
// 29), and a dynamic-code block of 40,000 zeros.
const struct {
    const char* kind;
    const char* hex;
    std::string bytes;
} kStreams[] = {
    {"stored", "010d00f2ff6b657074206173206974206973", "kept as it is"},
    {"fixed", "4b4c4a4ec48700", repeated("abc", 10) + "ab"},
    {"dynamic",
     "edc13101000000c2a0f54fed650ba00000000000000000000000000000000000000000000000000000000000000000000000000"
     "000"
     "801b",
     std::string(40000, '\0')},
};

TEST(Inflate, UndoesEachKindOfBlockAsZlibWritesIt) {
    for (const auto& stream : kStreams) {
        SCOPED_TRACE(stream.kind);
        const Inflated got = inflate(fromHex(stream.hex), stream.bytes.size());
        EXPECT_EQ(got.problem, "");
        EXPECT_EQ(got.bytes, stream.bytes);
    }
}

TEST(Inflate, RefusesToUnpackPastWhatItIsAllowed) {
    // Each kind, one byte short: an archive claiming less than its entry
    // holds cannot make the reader hold more.
    for (const auto& stream : kStreams) {
        SCOPED_TRACE(stream.kind);
        const Inflated got = inflate(fromHex(stream.hex), stream.bytes.size() - 1);
        EXPECT_EQ(got.problem, "it unpacks to more than it says");
        EXPECT_LE(got.bytes.size(), stream.bytes.size());
    }
}

TEST(Inflate, RefusesDamagedAndCutStreams) {
    const struct {
        const char* why;
        std::string stream;
        std::string problem;
    } cases[] = {
        {"nothing", "", "cut short"},
        {"cut short in a fixed block", fromHex("4b4c4a4ec487"), "damaged or cut short"},
        {"cut short in a dynamic block's code lengths", fromHex("edc13101"), "cut short"},
        {"a block of the kind 3", fromHex("07"), "damaged (a block of no kind)"},
        {"a stored block's length not matching its check", fromHex("010d00f3ff6b657074"), "damaged"},
        {"a stored block cut short", fromHex("010d00f2ff6b6570"), "cut short"},
        // Fixed code: first the match length 3 (code 257, 0000001), whose
        // distance reaches before the stream's start.
        {"a copy from before the start", fromHex("0302"), "damaged (a copy from before its start)"},
        // Not last, and nothing after it.
        {"a stream with no last block", fromHex("0000ffff"), "cut short"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.why);
        EXPECT_EQ(inflate(each.stream, 1000).problem, "its compressed data is " + each.problem);
    }
}

TEST(Crc32, IsTheCheckValueOfIso3309) {
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926U);
    EXPECT_EQ(crc32Of(""), 0U);
}

}  // namespace
}  // namespace sensor_layout
