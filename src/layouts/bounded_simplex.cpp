#include "bounded_simplex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sensor_layout {
namespace {

// Below this a tableau entry counts as zero in the ratio test, and a
// reduced cost as no gain.
constexpr double kPivotTolerance = 1e-11;
constexpr double kGainTolerance = 1e-13;

}  // namespace

LinearSolution maximise(const LinearProgram& program) {
    const std::size_t n = program.variables;
    const std::size_t m = program.limits.size();
    const std::size_t columns = n + m;  // the variables, then one slack per row
    const double infinity = std::numeric_limits<double>::infinity();

    std::vector<double> tableau(m * columns, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j) tableau[i * columns + j] = program.rows[i * n + j];
        tableau[i * columns + n + i] = 1.0;
    }
    std::vector<double> upper(columns, infinity);
    for (std::size_t j = 0; j < n; ++j) upper[j] = program.upper[j];
    std::vector<double> lower(columns, 0.0);
    if (!program.lower.empty())
        for (std::size_t j = 0; j < n; ++j) lower[j] = program.lower[j];
    // Where each nonbasic column stands: at a bound, or at 0 between them
    // (a variable whose bounds straddle 0 starts there and may go either way).
    std::vector<double> at(columns, 0.0);
    std::vector<double> reduced(columns, 0.0);
    for (std::size_t j = 0; j < n; ++j) reduced[j] = program.objective[j];
    std::vector<std::size_t> basis(m);
    std::vector<double> value(m);  // of each row's basic variable
    for (std::size_t i = 0; i < m; ++i) {
        basis[i] = n + i;
        value[i] = program.limits[i];
    }
    std::vector<bool> isBasic(columns, false);
    for (std::size_t i = 0; i < m; ++i) isBasic[n + i] = true;

    LinearSolution solution;
    // Dantzig's rule while pivots make progress; after a step that moves
    // nothing, Bland's rule (first improving column, first row on a tie),
    // which cannot cycle.
    bool bland = false;
    const std::size_t budget = 20 * (m + columns) + 100;
    bool done = false;
    for (std::size_t pivot = 0; pivot < budget && !done; ++pivot) {
        std::size_t entering = columns;
        double best = 0.0;
        for (std::size_t j = 0; j < columns; ++j) {
            if (isBasic[j]) continue;
            const double up = at[j] < upper[j] ? reduced[j] : 0.0;
            const double down = at[j] > lower[j] ? -reduced[j] : 0.0;
            const double gain = std::max(up, down);
            if (gain <= kGainTolerance) continue;
            if (bland) {
                entering = j;
                break;
            }
            if (gain > best) {
                best = gain;
                entering = j;
            }
        }
        if (entering == columns) {
            solution.optimal = true;
            break;
        }
        const bool upwards = (reduced[entering] > kGainTolerance) && (at[entering] < upper[entering]);
        const double direction = upwards ? 1.0 : -1.0;
        // How far the entering variable can move: to its other bound, or
        // until a basic variable reaches one of its own.
        double step = direction > 0 ? upper[entering] - at[entering] : at[entering] - lower[entering];
        std::size_t leaving = m;
        bool leavingToUpper = false;
        for (std::size_t i = 0; i < m; ++i) {
            const double rate = direction * tableau[i * columns + entering];
            double limit = infinity;
            bool toUpper = false;
            if (rate > kPivotTolerance) {
                limit = std::max(0.0, value[i] - lower[basis[i]]) / rate;
            } else if (rate < -kPivotTolerance && upper[basis[i]] < infinity) {
                limit = std::max(0.0, upper[basis[i]] - value[i]) / -rate;
                toUpper = true;
            } else {
                continue;
            }
            if (limit < step || (limit == step && leaving != m && basis[i] < basis[leaving])) {
                step = limit;
                leaving = i;
                leavingToUpper = toUpper;
            }
        }
        if (step == infinity) break;  // no bound: not a program this solver is given
        bland = step == 0.0;
        for (std::size_t i = 0; i < m; ++i) value[i] -= direction * step * tableau[i * columns + entering];
        if (leaving == m) {
            // The entering variable crosses to its other bound; the basis stays.
            at[entering] = direction > 0 ? upper[entering] : lower[entering];
            continue;
        }
        const double start = at[entering];
        const std::size_t left = basis[leaving];
        isBasic[left] = false;
        at[left] = leavingToUpper ? upper[left] : lower[left];
        isBasic[entering] = true;
        basis[leaving] = entering;
        value[leaving] = start + direction * step;

        double* const row = &tableau[leaving * columns];
        const double scale = row[entering];
        for (std::size_t j = 0; j < columns; ++j) row[j] /= scale;
        row[entering] = 1.0;
        for (std::size_t i = 0; i < m; ++i) {
            if (i == leaving) continue;
            double* const other = &tableau[i * columns];
            const double factor = other[entering];
            if (factor == 0.0) continue;
            for (std::size_t j = 0; j < columns; ++j) other[j] -= factor * row[j];
            other[entering] = 0.0;
        }
        const double factor = reduced[entering];
        for (std::size_t j = 0; j < columns; ++j) reduced[j] -= factor * row[j];
        reduced[entering] = 0.0;
    }

    solution.x.assign(n, 0.0);
    for (std::size_t j = 0; j < n; ++j)
        if (!isBasic[j]) solution.x[j] = at[j];
    for (std::size_t i = 0; i < m; ++i)
        if (basis[i] < n) solution.x[basis[i]] = value[i];
    for (std::size_t j = 0; j < n; ++j) solution.value += program.objective[j] * solution.x[j];
    return solution;
}

}  // namespace sensor_layout
