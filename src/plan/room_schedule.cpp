#include "room_schedule.h"

#include <cctype>
#include <string_view>

#include "number_format.h"
#include "plan_arguments.h"
#include "position_runs.h"
#include "quoted_text.h"
#include "shortest_number.h"

namespace sensor_layout {
namespace {

constexpr const char* kFieldNames[4] = {"name", "range", "length", "breadth"};

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

void putNumber(OutputBuffer& out, float value) {
    char* at = out.reserve(kMaxNumberChars);
    out.commit(writeShortestNumber(at, value));
}

void putShare(OutputBuffer& out, double share) { putNumber(out, static_cast<float>(share)); }

// A CSV field, quoted when it must be.
void putCsvText(OutputBuffer& out, std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        out.put(text);
        return;
    }
    out.put('"');
    for (const char c : text) {
        if (c == '"') out.put('"');
        out.put(c);
    }
    out.put('"');
}

// A JSON string. Bytes from 0x80 up pass as they are: a schedule is UTF-8.
void putJsonText(OutputBuffer& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.put('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.put('\\');
            out.put(c);
        } else if (byte < 0x20) {
            out.put("\\u00");
            out.put(kHex[byte >> 4]);
            out.put(kHex[byte & 0xf]);
        } else {
            out.put(c);
        }
    }
    out.put('"');
}

}  // namespace

ScheduleReader::ScheduleReader(std::FILE* file, const PlanInput& options, std::FILE* copy)
    : file_(file), copy_(copy), options_(options) {}

int ScheduleReader::get() {
    const int c = std::fgetc(file_);
    if (c != EOF && copy_ != nullptr) std::fputc(c, copy_);
    return c;
}

bool ScheduleReader::record(std::string (&fields)[5], int& count, std::uint64_t& line) {
    for (;;) {
        count = 0;
        for (std::string& field : fields) field.clear();
        line = line_;
        int c = get();
        if (atStart_) {
            atStart_ = false;
            // A byte order mark, as spreadsheets write it, is not part of the header.
            if (c == 0xef) {
                const int b = get();
                const int m = get();
                if (b != 0xbb || m != 0xbf) {
                    problem_ = "line 1: the file starts with bytes that are not text";
                    return false;
                }
                c = get();
            }
        }
        if (c == EOF) return false;
        bool anything = false;
        std::string* field = &fields[0];
        count = 1;
        for (;;) {
            if (c == '"' && field->empty()) {
                anything = true;
                // A quoted field: everything up to the closing quote, "" for a quote.
                for (;;) {
                    c = get();
                    if (c == EOF) {
                        problem_ = "line " + std::to_string(line) + ": a quoted field is never closed";
                        return false;
                    }
                    if (c == '\n') ++line_;
                    if (c == '"') {
                        c = get();
                        if (c != '"') break;
                    }
                    if (field->size() == kMaxField) {
                        problem_ = "line " + std::to_string(line) + ", " +
                                   kFieldNames[std::min(count, 4) - 1] + ": longer than " +
                                   std::to_string(kMaxField) + " characters";
                        return false;
                    }
                    *field += static_cast<char>(c);
                }
                if (c != ',' && c != '\n' && c != '\r' && c != EOF) {
                    problem_ = "line " + std::to_string(line) + ": text after a quoted field's closing quote";
                    return false;
                }
                continue;
            }
            if (c == ',') {
                anything = true;
                if (count < 5) field = &fields[count];
                ++count;
                c = get();
                continue;
            }
            if (c == '\r') {
                c = get();
                if (c != '\n' && c != EOF) {
                    problem_ = "line " + std::to_string(line) + ": a carriage return inside a field";
                    return false;
                }
                continue;
            }
            if (c == '\n' || c == EOF) {
                if (c == '\n') ++line_;
                break;
            }
            anything = true;
            if (field->size() == kMaxField) {
                problem_ = "line " + std::to_string(line) + ", " + kFieldNames[std::min(count, 4) - 1] +
                           ": longer than " + std::to_string(kMaxField) + " characters";
                return false;
            }
            if (count <= 5) *field += static_cast<char>(c);
            c = get();
        }
        if (anything) return true;
        // A blank line: on to the next.
    }
}

bool ScheduleReader::next(ScheduleRoom& room) {
    std::string fields[5];
    int count = 0;
    std::uint64_t line = 0;
    if (!headerRead_) {
        if (!record(fields, count, line)) {
            if (problem_.empty()) problem_ = "it is empty; it needs the header name,range,length,breadth";
            return false;
        }
        headerRead_ = true;
        bool header = count == 4;
        for (int i = 0; i < 4 && header; ++i) header = lowered(fields[i]) == kFieldNames[i];
        if (!header) {
            std::string given = fields[0];
            if (count > 1) given.append(",").append(fields[1]);
            problem_ = "line " + std::to_string(line) +
                       ": the header must be name,range,length,breadth, not " +
                       quotedStart(given, kQuotedArgumentChars);
            return false;
        }
    }
    if (!record(fields, count, line)) return false;
    if (count != 4) {
        problem_ = "line " + std::to_string(line) + ": " + std::to_string(count) +
                   (count == 1 ? " field" : " fields") + " where a room has 4 (name,range,length,breadth)";
        return false;
    }
    room.line = line;
    room.name = fields[0];
    room.input = options_;
    float* const values[3] = {&room.input.range, &room.input.length, &room.input.breadth};
    for (int i = 0; i < 3; ++i) {
        const std::string problem = readPlanNumber(fields[i + 1], kFieldNames[i + 1], *values[i]);
        if (!problem.empty()) {
            problem_ = "line " + std::to_string(line) + ", " + problem;
            return false;
        }
    }
    const std::string problem = roomProblem(room.input);
    if (!problem.empty()) {
        problem_ = "line " + std::to_string(line) + " (" + quotedStart(room.name, kQuotedArgumentChars) +
                   "): " + problem;
        return false;
    }
    return true;
}

std::string roomProblem(const PlanInput& input) {
    for (const PlanLayout layout : {PlanLayout::Report, PlanLayout::Covering, PlanLayout::Fewest}) {
        PlanInput each = input;
        each.layout = layout;
        std::string problem = planProblem(each);
        if (!problem.empty()) return problem;
    }
    return "";
}

RoomFigures roomFigures(const PlanInput& input) {
    RoomFigures figures;
    PlanInput report = input;
    report.layout = PlanLayout::Report;
    const PlanOutcome reported = makePlan(report);
    PlanInput fewest = input;
    fewest.layout = PlanLayout::Fewest;
    const PlanOutcome found = makePlan(fewest);
    figures.counts = reported.plan.counts;
    figures.reportX = reported.plan.xs.size();
    figures.reportY = reported.plan.ys.size();
    figures.reportCoveredShare = reported.plan.coverage.coveredShare;
    figures.covering = found.plan.fullCoverage.nx * found.plan.fullCoverage.ny;
    figures.fewest = found.plan.sensorCount();
    figures.lowerBound = found.plan.lowerBound;
    return figures;
}

ScheduleWriter::ScheduleWriter(OutputBuffer& out, bool json) : out_(out), json_(json) {
    if (json_) {
        out_.put("{\n  \"rooms\": [");
    } else {
        out_.put(
            "name,range,length,breadth,lengthCount,breadthCount,totalCount,reportX,reportY,reportSensors,"
            "reportCoveredShare,coveringSensors,fewestSensors,lowerBound\n");
    }
}

void ScheduleWriter::room(const ScheduleRoom& room, const RoomFigures& figures) {
    const PlanInput& in = room.input;
    const std::uint64_t reportSensors = figures.reportX * figures.reportY;
    ++rooms_;
    reportSensors_ += reportSensors;
    covering_ += figures.covering;
    fewest_ += figures.fewest;
    lowerBound_ += figures.lowerBound;
    const double area = static_cast<double>(in.length) * static_cast<double>(in.breadth);
    area_ += area;
    coveredArea_ += area * figures.reportCoveredShare;
    if (json_) {
        out_.put(first_ ? "\n    {\"name\": " : ",\n    {\"name\": ");
        putJsonText(out_, room.name);
        const auto number = [this](const char* name, float value) {
            out_.put(", \"");
            out_.put(name);
            out_.put("\": ");
            putNumber(out_, value);
        };
        const auto whole = [this](const char* name, std::uint64_t value) {
            out_.put(", \"");
            out_.put(name);
            out_.put("\": ");
            out_.put(std::to_string(value));
        };
        number("range", in.range);
        number("length", in.length);
        number("breadth", in.breadth);
        number("lengthCount", figures.counts.ln);
        number("breadthCount", figures.counts.bn);
        number("totalCount", figures.counts.tn);
        whole("reportX", figures.reportX);
        whole("reportY", figures.reportY);
        whole("reportSensors", reportSensors);
        number("reportCoveredShare", static_cast<float>(figures.reportCoveredShare));
        whole("coveringSensors", figures.covering);
        whole("fewestSensors", figures.fewest);
        whole("lowerBound", figures.lowerBound);
        out_.put('}');
    } else {
        putCsvText(out_, room.name);
        for (const float value :
             {in.range, in.length, in.breadth, figures.counts.ln, figures.counts.bn, figures.counts.tn}) {
            out_.put(',');
            putNumber(out_, value);
        }
        for (const std::uint64_t value : {figures.reportX, figures.reportY, reportSensors}) {
            out_.put(',');
            out_.put(std::to_string(value));
        }
        out_.put(',');
        putShare(out_, figures.reportCoveredShare);
        for (const std::uint64_t value : {figures.covering, figures.fewest, figures.lowerBound}) {
            out_.put(',');
            out_.put(std::to_string(value));
        }
        out_.put('\n');
    }
    first_ = false;
}

void ScheduleWriter::finish() {
    // The floor covered by the calculator's grids, over the whole building.
    const double share = area_ > 0.0 ? coveredArea_ / area_ : 0.0;
    // Pieces put one at a time: each is a separate write into the buffer.
    const auto whole = [this](std::string_view before, std::uint64_t value) {
        out_.put(before);
        out_.put(std::to_string(value));
    };
    if (json_) {
        whole("\n  ],\n  \"total\": {\"rooms\": ", rooms_);
        whole(", \"reportSensors\": ", reportSensors_);
        out_.put(", \"reportCoveredShare\": ");
        putShare(out_, share);
        whole(", \"coveringSensors\": ", covering_);
        whole(", \"fewestSensors\": ", fewest_);
        whole(", \"lowerBound\": ", lowerBound_);
        out_.put("}\n}\n");
    } else {
        whole("total,,,,,,,,,", reportSensors_);
        out_.put(',');
        putShare(out_, share);
        whole(",", covering_);
        whole(",", fewest_);
        whole(",", lowerBound_);
        out_.put('\n');
    }
}

}  // namespace sensor_layout
