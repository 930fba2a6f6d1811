// Reading a layout made elsewhere, to be checked on a floor: sensor-plan's
// own CSV (x,y; room,x,y,label; the device schedule) and JSON, or a DXF
// drawing's sensors (the SENSOR block's INSERTs, or the INSERTs, POINTs and
// circles on a layer named for them), as drawn over the architect's plan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

struct GivenSensor {
    Point at;           // as the file gives it: the drawing's coordinates, or longitude and latitude
    std::string room;   // the room the file puts it in, "" for none
    std::string label;  // "" for none
    std::string where;  // "line 4", "handle 2F", "sensor 3 of room 2": where the file has it
};

struct GivenLayout {
    std::vector<GivenSensor> sensors;
    const char* kind = "";  // "CSV", "JSON" or "DXF"
    // What was passed over, a sentence each.
    std::vector<std::string> notes;
    // Why the file gives no layout, "" when it does.
    std::string problem;
};

// Reads `text`, told apart by its content: a DXF drawing, a JSON document,
// else CSV. A DXF's sensors are the INSERTs of the block SENSOR, or, with
// `sensorsLayer`, the INSERTs, POINTs and CIRCLEs (their centres) on that
// layer. A CSV's columns are found by their names in its header (x and y,
// or longitude and latitude, and room and label when it has them), in any
// case and order; a CSV
// without a header is x,y. Rows without x and y (the device schedule's
// counts) are passed over.
GivenLayout readGivenLayout(std::string_view text, const std::string& sensorsLayer);

}  // namespace sensor_layout
