// Reads the fuzzer's bytes as a room schedule. Every refusal names a line
// (or says the file is empty); every room accepted, written back as CSV and
// read again, gives the same rooms.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "plan_text.h"
#include "quoted_text.h"
#include "schedule_reader.h"

namespace {

using namespace sensor_layout;
using fuzzing::require;

// One pass's result: the rooms accepted before the reader stopped, its refusal, empty if there was
// none, and its read error, 0 if there was none.
struct Reading {
    std::vector<ScheduleRoom> rooms;
    std::string problem;
    int readError = 0;
};

Reading readSchedule(const std::string& text) {
    Reading reading;
    // The stream reads straight from the text's own memory, so the text must stay alive and
    // unchanged until fclose. Mode "rb" never writes, which is why casting const away does no
    // harm.
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    // A failed open looks like a schedule with no rooms and no problem, and the first pass then
    // ends quietly.
    if (file == nullptr) return reading;
    PlanInput options;
    options.maxSensors = 2000;  // small plans: each record is checked by planning it
    ScheduleReader reader(file, options);
    ScheduleRoom room;
    while (reader.next(room)) reading.rooms.push_back(room);
    reading.problem = reader.problem();
    reading.readError = reader.readError();
    std::fclose(file);
    return reading;
}

std::string quotedField(const std::string& text) {
    std::string field = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled, so a"b becomes "a""b". Quoting every name
        // keeps commas and line breaks in it from ending the field.
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string context = quotedStart(text, 200);
    const Reading reading = readSchedule(text);
    require(reading.readError == 0, "a buffer reads without error", context);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    const bool empty = reading.problem.rfind("it is empty", 0) == 0;
    require(reading.problem.empty() || empty || reading.problem.rfind("line ", 0) == 0,
            "every refusal names its line", reading.problem + "\n" + context);
    // A refusal after some good rooms ends here too; only a wholly accepted text is written back.
    if (!reading.problem.empty() || reading.rooms.empty()) return 0;

    // Rooms given by outlines come back with theirs, rectangles with their sides.
    std::string again = "name,range,length,breadth,outline\r\n";
    for (const ScheduleRoom& room : reading.rooms) {
        again += quotedField(room.name) + "," + shortestText(room.input.range) + ",";
        if (room.outline.empty()) {
            again += shortestText(room.input.length) + "," + shortestText(room.input.breadth) + ",\r\n";
            continue;
        }
        // Length and breadth stay empty so that the outline lands in the fifth column, as in
        // "A",3,,,0 0;4 0;4 5;
        again += ",,";
        for (const Point p : room.outline)
            again += shortestDoubleText(p.x) + " " + shortestDoubleText(p.y) + ";";
        again += "\r\n";
    }
    const Reading reread = readSchedule(again);
    require(reread.problem.empty(), "rooms written back read again", reread.problem + "\n" + context);
    require(reread.rooms.size() == reading.rooms.size(), "as many rooms", context);
    for (std::size_t i = 0; i < reading.rooms.size(); ++i) {
        const ScheduleRoom& a = reading.rooms[i];
        const ScheduleRoom& b = reread.rooms[i];
        // Floats are compared exactly, without tolerance, because the shortest text has to give
        // back the same value.
        require(a.name == b.name && a.input.range == b.input.range && a.input.length == b.input.length &&
                    a.input.breadth == b.input.breadth && a.outline == b.outline,
                "the same rooms", context);
        require(a.line >= 2 && (i == 0 || a.line > reading.rooms[i - 1].line), "lines counted in order",
                context);
    }
    return 0;
}
