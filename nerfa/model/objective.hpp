// The objective function of the estimation: the scaled innovations of the
// ARMA model of the working series and their sum of squares.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// Largest number of residuals: NW - PF + QF with NW <= 650 and QF <= 27.
inline constexpr int kMaxResiduals = kMaxRows + kMaxFullPoly;

// CALCFX: objective at the search vector X(1..N) (N = NX of MODELSPEC).
//   F   out  sum of squares of the scaled residuals A(1..NA)
//   NA  in   number of residuals, NW - PF + QF
//   A   out  the residuals: for TYPE 1 (conditional) A(1..QF) = 0 and the
//            rest the innovations; for TYPE 0 (exact) A(1..QF) the estimated
//            pre-sample innovations, and every residual multiplied by the scale
//            factor DETB^(0.5/(NW - PF)) of the determinant of the pre-sample
//            cross products. F / FACT^2 is the plain sum of squares.
// Reads and writes MODELSPEC (coefficients of the blocks that changed since
// the previous call when INIT < 2, ARF, MAF, FACT) and SERIESINFO (NFUNC is
// read: 0 or less, or INIT 2, starts a new search; CFFLAG set once a common
// factor of the regular AR and MA blocks is noted, with the listing line
// "  AR AND MA HAVE COMMON FACTORS" unless OUT is 2; EVALMODE 1 turns that test
// off). W(1..NW) of DIFFSERIES is the series. A singular pre-sample matrix
// stops the run after " DETB ZERO OR NEGATIVE". The value is always 0.
//
// When a product lag of the seasonal and regular factors falls on a lag of the
// regular factor (MQ <= P or MQ <= Q with a seasonal factor on that side), the
// full polynomials are true products and every pre-sample column is treated
// as a full column.
int CALCFX(int N, common::VecRef<const double> X, double& F, int NA, common::VecRef<double> A);

}  // namespace nerfa
