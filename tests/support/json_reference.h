// JSON events written down as text, from the project's streaming reader
// and from nlohmann's SAX parser (the reference), so that the two can be
// compared event by event, ending with how the reading ended.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "json_events.h"

namespace sensor_layout::testing {

// Hexadecimal shows every bit of the significand, so doubles that differ only in the last bit get
// different texts, as do 0 and -0. For example, 0.1 becomes 0x1.999999999999ap-4.
inline std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Its texts must match those of ReferenceEvents letter for letter, so change both together. The
// prefixes keep kinds apart: the string "null" is recorded as "string null", not as a null.
struct RecordedEvents final : JsonEvents {
    std::vector<std::string> events;
    bool keeps = true;
    // The event that reaches the limit is still recorded: with 3, the third is stored and answered
    // with false. 0 acts like 1, because the count is taken after storing.
    std::size_t stopAfter = SIZE_MAX;  // events, then stop

    bool add(std::string event) {
        events.push_back(std::move(event));
        return events.size() < stopAfter;
    }
    bool null() override { return add("null"); }
    bool boolean(bool value) override { return add(value ? "true" : "false"); }
    bool integer(std::int64_t value) override { return add("integer " + std::to_string(value)); }
    bool unsignedInteger(std::uint64_t value) override { return add("unsigned " + std::to_string(value)); }
    bool number(double value) override { return add("number " + numberText(value)); }
    bool keepsString() override { return keeps; }
    bool string(std::string& value) override { return add("string " + value); }
    bool key(std::string& name) override { return add("key " + name); }
    bool startObject() override { return add("{"); }
    bool endObject() override { return add("}"); }
    bool startArray() override { return add("["); }
    bool endArray() override { return add("]"); }
};

inline std::vector<std::string> jsonEvents(const std::string& text) {
    RecordedEvents recorded;
    // The longest key is set to SIZE_MAX so that no key's length ends a reading that the reference
    // would carry on with.
    const JsonRead read = readJson(text, recorded, {.longestKey = SIZE_MAX});
    switch (read.end) {
        case JsonEnd::Read: recorded.events.emplace_back("read"); break;
        case JsonEnd::Stopped: recorded.events.emplace_back("stopped"); break;
        case JsonEnd::Malformed:
            // Matches the reference only if read.byte counts positions the way nlohmann's
            // parse_error does.
            recorded.events.push_back("malformed at " + std::to_string(read.byte));
            break;
        case JsonEnd::TooLarge: recorded.events.emplace_back("too large"); break;
    }
    return recorded.events;
}

// Records nlohmann's side. Its add() always returns true, so only an error ends the parse early.
struct ReferenceEvents final : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::string> events;

    bool null() override { return add("null"); }
    bool boolean(bool value) override { return add(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return add("integer " + std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        return add("unsigned " + std::to_string(value));
    }
    // The number's source text is ignored: just the value is compared, so 1.0 and 1.00 give the
    // same event.
    bool number_float(number_float_t value, const string_t&) override {
        return add("number " + numberText(value));
    }
    bool string(string_t& value) override { return add("string " + value); }
    // JSON text has no binary values; the override is there because json_sax requires it.
    bool binary(binary_t&) override { return add("binary"); }
    bool start_object(std::size_t) override { return add("{"); }
    bool key(string_t& name) override { return add("key " + name); }
    bool end_object() override { return add("}"); }
    bool start_array(std::size_t) override { return add("["); }
    bool end_array() override { return add("]"); }
    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // 406 is nlohmann's id for a number too large for a double, such as 1e999; other errors
        // count as malformed.
        events.push_back(error.id == 406 ? std::string("too large") : "malformed at " + std::to_string(byte));
        return false;
    }

private:
    bool add(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

// Exactly one closing entry is added: "read" here, or the one from parse_error, after which
// sax_parse returns false. {"a":[1]} gives "{", "key a", "[", "unsigned 1", "]", "}", "read".
inline std::vector<std::string> referenceJsonEvents(const std::string& text) {
    ReferenceEvents recorded;
    if (nlohmann::json::sax_parse(text, &recorded)) recorded.events.emplace_back("read");
    return recorded.events;
}

}  // namespace sensor_layout::testing
