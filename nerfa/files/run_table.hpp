// The run table TABLE.NRF (unit 36, open only with -t): the estimates of the
// components of each series, one row of six values per period.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/files/forecast_window.hpp"

namespace nerfa {

using Column = common::VecRef<const double>;

// OUTTABLE: writes the header record and the rows of one series.
//   X   in  the series: in logs (LAM 0) with mode 1, as given with mode 2
//   T, A, S  in  trend-cycle, seasonally adjusted series, seasonal
//   I, C     in  irregular and transitory; their column is C(t) I(t) / 100 in
//               logs and C(t) + I(t) in levels
//   P   in  the pre-adjustment series (mode 2; mode 1 writes 0.0)
//   LAM, first, last, MQ, mode  in
// Mode 1 writes rows first .. last + max(2 MQ, 8) (the forecasts included)
// with exp(X(t)) in logs and X(t) in levels; mode 2 writes rows first .. last
// with X and P as given; any other mode writes nothing. Each row is six
// fields of 6 blanks and G18.9.
void OUTTABLE(Column X, Column T, Column A, Column S, Column I, Column C, Column P, int LAM, int first, int last,
              int MQ, int mode);

// OUTTABFOR: writes, without a header, one row per window slot j = first ..
// last: X(n + j), T(j), A(j), S(j), the transitory-irregular column and
// P(n + j); T, A, S, I and C are forecast windows.
void OUTTABFOR(Column X, const ForecastWindow& T, const ForecastWindow& A, const ForecastWindow& S,
               const ForecastWindow& I, const ForecastWindow& C, Column P, int LAM, int first, int last, int n);

// WRTOUT3: a one-row summary of a series on the given unit: three empty
// records, a two-line heading and the row with the first 8 characters of the
// title, NZ, MQ and "A" (levels) or "M" (logs); the outlier columns are left
// blank. No stage of the run calls it.
void WRTOUT3(const common::Text<80>& title, int NZ, int MQ, int LAM, int unit);

}  // namespace nerfa
