// Reading a layout to check: sensor-plan's own CSV and JSON as it writes
// them, and a DXF's sensors as CAD programs draw them (blocks with
// attributes, circles seen from below, points).
#include "layout_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sensor_layout {
namespace {

struct Expected {
    Point at;
    const char* room;
    const char* label;
    const char* where;
};

// Compares in the order read, so a sensor out of place fails like a wrong one. An ASSERT ends only
// this helper, not the test that called it; checking the count first keeps the indexing below
// within the sensors read.
void expectSensors(const GivenLayout& layout, const std::vector<Expected>& expected) {
    ASSERT_EQ(layout.problem, "");
    ASSERT_EQ(layout.sensors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // No tolerance is passed, so the numbers in the tables must be those the text gives, to
        // the last digit: 13.40017410383237 is not to come back rounded.
        EXPECT_EQ(layout.sensors[i].at, expected[i].at);
        EXPECT_EQ(layout.sensors[i].room, expected[i].room);
        EXPECT_EQ(layout.sensors[i].label, expected[i].label);
        EXPECT_EQ(layout.sensors[i].where, expected[i].where);
    }
}

TEST(LayoutReader, ReadsEachCsvSensorPlanWrites) {
    const struct {
        const char* name;
        const char* text;
        std::vector<Expected> sensors;
    } cases[] = {
        {"a rectangle's",
         "x,y\n4.285714,3.3333335\n8.5,-2\n",
         {{{4.285714, 3.3333335}, "", "", "line 2"}, {{8.5, -2}, "", "", "line 3"}}},
        {"a floor's, a name quoted with its comma and quote",
         "room,x,y,label\r\n\"Hall, \"\"east\"\"\",12000,0.5,S-001\r\nWC,3,4,S-002\r\n",
         {{{12000, 0.5}, "Hall, \"east\"", "S-001", "line 2"}, {{3, 4}, "WC", "S-002", "line 3"}}},
        {"the device schedule, with its counts after",
         "label,room,x,y,range,wallClearance\nS-001,Office,1,2,7.5,0\n\nroom,sensors\nOffice,1\ntotal,1\n",
         {{{1, 2}, "Office", "S-001", "line 2"}}},
        {"columns in another order and case, a byte order mark, no last line end",
         "\xEF\xBB\xBFLabel,Y,X\nA,2,1",
         {{{1, 2}, "", "A", "line 2"}}},
        {"no header", "1,2\n+3,4e3\n", {{{1, 2}, "", "", "line 1"}, {{3, 4000}, "", "", "line 2"}}},
        {"a floor in longitude and latitude's",
         "room,longitude,latitude,label\nHall,13.40017410383237,52.50002376799412,S-001\n",
         {{{13.40017410383237, 52.50002376799412}, "Hall", "S-001", "line 2"}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The second argument is the layer to take a drawing's sensors from; a CSV has none, so it
        // stays empty.
        const GivenLayout layout = readGivenLayout(each.text, "");
        // The kind is compared as text; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(layout.kind, "CSV");
        expectSensors(layout, each.sensors);
    }
    EXPECT_EQ(readGivenLayout("x,y\n1,2\n", "").sensors[0].label, "");  // a label column is optional
}

// Each problem names the line it was met on, so that a user can find it in a long file.
TEST(LayoutReader, SaysWhatIsNoCsvLayout) {
    EXPECT_EQ(readGivenLayout("name,range,length,breadth\nA,7.5,10,6\n", "").problem,
              "its header (line 1) names no x and y columns (nor longitude and latitude): a layout's CSV is "
              "x,y, or room,x,y,label as "
              "sensor-plan writes it");
    EXPECT_EQ(readGivenLayout("x,y\n1,2\n3,north\n", "").problem,
              "line 3: \"north\" is no coordinate of a sensor");
    // Number parsers such as strtod accept "inf", so this row checks that a coordinate has to be
    // finite.
    EXPECT_EQ(readGivenLayout("x,y\n1,inf\n", "").problem, "line 2: \"inf\" is no coordinate of a sensor");
    // The limit holds for the size of a coordinate whatever its sign: -2e10 is refused as 2e10
    // would be. The first sensor, at 1, 2, is well within it.
    const GivenLayout far = readGivenLayout("x,y\n1,2\n-2e10,0\n", "");
    EXPECT_EQ(far.problem, "the sensor at line 3 lies beyond 10^10, where no floor does");
    EXPECT_TRUE(far.sensors.empty());  // none of a file refused, not even the first
}

TEST(LayoutReader, ReadsEachRoomsSensorsFromJson) {
    // The floor's JSON as sensor-plan writes it: points elsewhere (the
    // outline, the witness, the farthest point) are no sensors.
    const char* floor = R"({"unit": "m", "rooms": [
      {"name": "A", "outline": [[0, 0], [4, 0], [4, 3]], "columns": [[[1, 1], [2, 1], [2, 2]]],
       "lowerBoundWitness": [[0, 0]], "coverage": {"farthestPoint": [4, 3]},
       "sensors": [[1, 1.5], [3, 1.5]], "labels": ["S-001", "S-002"]},
      {"name": "B", "sensors": [], "labels": []},
      {"name": "C", "sensors": [[-2, 5e-1]], "labels": ["X"]}],
      "total": {"rooms": 3}})";
    // Room B has no sensors and adds nothing, so C's sensor directly follows A's two. The count in
    // the place starts again in each room, which makes C's "sensor 1" and not "sensor 3".
    const GivenLayout layout = readGivenLayout(floor, "");
    EXPECT_STREQ(layout.kind, "JSON");
    expectSensors(layout, {{{1, 1.5}, "A", "S-001", "sensor 1 of the room \"A\""},
                           {{3, 1.5}, "A", "S-002", "sensor 2 of the room \"A\""},
                           {{-2, 0.5}, "C", "X", "sensor 1 of the room \"C\""}});
    // A rectangle's, its sensors at the top.
    expectSensors(readGivenLayout(R"({"grid": {"sensors": 2}, "sensors": [[4.5, 3], [9, 3]]})", ""),
                  {{{4.5, 3}, "", "", "sensor 1"}, {{9, 3}, "", "", "sensor 2"}});
    // Three numbers are refused rather than cut to the first two.
    EXPECT_EQ(readGivenLayout(R"({"rooms": [{"name": "A", "sensors": [[1, 2, 3]]}]})", "").problem,
              "sensor 1 is not given as [x, y]");
    // This is well-formed JSON of another kind, and it gets a different message from text that is
    // no JSON at all, as below.
    EXPECT_EQ(readGivenLayout(R"({"type": "FeatureCollection", "features": []})", "").problem,
              "it holds no \"sensors\": a layout's JSON is sensor-plan's own");
    // Bytes are counted from 1. The text is 11 bytes long and ends inside the array, so the fault
    // is at byte 12, one past its end.
    EXPECT_EQ(readGivenLayout("{\"rooms\": [", "").problem, "it is no JSON at byte 12");
}

// Group code and value lines, as CAD programs write them.
std::string dxf(std::initializer_list<std::pair<int, const char*>> groups) {
    std::string text;
    for (const auto& [code, value] : groups) {
        std::string number = std::to_string(code);
        // The code is set right in three columns: 0 becomes two blanks and "0", 210 gets none. The
        // min keeps the unsigned subtraction from wrapping round to a huge count of blanks if a
        // code has more than three digits.
        text += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "\n" + value + "\n";
    }
    return text;
}

// Five entities, each with its handle in group 5 and its layer in group 8. The first INSERT is
// followed by its ATTRIBs up to the SEQEND; they have positions of their own, 0, 0, which must not
// replace the INSERT's 1200, 800. The fire layer is spelt in three ways, and the circle on A-FURN
// belongs to neither reading below.
const std::string kDetectors =
    dxf({{0, "SECTION"}, {2, "ENTITIES"},  {0, "INSERT"}, {5, "A1"},     {8, "sensors"}, {66, "1"},
         {2, "SENSOR"},  {10, "1200"},     {20, "800"},   {0, "ATTRIB"}, {8, "sensors"}, {10, "0"},
         {20, "0"},      {1, "S-007"},     {2, "LABEL"},  {0, "ATTRIB"}, {8, "sensors"}, {10, "0"},
         {20, "0"},      {1, "Meeting 1"}, {2, "ROOM"},   {0, "SEQEND"}, {8, "sensors"}, {0, "CIRCLE"},
         {5, "B2"},      {8, "E-Fire"},    {10, "-2000"}, {20, "300"},   {30, "0"},      {40, "100"},
         {210, "0"},     {220, "0"},       {230, "-1"},   {0, "POINT"},  {5, "C3"},      {8, "e-fire"},
         {10, "50"},     {20, "60"},       {0, "INSERT"}, {5, "D4"},     {8, "E-FIRE"},  {2, "SD"},
         {10, "7"},      {20, "8"},        {0, "CIRCLE"}, {5, "E5"},     {8, "A-FURN"},  {10, "1"},
         {20, "1"},      {40, "400"},      {0, "ENDSEC"}, {0, "EOF"}});

TEST(LayoutReader, TakesADrawingsSensorsAsDrawn) {
    // Without a layer: sensor-plan's own, the SENSOR block's INSERTs with
    // their attributes.
    const GivenLayout own = readGivenLayout(kDetectors, "");
    EXPECT_STREQ(own.kind, "DXF");
    // Only A1 is an INSERT of SENSOR; D4 inserts the block SD and so is left out. The values
    // tagged LABEL and ROOM become the label and the room.
    expectSensors(own, {{{1200, 800}, "Meeting 1", "S-007", "handle A1"}});
    // On a layer, in any case: a circle seen from below (its centre's x
    // mirrored), a point and another block's INSERT, in the drawing's order.
    expectSensors(
        readGivenLayout(kDetectors, "e-fire"),
        {{{2000, 300}, "", "", "handle B2"}, {{50, 60}, "", "", "handle C3"}, {{7, 8}, "", "", "handle D4"}});
    // The drawing has sensors, but none on this layer: the result is a problem naming the layer,
    // not an empty layout.
    EXPECT_EQ(readGivenLayout(kDetectors, "E-SMOKE").problem,
              "nothing on the layer \"E-SMOKE\" is a sensor: an INSERT, a POINT or a CIRCLE");
    const std::string none = dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}});
    // With no layer given there is none to name, so the message points to the option that chooses
    // one.
    EXPECT_EQ(readGivenLayout(none, "").problem,
              "it holds no INSERT of the block \"SENSOR\": name the layer its sensors are drawn on with "
              "--sensors-layer");
}

}  // namespace
}  // namespace sensor_layout
