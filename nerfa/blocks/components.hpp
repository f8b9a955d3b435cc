// The component models of the decomposition and the work blocks of their
// spectra: COMPMODELS, COMPSPECTRA and ESTSPECTRA.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// COMPMODELS: the polynomials of the component models, each held as
// 1 + c1 B + c2 B^2 + ... with a count that includes the leading 1 (a count of
// 1: the component has no such factor). "NS" marks a non-stationary factor,
// "S" a stationary one; the AR of a component is the product of the two.
struct CompModels {
    int NPHITNS = 0;   // count of the trend-cycle non-stationary AR
    int NPHICNS = 0;   // count of the transitory non-stationary AR
    int NPHISNS = 0;   // count of the seasonal non-stationary AR
    int NPHISANS = 0;  // count of the SA non-stationary AR
    common::Vec<double, 8> PHIT;     // trend-cycle AR
    common::Vec<double, 5> PHITS;    // trend-cycle stationary AR
    common::Vec<double, 8> PHITNS;   // trend-cycle non-stationary AR
    common::Vec<double, 40> THTOT;   // MA polynomial of the model (regular x seasonal)
    common::Vec<double, 8> THT;      // trend-cycle MA
    common::Vec<double, 27> PHIS;    // seasonal AR
    common::Vec<double, 16> PHISS;   // seasonal stationary AR
    common::Vec<double, 27> PHISNS;  // seasonal non-stationary AR
    common::Vec<double, 27> THS;     // seasonal MA
    common::Vec<double, 32> THSA;    // SA-series MA
    common::Vec<double, 5> PHISAS;   // SA stationary AR: transitory x trend-cycle stationary
    common::Vec<double, 8> PHISANS;  // SA non-stationary AR: transitory x trend-cycle non-stationary
    common::Vec<double, 8> PHISA;    // SA AR: trend-cycle AR x transitory AR
    common::Vec<double, 5> PHICS;    // transitory stationary AR
    common::Vec<double, 5> PHIC;     // transitory AR
    common::Vec<double, 5> PHICNS;   // transitory non-stationary AR
    common::Vec<double, 32> THC;     // transitory MA
    common::Vec<double, 40> PHTOT;   // total AR of the model: seasonal AR x SA AR
    int NPHISAS = 0, NPHISA = 0, NPHICS = 0, NTHC = 0, NPHTOT = 0, NTHT = 0, NTHTOT = 0, NPHITS = 0,
        NPHIS = 0, NPHISS = 0, NTHS = 0, NTHSA = 0;
    // Second moments in the stationary transformation: row 1 the variance (in
    // units of the model's innovation variance), rows 2 .. 25 the
    // autocorrelations of lags 1 .. 24; column 3(k-1)+1, +2, +3 holds those of
    // the model, the estimator and the estimate of component k, k = 1
    // trend-cycle, 2 SA series, 3 seasonal, 4 transitory, 5 irregular.
    common::Mat<double, 25, 15> ACF;
    int NPHIT = 0;  // count of the trend-cycle AR
    int NPHIC = 0;  // count of the transitory AR
};
inline CompModels COMPMODELS;

// COMPSPECTRA: the spectra of the decomposition as ratios of cosine series
// (c(1) + c(2) cos w + ... + c(n) cos((n-1) w)), the selector of the one that
// the minimum search evaluates, and the settings of that search. Nothing in
// it carries meaning from one decomposition to the next.
struct CompSpectra {
    double WSTART = 0;  // start frequency of the minimum search, radians
    double WSTEP = 0;   // half-width of its first bracket, radians
    double WTOL = 0;    // its convergence tolerance, radians
    common::Vec<double, 50> SNUM;  // seasonal spectrum: numerator (its partial fraction)
    common::Vec<double, 27> SDEN;  // and denominator, the cosine series of the seasonal AR
    int NSNUM = 0, NSDEN = 0;
    // The trend-cycle numerator holds 32 lags (not 22): with the trend-cycle the
    // only component its partial fraction is the whole remainder of the model.
    common::Vec<double, 32> TNUM;
    common::Vec<double, 8> TDEN;   // cosine series of the trend-cycle AR
    int NTNUM = 0, NTDEN = 0;
    common::Vec<double, 32> XNUM;  // cosine series of the model's MA polynomial
    common::Vec<double, 32> XDEN;  // TDEN x CDEN x SDEN: the cosine series of the model's full AR
    int NXNUM = 0, NXDEN = 0;
    common::Vec<double, 32> CNUM;  // transitory spectrum: partial fraction plus the polynomial part
    common::Vec<double, 32> CDEN;  // cosine series of the transitory AR
    int NCNUM = 0, NCDEN = 0;
    common::Vec<double, 80> GNUM;  // the gain pair: filter gains, the SA spectrum
    common::Vec<double, 80> GDEN;
    int NGNUM = 0, NGDEN = 0;
    int KSPEC = 0;  // 1 seasonal, 2 trend-cycle, 3 transitory, 4 the model, 5 the gain pair; other as 2
};
inline CompSpectra COMPSPECTRA;

// ESTSPECTRA: the variance of the irregular and the estimator spectrum being
// drawn, as a ratio of cosine series.
struct EstSpectra {
    double VIRR = 0;  // irregular variance in units of the model's innovation variance
    common::Vec<double, 200> ESNUM;
    common::Vec<double, 160> ESDEN;
    int NESNUM = 0, NESDEN = 0;
};
inline EstSpectra ESTSPECTRA;

// SIGEXRESULTS: what the signal extraction hands from one stage to the next
// and to the error analysis, for the series being decomposed: the innovation
// variances of the component models (units of the model's innovation
// variance), the estimator weights and the component estimates. Overwritten
// by every series; the estimates are cleared when a series' decomposition
// starts, so no stage reads the previous series' values.
inline constexpr int kWeightLag0 = 551;     // place of lag 0 in a weight array: lags -550 .. 550
inline constexpr int kWeightCap = 1200;     // capacity of a weight array
inline constexpr int kEstimateCap = 625;    // periods 1 .. NZ + FH of an estimate
inline constexpr int kComponentForecasts = 60;  // component forecasts, horizons 1 .. 59
struct SigexResults {
    double VART = 0, VARS = 0, VARC = 0, VARSA = 0;  // trend-cycle, seasonal, transitory, SA series
    int IQUOT = 0;  // transitory flag: 1 when the transitory holds the polynomial part of the spectrum
    int NPHTOTN = 0;  // length of the total AR given by the dimension check: (BP + BD) MQ + P + D + 1
    // Numerators of the trend-cycle, seasonal and transitory filters (lag 0,
    // then halved lags), filled by SPECTRUM and read by the finite-sample
    // estimation.
    common::Vec<double, 32> FILTT, FILTS, FILTC;
    // Weights of lags -550 .. 550 (lag 0 in place 551) of the estimators of
    // the trend-cycle, seasonal, transitory, SA series and irregular, and of
    // the stationary transformations of the first three.
    common::Vec<double, kWeightCap> PSIEP, PSIES, PSIEC, PSIEA, PSIUE;
    common::Vec<double, kWeightCap> PSIEPS, PSIESS, PSIECS;
    // Estimates of periods 1 .. NZ + FH: trend-cycle, seasonal, transitory,
    // SA series, irregular.
    common::Vec<double, kEstimateCap> TREND, SEASONAL, TRANS, SA, IRREG;
    // Trend-cycle and seasonal forecasts, horizons 1 .. 59.
    common::Vec<double, kComponentForecasts> TRENDFC, SEASFC;
    // What AUTOCOMP fills: each estimate filtered by the non-stationary AR
    // of its component (trend-cycle, seasonal, transitory).
    common::Vec<double, kEstimateCap> TRENDST, SEASST, TRANSST;
};
inline SigexResults SIGEXRESULTS;

// SIGEXERRORS: what the error stages of the signal extraction hand on to the
// error analysis and the fourth part of the listing, for the series being
// decomposed. Lag arrays hold kErrorLags lags: the driver lets series of up
// to 22 observations a year reach the decomposition.
inline constexpr int kErrorLags = 24;
inline constexpr int kCrossPlaces = 25;  // sample cross-correlations: lags -12 .. 12, lag k in place k + 13
struct SigexErrors {
    // Cross-correlations of the stationary estimators by the model, lags
    // -kErrorLags .. kErrorLags (lag k in place k + kErrorLags + 1), and of the
    // stationary estimates in the series; columns are the pairs 1
    // trend-cycle/seasonal, 2 trend-cycle/transitory, 3 trend-cycle/irregular,
    // 4 seasonal/transitory, 5 seasonal/irregular, 6 transitory/irregular.
    common::Mat<double, 2 * kErrorLags + 1, 6> CCFMODEL;
    common::Mat<double, kCrossPlaces, 6> CCFSAMPLE;
    // Final estimation errors of the trend-cycle, the seasonal (also that of
    // the SA series) and the transitory: place 1 the variance in units of the
    // model's innovation variance, place k + 1 the autocorrelation of lag k.
    common::Vec<double, kErrorLags + 1> ERRT, ERRS, ERRC;
    // Standard errors of the seasonal, transitory, trend-cycle and SA
    // estimates, periods 1 .. NZ.
    common::Vec<double, kMaxObs> SESEAS, SETRANS, SETREND, SESA;
    // PSIEP + PSIES + PSIEC + PSIUE, lags -550 .. 550: the psi-weights of the
    // series model (lag 0 in place 551 is 1).
    common::Vec<double, kWeightCap> PSISUM;
    // The series with its forecasts and its forecasts of horizons 1 .. 59 as
    // the error analysis receives them; it returns the forecasts in levels
    // for a decomposition in logs.
    common::Vec<double, kMaxObs + kComponentForecasts> XSECOND;
    common::Vec<double, kComponentForecasts> FWSECOND;
    // Pre-adjustment factors or component of a series from ZEVRO, periods
    // 1 .. NZ + FH.
    common::Vec<double, kMaxRows> PREADJ;
};
inline SigexErrors SIGEXERRORS;

}  // namespace nerfa
