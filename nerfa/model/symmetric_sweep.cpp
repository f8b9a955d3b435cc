/*
 * Inverts a matrix in place by Gauss-Jordan steps: sweeping each of the n pivots once leaves the
 * inverse, and a final copy makes it exactly symmetric.
 */
#include "nerfa/model/symmetric_sweep.hpp"

#include <cmath>

namespace nerfa {

void sweep_pivot(common::MatRef<double> a, int n, int k, double skip) {
    const double piv = a(k, k);
    // Setting the pivot to 1 before the division leaves 1 / piv there, so no second matrix is
    // needed.
    a(k, k) = 1.0;
    for (int j = 1; j <= n; ++j) a(k, j) /= piv;
    for (int i = 1; i <= n; ++i) {
        if (i == k) continue;
        const double f = a(i, k);
        if (std::abs(f) < skip) continue;
        a(i, k) = 0.0;
        for (int j = 1; j <= n; ++j) a(i, j) -= f * a(k, j);
    }
}

void symmetrise_from_upper(common::MatRef<double> a, int n) {
    for (int j = 1; j <= n; ++j)
        for (int i = j + 1; i <= n; ++i) a(i, j) = a(j, i);
}

}  // namespace nerfa
