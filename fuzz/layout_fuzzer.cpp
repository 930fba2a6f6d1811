// Reads the fuzzer's bytes as a layout to check, as CSV, JSON or DXF (with
// and without a sensors' layer). Every sensor read has finite coordinates
// and says where the file has it; every refusal says why and gives none;
// and the sensors accepted, written back as sensor-plan writes a floor's
// CSV and read again, are the same sensors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "layout_reader.h"
#include "plan_text.h"

namespace {

using namespace sensor_layout;
using fuzzing::require;

// A field as a spreadsheet quotes it, when it must be.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void check(const GivenLayout& layout, const std::string& text) {
    if (!layout.problem.empty()) {
        require(layout.sensors.empty(), "a refusal gives no sensors", text);
        return;
    }
    std::string written = "room,x,y,label\n";
    for (const GivenSensor& sensor : layout.sensors) {
        require(std::isfinite(sensor.at.x) && std::isfinite(sensor.at.y), "finite coordinates", text);
        require(!sensor.where.empty(), "where it stands in the file", text);
        written += csvField(sensor.room) + "," + shortestDoubleText(sensor.at.x) + "," +
                   shortestDoubleText(sensor.at.y) + "," + csvField(sensor.label) + "\n";
    }
    const GivenLayout again = readGivenLayout(written, "");
    require(again.problem.empty(), "written back, read again", written + "\n" + again.problem);
    require(again.sensors.size() == layout.sensors.size(), "as many sensors again", written);
    for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
        require(again.sensors[i].at == layout.sensors[i].at, "the same place", written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(readGivenLayout(text, ""), text);
    check(readGivenLayout(text, "sensors"), text);
    return 0;
}
