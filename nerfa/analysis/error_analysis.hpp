// The error analysis of a decomposition (third part of the listing): the
// final, revision and total errors of the concurrent estimators, how the
// revisions die out, the standard errors of recent estimates and forecasts of
// the components, confidence intervals of the seasonal component, sample
// means and the standard errors of growth measures.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/components.hpp"

namespace nerfa {

using common::VecRef;

// The number of future-innovation weights below the centre of a weight
// array of kWeightCap (COMPMODELS) reals.
inline constexpr int kFutureWeights = 550;

// Highest lag of the lag tables of the error analysis.
inline constexpr int kLagTable = 12;

// The working results of the error analysis, kept from one call to the next
// (a step that does not run leaves the values of an earlier series). Indices
// c: 0 trend-cycle, 1 SA series, 2 transitory; lags and periods from 0.
struct ErrorAnalysisWork {
    // Revision in the concurrent estimator (R) and total error of the
    // concurrent estimator (G): element 0 the variance in units of Var(a),
    // 1 .. MQ the autocorrelations (autocovariances when the variance is not
    // above 1e-13).
    double R[3][kLagTable + 1];
    double G[3][kLagTable + 1];
    // Revision variance once p = 0 .. 5 further years have arrived.
    double V[3][6];
    // Percentage reduction of the revision standard error after y = 1 .. 5
    // years, trend-cycle and SA series.
    common::Vec<double, 25> PRT, PRA;
    // Seasonal revision variance for k = 0 .. MQ periods ahead, and the
    // average percentage reduction in RMSE of concurrent adjustment.
    double U[kLagTable + 1];
    double D;
    // Growth standard errors, c = 0 trend-cycle, 1 SA series: period to
    // period (E1: concurrent 0, after n revision periods n; E1F final), of the
    // centred 3-term mean (E3, E3F), accumulated over n = 1 .. MQ periods
    // (EA concurrent, EF final), the centred annual growth (ET concurrent,
    // ETF final; Ex the series) and the number NP of revision rows.
    double E1[2][kLagTable + 1], E1F[2];
    double E3[2][kLagTable + 1], E3F[2];
    double EA[2][kLagTable + 1], EF[2][kLagTable + 1];
    double ET[2], ETF[2], Ex;
    int NP;
    bool annual;  // the centred annual growth was computed (MQ 2 .. 12)
};

// The working results of the last call of SECOND.
const ErrorAnalysisWork& error_analysis_work();

// SECOND: the error-analysis stage of one decomposed series.
//   MQ        in   observations per year (lag tables hold lags 0 .. 12)
//   PSIEP     in   weights of the trend-cycle estimator in terms of the model's
//                  innovations (1200): element NLAG+1 that of a(t), element
//                  NLAG+1-j that of a(t+j), element NLAG+1+m that of a(t-m)
//   PSIEA     in   the same for the SA series
//   PSIEC     in   the same for the transitory component
//   ERRT      in   final estimation error of the trend-cycle, lags 0 .. 12 as
//                  a view whose element 1 is lag 0: the variance in units of
//                  Var(a), then the autocorrelations; all 0 when absent
//   ERRA      in   the same for the SA series (equal, with the opposite sign,
//                  to the seasonal one)
//   ERRC      in   the same for the transitory component
//   PSIES     in   weights of the seasonal estimator, as PSIEP
//   PSIX      in   psi-weights of the series model in the same layout
//                  (element NLAG+1 = 1)
//   X         in   the transformed series with its forecasts (not written)
//   TREND, SA, TRANS, SEAS  in/out  the component estimates (625), forecasts
//                  from NZ+1; the return to levels turns them in place
//   NLAG      in   number of future weights (550)
//   SIGMA     in   innovation standard deviation of the model (1.0 without series)
//   NZ        in   number of observations
//   NFC       -    the caller's horizon word, which it does not read again:
//                  taken by value and set to FH here
//   LAM       in   0 decomposition in logs, 1 in levels
//   TITLE     in   series title (file names of the forecast files)
//   NPHIC, NPHIS  in  coefficients of the transitory and seasonal AR polynomials
//   FH        in   recent periods and forecasts shown (at most 24)
//   NOSERIE   in   1: model without series; the stage ends after COMPSE
//   IRREG     in/out  irregular estimate
//   XLEV      in   the series in levels before the transformation (600)
//   NANNUA    in   0: growth standard errors per period; else annualised
//   PG, ITER, ZEVRO, ONELIST  in  file switches of the forecast files
//   OUT       in   internal listing word (1 full, 0 reduced, 2 no banners, 3 scratch)
//   NOADMISS, UNCORR, SILENT, YEAR0, PER0  -  not read
//   BIAS      in   level-bias switch of the return to levels
//   FW        in   forecasts of the transformed series (60)
//   SEASFC, TRENDFC  in/out  forecasts of the seasonal component and of the
//                  trend-cycle (60 each)
//   MAXBIAS   in   bias threshold of the return to levels
//   SMTR      in   trend-cycle smoothing switch
//   IQUOT     in   1: the spectral quotient forms a transitory component
// Writes COMPSE for the periods -FH .. FH (sx for 1 .. FH) and the tables to
// the current listing unit; hands its results to USRENTRY.
void SECOND(int MQ, VecRef<const double> PSIEP, VecRef<const double> PSIEA, VecRef<const double> PSIEC,
            VecRef<const double> ERRT, VecRef<const double> ERRA, VecRef<const double> ERRC,
            VecRef<const double> PSIES, VecRef<const double> PSIX, VecRef<double> X, VecRef<double> TREND,
            VecRef<double> SA, VecRef<double> TRANS, VecRef<double> SEAS, int NLAG, double SIGMA, int NZ, int NFC,
            int LAM, const common::Text<kTitleLen>& TITLE, int NPHIC, int NPHIS, int FH, int NOSERIE,
            VecRef<double> IRREG, VecRef<const double> XLEV, int NANNUA, int PG, int OUT, int ITER, int NOADMISS,
            int BIAS, VecRef<double> FW, VecRef<double> SEASFC, VecRef<double> TRENDFC, int ZEVRO,
            VecRef<const double> UNCORR, int SILENT, double MAXBIAS, int SMTR, int IQUOT, int YEAR0, int PER0,
            int ONELIST);

}  // namespace nerfa
