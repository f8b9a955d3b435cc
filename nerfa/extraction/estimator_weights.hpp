// Moving-average representation of the Wiener-Kolmogorov estimator of a
// component in the innovations of the series model.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/numeric/zero_based.hpp"

namespace nerfa {

// Most lags of a weight expansion (powers 0 .. 1100) and most equations of
// the partial-fraction system.
inline constexpr int kMaxWeightTerms = 1101;
inline constexpr int kMaxWeightEquations = 60;

// DECFB: the weights xi(j) of s^(t) = sum_j xi(j) a(t - j), j = -L .. M, of
// the estimator of a component with model phis(B) s(t) = ths(B) b(t) in a
// series with model phis(B) phin(B) x(t) = theta(B) a(t):
//   xi(B, F) = d ths(B) ths(F) phin(F) / (phis(B) theta(F)),  F = 1/B.
// It is split by partial fractions into a backward part over phis(B), which
// may carry unit roots (its weights then grow with the lag), and a forward
// part over the invertible theta(F); each is expanded as a power series.
// Every polynomial is in backshift form: a(1..k) stands for 1 - a(1) B - ...
// - a(k) B^k, with its degree k (0 for the polynomial 1).
//   PHIS, R     in   the component's AR and its degree
//   TH, S       in   the series model's MA and its degree
//   THS, M      in   the component's MA and its degree
//   PHIN, N     in   the AR of the rest of the series and its degree
//   L, MB       in   lags -L .. MB are filled (L also the place of lag 0)
//   D           in   the component's innovation variance, in units of the
//                    model's innovation variance
//   PSI         out  PSI(L + j) = xi(j), j = -L .. MB; the rest untouched
//   NF          in   size parameter of PSI (2 NF + 2 places); not read
// Capacities: R, S, M + N <= 50; L + 50 and MB + M + N - S + R below 1101;
// at most 60 equations (max(2M + N + 1, R + S)). Beyond them the weights are
// zero and a listing record says so.
void DECFB(common::VecRef<const double> PHIS, common::VecRef<const double> TH, int R, int S,
           common::VecRef<const double> THS, common::VecRef<const double> PHIN, int M, int N, int L, int MB,
           double D, Vec0Ref<double> PSI, int NF);

}  // namespace nerfa
