// The final components of a series that ZEVRO pre-adjusted: the
// deterministic effects that ZEVRO removed (outliers, Easter, trading day,
// user regression effects) are put back into the components they belong to.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/files/forecast_window.hpp"

namespace nerfa {

using common::VecRef;

// What DETCOMP keeps for the whole run: the final components over the
// observed periods, the normalising means of a decomposition in logs, the
// forecast windows and their half-width. Every call rewrites rows 1 .. NZ of
// the five components and slots -K .. K of the windows (W_Q only when its
// file is written).
struct FinalComponents {
    common::Vec<double, kEstimateCap> SAFIN, TRFIN, SFIN, IRFIN, CYFIN;
    double MS = 0, MI = 0, MSMI = 0;  // seasonal mean, irregular mean, their product (logs)
    int H = 0;                        // forecast rows of the effects: max(2 MQ, 8)
    int K = 0;                        // half-width of the windows
    ForecastWindow WU, WR, WT, WA, WS, WI, WC, WQ;
};
const FinalComponents& final_components();

// DETCOMP: forms the final SA series, trend-cycle, seasonal, irregular and
// transitory component from the stochastic components and ZEVRO's effects
// (ZEVROEFFECTS, keys of SERIESINFO), prints and writes the effects and final
// components, forms, prints and writes their forecasts and growth rates, and
// ends with the per-series forecast files of a run over several series or the
// CMPFILE rows of a run with one listing. With ZEVRO above 1 the components
// and windows are formed without printing or plotting, for the closing files.
//   XORIG    in   the series as read (levels), 1 .. NZ
//   XEXT     out  work array: effects times 100 and the separate effect
//   X        in   the transformed series with the model's forecasts (logs
//                 when LAM is 0), 1 .. NZ + max(2 MQ, 8)
//   TREND, SA, SEAS, IRREG, TRANS  in  the stochastic components with their
//                 forecasts: levels, or (logs) trend-cycle and SA series in
//                 levels and the others factors times 100. IRREG is out too:
//                 after an approximation its forecasts are rebuilt from the
//                 others, in logs as plain factors
//   PREADJ   in   the pre-adjustment component (TABLE.NRF rows)
//   NPHIC, IQUOT  in  transitory AR length, quotient flag
//   OUT, PG, NDEC, NZ, MQ, LAM  in  internal listing word, plot switch,
//                 decimals, observations, periods per year, 0 logs/1 levels
//   TITLE    in   series title (per-series file names)
//   NPHIS, NPHIT  in  seasonal and trend-cycle AR lengths
//   ITER, ONELIST, FORTR, FH  in  series layout, one-listing flag, trend
//                 forecasts from the SA forecasts (1), forecast horizon
//   MODELORIGIN  in  1: NERFA re-estimated the model handed over with the
//                 effects, so the forecasts of the uncorrected series are
//                 rebuilt from the model's
//   TABLEFLAG    in  1: TABLE.NRF rows
// The forecast rows formed are K = min(FH, max(2 MQ, 8)): the periods for
// which both the component forecasts and the effect rows exist.
void DETCOMP(VecRef<const double> XORIG, VecRef<double> XEXT, VecRef<const double> X, VecRef<double> TREND,
             VecRef<double> SA, VecRef<double> SEAS, VecRef<double> IRREG, VecRef<double> TRANS,
             VecRef<double> PREADJ, int NPHIC, int IQUOT, int OUT, int PG, int NDEC, int NZ, int MQ, int LAM,
             const common::Text<kTitleLen>& TITLE, int NPHIS, int NPHIT, int ITER, int ONELIST, int FORTR, int FH,
             int MODELORIGIN, int TABLEFLAG);

}  // namespace nerfa
