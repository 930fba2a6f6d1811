/*
 * Parses a room schedule byte by byte and hands out one checked room per call to next. The first
 * call also reads the header and records where each known column stands; later records are looked
 * up through that table, so column order does not matter. Below next, record assembles the fields,
 * with quotedField and append adding to the same Record, and the room is then checked as a
 * rectangle or as an outline. A failure leaves its message in problem_ and travels up as false.
 * The end of input returns false too, so a caller has to look at problem() and readError(), and
 * stop calling after a problem.
 */
#include "schedule_reader.h"

#include <cctype>
#include <cerrno>

#include "covering_bounds.h"
#include "floor_validation.h"
#include "outline_text.h"
#include "plan_numbers.h"
#include "quoted_text.h"
#include "room_limits.h"
#include "utf8.h"

namespace sensor_layout {
namespace {

// The columns read, as `at_` holds them.
constexpr const char* kFieldNames[] = {"name", "range", "length", "breadth", "outline"};
// These indexes serve both kFieldNames and at_, so the order must match. Range, length and breadth
// must also stay next to each other, because next reaches them as kRange + i.
constexpr std::size_t kName = 0;
constexpr std::size_t kRange = 1;
constexpr std::size_t kLength = 2;
constexpr std::size_t kBreadth = 3;
constexpr std::size_t kOutline = 4;
constexpr const char* kHeader = "name,range,length,breadth";

// A header field as compared: any case, blanks around it ignored.
std::string lowered(std::string text) {
    // The cast to unsigned char is needed: tolower is undefined for the negative values a plain
    // char can hold, such as bytes of UTF-8 text.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // A text of blanks alone has no first character to cut from and becomes empty.
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string lineText(std::uint64_t line) { return "line " + std::to_string(line); }

}  // namespace

ScheduleReader::ScheduleReader(std::FILE* file, const PlanInput& options, std::FILE* copy)
    : file_(file), copy_(copy), options_(options) {}

// Each byte of the schedule comes through here, so the copy also receives what the parser drops,
// such as the byte order mark and carriage returns.
int ScheduleReader::get() {
    const int c = std::fgetc(file_);
    // fgetc returns EOF for the end and for a failure alike, and ferror tells them apart. The
    // first error is kept; EIO stands in when errno was left at 0, since 0 here means no error.
    if (c == EOF && readError_ == 0 && std::ferror(file_) != 0) readError_ = errno != 0 ? errno : EIO;
    if (c != EOF && copy_ != nullptr) std::fputc(c, copy_);
    return c;
}

std::string ScheduleReader::field(const Record& record, std::size_t column) const {
    return at_[column] == kFields ? std::string() : lowered(record.fields[at_[column]]);
}

std::string ScheduleReader::headerText() const {
    std::string text;
    for (std::size_t i = 0; i < columns_; ++i) text += (i == 0 ? "" : ",") + headerNames_[i];
    return text;
}

void ScheduleReader::fail(const Record& record, const std::string& what) {
    problem_ = lineText(record.line) + what;
}

// A byte order mark, as spreadsheets write it, is not part of the header.
bool ScheduleReader::skipByteOrderMark(int& c) {
    if (c != 0xef) return true;
    const int b = get();
    const int m = get();
    if (b != 0xbb || m != 0xbf) {
        problem_ = "line 1: the file starts with bytes that are not text";
        return false;
    }
    c = get();
    return true;
}

bool ScheduleReader::append(Record& record, int c) {
    std::string& field = record.fields[record.count - 1];
    // Tested before adding, so a field may hold exactly 4096 bytes and the next one fails. The
    // message names the column once the header is known, and falls back to "field 2" while the
    // header is being read or when the column has no name.
    if (field.size() == kMaxField) {
        const std::string& column = headerNames_[record.count - 1];
        fail(record, ", " +
                         (headerRead_ && !column.empty() ? column : "field " + std::to_string(record.count)) +
                         ": longer than " + std::to_string(kMaxField) + " characters");
        return false;
    }
    field += static_cast<char>(c);
    return true;
}

int ScheduleReader::quotedField(Record& record) {
    for (;;) {
        int c = get();
        if (c == EOF) {
            fail(record, ": a quoted field is never closed");
            return EOF;
        }
        // A line break inside quotes belongs to the field but still counts as a line, so later
        // records report their true position. record.line keeps the line the record began on.
        if (c == '\n') ++line_;
        if (c == '"') {
            // A quote is either the closing one or the first of a doubled pair, and the next byte
            // decides. In "a""b" the second quote of the pair falls through to append, giving a"b.
            c = get();
            if (c != '"') {
                if (c != ',' && c != '\n' && c != '\r' && c != EOF) {
                    fail(record, ": text after a quoted field's closing quote");
                    return EOF;
                }
                // A line break returned here has not been counted yet; record does that when it
                // ends the row.
                return c;
            }
        }
        if (!append(record, c)) return EOF;
    }
}

// The outer loop passes over blank lines, and the inner one takes one character per turn.
// Throughout, `c` is the character read but not yet dealt with, so each branch must read the next
// one before continuing.
bool ScheduleReader::record(Record& record) {
    for (;;) {
        record = Record{};
        record.line = line_;
        int c = get();
        if (atStart_) {
            atStart_ = false;
            if (!skipByteOrderMark(c)) return false;
        }
        if (c == EOF) return false;
        bool anything = false;
        record.count = 1;
        for (;;) {
            // A quote opens a quoted field only where the field is still empty. Later on, as in
            // 5"x, it is an ordinary character.
            if (c == '"' && record.fields[record.count - 1].empty()) {
                anything = true;
                c = quotedField(record);
                // quotedField returns EOF both at a proper end of file and on failure, so problem_
                // has to be consulted.
                if (!problem_.empty()) return false;
                continue;
            }
            if (c == ',') {
                anything = true;
                // Returning here leaves the rest of the line unread. That works because
                // checkHeader and next both turn tooMany into a problem, so no record is read from
                // the middle of a line.
                if (record.count == kFields) {
                    // Nothing past the last field is read: its length could be anything.
                    record.tooMany = true;
                    return true;
                }
                ++record.count;
                c = get();
                continue;
            }
            if (c == '\r') {
                // Accepted only before a line feed or at the end of the file; the next turn of the
                // loop then closes the row.
                c = get();
                if (c != '\n' && c != EOF) {
                    fail(record, ": a carriage return inside a field");
                    return false;
                }
                continue;
            }
            if (c == '\n' || c == EOF) {
                if (c == '\n') ++line_;
                break;
            }
            anything = true;
            if (!append(record, c)) return false;
            c = get();
        }
        // A comma, a quoted empty field or even a space makes the row count as a record. At the
        // end of the file with nothing read, the next turn meets EOF again and returns false.
        if (anything) return true;
        // A blank line: on to the next.
    }
}

bool ScheduleReader::checkHeader(const Record& header) {
    columns_ = header.count;
    // kFields is no valid index, so it marks a column the header lacks.
    at_.fill(kFields);
    if (header.tooMany) {
        fail(header, ": the header has more than " + std::to_string(kFields) + " columns");
        return false;
    }
    std::vector<std::string> others;
    for (std::size_t i = 0; i < header.count; ++i) {
        const std::string column = lowered(header.fields[i]);
        // Stored before the nameless and unknown columns are passed over, since messages need the
        // names at their positions.
        headerNames_[i] = column;
        if (column.empty()) continue;
        std::size_t known = 0;
        while (known < std::size(kFieldNames) && column != kFieldNames[known]) ++known;
        if (known == std::size(kFieldNames)) {
            others.push_back(quotedStart(header.fields[i], kQuotedArgumentChars));
            continue;
        }
        if (at_[known] != kFields) {
            fail(header, std::string(": the header names the column ") + kFieldNames[known] + " twice");
            return false;
        }
        at_[known] = i;
    }
    // Name and range are required, together with either both sizes or an outline. A length without
    // a breadth does not count.
    const bool sized = at_[kLength] != kFields && at_[kBreadth] != kFields;
    if (at_[kName] == kFields || at_[kRange] == kFields || (!sized && at_[kOutline] == kFields)) {
        std::string given = header.fields[0];
        for (std::size_t i = 1; i < header.count && i < 4; ++i) given.append(",").append(header.fields[i]);
        fail(header, std::string(": the header must name the columns ") + kHeader +
                         " (in any order; outline too for rooms given by their corners), not " +
                         quotedStart(given, kQuotedArgumentChars));
        return false;
    }
    if (!others.empty()) {
        std::string list;
        for (std::size_t i = 0; i < others.size(); ++i)
            list += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
        notes_.push_back((others.size() == 1 ? "the column " : "the columns ") + list + " of the header " +
                         (others.size() == 1 ? "is" : "are") + " not read");
    }
    return true;
}

bool ScheduleReader::outlineRoom(const Record& record, ScheduleRoom& room) {
    if (std::string problem =
            readPlanNumber(record.fields[at_[kRange]], kFieldNames[kRange], room.input.range);
        !problem.empty()) {
        fail(record, ", " + problem);
        return false;
    }
    // Also passes when the header lacks these columns, as field returns an empty text for them.
    if (!field(record, kLength).empty() || !field(record, kBreadth).empty()) {
        fail(record, ": a room with an outline takes its size from it; leave length and breadth empty");
        return false;
    }
    // The input began as a copy of the options, so any sizes held there are cleared.
    room.input.length = 0.0f;
    room.input.breadth = 0.0f;
    Polygon corners;
    if (std::string problem = readOutlineText(record.fields[at_[kOutline]], corners); !problem.empty()) {
        fail(record, ", outline: " + problem);
        return false;
    }
    room.outline = withoutRepeats(corners);
    const Floor floor{room.outline, {}};
    const std::string named = " (" + quotedStart(room.name, kQuotedArgumentChars) + "): ";
    if (std::string problem = floorProblem(floor); !problem.empty()) {
        fail(record, named + problem);
        return false;
    }
    // The bound is computed only for an outline floorProblem has accepted. It is a minimum, so if
    // it exceeds the limit no layout can fit: 120 against a limit of 100 is refused, 100 against
    // 100 passes.
    const std::uint64_t bound = floorLowerBound(floor, static_cast<double>(room.input.range) / 2);
    if (bound > room.input.maxSensors) {
        fail(record, named + "covering the floor needs at least " + std::to_string(bound) +
                         " sensors, more than the " + std::to_string(room.input.maxSensors) +
                         " sensors --max-sensors allows");
        return false;
    }
    return true;
}

bool ScheduleReader::next(ScheduleRoom& room) {
    Record fields;
    if (!headerRead_) {
        if (!record(fields)) {
            // Called empty only when nothing else explains the missing header; a parsing problem
            // or a read error keeps its own report.
            if (problem_.empty() && readError_ == 0)
                problem_ = std::string("it is empty; it needs the header ") + kHeader;
            return false;
        }
        headerRead_ = true;
        if (!checkHeader(fields)) return false;
    }
    if (!record(fields)) return false;
    // Fields past the header's are allowed when empty, as a trailing comma
    // leaves them.
    bool extra = fields.tooMany;
    // With four columns, a,6,4,3,, has six fields, the last two empty, and is accepted; any text
    // there is refused. Too few fields are refused even if the missing ones would be empty.
    for (std::size_t i = columns_; i < fields.count && !extra; ++i)
        extra = !lowered(fields.fields[i]).empty();
    if (extra || fields.count < columns_) {
        const std::string counted = extra               ? "more than " + std::to_string(columns_) + " fields"
                                    : fields.count == 1 ? "1 field"
                                                        : std::to_string(fields.count) + " fields";
        fail(fields,
             ": " + counted + " where a room has " + std::to_string(columns_) + " (" + headerText() + ")");
        return false;
    }
    const std::string& name = fields.fields[at_[kName]];
    if (const std::size_t bad = firstInvalidUtf8(name); bad != std::string::npos) {
        fail(fields, ", name: byte " + std::to_string(bad + 1) + " (" +
                         quotedText(name.substr(bad, 1), false) +
                         ") is not UTF-8; save the schedule as UTF-8 text");
        return false;
    }
    room.line = fields.line;
    room.name = name;
    // Set afresh for each room, so a ScheduleRoom reused between calls keeps no size or outline
    // from the one before. Its contents count only when next returns true.
    room.input = options_;
    room.outline.clear();
    // A filled outline decides how the row is read, even if the schedule has length and breadth
    // columns too.
    if (at_[kOutline] != kFields && !field(fields, kOutline).empty()) return outlineRoom(fields, room);
    if (at_[kLength] == kFields || at_[kBreadth] == kFields) {
        fail(fields, ", outline: empty, and the schedule has no length and breadth columns");
        return false;
    }
    // In the order of the columns from kRange on, so one index picks both the text and the place
    // it is parsed into.
    float* const values[3] = {&room.input.range, &room.input.length, &room.input.breadth};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string problem =
            readPlanNumber(fields.fields[at_[kRange + i]], kFieldNames[kRange + i], *values[i]);
        if (!problem.empty()) {
            fail(fields, ", " + problem);
            return false;
        }
    }
    // Runs after all three numbers are in, since it judges the room as a whole.
    if (const std::string problem = roomProblem(room.input); !problem.empty()) {
        fail(fields, " (" + quotedStart(room.name, kQuotedArgumentChars) + "): " + problem);
        return false;
    }
    return true;
}

}  // namespace sensor_layout
