// JSON read as a stream of events (RFC 8259, strictly: no comments, no
// trailing commas, UTF-8 only, a byte order mark allowed), told to a reader that keeps what it needs.
// A string the reader does not want is checked and passed over without
// being kept, so that a member of any size costs nothing but its bytes;
// nesting of any depth is read without recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sensor_layout {

// What the document holds, in order. Each call returns false to stop the
// reading there (the reader has seen enough, or too much).
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool null() = 0;
    virtual bool boolean(bool value) = 0;
    // Whole numbers (no fraction or exponent) as integers while they fit:
    // negative ones as `integer`, the rest as `unsignedInteger`.
    virtual bool integer(std::int64_t value) = 0;
    virtual bool unsignedInteger(std::uint64_t value) = 0;
    virtual bool number(double value) = 0;
    // Whether the string value about to come is wanted. One that is not is
    // checked as well, then passed to `string` empty.
    virtual bool keepsString() = 0;
    virtual bool string(std::string& value) = 0;
    // A member's name; one longer than `JsonLimits::longestKey` comes empty.
    virtual bool key(std::string& name) = 0;
    virtual bool startObject() = 0;
    virtual bool endObject() = 0;
    virtual bool startArray() = 0;
    virtual bool endArray() = 0;
};

struct JsonLimits {
    // Names longer than the reader looks for are not kept.
    std::size_t longestKey = 256;
};

enum class JsonEnd : std::uint8_t {
    Read,       // the whole document, and nothing after it
    Stopped,    // the reader said stop
    Malformed,  // not JSON at `byte`
    TooLarge,   // a number at `byte` beyond what a double holds
};

struct JsonRead {
    JsonEnd end = JsonEnd::Read;
    // Where a problem is, counted from 1: the byte that cannot continue the
    // document, or one past its end when it stops short.
    std::size_t byte = 0;
};

JsonRead readJson(std::string_view text, JsonEvents& events, JsonLimits limits = {});

}  // namespace sensor_layout
