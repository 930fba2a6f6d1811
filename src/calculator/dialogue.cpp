#include "dialogue.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <exception>
#include <istream>
#include <limits>
#include <ostream>

#include "input.h"
#include "number_format.h"
#include "platform.h"
#include "quoted_text.h"
#include "report_numbers.h"

namespace sensor_layout {
namespace {

constexpr std::string_view kTitle = "Sensor Positioning for Rectangle Rooms";

struct Question {
    std::string_view prompt;
    std::string_view name;
    float RoomInput::*field;
};

// "breath" (for breadth) is the program's own spelling, in this prompt and
// in the report's breadth line alike; scripts that read the output match it.
constexpr Question kQuestions[kAnswerCount] = {
    {"Input range of sensor (diameter): ", "range of sensor", &RoomInput::s},
    {"Input length of room: ", "length of room", &RoomInput::l},
    {"Input breath of room: ", "breadth of room", &RoomInput::b},
};

// How many characters of what a failed read met a message quotes.
constexpr std::size_t kQuotedChars = 12;

// One read. The stream's state afterwards is what a formatted extraction
// leaves: failed when no number was read, at end when the input ended. A
// stream that is already failed or at its end is not read at all.
ScannedNumber readAnswer(std::istream& in) {
    std::streambuf* source = in.rdbuf();
    if (!in.good() || source == nullptr) {
        in.setstate(std::ios::failbit);
        return {};
    }
    ScannedNumber scanned;
    try {
        scanned = scanNumber(*source);
    } catch (const std::exception&) {
        // A stream buffer may throw when the descriptor cannot be read (closed,
        // say); for the dialogue that is input that has ended.
        in.setstate(std::ios::badbit | std::ios::failbit);
        return {};
    }
    std::ios::iostate state = std::ios::goodbit;
    if (scanned.reachedEnd) state |= std::ios::eofbit;
    if (scanned.failed()) state |= std::ios::failbit;
    in.setstate(state);
    return scanned;
}

std::string numberText(float value) { return formatNumber(value, kCountPrecision); }

// A whole-valued float as a plain decimal integer, however large: each
// doubling of the significand is done on decimal digits.
std::string wholeNumberText(float value) {
    int exponent = 0;
    const float fraction = std::frexp(value, &exponent);
    auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    exponent -= 24;
    while (exponent < 0 && significand % 2 == 0) {
        significand /= 2;
        ++exponent;
    }
    std::string digits = std::to_string(significand);  // least significant first below
    std::string reversed(digits.rbegin(), digits.rend());
    for (; exponent > 0; --exponent) {
        int carry = 0;
        for (char& digit : reversed) {
            const int doubled = (digit - '0') * 2 + carry;
            digit = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        if (carry != 0) reversed += static_cast<char>('0' + carry);
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Why a side's positions are not listed, in the user's words.
std::string unlistedCause(float range, float count, std::string_view sideName, float side) {
    if (count == std::numeric_limits<float>::infinity()) {
        if (range == 0.0f) return "a range of 0 needs infinitely many sensors";
        return "the " + std::string(sideName) + " over the range, " + numberText(side) + " / " +
               numberText(range) + ", is too many sensors to count";
    }
    return wholeNumberText(count) + " sensors are more than the " + wholeNumberText(kLargestListableCount) +
           " a list can hold";
}

}  // namespace

void writeBanner(OutputBuffer& out) {
    out.put(kTitle);
    out.endLine();
    out.put(kRuleLine);
    out.endLine();
}

std::string textBeforeReport() {
    std::string text;
    text.append(kTitle).append("\n").append(kRuleLine).append("\n");
    for (const Question& question : kQuestions) text.append(question.prompt);
    return text;
}

InputReading readInputs(std::istream& in, OutputBuffer& out) {
    InputReading reading;
    for (int answer = 0; answer < kAnswerCount; ++answer) {
        const Question& question = kQuestions[answer];
        out.put(question.prompt);
        // The prompt must be visible before the program waits for an answer.
        if (in.good()) out.flush();
        if (!out.good()) break;
        const ScannedNumber scanned = readAnswer(in);
        if (scanned.assigned()) reading.input.*question.field = scanned.value;
        if (scanned.failed() && reading.complete()) {
            reading.failedAnswer = answer;
            reading.failure = scanned;
            // Nothing is read after a failure, so what the read met can be
            // taken for the message; only what has already arrived, so that
            // a message never waits for input.
            if (scanned.outcome == ScanOutcome::NoNumber && in.rdbuf() != nullptr) {
                try {
                    reading.met = takeAvailableWord(*in.rdbuf(), kQuotedChars, reading.metCut);
                } catch (const std::exception&) {
                    reading.met.clear();  // the message then goes without the quote
                }
            }
        }
    }
    return reading;
}

std::string describeReadFailure(const InputReading& reading) {
    if (reading.complete()) return "";
    const int failed = reading.failedAnswer;
    const ScannedNumber& failure = reading.failure;
    std::string text = "could not read the " + std::string(kQuestions[failed].name) + ": ";
    switch (failure.outcome) {
        case ScanOutcome::NoNumber:
            text += reading.met.empty() ? std::string("what came is not a number")
                                        : quotedText(reading.met, reading.metCut) + " is not a number";
            break;
        case ScanOutcome::Incomplete:
            text += quotedText(failure.text, failure.textCut) + " is not a complete number";
            break;
        case ScanOutcome::OutOfRange:
            text += quotedText(failure.text, failure.textCut) +
                    " is beyond the largest value a 32-bit float can hold, " +
                    numberText(std::numeric_limits<float>::max());
            break;
        case ScanOutcome::InputEnded: text += "the input ended before it was given"; break;
        case ScanOutcome::Number: break;
    }
    // Text stuck to the previous answer is most likely a unit or a decimal
    // comma typed with it: say what that answer was read as.
    const bool stuck =
        failed > 0 && !failure.spaceBefore &&
        (failure.outcome == ScanOutcome::NoNumber || failure.outcome == ScanOutcome::Incomplete);
    if (stuck) {
        const Question& previous = kQuestions[failed - 1];
        text += ", right after the " + std::string(previous.name) + ", which was read as " +
                numberText(reading.input.*previous.field);
    }
    text += "; it was taken as " + numberText(reading.input.*kQuestions[failed].field);
    const int unread = kAnswerCount - 1 - failed;
    if (unread > 0) {
        text += ", and the ";
        for (int answer = failed + 1; answer < kAnswerCount; ++answer) {
            if (answer > failed + 1) text += " and the ";
            text += kQuestions[answer].name;
        }
        text += unread == 1 ? ", which was not read, as 0" : ", which were not read, as 0";
    }
    return text;
}

std::vector<std::string> describeUnlistedPositions(const RoomInput& input, const RoomLayout& layout,
                                                   const ReportOutcome& outcome) {
    const std::string lengthCause =
        outcome.lengthListed ? "" : unlistedCause(input.s, layout.ln, "length", input.l);
    const std::string breadthCause =
        outcome.breadthListed ? "" : unlistedCause(input.s, layout.bn, "breadth", input.b);
    if (!lengthCause.empty() && lengthCause == breadthCause) {
        return {"positions along the length and breadth are not listed: " + lengthCause};
    }
    std::vector<std::string> messages;
    if (!lengthCause.empty()) messages.push_back("positions along the length are not listed: " + lengthCause);
    if (!breadthCause.empty())
        messages.push_back("positions along the breadth are not listed: " + breadthCause);
    return messages;
}

int runCalculator(std::istream& in, OutputBuffer& out, std::ostream& diagnostics, ListProgress* progress) {
    writeBanner(out);
    const InputReading reading = out.good() ? readInputs(in, out) : InputReading{};
    RoomLayout layout;
    ReportOutcome outcome;
    if (out.good()) {
        layout = computeLayout(reading.input);
        outcome = writeReport(out, layout, progress);
    }
    // Everything on standard output goes before any message, so that a
    // message follows the text it speaks of when both streams are shown.
    out.flush();

    std::string messages;
    const auto say = [&messages](const std::string& message) {
        messages += kProgramName;
        messages += ": ";
        messages += message;
        messages += '\n';
    };
    bool success = out.good();
    if (!out.good()) {
        // A reader that went away is the usual end of a pipeline, not an error
        // worth a message; anything else lost output the user must hear about.
        if (out.error() != EPIPE) say("cannot write to standard output: " + platform::errorText(out.error()));
    } else {
        // An input that could not be read at all (a folder, a closed
        // descriptor) is not one that ended: say what the system said.
        const auto* source = dynamic_cast<const FileDescriptorSource*>(in.rdbuf());
        const int readError = source != nullptr ? source->error() : 0;
        if (readError != 0) {
            say("cannot read standard input: " + platform::errorText(readError));
            success = false;
        } else if (!reading.complete()) {
            say(describeReadFailure(reading));
            success = false;
        }
        for (const std::string& message : describeUnlistedPositions(reading.input, layout, outcome)) {
            say(message);
            success = false;
        }
    }
    if (!messages.empty()) {
        diagnostics << messages;
        diagnostics.flush();
    }
    return success ? 0 : 1;
}

}  // namespace sensor_layout
