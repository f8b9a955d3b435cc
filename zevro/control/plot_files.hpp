// ZEVRO's plot-data files (PLOTFILE) of the series and its regression
// effects, and the layout of the regression columns of the final model that
// every result writer shares.
//
// The regression columns of REGMAT follow column 1 (the working series) in
// this order: the mean (IMEAN), the missing observations treated as additive
// outliers, the user variables, ITRAD trading-day columns, IEAST Easter
// columns and one column per outlier of OUTLIERS. Column c (c >= 2) has the
// coefficient X(NPBP + NQBQ + c - 1) of the parameter vector, and its effect
// at observation t is REGMAT(t, c) times that coefficient, in the scale of
// the working series (logs when LAM is 0).
#pragma once

#include "common/fixed.hpp"
#include "zevro/files/plot_data_files.hpp"

namespace zevro {

// The regression columns of the model by kind. A kind with n columns
// occupies REGMAT columns first_x ... first_x + n - 1.
struct RegressionLayout {
    int mean = 0;   // 1 when the model has a mean (column 2)
    int nmiss = 0;  // columns of missing observations treated as additive outliers
    int nuser = 0;  // user regression variables
    int ntrad = 0;  // trading-day columns
    int neast = 0;  // Easter columns (0 or 1)
    int noutl = 0;  // outlier columns
    int ncols = 0;  // all regression columns, NREGCOL
    int first_miss() const { return mean + 2; }
    int first_user() const { return first_miss() + nmiss; }
    int first_trad() const { return first_user() + nuser; }
    int first_east() const { return first_trad() + ntrad; }
    int first_outl() const { return first_east() + neast; }
    int last_col() const { return ncols + 1; }
};

// The layout of the current model from MODELDIMS and OUTLIERS. Missing-
// observation columns exist only when the missing observations became
// regressors (INTERP 2 and IMISSR 1); a series whose missing observations are
// skipped counts none, whatever NMISSR an earlier series left. The user
// variables are the columns that remain: NREGCOL less the others.
RegressionLayout regression_layout();

// The effect of column c at row t: REGMAT(t, c) X(NPBP + NQBQ + c - 1);
// 0 for a row beyond REGMAT's 689.
double column_effect(common::VecRef<const double> X, int c, int t);

// The sum of the effects of columns first ... last at row t, in column
// order (0 when last < first).
double effect_sum(common::VecRef<const double> X, int first, int last, int t);

// v less the effects of the consecutive columns first ... last at row t, by
// RESREG with NREGCOL lowered to their count for the call and restored.
double minus_effects(double v, common::VecRef<const double> X, int first, int last, int t);

// A value of the working series taken back to levels: exp(v) when LAM is 0,
// v otherwise.
double in_levels(double v);

// The linearised series at observation t, in the working scale: REGMAT(t, 1)
// less the effects of every regression column but the mean.
double linearised(common::VecRef<const double> X, int t);

// The missing-value code as the result files write a forecast that the last
// forecasting pass did not compute.
inline constexpr double kNoForecast = -99999.0;

// The plot-data files of the series and its effects, written when IGRAPH is
// 1 (a single-series run with PG 0): XLIN.T; REGk.T, TRADi.T, EAST.T and
// OUTLk.T for each regression column but the mean and the missing-
// observation columns; TRADSUM.T, ETDSUM.T, OUTSUM.T, REGSUM.T and TOTROSE.T;
// XINT.T, XCOUT.T, XCETD.T and XCREG.T, each when the model has what it
// shows. X is the parameter vector of the final model (64 entries). Effect
// files carry the effects in the working scale (E18.8), series files carry
// levels (free form). Each file is written and closed before the next is
// opened: XLIN.T on unit 9, the others on unit 8.
// User variables beyond the 18th are named REG19.T, REG20.T, ... (GRNAME
// numbers 27, 28, ... of code 21, after TRAD1.T ... EAST.T), outliers beyond
// the 32nd OUTL33.T, ..., so that every variable gets a file of its own.
void write_effect_plot_files(common::VecRef<const double> X);

}  // namespace zevro
