// The last stretch of the signal extraction: the error stages that follow
// the diagnostics of the components and the hand-over to the error analysis;
// then the fourth part of the listing (the components in levels with their
// standard errors), the final component files, the component forecasts, the
// result hook, the final components and the comparison rows of CMPFILE.
#pragma once

#include <string_view>

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace nerfa {

using common::VecRef;

// The per-series file name of a run over several series: the listing name
// of the series (the first word of the title, at most 8 characters, each
// character that cannot stand in a file name turned into "_") followed by
// the extension, 12 characters in all.
common::Text<12> per_series_name(const common::Text<80>& title, std::string_view ext);

// The error stages, after AUTOCOMP: the cross-correlations of the stationary
// estimators, the pseudo-innovations, the final-error models, the standard
// errors of the estimates, and SECOND with its 44 arguments. The arguments
// are those of SIGEX; RES is read for the pseudo-innovations. SECOND receives
// copies of X and FW (SIGEXERRORS.XSECOND, FWSECOND), so the forecasts it
// returns in levels stay with the signal extraction; the estimates of
// SIGEXRESULTS and its component forecasts are handed over in place. Before
// the call the seasonal and transitory estimates of periods 1 .. NZ + FH are
// copied into SEASST and TRANSST, which the cross-correlations no longer need.
void error_analysis_stage(VecRef<const double> X, VecRef<const double> XORIG, VecRef<const double> RES,
                          VecRef<const double> FW, int LAM, int MQ, int FH, int NOSERIE, int SMTR);

// The fourth part, for a series (after SECOND, which leaves the estimates of
// a decomposition in logs in levels and factors x 100): the bias notes and
// annual averages, the listing of the components with their standard errors,
// the fixed-name and per-series files with their GRAPH.LST records, the
// pre-adjustment of a series from ZEVRO (key ZEVRO exactly 1), the growth
// files, SERRORL, the result hook, and DETCOMP (key ZEVRO 1 or more) or
// TABLE.NRF and RATES. XEXT is work space (growth rates, RATES' unread
// arrays). NDEC of RUNKEYS becomes 3 and stays so; with BIAS -1 the SA
// forecasts become the trend-cycle forecasts.
void fourth_part_stage(VecRef<const double> X, VecRef<double> XEXT, VecRef<const double> XORIG, int LAM, int MQ,
                       int FH, int SMTR);

// The rows of CMPFILE (unit 22) of a run over several series under -OF for a
// series without ZEVRO's effects: the title, the header and per period the
// trend-cycle, the SA series, the transitory and 0.0.
void comparison_rows();

}  // namespace nerfa
