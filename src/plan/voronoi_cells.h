// Each sensor's Voronoi cell clipped to the room: the part of the floor for
// which that sensor is the nearest. The farthest point of the floor from its
// nearest sensor is the farthest cell vertex from its cell's sensor, which
// makes this an exact check of coverage rather than a sampled estimate.
#pragma once

#include <cstddef>
#include <vector>

namespace sensor_layout {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Cell {
    std::vector<Point> vertices;  // convex, counter-clockwise
    double farthest = 0.0;        // largest distance of a vertex from the sensor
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

// Area of the part of the convex polygon within `radius` of `centre`.
double polygonDiscArea(const std::vector<Point>& polygon, Point centre, double radius);

struct CellCoverage {
    double farthest = 0.0;  // the farthest point of the floor from its nearest sensor
    Point farthestPoint;
    double coveredShare = 0.0;  // 0..1
    bool fullyCovered = false;
};

// Coverage of the floor by sensors that each reach `radius`, from their cells.
CellCoverage cellCoverage(const std::vector<Point>& sensors, double length, double breadth, double radius);

// The same farthest distance by brute force over a lattice of points
// (each against every sensor), for tests: never above the true value.
double latticeFarthest(const std::vector<Point>& sensors, double length, double breadth, int steps);

}  // namespace sensor_layout
