// The listing table of the forecasts of the final components: one row per
// forecast period, a column for the uncorrected series and one for each final
// component (and the separate regression effect) that the series has.
#pragma once

#include <array>

#include "nerfa/files/forecast_window.hpp"

namespace nerfa {

// FORTBL: prints, on the current listing unit, three empty lines, the three
// head lines of the shown columns, two empty lines and rows 1 .. NROWS, row i
// holding slot i (the forecast i periods after the last observation) of each
// shown column's window. Columns, in this order, with the condition that
// shows them: the uncorrected series (always); the separate regression effect
// (flag 1); the SA series (trading day, Easter, flag 3, flag 1 or a seasonal
// AR); the trend-cycle (flag 2, a level shift or a trend-cycle AR); the
// seasonal (as the SA series without flag 1); the transitory (flag 6, the
// quotient flag or a transitory AR); the irregular (transitory outliers or
// flag 4). Each component column is handed to USRENTRY (codes 1409 .. 1413).
//   WU, WR, WT, WA, WS, WC, WI  in  the forecast windows of the uncorrected
//              series, separate effect, final trend-cycle, SA series,
//              seasonal, transitory and irregular
//   FLAGS      in  the six column flags of ZEVROEFFECTS
//   MQ, NOUIR, NOUTR, NPATD, NEAST  in
//   NPHIT, NPHIS, NPHIC  in  AR lengths of trend-cycle, seasonal, transitory
//   IQUOT      in  quotient flag
//   LAM        in  0 logs (the second heads read "FACTORS"), else levels
//   NROWS      in  the rows printed: the forecasts formed in the windows, at
//                  most max(2 MQ, 8), the horizon of the effect rows
void FORTBL(const ForecastWindow& WU, const ForecastWindow& WR, const ForecastWindow& WT, const ForecastWindow& WA,
            const ForecastWindow& WS, const ForecastWindow& WC, const ForecastWindow& WI,
            const std::array<int, 6>& FLAGS, int MQ, int NOUIR, int NOUTR, int NPATD, int NEAST, int NPHIT, int NPHIS,
            int NPHIC, int IQUOT, int LAM, int NROWS);

}  // namespace nerfa
