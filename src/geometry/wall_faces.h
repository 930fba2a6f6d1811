// The faces walls enclose: the planar arrangement of wall segments (ends
// that miss each other by a hair joined, walls that meet or cross split
// where they do), its loose ends and bridges taken away, and each bounded
// face with the walls standing free inside it as its holes. How a CAD
// program finds the boundary round a picked point, for every point at once.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

struct WallSegment {
    Point a;
    Point b;
};

struct WallFace {
    Polygon outline;             // counter-clockwise
    std::vector<Polygon> holes;  // clockwise: walls standing free inside it
};

// The most points where walls cross or meet that an arrangement takes: a
// floor's walls meet a few times each, and walls drawn as a hatch of
// crossing lines would give faces by the hundred million.
inline constexpr std::size_t kMostWallMeetings = 200000;

struct WallFaces {
    std::vector<WallFace> faces;  // in an order of their own, the same for the same walls
    // The walls meet more than kMostWallMeetings times: no faces are given.
    bool tooMany = false;
    // Wall pieces that bound no face (loose ends, walls between two faces
    // on neither side of them), taken away.
    std::size_t loose = 0;
};

// The bounded faces of the walls. Points nearer each other than `snap` are
// one point, and an end nearer than it to another wall meets that wall.
WallFaces facesOfWalls(const std::vector<WallSegment>& walls, double snap);

// The ends of walls that meet no other wall (after the same joining as
// facesOfWalls), each with the way its wall runs out at it, a unit vector.
struct WallEnd {
    Point at;
    Point out;
};
std::vector<WallEnd> looseEnds(const std::vector<WallSegment>& walls, double snap);

}  // namespace sensor_layout
