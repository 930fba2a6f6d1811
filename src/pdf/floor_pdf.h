// A floor's plan on printed sheets: the floor at the largest standard
// scale that fits the sheet, with each sensor's label, each room's name
// and count, a scale bar and a title block; then the device schedule on
// the sheets that follow. Vector PDF through cairo, its fonts embedded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"
#include "output.h"
#include "room_plan.h"
#include "sensor_labels.h"
#include "sheet_layout.h"

namespace sensor_layout {

struct PdfSheet {
    Sheet sheet = Sheet::A3;
    std::string title;  // the drawing's name
    std::string date;   // YYYY-MM-DD, or "" when none is known
    // What the title block says of the sheet as an office numbers it; ""
    // for none.
    std::string project;
    std::string drawingNumber;
    std::string revision;
    std::string designer;
    // Each sensor dimensioned to its two walls on the sheet.
    bool dimensions = false;
};

// `layouts` holds a layout for each of `floors.rooms`; `crowded`, when
// given, counts the labels that could be set clear of no other (they
// overlap on the sheet). Why the sheet could
// not be drawn (no standard scale fits the floor, or cairo refused a step
// or the document), "" when it was; the output is then incomplete.
std::string writeFloorPdf(OutputBuffer& out, const DrawingFloors& floors,
                          const std::vector<FloorLayout>& layouts, float range, PlanLayout layout,
                          float wallClearance, const PdfSheet& sheet,
                          std::string_view labelPrefix = kSensorLabelPrefix, std::size_t* crowded = nullptr);

}  // namespace sensor_layout
