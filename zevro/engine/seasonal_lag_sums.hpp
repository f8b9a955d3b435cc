// Sums of the last row of the transition, A(i) w(i), over the lags that a
// multiplicative seasonal AR polynomial can fill.
//
// A is the transition row, A(i) = -a_(r+1-i) with a_k the coefficient of B^k
// of the AR polynomial (position i belongs to lag r + 1 - i), r = NRDIM and
// e = NXSTATE of MODELDIMS, MQ of DIFFSPEC. For a polynomial
// (1 + ... B^NP)(1 + ... B^(NB MQ)) only the lags 1 .. NP and j MQ .. j MQ + NP
// (j = 1 .. NB) can be non-zero; the sums visit those positions alone, the
// seasonal blocks j = 1 .. NB first, then the regular one. When NP >= MQ - 1
// the blocks touch or overlap and every position of the range is taken once
// instead. A coefficient outside the blocks is never read, so A must be the
// row of such a product. The fast recursion passes NB = BP, NP = P; the
// filters in levels BP + BD and P + D.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ARPA: S := S + sum over the positions of 1 .. r of A(i) w(i), the source
// w(k), k = 1 .. r, chosen by (C1 tested first):
//   C1 != 0    WORKMAT(e+k, C1+C2)
//   MODE 1     ARMAPOLY.COV(1, k), the first row of the covariance
//   MODE 2     POLYWORK(e+k)
//   MODE 3     ARMAPOLY.THFULL(e+k)
//   MODE 4     ARMAPOLY.PHIFULL(e+k)
//   otherwise  ARMAPOLY.COV(COL+1, e+k)
void ARPA(common::VecRef<const double> A, double& S, int MODE, int COL, int C1, int C2, int NB, int NP);

// ARPAQ: the lags 1 .. M of the sum, paired with a state-like vector:
// S := S + sum over the positions i > r - M of A(i) w(i - r + M), where
// w(k) = ARMAPOLY.THFULL(k) for MODE 2 and ARMAPOLY.COV(k, COL) otherwise.
// M = 0 adds nothing.
void ARPAQ(common::VecRef<const double> A, double& S, int MODE, int COL, int NB, int NP, int M);

// ARPAP: the lags M+1 .. r of the sum, paired with observed values: with
// n = r - M, S := S + sum over the positions i <= n of A(i) w(i), where
// w(k) = REGMAT(T - n + k, K+1+COL) and K = max(ICONCE, NREGCOL) (lag L takes
// the value at T + M + 1 - L). M = r adds nothing.
void ARPAP(common::VecRef<const double> A, double& S, int T, int COL, int NB, int NP, int M);

}  // namespace zevro
