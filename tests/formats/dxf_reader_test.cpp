// The DXF reader on small drawings written out here: what it takes from
// them, and what it says of files that are no ASCII DXF.
#include "dxf_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace sensor_layout {
namespace {

// Group code and value lines, as CAD programs write them (codes right
// aligned, CR LF from Windows ones).
std::string dxf(std::initializer_list<std::pair<int, const char*>> groups, const char* end = "\n") {
    std::string text;
    for (const auto& [code, value] : groups) {
        std::string number = std::to_string(code);
        // Code 0 gets two spaces, 70 one and 999 none. The min keeps the unsigned subtraction from
        // wrapping round to a huge count of spaces, should a code have more than three digits.
        text += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + end + value + end;
    }
    return text;
}

// The same drawing is read with LF and with CR LF line ends and has to give equal values both
// times. A carriage return left on a value would show in the comparisons of the layer, the handle
// and the text.
TEST(DxfReader, ReadsPolylinesTextsAndTheUnit) {
    for (const char* end : {"\n", "\r\n"}) {
        const DxfDrawing drawing = readDxf(dxf({{999, "written by hand"},
                                                {0, "SECTION"},
                                                {2, "HEADER"},
                                                {9, "$ACADVER"},
                                                {1, "AC1015"},
                                                {9, "$INSUNITS"},
                                                {70, "4"},
                                                {0, "ENDSEC"},
                                                {0, "SECTION"},
                                                {2, "ENTITIES"},
                                                {0, "LWPOLYLINE"},
                                                {5, "2F"},
                                                {8, "Rooms"},
                                                {90, "3"},
                                                {70, "1"},
                                                {10, "0.0"},
                                                {20, "0"},
                                                {10, "4000"},
                                                {20, "0"},
                                                {42, "0.5"},
                                                {10, "4000"},
                                                {20, "3000.25"},
                                                {0, "MTEXT"},
                                                {8, "Rooms"},
                                                {10, "100"},
                                                {20, "200"},
                                                {3, "{\\fArial|b1;Meeting"},
                                                {1, "}\\PRoom \\S1^2;"},
                                                {0, "ENDSEC"},
                                                {0, "EOF"}},
                                               end));
        // An empty problem means the drawing was read. It is asserted ahead of the values, so a
        // refusal shows the reader's own message and ends the test before anything is indexed.
        ASSERT_EQ(drawing.problem, "");
        // Code 70 is read by where it stands: after $INSUNITS it is the drawing's unit, here 4,
        // while in the LWPOLYLINE it holds the flags, whose 1 makes the room closed.
        EXPECT_EQ(drawing.units, 4);
        ASSERT_EQ(drawing.polylines.size(), 1U);
        const DxfPolyline& room = drawing.polylines[0];
        EXPECT_EQ(room.layer, "Rooms");
        EXPECT_EQ(room.handle, "2F");
        EXPECT_EQ(room.line, 21U);
        EXPECT_TRUE(room.closed);
        EXPECT_EQ(room.corners, (Polygon{{0, 0}, {4000, 0}, {4000, 3000.25}}));
        // A 42 belongs to the corner given just before it, here the second, and so bends the wall
        // from (4000, 0) to (4000, 3000.25). Corners without one get 0, which keeps bulges as long
        // as corners.
        EXPECT_EQ(room.bulges, (std::vector<double>{0, 0.5, 0}));
        ASSERT_EQ(drawing.texts.size(), 1U);
        // The text comes in two pieces, the code 3 one first and the code 1 one joined to its end,
        // so the brace opened in the first closes in the second. The font switch and the braces
        // go, \P turns into a space and the stacked \S1^2; into 1/2.
        EXPECT_EQ(drawing.texts[0].text, "Meeting Room 1/2");
        EXPECT_EQ(drawing.texts[0].at, (Point{100, 200}));
    }
}

// Texts as the drawing shows them: a TEXT justified at its second point
// and turned, one fitted between its two, an MTEXT's paragraphs hung from
// its middle by its attachment and turned by its axis.
TEST(DxfReader, ReadsHowATextIsShown) {
    // Only the codes that matter to each text are given, so the expected rows also fix the
    // defaults: without 50 the rotation is 0, and without 72 and 73 both justifications are 0.
    const DxfDrawing drawing = readDxf(dxf({{0, "SECTION"},
                                            {2, "ENTITIES"},
                                            {0, "TEXT"},
                                            {8, "Notes"},
                                            {10, "1"},
                                            {20, "2"},
                                            {40, "0.25"},
                                            {1, "Lobby"},
                                            {50, "90"},
                                            {72, "2"},
                                            {73, "3"},
                                            {11, "5"},
                                            {21, "6"},
                                            {0, "TEXT"},
                                            {8, "Notes"},
                                            {10, "0"},
                                            {20, "0"},
                                            {40, "1"},
                                            {1, "Fitted"},
                                            {72, "5"},
                                            {11, "10"},
                                            {21, "0"},
                                            {0, "TEXT"},
                                            {8, "Notes"},
                                            {10, "7"},
                                            {20, "8"},
                                            {40, "-0.5"},
                                            {1, "Plain"},
                                            {0, "MTEXT"},
                                            {8, "Notes"},
                                            {10, "3"},
                                            {20, "4"},
                                            {40, "0.5"},
                                            {71, "5"},
                                            {11, "0"},
                                            {21, "1"},
                                            {1, "Store\\PRoom {\\H2;B}"},
                                            {0, "ENDSEC"},
                                            {0, "EOF"}}));
    ASSERT_EQ(drawing.problem, "");
    ASSERT_EQ(drawing.texts.size(), 4U);
    // Here at stays the first point (10, 20), while anchor is the point the text is justified at.
    // Lobby takes its second point, (5, 6). Fitted runs from (0, 0) to (10, 0) and is anchored
    // midway at (5, 0), its 72 of 5 becoming a centred 1. Plain's height of -0.5 is read as 0.5.
    // The MTEXT's attachment 5 is the middle centre, so horizontal 1 and vertical 2.
    const struct {
        Point at;
        Point anchor;
        double height;
        double rotation;
        int horizontal;
        int vertical;
        std::vector<std::string> lines;
        const char* text;
    } expected[] = {
        {{1, 2}, {5, 6}, 0.25, 90, 2, 3, {"Lobby"}, "Lobby"},
        {{0, 0}, {5, 0}, 1, 0, 1, 0, {"Fitted"}, "Fitted"},
        {{7, 8}, {7, 8}, 0.5, 0, 0, 0, {"Plain"}, "Plain"},
        {{3, 4}, {3, 4}, 0.5, 90, 1, 2, {"Store", "Room B"}, "Store Room B"},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        const DxfText& text = drawing.texts[k];
        EXPECT_EQ(text.at, expected[k].at) << k;
        EXPECT_EQ(text.anchor, expected[k].anchor) << k;
        EXPECT_EQ(text.height, expected[k].height) << k;
        // Compared with a small tolerance, because the MTEXT's 90 degrees are not written in the
        // drawing but worked out from its axis (0, 1).
        EXPECT_DOUBLE_EQ(text.rotation, expected[k].rotation) << k;
        EXPECT_EQ(text.horizontal, expected[k].horizontal) << k;
        EXPECT_EQ(text.vertical, expected[k].vertical) << k;
        // Lines keep an MTEXT's paragraphs apart, where text joins them with a space. The \H2;
        // inside the braces changes neither of them, nor the height of 0.5 checked above.
        EXPECT_EQ(text.lines, expected[k].lines) << k;
        EXPECT_EQ(text.text, expected[k].text) << k;
    }
}

// What the model reaches, for notes to go clear of it: every entity's
// points (a dimension's, a line's far end) and the header's box, but not an
// empty drawing's ±1e20 nor paper space.
TEST(DxfReader, KnowsWhatTheModelReaches) {
    // Each argument serves as both x and y of its header corner. The lambda returns the extent by
    // value, so it outlives the temporary drawing it is taken from.
    const auto drawn = [](const char* low, const char* high) {
        return readDxf(dxf({{0, "SECTION"}, {2, "HEADER"},  {9, "$EXTMIN"},  {10, low},    {20, low},
                            {30, "0"},      {9, "$EXTMAX"}, {10, high},      {20, high},   {30, "0"},
                            {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},  {8, "A-WALL"},
                            {10, "-5"},     {20, "2"},      {11, "30"},      {21, "-7.5"}, {0, "TEXT"},
                            {8, "A-ANNO"},  {67, "1"},      {10, "900"},     {20, "900"},  {1, "title"},
                            {0, "ENDSEC"},  {0, "EOF"}}))
            .extent;
    };
    // With its low corner above its high one, the header's box holds nothing and the LINE alone
    // counts: from (-5, 2) to (30, -7.5), so the far end gives the right and the bottom. Were the
    // text marked 67 as paper space taken in, right and top would be 900.
    const Box lines = drawn("1e20", "-1e20");
    EXPECT_EQ((std::vector<double>{lines.left, lines.bottom, lines.right, lines.top}),
              (std::vector<double>{-5, -7.5, 30, 2}));
    // This header box reaches beyond the line on all four sides, so it is the whole answer, still
    // without the 900 of the paper space text.
    const Box header = drawn("-100", "40");
    EXPECT_EQ((std::vector<double>{header.left, header.bottom, header.right, header.top}),
              (std::vector<double>{-100, -100, 40, 40}));
}

TEST(DxfReader, SaysWhatIsNotAnAsciiDxf) {
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22),
         "it is a binary DXF drawing: save it as an ASCII DXF"},
        {std::string("AC1032\0\0\0\0\0\x01", 12),
         "it is a DWG drawing: save it as an ASCII DXF (R12 to R2018)"},
        {"name,range,length,breadth\nHall,3,10,10\n", "line 1 should hold a group code, a number"},
        {"", "it is not a DXF drawing (no SECTION at its start)"},
        {dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LWPOLYLINE"}, {8, "Rooms"}, {10, "1,5"}, {20, "2"}}),
         "line 10 should hold a number, not \"1,5\""},
        {dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}}) + "ten\n",
         "line 9 should hold a group code, a number"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(readDxf(each.text).problem, each.problem) << each.text.substr(0, 12);
}

// One room on Rooms, a bulge on its first wall and a name ending in an
// escaped character.
std::string oneRoom(const char* bulge, const char* name = "Caf\\U+00E9") {
    return dxf({{0, "SECTION"},
                {2, "ENTITIES"},
                {0, "LWPOLYLINE"},
                {8, "Rooms"},
                {70, "1"},
                {10, "0"},
                {20, "0"},
                {42, bulge},
                {10, "4"},
                {20, "0"},
                {10, "4"},
                {20, "3"},
                {0, "TEXT"},
                {8, "Rooms"},
                {10, "1"},
                {20, "1"},
                {1, name},
                {0, "ENDSEC"},
                {0, "EOF"}});
}

TEST(DxfReader, BulgesAnArcCanHave) {
    // The limit holds for the size of the bulge and includes 10^6 itself, so -1000000 passes. A
    // tiny 1e-300 is no problem either. Both nan and -inf are refused by a message of their own,
    // apart from 1e308, which is finite but too large.
    const struct {
        const char* bulge;
        const char* problem;
    } cases[] = {
        {"0.5", ""},
        {"1e-300", ""},
        {"-1000000", ""},
        {"nan", "line 16 holds the bulge \"nan\", which is not a number"},
        {"-inf", "line 16 holds the bulge \"-inf\", which is not a number"},
        {"1e308", "line 16 holds the bulge \"1e308\", beyond any arc's (at most 10^6)"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(readDxf(oneRoom(each.bulge)).problem, each.problem) << each.bulge;
    // \U+ at the very end of a text, and a byte order mark before the drawing.
    const DxfDrawing read = readDxf("\xEF\xBB\xBF" + oneRoom("0"));
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.texts.size(), 1U);
    // The escape's four hex digits are the last characters of the value, so the reader has to take
    // them right up to the end of the text. The seven characters \U+00E9 become the one letter.
    EXPECT_EQ(read.texts[0].text, "Caf\u00e9");
}

TEST(DxfReader, ADrawingCutShortIsRefusedWhereverItIsCut) {
    const std::string whole = dxf({{0, "SECTION"},
                                   {2, "HEADER"},
                                   {9, "$INSUNITS"},
                                   {70, "6"},
                                   {0, "ENDSEC"},
                                   {0, "SECTION"},
                                   {2, "TABLES"},
                                   {0, "TABLE"},
                                   {2, "LAYER"},
                                   {0, "ENDTAB"},
                                   {0, "ENDSEC"}}) +
                              oneRoom("0.5");
    // The uncut drawing has to read without a problem first; otherwise the refusals in the loop
    // would prove nothing about the cuts.
    ASSERT_EQ(readDxf(whole).problem, "");
    // This is the place just after EOF, without the line end that follows. Shorter pieces are
    // refused, and the one of exactly this length is read, so the last line end may be missing.
    const std::size_t end = whole.rfind("EOF") + 3;
    // Each cut is tried byte by byte, since many leave a piece that still looks valid: a 10 cut to
    // 1, or 0.5 cut to 0. Such a drawing must be refused, not read with a wrong value.
    for (std::size_t cut = 0; cut < end; ++cut) {
        const DxfDrawing read = readDxf(whole.substr(0, cut));
        EXPECT_FALSE(read.problem.empty()) << cut;
        // The first 40 bytes run through the " 70" under $INSUNITS. Up to there any problem will
        // do, as an empty file, for one, is said to be no DXF drawing at all; after that the
        // message has to say the drawing was cut short.
        if (cut > 40) {
            EXPECT_NE(read.problem.find("it was cut short; save or copy the whole drawing again"),
                      std::string::npos)
                << cut << ": " << read.problem;
        }
    }
    EXPECT_EQ(readDxf(whole.substr(0, end)).problem, "");
    // The last ENDSEC is cut off between two groups, so no line is broken and only the open
    // section tells. The sections before the room have 11 groups and the room 17 up to there, 28 *
    // 2 = 56 lines.
    EXPECT_EQ(
        readDxf(whole.substr(0, whole.rfind("  0\nENDSEC"))).problem,
        "the drawing ends at line 56 before the end of its ENTITIES section: it was cut short; save or copy "
        "the whole drawing again");
}

TEST(DxfReader, LayerNamesCompareAsCadProgramsDo) {
    EXPECT_TRUE(sameLayer("Rooms", "ROOMS"));
    EXPECT_TRUE(sameLayer("A-AREA-IDEN", "a-area-iden"));
    EXPECT_FALSE(sameLayer("Rooms", "Room"));
    // The ä is the same on both sides and the other letters differ only in case, so it is the
    // added 2 that keeps these two apart.
    EXPECT_FALSE(sameLayer("Räume", "RäUME2"));
}

}  // namespace
}  // namespace sensor_layout

namespace sensor_layout {
namespace {

// Walls as lines and arcs, and doors as blocks placed: what rooms found
// from walls are read from.
TEST(DxfReader, ReadsLinesArcsAndHowAnInsertPlacesItsBlock) {
    // Block and entities each hold a LINE, to show that the two are kept apart, and the MINSERT
    // carries a value of its own for each scale, count and spacing, so that two codes swapped
    // would be noticed.
    const DxfDrawing drawing = readDxf(
        dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"},   {2, "DOOR"},     {10, "10"},  {20, "-2"},
             {0, "LINE"},    {8, "0"},      {10, "10"},     {20, "-2"},      {11, "10"},  {21, "-1"},
             {0, "ENDBLK"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "A1"},
             {8, "A-WALL"},  {10, "1.5"},   {20, "2"},      {30, "0"},       {11, "7"},   {21, "-3"},
             {31, "0"},      {0, "ARC"},    {8, "A-WALL"},  {10, "4"},       {20, "5"},   {40, "2"},
             {50, "10"},     {51, "100"},   {210, "0"},     {220, "0"},      {230, "-1"}, {0, "MINSERT"},
             {8, "A-DOOR"},  {2, "DOOR"},   {10, "3"},      {20, "4"},       {41, "2"},   {42, "-1"},
             {50, "30"},     {70, "2"},     {71, "3"},      {44, "5"},       {45, "6"},   {0, "ENDSEC"},
             {0, "EOF"}}));
    ASSERT_EQ(drawing.problem, "");
    // Only the LINE and the ARC of the ENTITIES section count here. The door's line stays with its
    // block, and the MINSERT goes to inserts.
    ASSERT_EQ(drawing.others.size(), 2U);
    const DxfOther& line = drawing.others[0];
    EXPECT_EQ(line.type, "LINE");
    EXPECT_EQ(line.handle, "A1");
    EXPECT_EQ(line.at, (Point{1.5, 2}));
    EXPECT_EQ(line.to, (Point{7, -3}));
    // Seen from below, the arc's centre is mirrored and it runs from
    // 180 - 100 to 180 - 10 degrees.
    const DxfOther& arc = drawing.others[1];
    EXPECT_EQ(arc.at, (Point{-4, 5}));
    EXPECT_EQ(arc.radius, 2);
    EXPECT_EQ(arc.startAngle, 80);
    EXPECT_EQ(arc.endAngle, 170);
    ASSERT_EQ(drawing.inserts.size(), 1U);
    const DxfInsert& insert = drawing.inserts[0];
    EXPECT_EQ(insert.block, "DOOR");
    EXPECT_EQ(insert.at, (Point{3, 4}));
    EXPECT_EQ(insert.scaleX, 2);
    EXPECT_EQ(insert.scaleY, -1);
    EXPECT_EQ(insert.rotation, 30);
    EXPECT_EQ(insert.columns, 2);
    EXPECT_EQ(insert.rows, 3);
    EXPECT_EQ(insert.columnSpacing, 5);
    EXPECT_EQ(insert.rowSpacing, 6);
    // A scaleY of -1 does not set this flag; the flip stays in the scale. Nor does the arc's 230
    // of -1 carry over to the insert after it, which gives no direction of its own.
    EXPECT_FALSE(insert.mirrored);
    ASSERT_EQ(drawing.blocks.size(), 1U);
    // The base is kept beside the block's lines and not taken off them: the line still ends at
    // (10, -1) as written, not at (0, 1). Whoever places the block has to subtract the base.
    EXPECT_EQ(drawing.blocks[0].base, (Point{10, -2}));
    ASSERT_EQ(drawing.blocks[0].others.size(), 1U);
    EXPECT_EQ(drawing.blocks[0].others[0].to, (Point{10, -1}));
}

}  // namespace
}  // namespace sensor_layout
