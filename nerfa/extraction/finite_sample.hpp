// Estimation of the components on the finite series extended with forecasts
// and backcasts.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// Capacities: coefficients of the model's AR or MA polynomial, values of a
// work series.
inline constexpr int kMaxFilterTerms = 32;
inline constexpr int kMaxWorkSeries = 710;

// ESTZOK: the trend-cycle, seasonal and transitory estimates on the series
// and their forecasts. Each component's Wiener-Kolmogorov filter
// nu(B,F) = N(B,F) / (theta(B) theta(F)) is split as G(B)/theta(B) +
// G(F)/theta(F); the forward part runs backwards in time over the series
// extended with forecasts, the backward part likewise over the reversed
// series extended with the backcasts. The end values of each backward-running
// recursion follow the model's AR recursion, which a small linear system
// imposes.
//   X       in   series x(1..NZ) and its forecasts: at least NZ + NTH + NMAX - 2
//                and NZ + FH values (NMAX = max(NPHI, NTH)); not changed
//   Y       in   the reversed series and its backcasts, as long; not changed
//   PHI, NPHI  in  the model's full AR, 1 + phi1 B + ..., NPHI coefficients
//   TH, NTH    in  its full MA likewise
//   HT, HS, HC in  filter numerators of trend-cycle, seasonal, transitory:
//                  h(j + 1) = h_j, the coefficient of B^j and F^j of N(B,F)
//   C1, C2  in/out constants of the forecast function of x and of the
//                  reversed series (phi(B) x = C1); set to 0 for a stationary model
//   TREND, SEAS, TRANS  out  estimates of periods 1 .. NZ + FH
//   NPHIS   in   count of the seasonal AR (1: no seasonal component)
//   D, BD   in   regular and seasonal differences
//   FH      in   forecast periods of the estimates
//   O       in   forecasts of x for horizons 1 .. 59; not changed
//   TFC, SFC  out  trend-cycle and seasonal forecasts, horizons 1 .. 59
//   IQUOT   in   1: the transitory holds the polynomial part of the spectrum
// Reads NZ of SERIESINFO and the counts of the trend-cycle and transitory
// AR of COMPMODELS. A stationary model (D + BD = 0) has the mean of x(1..NZ)
// taken out of every value read and put back into the trend-cycle alone.
// The forward part on x of the trend-cycle follows phi(B) p = C1/2 beyond
// the series, in the end system and in the forecasts alike, so that the
// drift of a model with mean reaches the trend-cycle forecasts.
// Returns 0, or 1 when the model exceeds the capacities above (NMAX above 32
// or above NZ, NTH + NPHI - 2 > 60, NZ + 59 or NZ + 2 NTH - 2 > 710); a
// listing record says so and the outputs are zero.
int ESTZOK(common::VecRef<const double> X, common::VecRef<const double> Y, common::VecRef<const double> PHI,
           int NPHI, common::VecRef<const double> TH, int NTH, common::VecRef<const double> HT,
           common::VecRef<const double> HS, common::VecRef<const double> HC, double& C1, double& C2,
           common::VecRef<double> TREND, common::VecRef<double> SEAS, common::VecRef<double> TRANS, int NPHIS, int D,
           int BD, int FH, common::VecRef<const double> O, common::VecRef<double> TFC, common::VecRef<double> SFC,
           int IQUOT);

}  // namespace nerfa
