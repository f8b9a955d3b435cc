/*
 * Adds to S the products of a transition row with a chosen vector, visiting only the positions a
 * seasonal product can fill. The three entry points differ in the range of positions and in the
 * source, which they hand to block_sum as a small function of the position. ARPA covers the whole
 * row; ARPAQ and ARPAP, called with the same M, split it between them without overlap. S is added
 * to and not cleared, so the caller sets its starting value.
 */
#include "zevro/engine/seasonal_lag_sums.hpp"

#include <algorithm>

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {

namespace {

// sum A(i) w(i) over the block positions of a row of r that lie in lo .. hi.
template <class Source>
double block_sum(common::VecRef<const double> A, int r, int NB, int NP, int lo, int hi, Source w) {
    const int s = DIFFSPEC.MQ;
    double sum = 0.0;
    // With s = 4 and NP = 4, lag 4 would lie in both the regular and the first seasonal block and
    // be added twice.
    if (NP >= s - 1) {
        for (int i = lo; i <= hi; ++i) sum += A(i) * w(i);
        return sum;
    }
    for (int j = 1; j <= NB; ++j) {
        const int top = r - j * s + 1;  // position of lag j*MQ
        // For r = 13, s = 12, NP = 1, block 1 has top = 2 and takes positions 1 and 2, lags 13 and
        // 12. A block outside lo .. hi leaves a > b and adds nothing.
        const int a = std::max(top - NP, lo), b = std::min(top, hi);
        for (int i = a; i <= b; ++i) sum += A(i) * w(i);
    }
    // NP = 0 starts at r + 1, so no regular lag is taken.
    for (int i = std::max(r - NP + 1, lo); i <= hi; ++i) sum += A(i) * w(i);
    return sum;
}

}  // namespace

void ARPA(common::VecRef<const double> A, double& S, int MODE, int COL, int C1, int C2, int NB, int NP) {
    const int r = MODELDIMS.NRDIM;
    const int e = MODELDIMS.NXSTATE;
    if (C1 != 0) {
        const int c = C1 + C2;
        S += block_sum(A, r, NB, NP, 1, r, [&](int k) { return WORKMAT(e + k, c); });
        return;
    }
    switch (MODE) {
        case 1: S += block_sum(A, r, NB, NP, 1, r, [](int k) { return ARMAPOLY.COV(1, k); }); break;
        case 2: S += block_sum(A, r, NB, NP, 1, r, [&](int k) { return POLYWORK(e + k); }); break;
        case 3: S += block_sum(A, r, NB, NP, 1, r, [&](int k) { return ARMAPOLY.THFULL(e + k); }); break;
        case 4: S += block_sum(A, r, NB, NP, 1, r, [&](int k) { return ARMAPOLY.PHIFULL(e + k); }); break;
        default: S += block_sum(A, r, NB, NP, 1, r, [&](int k) { return ARMAPOLY.COV(COL + 1, e + k); }); break;
    }
}

void ARPAQ(common::VecRef<const double> A, double& S, int MODE, int COL, int NB, int NP, int M) {
    if (M <= 0) return;
    const int r = MODELDIMS.NRDIM;
    // For r = 5, M = 2, positions 4 and 5 read elements 1 and 2.
    const int off = M - r;  // position i reads w(i - r + M)
    if (MODE == 2)
        S += block_sum(A, r, NB, NP, r - M + 1, r, [&](int i) { return ARMAPOLY.THFULL(i + off); });
    else
        S += block_sum(A, r, NB, NP, r - M + 1, r, [&](int i) { return ARMAPOLY.COV(i + off, COL); });
}

void ARPAP(common::VecRef<const double> A, double& S, int T, int COL, int NB, int NP, int M) {
    const int r = MODELDIMS.NRDIM;
    const int n = r - M;
    if (n <= 0) return;
    const int c = std::max(MODELDIMS.ICONCE, MODELDIMS.NREGCOL) + 1 + COL;
    // For T = 10, r = 5, M = 2, positions 1 .. 3 read rows 8 .. 10.
    const int base = T - n;  // position i reads REGMAT(T - n + i, c)
    S += block_sum(A, r, NB, NP, 1, n, [&](int i) { return REGMAT(base + i, c); });
}

}  // namespace zevro
