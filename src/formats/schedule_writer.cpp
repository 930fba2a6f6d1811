/*
 * Writes the figures of a building's rooms as CSV or JSON, room by room, and ends with a total.
 * The constructor writes the opening, room adds one entry and updates the running sums, and finish
 * writes the total from those sums, so no room is kept in memory. The order is fixed: finish comes
 * once, after the last room, and without it the JSON is left unclosed.
 */
#include "schedule_writer.h"

#include <string>
#include <string_view>

#include "plan_text.h"

namespace sensor_layout {
namespace {

// A share as a percentage with one decimal, without the sign: a number
// both a spreadsheet and a JSON reader take as it is.
std::string percentNumber(double share) {
    std::string text = percentText(share);
    // Removes the final byte, so it relies on percentText ending in a sign one byte long: "87.5%"
    // becomes "87.5".
    text.pop_back();
    return text;
}

}  // namespace

ScheduleWriter::ScheduleWriter(OutputBuffer& out, bool json, bool toTerminal)
    : out_(out), json_(json), toTerminal_(toTerminal) {
    if (json_) {
        out_.put("{\n  \"rooms\": [");
    } else {
        out_.put(
            "name,range,length,breadth,lengthCount,breadthCount,totalCount,reportX,reportY,reportSensors,"
            "reportCoveredPercent,coveringSensors,fewestSensors,lowerBound\n");
    }
}

void ScheduleWriter::room(const ScheduleRoom& room, const RoomFigures& figures) {
    ++rooms_;
    reportSensors_ += figures.reportX * figures.reportY;
    covering_ += figures.covering;
    fewest_ += figures.fewest;
    lowerBound_ += figures.lowerBound;
    // A room read with an outline has length and breadth 0, so its area is 0. It adds to the
    // sensor totals but has no weight in the covered percentage.
    const double area = static_cast<double>(room.input.length) * static_cast<double>(room.input.breadth);
    area_ += area;
    // Shares are weighted by floor area. A room of 20 covered in full and one of 80 covered by
    // half give (20 + 40) / 100 = 60 percent, not the plain mean of 75.
    coveredArea_ += area * figures.reportCoveredShare;
    if (json_) {
        jsonRoom(room, figures);
    } else {
        csvRoom(room, figures);
    }
    // Cleared after the entry is written, because jsonRoom reads it to decide whether a comma goes
    // first.
    first_ = false;
}

void ScheduleWriter::jsonRoom(const ScheduleRoom& room, const RoomFigures& figures) {
    const PlanInput& in = room.input;
    out_.put(first_ ? "\n    {\"name\": " : ",\n    {\"name\": ");
    putJsonText(out_, room.name);
    // Puts the value without quotes, so it must already be a JSON number or null. The name is free
    // text and goes through putJsonText instead.
    const auto field = [this](const char* name, const std::string& value) {
        out_.put(", \"");
        out_.put(name);
        out_.put("\": ");
        out_.put(value);
    };
    field("range", shortestText(in.range));
    if (figures.fromOutline) {
        // An outline room keeps the same keys in the same order as a rectangle, with null where a
        // figure does not apply, so readers need not test for missing keys.
        for (const char* name : {"length", "breadth", "lengthCount", "breadthCount", "totalCount", "reportX",
                                 "reportY", "reportSensors", "reportCoveredPercent"}) {
            field(name, "null");
        }
        field("coveringSensors", std::to_string(figures.covering));
        field("fewestSensors", std::to_string(figures.fewest));
        field("lowerBound", std::to_string(figures.lowerBound));
        out_.put('}');
        return;
    }
    field("length", shortestText(in.length));
    field("breadth", shortestText(in.breadth));
    field("lengthCount", readableText(figures.counts.ln, kCountDigits));
    field("breadthCount", readableText(figures.counts.bn, kCountDigits));
    field("totalCount", readableText(figures.counts.tn, kCountDigits));
    field("reportX", std::to_string(figures.reportX));
    field("reportY", std::to_string(figures.reportY));
    field("reportSensors", std::to_string(figures.reportX * figures.reportY));
    field("reportCoveredPercent", percentNumber(figures.reportCoveredShare));
    field("coveringSensors", std::to_string(figures.covering));
    field("fewestSensors", std::to_string(figures.fewest));
    field("lowerBound", std::to_string(figures.lowerBound));
    out_.put('}');
}

// Both branches must yield the fourteen columns of the constructor's header, in its order. For an
// outline room that is the name, the range, nine empty fields and three counts.
void ScheduleWriter::csvRoom(const ScheduleRoom& room, const RoomFigures& figures) {
    const PlanInput& in = room.input;
    putCsvText(out_, room.name, toTerminal_);
    if (figures.fromOutline) {
        // No calculator's grid: its nine columns stay empty.
        out_.put(',');
        out_.put(shortestText(in.range));
        out_.put(",,,,,,,,,");
        for (const std::uint64_t count : {figures.covering, figures.fewest, figures.lowerBound}) {
            out_.put(',');
            out_.put(std::to_string(count));
        }
        out_.put('\n');
        return;
    }
    const std::string fields[] = {shortestText(in.range),
                                  shortestText(in.length),
                                  shortestText(in.breadth),
                                  readableText(figures.counts.ln, kCountDigits),
                                  readableText(figures.counts.bn, kCountDigits),
                                  readableText(figures.counts.tn, kCountDigits),
                                  std::to_string(figures.reportX),
                                  std::to_string(figures.reportY),
                                  std::to_string(figures.reportX * figures.reportY),
                                  percentNumber(figures.reportCoveredShare),
                                  std::to_string(figures.covering),
                                  std::to_string(figures.fewest),
                                  std::to_string(figures.lowerBound)};
    for (const std::string& field : fields) {
        out_.put(',');
        out_.put(field);
    }
    out_.put('\n');
}

void ScheduleWriter::finish() {
    // The floor covered by the calculator's grids, over the whole building.
    const double share = area_ > 0.0 ? coveredArea_ / area_ : 0.0;
    if (json_) {
        // The leading line break ends the last room's entry. With no rooms it follows the opening
        // bracket directly and the array is empty.
        out_.put("\n  ],\n  \"total\": {\"rooms\": " + std::to_string(rooms_) + ", \"reportSensors\": " +
                 std::to_string(reportSensors_) + ", \"reportCoveredPercent\": " + percentNumber(share) +
                 ", \"coveringSensors\": " + std::to_string(covering_) + ", \"fewestSensors\": " +
                 std::to_string(fewest_) + ", \"lowerBound\": " + std::to_string(lowerBound_) + "}\n}\n");
    } else {
        // Nine commas after "total" leave the columns from range to reportY empty, so the sums
        // stand under reportSensors and the columns after it. The number of rooms appears in the
        // JSON total but not here.
        out_.put("total,,,,,,,,," + std::to_string(reportSensors_) + "," + percentNumber(share) + "," +
                 std::to_string(covering_) + "," + std::to_string(fewest_) + "," +
                 std::to_string(lowerBound_) + "\n");
    }
}

}  // namespace sensor_layout
