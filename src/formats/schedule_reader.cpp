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

constexpr const char* kFieldNames[ScheduleReader::kFields] = {"name", "range", "length", "breadth",
                                                              "outline"};
constexpr const char* kHeader = "name,range,length,breadth";
constexpr const char* kHeaderWithOutline = "name,range,length,breadth,outline";
constexpr std::size_t kOutlineField = 4;

// A header field as compared: any case, blanks around it ignored.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string lineText(std::uint64_t line) { return "line " + std::to_string(line); }

}  // namespace

ScheduleReader::ScheduleReader(std::FILE* file, const PlanInput& options, std::FILE* copy)
    : file_(file), copy_(copy), options_(options) {}

int ScheduleReader::get() {
    const int c = std::fgetc(file_);
    if (c == EOF && readError_ == 0 && std::ferror(file_) != 0) readError_ = errno != 0 ? errno : EIO;
    if (c != EOF && copy_ != nullptr) std::fputc(c, copy_);
    return c;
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
    if (field.size() == kMaxField) {
        fail(record, std::string(", ") + kFieldNames[record.count - 1] + ": longer than " +
                         std::to_string(kMaxField) + " characters");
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
        if (c == '\n') ++line_;
        if (c == '"') {
            c = get();
            if (c != '"') {
                if (c != ',' && c != '\n' && c != '\r' && c != EOF) {
                    fail(record, ": text after a quoted field's closing quote");
                    return EOF;
                }
                return c;
            }
        }
        if (!append(record, c)) return EOF;
    }
}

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
            if (c == '"' && record.fields[record.count - 1].empty()) {
                anything = true;
                c = quotedField(record);
                if (!problem_.empty()) return false;
                continue;
            }
            if (c == ',') {
                anything = true;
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
        if (anything) return true;
        // A blank line: on to the next.
    }
}

bool ScheduleReader::checkHeader(const Record& header) {
    bool matches = (header.count == kFields || header.count == kFields - 1) && !header.tooMany;
    for (std::size_t i = 0; i < header.count && matches; ++i)
        matches = lowered(header.fields[i]) == kFieldNames[i];
    columns_ = header.count;
    if (matches) return true;
    std::string given = header.fields[0];
    if (header.count > 1) given.append(",").append(header.fields[1]);
    fail(header, std::string(": the header must be ") + kHeader + " (or " + kHeaderWithOutline + "), not " +
                     quotedStart(given, kQuotedArgumentChars));
    return false;
}

bool ScheduleReader::outlineRoom(const Record& record, ScheduleRoom& room) {
    if (std::string problem = readPlanNumber(record.fields[1], kFieldNames[1], room.input.range);
        !problem.empty()) {
        fail(record, ", " + problem);
        return false;
    }
    if (!lowered(record.fields[2]).empty() || !lowered(record.fields[3]).empty()) {
        fail(record, ": a room with an outline takes its size from it; leave length and breadth empty");
        return false;
    }
    room.input.length = 0.0f;
    room.input.breadth = 0.0f;
    Polygon corners;
    if (std::string problem = readOutlineText(record.fields[kOutlineField], corners); !problem.empty()) {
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
            if (problem_.empty() && readError_ == 0)
                problem_ = std::string("it is empty; it needs the header ") + kHeader;
            return false;
        }
        headerRead_ = true;
        if (!checkHeader(fields)) return false;
    }
    if (!record(fields)) return false;
    if (fields.tooMany || fields.count != columns_) {
        const std::string counted = fields.tooMany || fields.count > columns_
                                        ? "more than " + std::to_string(columns_) + " fields"
                                    : fields.count == 1 ? "1 field"
                                                        : std::to_string(fields.count) + " fields";
        fail(fields, ": " + counted + " where a room has " + std::to_string(columns_) + " (" +
                         (columns_ == kFields ? kHeaderWithOutline : kHeader) + ")");
        return false;
    }
    if (const std::size_t bad = firstInvalidUtf8(fields.fields[0]); bad != std::string::npos) {
        fail(fields, ", name: byte " + std::to_string(bad + 1) + " (" +
                         quotedText(fields.fields[0].substr(bad, 1), false) +
                         ") is not UTF-8; save the schedule as UTF-8 text");
        return false;
    }
    room.line = fields.line;
    room.name = fields.fields[0];
    room.input = options_;
    room.outline.clear();
    if (columns_ == kFields && !lowered(fields.fields[kOutlineField]).empty())
        return outlineRoom(fields, room);
    float* const values[3] = {&room.input.range, &room.input.length, &room.input.breadth};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string problem = readPlanNumber(fields.fields[i + 1], kFieldNames[i + 1], *values[i]);
        if (!problem.empty()) {
            fail(fields, ", " + problem);
            return false;
        }
    }
    if (const std::string problem = roomProblem(room.input); !problem.empty()) {
        fail(fields, " (" + quotedStart(room.name, kQuotedArgumentChars) + "): " + problem);
        return false;
    }
    return true;
}

}  // namespace sensor_layout
