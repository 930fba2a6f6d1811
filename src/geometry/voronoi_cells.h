// Each sensor's Voronoi cell clipped to the room: the part of the floor for
// which that sensor is the nearest. The farthest point of the floor from its
// nearest sensor is the farthest cell vertex from its cell's sensor, which
// makes this an exact check of coverage rather than a sampled estimate.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "geometry.h"
#include "progress.h"

namespace sensor_layout {

struct Cell {
    Polygon vertices;       // convex, counter-clockwise
    double farthest = 0.0;  // largest distance of a vertex from the sensor
    Point farthestPoint;
};

// The cells of `sensors` within the floor [0, length] x [0, breadth].
// Sensors at the same place share the floor: the first of them gets the
// cell, the others an empty one. Each cell is the room cut by the bisector
// with every sensor that can reach it; sensors are found through a bucket
// grid, so the work grows with the number of sensors, not its square.
// Every cell is built on its own, so degenerate layouts (grids, where four
// sensors share a vertex, or sensors in a line) need no special care.
std::vector<Cell> voronoiCells(const std::vector<Point>& sensors, double length, double breadth);

// The same cells one at a time, in the sensors' order, none kept: `visit`
// gets the sensor's index, its cell, and the cell's farthest vertex from it
// and that distance. A sensor at the place of an earlier one gets no call.
using CellVisitor = std::function<void(std::size_t, const Polygon&, double, Point)>;
void forEachCell(const std::vector<Point>& sensors, double length, double breadth, const CellVisitor& visit);

// For each sensor, the others no farther than `reach` from it, nearest first.
std::vector<std::vector<std::size_t>> sensorsWithin(const std::vector<Point>& sensors, double reach,
                                                    double length, double breadth);

// The cells as forEachCell visits them, each cut only by the sensors `near`
// lists for it: the cell itself where those hold every sensor within twice
// its reach, and a larger one otherwise, whose reach is never less. A layout
// that moves little from step to step can keep its lists for several steps.
void forEachCellAmong(const std::vector<Point>& sensors, const std::vector<std::vector<std::size_t>>& near,
                      double length, double breadth, const CellVisitor& visit);

// Coverage of the floor by sensors that each reach `radius`, from their
// cells; `progress`, when given, hears how many sensors' cells are done.
Coverage cellCoverage(const std::vector<Point>& sensors, double length, double breadth, double radius,
                      ListProgress* progress = nullptr);

}  // namespace sensor_layout
