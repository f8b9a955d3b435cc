// One pivot of the in-place Gauss-Jordan inversion of a symmetric matrix,
// pivots on the diagonal in natural order without interchanges. The
// objective function and the search invert their cross-product matrices this
// way and test the running product of the pivots themselves.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// Eliminates with pivot k (the current a(k, k), which must not be 0) over the
// n x n matrix a; after pivots 1..n the matrix holds the inverse. A row whose
// element in the pivot column is below `skip` in magnitude is left unchanged
// in that step (skip 0 leaves none).
void sweep_pivot(common::MatRef<double> a, int n, int k, double skip);

// Copies the upper triangle of the n x n matrix a into its lower triangle.
void symmetrise_from_upper(common::MatRef<double> a, int n);

}  // namespace nerfa
