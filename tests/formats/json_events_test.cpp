// The streaming JSON reader against nlohmann's SAX parser, another
// library's reading of the same bytes: the same events in the same order,
// the same documents refused, at the same byte.
#include "json_events.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "json_reference.h"

namespace sensor_layout {
namespace {

TEST(JsonEvents, ReadsAsAnotherLibraryDoes) {
    const std::string cases[] = {
        // Documents.
        R"({"type": "FeatureCollection", "features": [{"a": [1, -2, 3.5, 1e2, -0, -0.0, true, false, null]}]})",
        " \t\r\n[ ] ",
        "{}",
        "\"just a string\"",
        "0",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "1e-400",
        "[1E+2, 2e-2, 0.5E1]",
        R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\ud83d\ude00", "K\u00f8kken", "Køkken 会议室 😀"])",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
        R"({"": "", "a": {"b": {"c": []}}})",
        "\xEF\xBB\xBF{\"a\": 1}",
        // Documents that are not.
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\": 1,}",
        "[1 2]",
        "{\"a\" 1}",
        "{1: 2}",
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[tru]",
        "[nul",
        "[True]",
        "[\"a\x01\"]",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud83d\"]",
        "[\"\\ud83dx\"]",
        "[\"\\ud83d\\n\"]",
        "[\"\\ud83d\\u0041\"]",
        "[\"\\ude00\"]",
        "[\"\xc3\"]",
        "[\"\xc3(\"]",
        "[\"\xc0\xaf\"]",
        "[\"\xe0\x80\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xf5\"]",
        "[\"\xff\"]",
        "\xEF\xBB\xBF[1,]",
        "\xEF\xBB{}",
        "[\xEF\xBB\xBF]",
        "[1] [2]",
        "[1 true]",
        "[1 tx]",
        "[1 \"a b\"]",
        "[1 \"a\x01\"]",
        "[1 -12.5e3]",
        "[1 -12.e3]",
        "{\"a\" \"b\"}",
        "{\"a\": 1 \"b\"}",
        "{nul: 1}",
        "\xEF",
        "\xEF\xBB",
        "\xEF\xBB{}",
        "\xEFx",
        "[1] x",
        "{\"a\": 1} // a comment",
        "/* exported */ {}",
        "[1e999999]",
        "[-1e999999]",
        std::string("[\"a\0b\"]", 7),
        std::string("[\0]", 3),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(testing::jsonEvents(text), testing::referenceJsonEvents(text));
    }
    // Where the two differ: nlohmann takes a zero byte for the end of the
    // text and ignores whatever follows it; it is no space JSON allows.
    EXPECT_EQ(testing::jsonEvents(std::string("[1]\0 [2]", 7)),
              (std::vector<std::string>{"[", "unsigned 1", "]", "malformed at 4"}));
}

// Every document cut short is refused one past its end.
TEST(JsonEvents, ADocumentCutShortIsRefusedAtItsEnd) {
    const std::string whole =
        R"({"type": "Feature", "name": "K\u00f8kken \u4e2d", "n": [1.5e-3, -20, true]})";
    EXPECT_EQ(testing::jsonEvents(whole), testing::referenceJsonEvents(whole));
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = whole.substr(0, cut);
        testing::RecordedEvents recorded;
        const JsonRead read = readJson(part, recorded);
        EXPECT_EQ(read.end, JsonEnd::Malformed);
        EXPECT_EQ(read.byte, cut + 1);
        EXPECT_EQ(testing::jsonEvents(part), testing::referenceJsonEvents(part));
    }
}

// A reader that wants none of the strings gets them empty, and names
// longer than it looks for come empty too; the document is still checked.
TEST(JsonEvents, WhatIsNotWantedIsNotKept) {
    testing::RecordedEvents recorded;
    recorded.keeps = false;
    const std::string text = "{\"short\": \"kept?\", \"" + std::string(40, 'k') + "\": [\"x\"]}";
    const JsonRead read = readJson(text, recorded, {.longestKey = 5});
    EXPECT_EQ(read.end, JsonEnd::Read);
    EXPECT_EQ(recorded.events,
              (std::vector<std::string>{"{", "key short", "string ", "key ", "[", "string ", "]", "}"}));
    testing::RecordedEvents again;
    again.keeps = false;
    EXPECT_EQ(readJson("[\"passed over, \xc3 not UTF-8\"]", again).end, JsonEnd::Malformed);
}

// The reader stops where it is told to, and says so.
TEST(JsonEvents, TheReaderStopsItWhereItWants) {
    testing::RecordedEvents recorded;
    recorded.stopAfter = 3;
    const JsonRead read = readJson("[1, 2, 3, 4] trailing text", recorded);
    EXPECT_EQ(read.end, JsonEnd::Stopped);
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"[", "unsigned 1", "unsigned 2"}));
}

}  // namespace
}  // namespace sensor_layout
