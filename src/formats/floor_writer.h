// A floor's plan written out: JSON of every room (its outline, columns,
// sensors and their certificate), CSV of every sensor with its room, or a
// picture of the whole floor.
// Coordinates are the drawing's own (longitude and latitude for a floor
// given so), each the shortest text that reads back as the same double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"
#include "output.h"
#include "plan_format.h"
#include "room_plan.h"
#include "sensor_labels.h"

namespace sensor_layout {

// The whole floor as a standalone SVG 1.1 drawing, y up as in the drawing:
// each room's floor with its walls and columns, every sensor's reach
// (outlined, within the room) and the sensors, the rooms' names, and a
// legend. `layouts` holds a layout for each of `floors.rooms`. Each sensor
// carries its label, after `labelPrefix`; `crowded`, when given, counts
// the labels that could be set clear of no other (they overlap).
void writeFloorSvg(OutputBuffer& out, const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                   float range, PlanLayout layout, float wallClearance,
                   std::string_view labelPrefix = kSensorLabelPrefix, bool dimensions = false,
                   std::size_t* crowded = nullptr);

class FloorWriter {
public:
    // `format` Json, Csv or Devices (CSV of each sensor's label, room,
    // place, range and clearance, then each room's count and the total);
    // `range` is what the sensors cover, as given, or
    // 0 when each room has its own (a schedule's); `wallClearance`, above
    // 0, how far they were kept from the walls. A `geographic` floor is
    // written back in longitude and latitude, its lengths in metres. CSV
    // `toTerminal` shows names' control characters escaped.
    // JSON says what blocked the sensors' view when `sight` is not None.
    // Each sensor carries its label, after `labelPrefix`: CSV in a last
    // column, so that readers of the first ones keep working, and JSON in
    // each room's `labels`, beside its `sensors`. A `checked` layout, made
    // elsewhere, says so, and JSON gives each room its check. With `refs`
    // (an indoor map whose rooms have numbers), the device schedule gives
    // each sensor's room number in a last column; with `levels` (a map
    // planned a level a floor), the CSV and the device schedule give each
    // sensor's level last, and JSON each room's. JSON names the design
    // `rule` the range was set by, when there is one. The device schedule sets
    // each sensor out from the two nearest walls that run across each other:
    // the side each lies on (N, NE, E... with y north) and how far, to the
    // millimetre.
    FloorWriter(OutputBuffer& out, PlanFormat format, int units, float range, PlanLayout layout,
                float wallClearance, const GeographicPlane* geographic = nullptr, bool toTerminal = false,
                SightRule sight = SightRule::None, std::string_view labelPrefix = kSensorLabelPrefix,
                bool checked = false, bool refs = false, bool levels = false, std::string_view rule = {});
    // `range`: the room's own, when the writer was given none.
    void room(const DrawingRoom& room, const FloorLayout& layout, float range = 0.0f);
    void finish();

private:
    OutputBuffer& out_;
    bool json_;
    bool devices_;
    bool refs_;
    bool levels_;
    float range_;
    float wallClearance_;
    struct RoomCount {
        std::string name;
        std::string level;
        std::uint64_t sensors = 0;
    };
    std::vector<RoomCount> counts_;  // Devices: each room's
    bool rangePerRoom_;
    const GeographicPlane* geographic_;
    bool toTerminal_;
    std::string labelPrefix_;
    std::uint64_t rooms_ = 0;
    std::uint64_t sensors_ = 0;
    std::uint64_t lowerBound_ = 0;
    int decimals_ = 3;  // Devices: a millimetre's, in the drawing's unit
};

}  // namespace sensor_layout
