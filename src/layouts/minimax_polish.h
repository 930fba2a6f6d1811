// An exact local step on a layout's reach: each corner of each sensor's
// clipped cell is a function of the sensors (a room corner, a wall crossing a
// bisector, the centre of a circle through three sensors), so the farthest
// distance of the floor from its nearest sensor is, near a layout, the
// largest of a few smooth functions. A step linearises them round the layout
// and solves min t subject to corner distance <= t within a trust region (a
// small linear program), then keeps the step only when the exact farthest
// distance falls. Unlike moving each sensor to its cell's smallest circle,
// this moves the sensors together, and converges where that one stalls.
#pragma once

#include <vector>

#include "geometry.h"

namespace sensor_layout {

// The farthest point of [0, length] x [0, breadth] from its nearest sensor,
// from cells clipped against every sensor: the measure the steps lower.
double layoutReach(const std::vector<Point>& sensors, double length, double breadth);

// Moves `sensors` (kept in the room) by at most `steps` exact steps, stopping
// early at a local optimum or once the reach is at most `goal`; returns the
// reach of the layout left in `sensors`, never more than it started with.
double polishReach(std::vector<Point>& sensors, double length, double breadth, int steps, double goal);

}  // namespace sensor_layout
