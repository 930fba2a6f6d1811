#include "floor_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "covering_bounds.h"
#include "fewest_search.h"
#include "floor_clearance.h"
#include "floor_placement.h"
#include "floor_starts.h"
#include "floor_thinning.h"
#include "floor_validation.h"
#include "sight_layout.h"
#include "straight_corners.h"

namespace sensor_layout {
namespace {

// Sensors are placed for a reach this much short of the real one, so that
// turning them back into the drawing's coordinates keeps them covering.
constexpr double kPlacementMargin = 1e-9;

// Sensors kept from the walls are kept this much farther, for the same reason.
constexpr double kClearanceMargin = 1e-7;

// Sensors are written to this step of the drawing's unit (a micrometre in
// a drawing in metres) where that keeps them on the floor: short numbers,
// exact in any reader.
constexpr double kWrittenSteps = 1e6;

// How much short of the reach staggered rows and thinned floors aim,
// besides the step sensors are written to.
constexpr double kRowMargin = 1e-6;

// A room laid out with at most this many sensors is searched for fewer
// from clusters of its floor: kClusterStarts starts a count, each moved up
// to kClusterSteps times per effort, over points kSamplesPerReach to a
// reach apart.
constexpr std::size_t kSmallRoom = 30;
constexpr std::size_t kClusterStarts = 5;
constexpr int kClusterSteps = 400;
constexpr double kSamplesPerReach = 8;

// A start over the floor's bounds may hold this many times the sensors a
// layout may have (most of them off a floor that fills little of its box).
constexpr double kStartsPerAllowedSensor = 16;

// Offsets of the staggered rows tried, in fractions of a step along and
// across the rows.
// The exact point cover's steps at effort 2, doubled each level above.
constexpr std::uint64_t kProofSteps = 100000;

constexpr double kAlongOffsets[] = {0.0, 1.0 / 3, 2.0 / 3};
constexpr double kAcrossOffsets[] = {0.0, 0.5};

// The centre of the smallest circle round the outline, when that circle is
// within `radius`. The corners are taken in a fixed shuffled order (the
// same on every platform): in a drawing's order round the room, the
// incremental search would take time with the square of their number.
std::optional<Point> oneDiscCentre(const Polygon& outline, double radius) {
    std::vector<Point> corners = withoutRepeats(outline);
    if (corners.empty()) return std::nullopt;
    std::uint32_t state = 2463534242U;
    for (std::size_t i = corners.size(); i > 1; --i) {
        state = state * 1664525U + 1013904223U;
        std::swap(corners[i - 1], corners[(state >> 8) % i]);
    }
    const Point centre = smallestCircleCentre(corners);
    for (const Point p : corners) {
        if (!(distance(centre, p) <= radius)) return std::nullopt;
    }
    return centre;
}

// A clearance at its very limit (exactly half a corridor's width, or a
// corner's most) leaves no room for the margin placing keeps beyond it: it
// is then met to within this share of itself, a third of a micrometre at a
// metre, below the step sensors are written to.
constexpr double kClearanceSlack = 4e-7;

FloorLayout planKeeping(const Floor& floor, double radius, PlanLayout layout, int effort,
                        std::uint64_t maxSensors, double wallClearance, const Floor* ground, SightRule sight,
                        const FloorSearching& searching) {
    FloorLayout result;
    // Bounded on the ground, which lies within the real floor, so that the
    // bound is a proof for the floor as drawn.
    // Effort past the default goes to the proof as well: points of the
    // floor covered exactly, twice the steps each level.
    const std::uint64_t proofSteps = effort >= 2 ? kProofSteps << std::min(effort - 2, 8) : 0;
    std::vector<Point> proofDiscs;
    result.lowerBound = floorLowerBound(ground != nullptr ? *ground : floor, radius,
                                        &result.lowerBoundWitness, proofSteps, &proofDiscs);
    if (layout == PlanLayout::Report || result.lowerBound > maxSensors) {
        result.shortfall = FloorShortfall::TooMany;
        return result;
    }
    const Frame frame = longestWallFrame(floor.outline);
    // The search works on the walls as they run, without the corners that
    // do not turn (a wall traced with thousands, say): each point asked
    // about then meets a wall once, not once a corner. What it finds is
    // checked on the floor as drawn below.
    // And rounded once in its own frame, so that where the floor lies and
    // how it was written (in metres, or in longitude and latitude) give the
    // search the same numbers: what it lays then covers the floor as drawn
    // for a reach short of the real one by twice what rounding moved (once
    // for the walls, once for a sensor moved back onto the floor).
    const Floor turnedFloor = turned(floor, frame);
    const Box turnedBounds = boxOf(turnedFloor.outline);
    const double size =
        std::max(turnedBounds.right - turnedBounds.left, turnedBounds.top - turnedBounds.bottom);
    const RoundedFloor roundedFloor = roundedInFrame(turnedFloor, size);
    const RoundedFloor roundedGround =
        ground != nullptr ? roundedInFrame(turned(*ground, frame), size) : RoundedFloor{};
    const Floor local = withoutStraightCorners(roundedFloor.floor);
    const Floor localGround = ground != nullptr ? withoutStraightCorners(roundedGround.floor) : Floor{};
    const Box bounds = boxOf(local.outline);
    // The most rounding may move a corner, not how far it did: the floor
    // written another way is searched at the same reach.
    const double moved = std::sqrt(0.5) * std::max(roundedFloor.step, roundedGround.step);
    const double placedRadius = radius * (1 - kPlacementMargin) - 2 * moved;
    const double clearance = wallClearance > 0 ? wallClearance * (1 + kClearanceMargin) : 0.0;
    const Placement here{local, clearance, wallTolerance(bounds), ground != nullptr ? &localGround : nullptr};
    const bool rectangle = local.columns.empty() && isRectangle(withoutRepeats(local.outline));
    // Rows and thinned layouts cover with no room to spare: they aim a
    // little short, so that neither the check nor writing them out leaves a
    // hair uncovered.
    const double shortRadius = placedRadius * (1 - kRowMargin) - 1 / kWrittenSteps;
    const auto failed = [&](const Completed& completed, Point point) {
        result.sensors.clear();
        result.shortfall = completed.how == Completion::OutOfReach        ? FloorShortfall::OutOfReach
                           : completed.how == Completion::AtRoundingLimit ? FloorShortfall::AtRoundingLimit
                           : completed.how == Completion::Uncertified     ? FloorShortfall::Uncertified
                                                                          : FloorShortfall::TooMany;
        result.outOfReach = point;
        return result;
    };

    // Every start is moved where sensors may stand, completed where it
    // leaves floor out of reach and, for the fewest, thinned; the smallest
    // wins. Starts laid over the floor's bounds would be far too many for a
    // thin floor across a wide box: such a floor starts from sensors at its
    // farthest points alone.
    const double boxSensors = std::ceil((bounds.right - bounds.left) / (std::sqrt(2.0) * placedRadius)) *
                              std::ceil((bounds.top - bounds.bottom) / (std::sqrt(2.0) * placedRadius));
    const bool boxStarts = boxSensors <= kStartsPerAllowedSensor * static_cast<double>(maxSensors);
    std::vector<std::vector<Point>> candidates{boxStarts ? squareGrid(bounds, placedRadius)
                                                         : std::vector<Point>{}};
    if (layout == PlanLayout::Fewest && boxStarts) {
        candidates.push_back(boundingRectangleFewest(bounds, placedRadius, effort, maxSensors, rectangle));
        for (const double along : kAlongOffsets) {
            for (const double across : kAcrossOffsets) {
                candidates.push_back(staggeredRows(bounds, shortRadius, along, across));
            }
        }
        // A floor of several rectangles: each fitted as a rectangle is.
        for (const bool across : {false, true}) {
            const std::vector<Box> parts = rectangleParts(local, across);
            if (parts.size() > 1)
                candidates.push_back(rectanglesFewest(local, parts, placedRadius, effort, maxSensors));
        }
    }
    // A floor within one disc: one sensor at the smallest circle's centre,
    // which rows and grids round a small room miss.
    if (const std::optional<Point> centre = oneDiscCentre(local.outline, placedRadius)) {
        candidates.push_back({*centre});
    }
    for (std::vector<Point>& sensors : candidates) sensors = standing(sensors, here, placedRadius);
    std::vector<std::vector<Point>> covering;
    for (std::vector<Point>& sensors : candidates) {
        if (sensors.size() > maxSensors) continue;
        const Completed completed =
            coverTheRest(here, sensors, placedRadius, maxSensors, radius, wallClearance);
        if (completed.how == Completion::Covered) {
            covering.push_back(std::move(sensors));
        } else if (completed.how != Completion::TooMany) {
            // Out of reach of every spot a sensor may stand on: no start can do better.
            return failed(completed, frame.outOf(completed.point));
        }
    }
    if (covering.empty()) return failed({Completion::TooMany, {}}, {});
    // The smallest start wins, for the fewest once every start is thinned:
    // the one with the most sensors to spare may end with the fewest.
    std::stable_sort(covering.begin(), covering.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const auto tell = [&](std::size_t sensors) {
        if (searching) searching(sensors);
    };
    tell(covering.front().size());
    if (layout == PlanLayout::Fewest) {
        for (std::vector<Point>& sensors : covering)
            thin(local, sensors, placedRadius, effort, [](Point) { return true; });
        std::stable_sort(covering.begin(), covering.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    }
    // A large floor that is not a rectangle (whose own search has thinned
    // it) is thinned further by moving its sensors, as the rectangle's are.
    if (layout == PlanLayout::Fewest && effort > 0 && covering.front().size() > kSensorsPerEffort &&
        covering.front().size() <= kFloorThinnedUpTo && !rectangle) {
        relaxAndThin(here, covering.front(), placedRadius, shortRadius);
    }
    // A small room's rows and grids lay sensors where a wall or a corner
    // wastes much of their reach: fewer may cover it, each where a cluster
    // of its floor is. From the fewest the bound allows up, each count is
    // started from the clusters of the floor's points (the k-centre
    // problem's start, from several points) and moved to close its gaps; the
    // first that covers is the fewest found.
    if (layout == PlanLayout::Fewest && effort > 0 && !rectangle && covering.front().size() <= kSmallRoom &&
        covering.front().size() > std::max<std::uint64_t>(result.lowerBound, 1)) {
        const std::vector<Point> samples = floorSamples(local, placedRadius / kSamplesPerReach);
        std::vector<Point> firsts{{(bounds.left + bounds.right) / 2, (bounds.bottom + bounds.top) / 2}};
        const Polygon corners = withoutRepeats(local.outline);
        for (std::size_t i = 0; i < corners.size() && firsts.size() < kClusterStarts; ++i)
            firsts.push_back(corners[i]);
        bool fewer = false;
        for (std::size_t k = static_cast<std::size_t>(std::max<std::uint64_t>(result.lowerBound, 1));
             k < covering.front().size() && !fewer; ++k) {
            tell(k);
            for (const Point first : firsts) {
                std::vector<Point> sensors = standing(clusterCentres(samples, k, first), here, placedRadius);
                if (sensors.size() == k &&
                    relaxToCover(here, sensors, placedRadius, shortRadius, kClusterSteps * effort)) {
                    covering.front() = std::move(sensors);
                    fewer = true;
                    break;
                }
            }
        }
    }
    const std::vector<Point>& best = covering.front();
    // Back in the drawing's coordinates, checked there at the full reach and
    // clearance; a sensor moved or added where rounding left one too near a
    // wall or a hair of floor uncovered.
    const Floor& standOn = ground != nullptr ? *ground : floor;
    const auto stands = [&](Point p) {
        return wallClearance > 0 ? standsClear(p, standOn, wallClearance) : onFloor(p, standOn, 0.0);
    };
    const Placement there{floor, clearance, 0.0, ground};
    const Placement onto{floor, 0.0, wallTolerance(boxOf(floor.outline)), ground};
    for (const Point p : best) {
        const Point exact = frame.outOf(p);
        const Point rounded{std::round(exact.x * kWrittenSteps) / kWrittenSteps,
                            std::round(exact.y * kWrittenSteps) / kWrittenSteps};
        if (stands(rounded)) {
            result.sensors.push_back(rounded);
        } else if (stands(exact)) {
            result.sensors.push_back(exact);
        } else if (wallClearance <= 0) {
            // A rounding's width off the floor as drawn: back onto it.
            result.sensors.push_back(ontoFloor(exact, onto));
        } else if (const std::optional<Point> spot = nearestClearSpot(exact, standOn, clearance, radius)) {
            result.sensors.push_back(*spot);
        }
    }
    const Completed completed =
        coverTheRest(there, result.sensors, radius, maxSensors, radius, wallClearance);
    if (completed.how != Completion::Covered) return failed(completed, completed.point);
    // The discs that proved the bound cover the floor the bound was taken
    // on: where the search found more, they are the layout, each moved
    // where it may stand and any floor they then leave out covered.
    if (layout == PlanLayout::Fewest && !proofDiscs.empty() && proofDiscs.size() < result.sensors.size()) {
        std::vector<Point> proved;
        for (const Point p : proofDiscs) {
            if (stands(p)) {
                proved.push_back(p);
            } else if (wallClearance <= 0) {
                proved.push_back(ontoFloor(p, onto));
            } else if (const std::optional<Point> spot = nearestClearSpot(p, standOn, clearance, radius)) {
                proved.push_back(*spot);
            }
        }
        const std::uint64_t most = result.sensors.size() - 1;
        if (coverTheRest(there, proved, radius, most, radius, wallClearance).how == Completion::Covered &&
            proved.size() < result.sensors.size() && std::all_of(proved.begin(), proved.end(), stands)) {
            result.sensors = std::move(proved);
        }
    }
    // Sensors added on a wall may stand a rounding's width outside it: only
    // a clearance is held to exactly.
    if (wallClearance > 0 && !std::all_of(result.sensors.begin(), result.sensors.end(), stands)) {
        return failed({Completion::AtRoundingLimit, {}}, result.sensors.front());
    }
    // Failures above are in straight lines; from here the rule applies.
    result.sight = sight;
    if (!sightMatters(floor, sight)) {
        result.coverage = floorCoverage(floor, result.sensors, radius);
    } else {
        // Covered in straight lines; now by line of sight: for the fewest,
        // from spots chosen greedily for what they see, and from that
        // layout, each completed and thinned; the fewer wins (the straight
        // one on a tie).
        const bool thinned = layout == PlanLayout::Fewest && effort > 0;
        std::vector<Point> chosen;
        SeenLayout other;
        other.how = Completion::TooMany;
        if (thinned) {
            chosen = sightStart(there, radius, sight);
            tell(chosen.size());
            other = coverInSight(there, chosen, radius, sight, maxSensors, true);
        }
        const bool greedyCovers = other.how == Completion::Covered;
        // Columns that block leave slivers behind each, which the straight
        // layout gets a sensor for one by one: given up once it holds a
        // quarter as many again as the greedy one, which thinning seldom
        // brings back.
        const std::uint64_t most =
            greedyCovers ? std::min<std::uint64_t>(maxSensors, chosen.size() + chosen.size() / 4)
                         : maxSensors;
        std::vector<Point> straight = result.sensors;
        const SeenLayout seen = coverInSight(there, straight, radius, sight, most, thinned);
        if (seen.how == Completion::Covered && !(greedyCovers && chosen.size() < straight.size())) {
            result.sensors = std::move(straight);
            result.coverage = seen.coverage;
        } else if (greedyCovers) {
            result.sensors = std::move(chosen);
            result.coverage = other.coverage;
        } else {
            // An uncertified layout's figures name its farthest point.
            result.coverage = seen.coverage;
            return failed({seen.how, seen.point}, seen.point);
        }
    }
    // Nothing is told covered that its certificate does not show so.
    if (!result.coverage.fullyCovered)
        return failed({Completion::Uncertified, result.coverage.farthestPoint},
                      result.coverage.farthestPoint);
    return result;
}

}  // namespace

FloorLayout planFloor(const Floor& floor, double radius, PlanLayout layout, int effort,
                      std::uint64_t maxSensors, double wallClearance, const Floor* ground, SightRule sight,
                      const FloorSearching& searching) {
    FloorLayout planned =
        planKeeping(floor, radius, layout, effort, maxSensors, wallClearance, ground, sight, searching);
    // At its limit a clearance may also find no spot at all: a clearance of
    // half a corridor's width, given as a 32-bit float, is a rounding wider
    // than the corridor's half in the drawing's doubles. Met within the
    // slack, it is allowed; a clearance truly too large fails again.
    const bool atLimit = planned.shortfall == FloorShortfall::AtRoundingLimit ||
                         planned.shortfall == FloorShortfall::OutOfReach;
    if (atLimit && wallClearance > 0) {
        FloorLayout slack = planKeeping(floor, radius, layout, effort, maxSensors,
                                        wallClearance * (1 - kClearanceSlack), ground, sight, searching);
        if (slack.shortfall == FloorShortfall::None || planned.shortfall == FloorShortfall::AtRoundingLimit)
            return slack;
    }
    return planned;
}

}  // namespace sensor_layout
