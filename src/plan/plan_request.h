// What one run of sensor-plan is asked to do, as read from its command line:
// the work never sees option strings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plan_format.h"
#include "room_plan.h"
#include "sensor_labels.h"
#include "sight_coverage.h"

namespace sensor_layout {

struct PlanRequest {
    // The room (unless a schedule is planned), its layout, the search's
    // effort and the sensor limit; a schedule's rooms take all but the room.
    PlanInput input;
    PlanFormat format = PlanFormat::Svg;
    std::string output;    // -o's FILE: empty (or "-") for standard output
    std::string schedule;  // --rooms's FILE ("-": standard input); empty for one room
    // --rooms with --layout: each room's sensors in that layout, rather than
    // every layout's figures.
    bool scheduleSensors = false;
    std::string floor;  // --floor's drawing ("-": standard input); empty for a rectangle
    // --check: a layout to check on the floor rather than plan one ("-":
    // standard input), and --sensors-layer, its DXF's sensors' layer.
    std::string check;
    std::string sensorsLayer;
    // --keep: a layout whose sensors stay, the floor planned round them.
    std::string keep;
    // --avoid: things the sensors a plan places keep --avoid-distance from
    // (in `avoidUnit` as `rangeUnit` is), read as a layout's sensors are,
    // a DXF's on --avoid-layer.
    std::string avoid;
    std::string avoidLayer;
    float avoidDistance = 0.0f;
    std::string avoidUnit;
    std::vector<std::string> layers;  // --layer: the drawing's rooms' layers; empty to find them
    // --walls-layer: the layers whose walls enclose rooms where no closed
    // outline is one; --door-width: the widest gap a door leaves in them
    // (in `doorUnit` as `rangeUnit` is; 0: a door's own 1.2 m);
    // --rooms-from walls: rooms from the walls even where outlines are.
    std::vector<std::string> wallsLayers;
    float doorWidth = 0.0f;
    std::string doorUnit;
    bool roomsFromWalls = false;
    // --overlaps merge: rooms over each other are planned as their union.
    bool mergeOverlaps = false;
    // --background: the drawing's layers an SVG draws behind the plan
    // ("all" for every one); empty for none.
    std::vector<std::string> background;
    // --dimensions: each sensor dimensioned to its two walls in the SVG and PDF.
    bool dimensions = false;
    std::vector<std::string> columnsLayers;  // --columns-layer: columns drawn on layers of their own
    std::vector<std::string> namesLayers;    // --names-layer: room names on layers of their own
    std::string level;                       // --level: the indoor map's level to plan, "" for its only one
    std::vector<std::pair<std::string, std::string>> where;  // --where KEY=VALUE: the polygons kept
    // --units: the unit of a floor in a plane's coordinates whose file names
    // none ("m", "mm", "ft"...); empty when not given.
    std::string units;
    // For a floor, the unit RANGE carries ("m", "mm", "ft"...); empty for a
    // bare number, in the drawing's unit.
    std::string rangeUnit;
    // --wall-clearance: how far from every wall and column a floor's sensors
    // stand (0: anywhere on the floor), in `clearanceUnit` as `rangeUnit` is.
    float wallClearance = 0.0f;
    std::string clearanceUnit;
    // --blocked-by: what hides a floor's points from a sensor in reach.
    SightRule sight = SightRule::None;
    // --label-prefix: what a floor's sensors' labels begin with.
    std::string labelPrefix{kSensorLabelPrefix};
    // --sheet and --date: a PDF's sheet ("A4", "A3", "A1") and the date in
    // its title block (YYYY-MM-DD; "" for the drawing file's).
    std::string sheet = "A3";
    std::string date;
    // --project, --drawing-number, --revision, --designer: the PDF's title
    // block; "" for none.
    std::string project;
    std::string drawingNumber;
    std::string revision;
    std::string designer;
    // --rule: the design rule the reach was set by, by its name and as the
    // legends and title block say it; "" for none.
    std::string ruleName;
    std::string rule;

    bool toStandardOutput() const { return output.empty() || output == "-"; }
};

}  // namespace sensor_layout
