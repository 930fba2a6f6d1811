// Plans of rooms whose walls carry corners a hair off their line, as
// published indoor maps draw a corridor with a node at every door: each
// plan the program would write must cover its floor when judged by exact
// predicates on a fine lattice, and each room must be planned.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "floor_layout.h"
#include "sight_oracle.h"

namespace sensor_layout {
namespace {

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

struct RoomCase {
    const char* name;
    Polygon outline;  // counter-clockwise
    std::vector<Polygon> columns;
    double radius;
    SightRule rule;
    // Planned as it is, not given door nodes and placed about: a room read
    // from longitude and latitude at seven decimals into its local plane.
    bool asRead = false;
    // The most sensors its plan may take, when known: a layout given up
    // for a sliver left unseen makes way for one of many more.
    std::size_t most = 0;
};

// Rooms of a map at seven decimals of a degree (nodes on straight walls a
// rounding of up to half a centimetre off them), as read into metres.
// Their first layouts left slivers by such nodes unseen, which the whole
// certificate found and the windows it was built by did not.
const Polygon kMapL = {{-3.7401658632263608, 8.806980060931453},   {-3.4809457341719718, 6.8548030665766202},
                       {-3.2587571279889933, 5.1577400989690254},  {-3.1384049991697109, 4.2371111647048743},
                       {-2.6662545809977973, 0.68769838287091756}, {-1.4905089806054042, -8.2191094999029115},
                       {-1.3146102305056959, -9.4835878483913909}, {-0.1481250984370559, -9.3283009404230981},
                       {0.59250040164645312, -9.2284737182299068}, {1.1572273551499483, -9.1619222766974531},
                       {3.7309011275607786, -8.8180735541476665},  {3.527229692831213, -7.2319295516343924},
                       {3.1198865903803199, -4.1483768931366551},  {2.6107073257836904, -0.35494165153785673},
                       {2.5459026611503139, 0.12201072982626483},  {1.4905115397084161, 8.1414657599907354},
                       {1.3146128473578043, 9.4835875364064659},   {0.14812538914800122, 9.3283008127798404},
                       {-1.3794176528547584, 9.1175543228332625},  {-2.0830132142626181, 9.0288188730015637},
                       {-2.1663337410490242, 9.0177269387188019},  {-2.2033650842491466, 9.0066350152787784},
                       {-2.4162953180771027, 8.9844511329363588},  {-3.4439151175533498, 8.8513478337103457},
                       {-3.7401658632263608, 8.806980060931453}};
const Polygon kMapU = {
    {1.7917979049738579, -6.7197607147944494},   {2.7609021584634093, -5.8853528748953856},
    {4.6293900376029695, -4.2721638663748465},   {4.9082687308243838, -4.0385295307105258},
    {5.215035254807562, -3.7715188558400974},    {6.3444935477669153, -2.792479550012124},
    {4.873406038619243, -1.0680391727460512},    {4.5666391037517267, -0.71202562400767766},
    {3.4232354425315146, 0.62302534993390291},   {1.1224859823696969, 3.3042535020283808},
    {0.71811208369710366, 3.7826470189004948},   {-0.062747646976615612, 4.694932416504277},
    {-1.7917932022323404, 6.7086359796360604},   {-2.0706716209043101, 6.4638765741397997},
    {-2.14039123151586, 6.3971240090504669},     {-4.6224103561494854, 4.2610426445178833},
    {-5.0128405274918126, 3.9161546097680695},   {-5.4311586128035927, 3.5601412038100624},
    {-5.737925252817889, 3.2931311639948646},    {-6.3444866363721726, 2.7813619952351019},
    {-5.6891229368049867, 2.0137063977741181},   {-5.4451044903067674, 1.7244448944989959},
    {-4.5178341290302528, 0.64527706457645639},  {-4.2807874987924501, 0.3782664869465332},
    {-0.85058059357280713, -3.6380162562474312}, {0.95516056983247588, -5.7518483452509273},
    {1.2270676684952593, -6.0633603859716398},   {1.7917979049738579, -6.7197607147944494}};
const Polygon kMapCorridor = {
    {9.4216639490063745, 2.6238326529834675},   {8.3782900994754694, 3.0556016137103899},
    {6.9906029569025803, 3.6423646754807373},   {5.9159280212595551, 4.0852047868691983},
    {5.2064339165007487, 4.384121905083993},    {5.1438314979903987, 4.4062639118212346},
    {1.345951727329429, 6.000489055617038},     {0.41734936255360128, 6.3769034482603768},
    {-0.56342162806134588, 6.797601944775753},  {-4.7682158729846122, 8.5468226502615821},
    {-5.112529299748811, 7.7275677890627676},   {-6.9488681484098729, 3.3102342698459055},
    {-7.6896641895060736, 1.5610145466933374},  {-7.7940016749190688, 1.306381297378022},
    {-8.1696166523757494, 0.38748740211898725}, {-8.4200266471003893, -0.1992761591287186},
    {-9.4216668370068586, -2.6127564422379068}, {-6.8654010704764881, -3.6866459058865835},
    {-3.5683394450794319, -5.0594525034735494}, {1.8780736407313776, -7.3290103989142228},
    {4.7682206396538955, -8.546821245087143},   {5.237738740115307, -7.4286488154807868},
    {5.6655218470502069, -6.4101155011761604},  {5.853329040582163, -5.9451328997427639},
    {6.1141723600900635, -5.3251560904280248},  {6.1350398208972079, -5.2698010183092245},
    {6.802798624687374, -3.6755749180735058},   {6.8758347348364408, -3.4984386835446588},
    {8.2217856554264266, -0.26570233239926028}, {9.4216639490063745, 2.6238326529834675}};
// Two rooms of a level of such a map whose layouts the certificate passed
// and the lattice did not: a sensor standing on a wall, the node ahead of
// it bending the next wall a hair into the room, leaves a sliver past the
// node that probes a hair out of it took to be seen.
const Polygon kMapNode = {
    {-34.319415672856927, -133.31000457692818}, {-39.505362818502171, -136.13640693173861},
    {-42.261248161771221, -137.6386264213352},  {-43.062220155516712, -138.08372833054074},
    {-42.369868915078243, -139.36342239971793}, {-40.062028805384628, -143.62535933326762},
    {-37.998544885356694, -147.44218438695816}, {-36.518781278770298, -146.62987193854116},
    {-32.765071298782459, -144.58239763863099}, {-32.507131099666836, -144.43773897038426},
    {-29.255728640494489, -142.66845166725025}, {-30.525046024747713, -140.30936686328613},
    {-30.864435540737908, -139.68621230484825}, {-31.529638724285704, -138.4621586460409},
    {-31.67896998337098, -138.18396463211599},  {-34.319415672856927, -133.31000457692818}};
const Polygon kMapGrazing = {
    {-156.46988612946868, -12.972428595987282}, {-156.4698843529157, -12.916789976160121},
    {-156.44947189663486, -11.370036962979309}, {-156.42226182010143, -9.5117078853105035},
    {-156.37466136815414, -6.7965446827102607}, {-156.36785451106718, -6.195647787890441},
    {-156.31343804684914, -2.5902668405538822}, {-156.29983571783626, -1.7445602215413651},
    {-154.88799962915803, -1.7668604966407875}, {-150.25880601952929, -1.8337709662700936},
    {-146.05044826375922, -1.9006645383826606}, {-145.64997531477934, -1.900676457269459},
    {-142.86024132355601, -1.9452694733361489}, {-142.8874319396314, -3.3139787773978391},
    {-142.88743453522588, -3.4030005730333253}, {-142.89423681541575, -3.9037479695818851},
    {-142.90783553888343, -4.7049437243977676}, {-142.91463587601837, -5.138924774775167},
    {-142.98264190917817, -9.5677570542644279}, {-143.00305010756605, -11.11451012802944},
    {-143.02344435382903, -12.182771055356191}, {-143.057459796763, -14.820040693223909},
    {-145.76574877618603, -14.77544998810601},  {-147.53733614883026, -14.742013801780249},
    {-150.45604358382997, -14.697414166057857}, {-151.76606834076119, -14.686246046766826},
    {-151.90860958685454, -14.675113906963645}, {-153.65304645138619, -14.652804073126092},
    {-154.55580950402964, -14.64164796117343},  {-156.49708913607552, -14.608203181553709},
    {-156.46988612946868, -12.972428595987282}};

const RoomCase kRooms[] = {
    {"corridor", rectangle(0, 0, 30, 2.4), {}, 1.0, SightRule::WallsAndColumns},
    {"office", rectangle(0, 0, 13, 7), {}, 3.75, SightRule::WallsAndColumns},
    {"l_room", {{0, 0}, {14, 0}, {14, 3.5}, {3.5, 3.5}, {3.5, 11}, {0, 11}}, {}, 1.0, SightRule::Walls},
    {"u_hall",
     {{0, 0}, {16, 0}, {16, 9}, {13, 9}, {13, 3}, {3, 3}, {3, 9}, {0, 9}},
     {},
     2.0,
     SightRule::WallsAndColumns},
    {"hall_columns",
     rectangle(0, 0, 20, 12),
     {rectangle(5, 4, 5.4, 4.4), rectangle(10, 6, 10.4, 6.4), rectangle(14.6, 4, 15, 4.4)},
     2.5,
     SightRule::WallsAndColumns},
    {"map_l", kMapL, {}, 1.0, SightRule::WallsAndColumns, true, 46},
    {"map_u", kMapU, {}, 1.0, SightRule::WallsAndColumns, true, 37},
    {"map_corridor", kMapCorridor, {}, 3.75, SightRule::WallsAndColumns, true, 9},
    {"map_node", kMapNode, {}, 1.0, SightRule::WallsAndColumns, true},
    {"map_grazing", kMapGrazing, {}, 1.0, SightRule::WallsAndColumns, true},
};

struct Placing {
    double angle;
    Point offset;
    double quantum;  // what the corners are rounded to
};

const Placing kPlacings[] = {{0.0, {0, 0}, 0.0},
                             {0.4636476, {1e5, -3e4}, 0.0},
                             {2.2, {-713.25, 4210.5}, 0.0},
                             {0.3217506, {0, 0}, 0.0111},
                             {4.1, {5e4, 2e3}, 0.0111}};

void PrintTo(const RoomCase& room, std::ostream* out) { *out << room.name; }

class EveryPlan : public testing::TestWithParam<RoomCase> {};

TEST_P(EveryPlan, OfTheRoomWithDoorNodesCoversItsFloor) {
    const RoomCase& room = GetParam();
    for (std::size_t placing = 0; placing < (room.asRead ? 1 : std::size(kPlacings)); ++placing) {
        for (std::uint32_t seed = 1; seed <= (room.asRead ? 1U : 3U); ++seed) {
            const Placing& at = kPlacings[placing];
            Floor floor{room.asRead
                            ? room.outline
                            : oracle::withDoorNodes(room.outline, seed, 6, at.angle, at.offset, at.quantum),
                        {}};
            for (const Polygon& column : room.columns)
                floor.columns.push_back(
                    oracle::withDoorNodes(column, seed, 0, at.angle, at.offset, at.quantum));
            const std::string where = "placing " + std::to_string(placing) + ", seed " + std::to_string(seed);
            const FloorLayout layout =
                planFloor(floor, room.radius, PlanLayout::Fewest, 1, 100000, 0.0, nullptr, room.rule);
            ASSERT_EQ(layout.shortfall, FloorShortfall::None) << where;
            ASSERT_TRUE(layout.coverage.fullyCovered) << where;
            ASSERT_LE(layout.coverage.farthest, room.radius) << where;
            if (room.most > 0) {
                EXPECT_LE(layout.sensors.size(), room.most) << where;
            }
            const std::optional<Point> unseen = oracle::unseenPoint(
                floor, layout.sensors, room.radius, room.rule == SightRule::WallsAndColumns,
                // Finer on a map's rooms, whose slivers are thinnest.
                room.radius / (room.asRead ? 20 : 12));
            EXPECT_FALSE(unseen) << where << ": (" << unseen->x << ", " << unseen->y << ") unseen";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SightOracle, EveryPlan, testing::ValuesIn(kRooms),
                         [](const testing::TestParamInfo<RoomCase>& each) {
                             return std::string(each.param.name);
                         });

// The judge itself, on cases decided by the drawing: a wall hides, a
// corner passed through and a wall run along do not, and a sensor on a
// wall sees only its own side.
TEST(SightOracle, TheJudgeSeesAsTheDrawingSays) {
    const Floor l{{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {}};
    const oracle::Judge judged = oracle::judge(l, true);
    const struct {
        Point s;
        Point p;
        bool sees;
    } cases[] = {
        {{1, 1}, {11, 2}, true},       // across the arm
        {{11, 2}, {4, 6}, false},      // behind the reflex corner
        {{7, 1}, {3, 5}, true},        // through the reflex corner (5, 3) exactly
        {{8, 1}, {3, 5}, false},       // through the wall at (5.5, 3)
        {{0, 0.5}, {0.5, 6.5}, true},  // from the wall x = 0, into the room
        {{5, 3}, {4, 6}, true},        // from the reflex corner itself
        {{12, 1.5}, {6, 2.9}, true},   // from the far wall along the arm
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judged.sees({c.s.x, c.s.y}, {c.p.x, c.p.y}), c.sees)
            << "(" << c.s.x << ", " << c.s.y << ") -> (" << c.p.x << ", " << c.p.y << ")";
    }
}

}  // namespace
}  // namespace sensor_layout
