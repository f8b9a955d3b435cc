// The bounded search parameters of the ARMA blocks: the map from the
// coefficients of one block to its search parameters and back (with the real
// inverse roots of the block), and the standard errors of the coefficients
// from the covariance of the search parameters.
//
// A block c(1..n) (n <= 3) stands for 1 - c(1) L - ... - c(n) L^n with L = B
// or B^MQ, the internal sign of MODELSPEC. The blocks follow one another in
// the search vector: regular AR at 1..P, seasonal AR at P+1..P+BP, regular MA
// at P+BP+1..P+BP+Q, seasonal MA up to NX = P+BP+Q+BQ.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// TRANS1: search parameters X(I1..I2) of the block c(1..N) (N = I2 - I1 + 1,
// 1 to 3), pulled inside [0.95 BL + 0.05 BU, 0.05 BL + 0.95 BU].
//   C       in/out  the coefficients; a boundary value 1 of the last coefficient
//                   of order 2 or 3 is replaced by 0.9999999 before the map
//   X       out     positions I1..I2 written
//   BL, BU  in      bounds of every position
// A value raised to the lower end of the window writes
// " PARAMETER SET AWAY FROM BOUNDARY,I=" and the position (I2) on the listing;
// one lowered to the upper end is moved silently.
void TRANS1(common::VecRef<double> C, int N, common::VecRef<double> X, common::VecRef<const double> BL,
            common::VecRef<const double> BU, int I1, int I2);

// TRANSC: coefficients C(1..n) of the block at X(I0+1..I2), n = I2 - I0, and
// the real inverse roots of the block (the roots of x^n - c1 x^(n-1) - ... - cn).
//   NR  out  number of real inverse roots: n, or 0 for a complex pair of order 2,
//            or 1 for order 3 with one real root
//   R   out  R(1..NR); left as it was for a complex pair of order 2
// The order-3 root is found by Newton steps on the depressed cubic (at most
// 11); when they do not settle, a blank line and "  CUBIC ITERATIONS EXCEEDED"
// go on the listing and the last iterate is used.
void TRANSC(common::VecRef<const double> X, int I0, int I2, common::VecRef<double> C, int& NR,
            common::VecRef<double> R);

// VAR: standard errors SE(1..N) of the coefficients of the block at X(I1..I2)
// from the 10 x 10 covariance COV of the search parameters, as sqrt(g' V g)
// with g the gradient of the block's coefficient map at X (the derivatives of
// the map of TRANSC, for every order). Only the lower triangle of COV (row >=
// column) is read: the driver turns the search's correlations into
// covariances there, and the upper triangle may still hold correlations.
void VAR(common::VecRef<const double> X, common::MatRef<const double> COV, int N, common::VecRef<double> SE,
         int I1, int I2);

// covariance_of_estimates: turns the correlations CORR(1..NPAR, 1..NPAR) of the
// search parameters into their covariances CORR(i, j)·SE(i)·SE(j), in place.
// A parameter that the search held (IFIX(i) = 1: given so, or pinned at a
// bound) is known, not estimated: its row and column become 0, whatever
// marker the search left in them, so that VAR forms the standard errors of
// its block from the free parameters alone.
void covariance_of_estimates(int NPAR, common::VecRef<const int> IFIX, common::VecRef<const double> SE,
                             common::MatRef<double> CORR);

// coefficient_held: true when coefficient k (1..N) of the block whose search
// parameters are X(I1..I1+N-1) moves with no free parameter, so that it has no
// standard error: the last coefficient is its own search parameter, each of the
// others moves with every parameter of the block.
bool coefficient_held(common::VecRef<const int> IFIX, int N, int I1, int k);

}  // namespace nerfa
