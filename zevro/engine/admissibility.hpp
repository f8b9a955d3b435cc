// Stationarity and invertibility of the ARMA polynomials of a parameter
// vector by the step-down (reverse Levinson-Durbin) recursion: the polynomial
// 1 + a1 z + ... + an z^n has all its roots outside the unit circle exactly
// when every partial autocorrelation r_n, ..., r_1 that the recursion yields
// has modulus below 1.
//
// The outcome is the admissibility flag ARMAPOLY.IADMIS (1 = a tested
// polynomial failed). The recursion works in the polynomial arrays of
// ARMAPOLY (PHIFULL the polynomial being reduced, THFULL the partial
// autocorrelations) and in POLYWORK (the reversed copy), so after a test none
// of them holds the model's polynomials: the next likelihood evaluation
// rebuilds them.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

using common::VecRef;

// FIUT: clears the flag, then tests the regular AR (offset 0, P values), the
// seasonal AR (offset P, BP), the regular MA (offset P+BP, Q) and the seasonal
// MA (offset P+BP+Q, BQ) blocks of X (64 values, in), all four even when an
// earlier one failed. Orders from MODELDIMS. A seasonal block is tested as a
// polynomial in B^MQ, which is equivalent.
void FIUT(VecRef<const double> X);

// FIUG: tests 1 + X(OFF+1) z + ... + X(OFF+N) z^N; N = 0 returns at once.
// Sets the flag on failure and never clears it.
void FIUG(VecRef<const double> X, int OFF, int N);

// FIU: runs the recursion on a(1) .. a(N) of ARMAPOLY.PHIFULL, storing r_j in
// ARMAPOLY.THFULL(j), and sets the flag at the first r_j that is not of
// modulus below 1 (a value that is not a number fails as well); the orders
// below it are then not reduced.
void FIU(int N);

// JFI: POLYWORK(k) = a(M+1-k), k = 1 .. M, the reversed copy of the first M
// coefficients of ARMAPOLY.PHIFULL; M = 0 does nothing.
void JFI(int M);

}  // namespace zevro
