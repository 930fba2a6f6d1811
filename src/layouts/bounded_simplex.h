// A small dense linear program solver for the search's local steps: the
// primal simplex method with bounds on the variables, from the origin, which
// the programs it is given always admit. Pure double arithmetic in a
// fixed order, so the same program gives the same answer on every platform.
#pragma once

#include <cstddef>
#include <vector>

namespace sensor_layout {

// Maximise objective · x subject to rows · x <= limits and
// lower <= x <= upper, where every limit is at least 0 and every lower bound
// at most 0 (so x = 0 is feasible). A variable free to move either way is one
// column, not two, which keeps the tableau a third smaller for the polish.
struct LinearProgram {
    std::size_t variables = 0;
    std::vector<double> objective;  // one per variable
    std::vector<double> upper;      // one per variable; infinity for none
    std::vector<double> rows;       // row after row, `variables` each
    std::vector<double> limits;     // one per row, each >= 0
    std::vector<double> lower;      // one per variable, each <= 0; empty for all 0
};

struct LinearSolution {
    std::vector<double> x;  // feasible, up to rounding
    double value = 0.0;     // objective · x
    // False when the pivot budget ran out first (x is then feasible but
    // perhaps not the best) or when the objective has no bound.
    bool optimal = false;
};

LinearSolution maximise(const LinearProgram& program);

}  // namespace sensor_layout
