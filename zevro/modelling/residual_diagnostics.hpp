// Diagnostics of the residuals of a fitted regression-ARIMA model: moments,
// normality and Durbin-Watson statistics, autocorrelations with the Ljung-Box
// test, runs tests, the autocorrelations of the squared residuals, the plot-
// data files of the residuals and of their correlations, and the list of large
// standardised residuals.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// CHERES: checks the residuals of the final model of a series and reports on
// them in the listing (IOUT 1 full, 0 reduced; other values print nothing of
// the statistics).
//
//   E       in/out  residual vector, CAPACITY values: E(1 .. ICONCE) belong to
//                   the concentrated regression, the residuals are
//                   E(ICONCE+1 .. ICONCE+n), n = NZEFF - NSKIP - ICONCE. On
//                   return E no longer holds the residuals (shifted residuals,
//                   autocorrelations and the centred squared residuals):
//                   a caller that needs them keeps a copy.
//   NYEAR   in      start year of the series (dates of large residuals).
//   CAPACITY in     declared size of E (625).
//   VA      in/out  critical value of the outlier search; raised to 2.5 when
//                   below it and large residuals are listed (ICONCE 0, IATIP 0).
//   SIGMA   in      residual standard error of the fit.
//   XMSE    in      mean square error of the residuals (printed only).
//   SSR     in      residual sum of squares: the Durbin-Watson denominator.
//   M       in/out  number of autocorrelations; lowered to n/2 (with IQM) when
//                   the residuals are fewer than M or IQM, and by AUTCOR.
//   ND      in      number of values of the differenced series.
//   IGRBAR  in      1 adds the bar charts of the correlations.
//   IATIP   in      large residuals are listed only when it is 0.
//
// With fewer than 2 MQ residuals it writes only "TOO FEW RESIDUALS TO " /
// "COMPUTE STATISTICS ON THEM" at full listing and returns.
// Leaves ESTSTATS.TVM, PNT, DW, RSD, RSD2, SNORM and QLB, and (through
// AUTCOR) LBORD and PLBOX of the residuals; ERRTEST.BLQT holds the Ljung-Box Q
// of the residuals, not of their squares. With MODELDIMS.IGRAPH 1 it writes
// RESIDT.T (unit 8), AUTO.T2 (unit 8) and PAUTO.T2 (unit 9). Overwrites the
// correlation work area, OUTLWORK.WORK and TVALUES. Hands its results to
// USRENTRY (codes 32-35, 40-44, 47, 48, 50-53, 55-58, 100, 101).
//
// Degenerate residuals: with a residual variance of zero (or below, by
// rounding) the t-value, skewness, kurtosis and normality statistic are 0;
// with SSR at most 0 the Durbin-Watson statistic is 0; a seasonal statistic
// whose denominators are not positive is handed over as 0.
void CHERES(common::VecRef<double> E, int NYEAR, int CAPACITY, double& VA, double SIGMA, double XMSE,
            double SSR, int& M, int ND, int IGRBAR, int IATIP);

// STURES: lists at full listing each standardised residual E(i)/SIGMA,
// i = ICONCE+1 .. NZEFF-NSKIP, whose modulus exceeds the threshold, with its
// observation number t = i + NDEG and its date counted from the start period
// SERIESID.NPER of year NYEAR.
//   THRESH  in/out  raised to 2.5 when below it (the caller's variable).
//   SIGMA   in      scale; nothing is listed when it is not positive.
void STURES(common::VecRef<const double> E, int NYEAR, int CAPACITY, double& THRESH, double SIGMA);

}  // namespace zevro
