// A sensor plan: the grid of sensors for a room, either the calculator's own
// layout or the smallest grid that covers the floor, with its coverage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coverage.h"
#include "layout.h"

namespace sensor_layout {

enum class PlanLayout {
    Report,   // the calculator's positions along each side
    Covering  // the smallest centred grid that leaves no floor uncovered
};

struct PlanInput {
    float range = 0.0f;
    float length = 0.0f;
    float breadth = 0.0f;
    PlanLayout layout = PlanLayout::Report;
    std::uint64_t maxSensors = 100000;
};

struct Plan {
    PlanInput input;
    RoomLayout counts;      // the calculator's figures for the room
    std::vector<float> xs;  // sensor positions along the length
    std::vector<float> ys;  // and along the breadth; the sensors are every pair
    float spacingX = 0.0f;  // spacing of the planned grid
    float spacingY = 0.0f;
    Coverage coverage;          // of the planned grid
    CoveringGrid fullCoverage;  // the smallest grid that covers the floor
};

struct PlanOutcome {
    Plan plan;
    std::string error;  // why no plan could be made; empty when it was
};

// Inputs must be finite and above 0 (the caller checks and names them).
PlanOutcome makePlan(const PlanInput& input);

}  // namespace sensor_layout
