// Diagnostics of a decomposition: the one-sided Wiener-Kolmogorov filters of
// the components and the second moments of each component, of its estimator
// and of its estimate, all in the stationary transformation of the component.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

using common::VecRef;

// Number of weights of a one-sided filter (lags 0 .. 59).
inline constexpr int kFilterWeights = 60;
// Highest lag of the autocorrelation arrays of COMPMODELS.
inline constexpr int kMomentLags = 24;

// The components in the order of the diagnostics; the number k is also the
// group of ACF columns 3(k-1)+1 (component), +2 (estimator), +3 (estimate) of
// COMPMODELS.
enum class Component { trend = 1, sa = 2, seasonal = 3, transitory = 4, irregular = 5 };

// Whether AUTOCOMP treats a component of the models in COMPMODELS: the
// trend-cycle and the seasonal need an AR polynomial of 2 or more
// coefficients, the SA series and the transitory one as well or a quotient
// flag of 1; the irregular is always treated.
bool component_treated(Component c, int IQUOT);

// The weights nu(0 .. 59) of the symmetric WK filter of a treated component,
// V theta_X(B) theta_X(F) kappa_X(B) kappa_X(F) / (theta(B) theta(F)), from
// the models of COMPMODELS, V in units of the innovation variance of the
// model. kappa_X is the product of the AR polynomials of the components
// outside X. Returns false, with zero weights, when the polynomials are beyond
// what the autocovariance routine holds.
bool wk_filter_weights(Component c, double V, VecRef<double> nu);

// AUTOCOMP: for the trend-cycle, SA series, seasonal, transitory and irregular
// component, in that order and when treated: the moments of the component,
// its WK filter (printed one-sided and filed), the moments of its estimator
// and, with a series, of its estimate; then the tables and the
// autocorrelation files. Arguments (arrays 625 reals from 1 unless stated):
//   XORIG, X        -    the series as read, the transformed series: not read
//   TREND           in   trend-cycle estimate, 1 .. NZ (SERIESINFO)
//   STRTREND        out  deltaT(B) TREND, 1 .. NZ - deg deltaT (treated, NOSERIE 0)
//   SA, SEAS        in   SA-series and seasonal estimates
//   STRSEAS         out  deltaS(B) SEAS, as STRTREND
//   CYCLE           in   transitory estimate
//   STRCYCLE        out  deltaC(B) CYCLE, as STRTREND
//   IRREG           in   irregular estimate
//   VARUNIT         in   scale of the estimate variances (1.0)
//   VART, VARS, VARSA, VARC  in  innovation variances of the component models
//   PHIP .. PSIUE, NPSI  -  regular AR and MA of the model, estimator weights: not read
//   VIRR            in   variance of the irregular
//   IFILE           in   0: write the filter and autocorrelation files; else none
//   IPRINT          in   1: filters and full tables; 0: the second-moments table; else nothing
//   MQ              in   observations per year
//   TITLE           -    not read
//   NOSERIE         in   1: no series; the estimate arrays are then set to 0
//   SIGMA           in   innovation standard deviation of the model
//   IQUOT           in   1: the transitory holds the quotient of the spectrum
//   LAM             -    not read
// Variances are in units of the model's innovation variance; the estimate
// variances are the sample variances (divisor n) over SIGMA^2 VARUNIT (0, and
// NOT COMPUTED in the tables, when SIGMA^2 VARUNIT is 0). Writes
// the fifteen arrays of COMPMODELS.ACF (row 1 the variance, rows 2 .. L+1 the
// autocorrelations of lags 1 .. L, L = min(2 MQ, 24)); an untreated component
// has zeros there. Hands the irregular estimator and estimate variances to
// USRENTRY (codes 1008, 1009).
void AUTOCOMP(VecRef<const double> XORIG, VecRef<const double> X, VecRef<const double> TREND,
              VecRef<double> STRTREND, VecRef<const double> SA, VecRef<const double> SEAS, VecRef<double> STRSEAS,
              VecRef<const double> CYCLE, VecRef<double> STRCYCLE, VecRef<const double> IRREG, double VARUNIT,
              double VART, double VARS, double VARSA, double VARC, VecRef<const double> PHIP, int NPHIP,
              VecRef<const double> THETAP, int NTHETAP, VecRef<const double> PSIT, VecRef<const double> PSIS,
              VecRef<const double> PSIC, VecRef<const double> PSIUE, int NPSI, double VIRR, int IFILE, int IPRINT,
              int MQ, const common::Text<kTitleLen>& TITLE, int NOSERIE, double SIGMA, int IQUOT, int LAM);

}  // namespace nerfa
