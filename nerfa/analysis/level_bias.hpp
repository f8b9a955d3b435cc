// The return of a decomposition in logs to levels and the treatment of its
// level bias: exponentials of the components drift away from the series in
// levels, so that the annual means of the SA series and of the trend-cycle no
// longer match those of the series.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// The calendar layout of a series of N observations that starts in period p
// of years of s periods, with f forecasts appended: the incomplete first year
// (lead) L, the complete years C after it, the observations R of the
// incomplete last year, the years Y that get an annual mean (the years after
// the sample are completed with forecasts) and the end E of the corrected
// span 1 .. E. Year y covers observations L + (y-1) s + 1 .. L + y s.
// Y is lowered until the last annual mean needs no forecast lead above 59,
// the last one the forecasting stage writes.
struct CalendarLayout {
    int L = 0, C = 0, R = 0, Y = 0, E = 0;
};
CalendarLayout calendar_layout(int N, int s, int f, int p);

// The correction profile r(1 .. (Y-1) s), counted from the first complete
// year, of the yearly gaps d(1 .. Y) between the annual means of the series
// and of a component, their changes g(y) = d(y) - d(y+1) and the change e
// from the lead's gap to d(1). A year whose change keeps its direction (the
// change before it and its own both positive, both negative or both exactly
// 0; year 1 compares e, and is always linear without a lead) runs along a
// line with mean d(y) that falls by g(y) / (s + 1) a period; any other year
// rises by g(y) / (s/2 + 1) to mid-year, repeats the mid-year value and
// falls again (mean d(y) for even s).
void correction_profile(VecRef<double> r, VecRef<const double> d, VecRef<const double> g, double e, int L, int s,
                        int Y);

// ABIASC: the annual-bias measure B in percent: the mean absolute gap between
// the annual means of the series and of the SA series (the series over the
// seasonal factors scaled by F1) over the complete calendar years of the
// sample, the year of its last observations (completed with forecasts) and
// f div s years of forecasts, relative to the mean annual level of the SA
// series. N and the start period come from SERIESINFO.
//   s, f   in   MQ and FH
//   z      in   the series as read, in levels (1 .. N)
//   x, S   in   the series and its seasonal component in logs (1 .. N)
//   xf, Sf in   their forecasts in logs (leads 1 .. 59)
//   F1     in   the seasonal factor
//   B      out  the measure; a mean level below 1e-8 in magnitude counts as 1e-6
void ABIASC(int s, int f, VecRef<const double> z, VecRef<const double> x, VecRef<const double> S,
            VecRef<const double> xf, VecRef<const double> Sf, double F1, double& B);

// BIASCORR: returns a decomposition in logs to levels and corrects the SA
// series and the trend-cycle, calendar year by calendar year, so that the
// annual mean of each equals that of the series in levels; inside a year the
// correction runs along a line towards the next year's correction, or rises
// and falls again where the yearly gap turns. The corrected trend-cycle is
// smoothed by a centred 5-term (s = 12) or 3-term average; the seasonal
// factors (series over SA series) and the irregular factors (SA series over
// trend-cycle times transitory factor) follow, times 100. N and the start
// period come from SERIESINFO.
//   xf  in/out  series forecasts, logs in, levels out (leads 1 .. 59)
//   Sf  in/out  seasonal forecasts in logs in; SA forecasts in levels out,
//               corrected up to lead E - N
//   Tf  in/out  trend-cycle forecasts, logs in, levels out, corrected and
//               smoothed up to lead E - N
//   T   in/out  trend-cycle (1 .. N + f), logs in, corrected levels out
//   S   out     seasonal factors times 100 (1 .. N + f)
//   x   in      the series in logs with its forecasts (1 .. N + f); not changed
//   P   in/out  transitory component, logs in, factors times 100 out
//   I   out     irregular factors times 100 (1 .. N + f)
//   A   in/out  SA series, logs in, corrected levels out
//   s, f in     MQ and FH
void BIASCORR(VecRef<double> xf, VecRef<double> Sf, VecRef<double> Tf, VecRef<double> T, VecRef<double> S,
              VecRef<const double> x, VecRef<double> P, VecRef<double> I, VecRef<double> A, int s, int f);

// The return to levels of the error analysis, for the decomposition it has
// just analysed. In levels (LAM 1) only the SA series changes: A = z - S over
// the sample. In logs the key BIAS selects the treatment: -1 the calendar-year
// correction of BIASCORR; 1 the overall correction by the mean seasonal factor
// F1 of the first whole years and the mean irregular factor F2 (the
// trend-cycle carries F1 F2), unless ABIASC exceeds MAXBIAS, which is
// reported, sets BIAS to -1 and runs BIASCORR; any other value the plain
// exponentials. Afterwards T and A are levels and S, P, I factors times 100.
// With the internal OUT 2 the record "BIAS PARAMETER =" closes the block.
//   LAM, OUT, MAXBIAS  in
//   BIAS     in/out  -1 after a switch, which also sets the key BIAS of
//                    RUNKEYS to -1 for the rest of the series
//   z        in      the series in levels (1 .. N)
//   x        in      the series in logs with its forecasts (1 .. N + f)
//   T, A, S, P, I    in/out  the components, 1 .. N + f
//   xf, Sf, Tf       in/out  series, seasonal and trend-cycle forecasts (leads 1 .. 59);
//                    in logs Sf becomes the SA forecasts
//   s, f     in      MQ and FH
void return_to_levels(int LAM, int& BIAS, double MAXBIAS, int OUT, VecRef<const double> z, VecRef<const double> x,
                      VecRef<double> T, VecRef<double> A, VecRef<double> S, VecRef<double> P, VecRef<double> I,
                      VecRef<double> xf, VecRef<double> Sf, VecRef<double> Tf, int s, int f);

}  // namespace nerfa
