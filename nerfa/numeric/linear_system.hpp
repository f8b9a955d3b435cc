// Dense linear systems of the decomposition stages, solved by Gauss-Jordan
// elimination on a matrix of fixed layout.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// The layout every caller uses: 60 rows, 66 columns, stored by columns.
inline constexpr int kSysRows = 60;
inline constexpr int kSysCols = 66;
using SystemMatrix = common::Mat<double, kSysRows, kSysCols>;

// MLTSOL: solves A x = b for m right-hand sides by Gauss-Jordan elimination.
//   a  in/out  the n x n coefficients in rows and columns 1..n, the right-hand
//              sides in columns n+1..n+m (n <= 60, n + m <= 66). On return the
//              right-hand-side columns hold the solutions, row j = variable j;
//              the coefficient block is destroyed.
// The rows are taken from n down to 1, each pivot chosen along its row among
// the columns not yet used (largest magnitude above 1e-30, the first of equal
// maxima). A pivot of magnitude 1e15 or more is taken as eliminating nothing
// (its reciprocal is flushed to 0, giving a zero solution); elements below
// 1e-15 of the pivot row are flushed to 0; rows whose element in the pivot
// column is below 1e-13 are left as they stand. A row without an admissible
// pivot is left unpivoted, and the variable of the column that stays free is
// returned as 0. Nothing is reported.
void MLTSOL(common::MatRef<double> a, int n, int m);

}  // namespace nerfa
