// Reading a building's room schedule: a CSV of rooms, one record at a time,
// so that any number of rooms fits in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry.h"
#include "room_plan.h"

namespace sensor_layout {

// One room as read from a schedule.
struct ScheduleRoom {
    std::uint64_t line = 0;  // the line its record starts on, from 1
    std::string name;
    PlanInput input;  // a room with an outline has no length or breadth (0)
    Polygon outline;  // empty for a rectangle of input.length by input.breadth
};

// Reads the schedule's records: a header naming its columns, then one room
// a record. The columns are found by name, in any case and order: "name",
// "range", "length" and "breadth", and "outline", with which a room may give
// its outline ("x y; x y; ...") in place of its length and breadth; other
// columns (a room number, an area) are passed over and named in `notes`, and
// a column with no name in the header, as a trailing comma makes, is passed
// over too. Fields may be quoted as spreadsheets write them (commas, quotes
// doubled, line breaks inside quotes); blank lines are skipped; a UTF-8 byte
// order mark and CR LF line ends are accepted. A record has at most kFields
// fields of at most kMaxField bytes each, and a longer one is refused as
// soon as it shows, so a line of any length cannot exhaust memory.
class ScheduleReader {
public:
    static constexpr std::size_t kFields = 64;
    static constexpr std::size_t kMaxField = 4096;

    // Reads from `file`; with `copy`, every byte read is also written there.
    // Each room takes `options`' layout, effort and limit.
    ScheduleReader(std::FILE* file, const PlanInput& options, std::FILE* copy = nullptr);
    // The next room; false at the end, or at a problem (then problem() says
    // what, naming the line and the field).
    bool next(ScheduleRoom& room);
    const std::string& problem() const { return problem_; }
    // What the header holds that is not read, once it has been read.
    const std::vector<std::string>& notes() const { return notes_; }
    // The errno value of a failed read (a folder, a closed descriptor), or 0;
    // the reading stops there, as at the end.
    int readError() const { return readError_; }

private:
    struct Record {
        std::array<std::string, kFields> fields;
        std::size_t count = 0;   // fields read, at most kFields
        bool tooMany = false;    // a field beyond kFields began
        std::uint64_t line = 0;  // where the record starts
    };

    int get();
    bool skipByteOrderMark(int& c);
    // One record; false at the end of input or at a problem.
    bool record(Record& record);
    // The rest of a quoted field, its opening quote read; the character
    // after its closing quote, or EOF with problem_ set.
    int quotedField(Record& record);
    // Appends `c` to the record's current field; false, with problem_ set,
    // when the field would grow past kMaxField.
    bool append(Record& record, int c);
    bool checkHeader(const Record& header);
    // The rest of a room given by its outline.
    bool outlineRoom(const Record& record, ScheduleRoom& room);
    void fail(const Record& record, const std::string& what);
    // A read column's field of the record, blanks around it dropped and
    // lowered; "" when the header lacks the column.
    std::string field(const Record& record, std::size_t column) const;
    // The header's columns, as compared.
    std::string headerText() const;

    std::FILE* file_;
    std::FILE* copy_;
    PlanInput options_;
    std::uint64_t line_ = 1;
    bool headerRead_ = false;
    std::size_t columns_ = 0;  // the header's fields
    // Where each of name, range, length, breadth and outline stands in a
    // record; kFields for a column the header lacks.
    std::array<std::size_t, 5> at_{};
    std::array<std::string, kFields> headerNames_;  // as the header gives them
    std::vector<std::string> notes_;
    bool atStart_ = true;
    std::string problem_;
    int readError_ = 0;
};

}  // namespace sensor_layout
