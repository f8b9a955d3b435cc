// The forecasts of the series and of its components in the error analysis:
// the forecast tables with their standard errors, the forecast correction
// factors of an approximated model, and the forecast plot files (.T5) with
// their per-series copies.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/analysis/component_errors.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

using common::VecRef;

// The forecast section of the error analysis, for the H = FH periods after
// the last observation, in the transformed scale. When the model is an
// approximation (flag of OUTCTL) it first forms FCSTCORR(1 .. H) from
// APPROXSAVE, in every listing mode, since the forecast files and the stages
// after the error analysis apply the factors whatever the mode. With the full
// listing (internal OUT 1) only, it then sets the SA forecasts (the series
// forecasts without a seasonal AR, the trend-cycle forecasts with SMTR 0 and
// no transitory AR), prints "DECOMPOSITION OF THE SERIES: FORECAST" with the
// series, trend-cycle and SA forecasts and the table of the seasonal (and
// transitory) forecasts, and hands them to the result hook. After an
// approximation the series columns show APPROXSAVE and FCSTSE, the
// trend-cycle the corrected forecasts with the standard errors scaled by
// sigma0 / sigma, and a note closes the second table.
//   se       in      standard errors of the components and of the series forecasts
//   X        in      the transformed series with its forecasts from NZ + 1
//   T, S, P  in      trend-cycle, seasonal, transitory (forecasts from NZ + 1)
//   A        in/out  SA series; its forecasts may be replaced
//   NZ, H, MQ, SIGMA, OUT     in  observations, horizon, period, sigma, internal OUT
//   NPHIS, NPHIC, IQUOT, SMTR in  seasonal and transitory AR lengths, quotient flag, SMTR
void component_forecasts(const ComponentErrors& se, VecRef<const double> X, VecRef<const double> T, VecRef<double> A,
                         VecRef<const double> S, VecRef<const double> P, int NZ, int H, int MQ, double SIGMA,
                         int NPHIS, int NPHIC, int IQUOT, int SMTR, int OUT);

// What the forecast files of one series depend on.
struct ForecastFileKeys {
    int NZ = 0, H = 0, LAM = 0, PG = 0, OUT = 0, ITER = 0, ONELIST = 0, ZEVRO = 0;
    bool transitory = false;  // the decomposition has a transitory component
    common::Text<kTitleLen> TITLE;
};

// The first group of forecast files, in the transformed scale, before the
// return to levels: the series ("FORXL.T5", "FORX.T5"), the trend-cycle
// ("FORTC.T5"; for LAM 1 "FORT.T5" or "FTRFIN.T5"), the seasonal component
// ("FORSC.T5") and the transitory component ("FORCC.T5") with 95% bands on a
// window of 2H + 1 periods around the last observation; in a run over several
// series without ZEVRO's effects the per-series copy ".FX" of the series,
// listed in the forecast GRAPH.LST.
void forecast_files_first(const ComponentErrors& se, const ForecastFileKeys& k, VecRef<const double> X,
                          VecRef<const double> T, VecRef<const double> S, VecRef<const double> P);

// The second group, after the return to levels: the trend-cycle in levels
// ("FORT.T5" or "FTRFIN.T5", per-series ".FTR"), the seasonal factors
// ("FORSF.T5" or "FSFIN.T5"), the transitory component ("FORCC.T5" again, the
// factors "FORCF.T5" or "FCYCFIN.T5", per-series ".FCY"). For LAM 0 the bands
// are formed in logs around the logarithms of the levels and factors.
void forecast_files_second(const ComponentErrors& se, const ForecastFileKeys& k, VecRef<const double> T,
                           VecRef<const double> S, VecRef<const double> P);

}  // namespace nerfa
