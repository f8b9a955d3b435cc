// The series: its dimensions, dates and test statistics, the keys that say
// which effects ZEVRO handed over, and those effects themselves.
#pragma once

#include <array>

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// SERIESINFO.
struct SeriesInfo {
    double QLB = 0, QLBDF = 0;  // Ljung-Box statistic of the last AUTO call and its degrees of freedom
    double QS = 0, QSDF = 0;    // Pierce statistic on the seasonal lags and its degrees of freedom
    int CFFLAG = 0;             // common-factor flag: set once per search by CALCFX when AR and MA share
                                // a factor (its message is then written); cleared before a search
    int NFUNC = 0;              // evaluation counter of the search, counted by CALCFX
    int SRCHF1 = 0, SRCHF2 = 0; // work flags of the search and the objective function
    int EVALMODE = 0;           // 1: the next CALCFX call is a single evaluation at given parameters
                                // (the common-factor test off); 0: calls come from a search
    common::Text<kShortTitleLen> SHORTTITLE;  // first 19 characters of the title; the plot files use 8
    int NZ = 0;                 // observations (at most 600); rewritten for a while by printing stages
    int YEAR0 = 0, PER0 = 0;    // year and period of the first observation
    int NPERROW = 0;            // periods per row of the year-by-period tables: max(MQ, 4)
    int ARDEG = 0, MADEG = 0;   // degrees of the full AR and MA polynomials: P + BP*MQ, Q + BQ*MQ
    int MQ = 0;                 // observations per year
    int M = 0;                  // number of autocorrelations, at most 48
    int IQM = 0;                // lags of the Ljung-Box statistic after the driver's corrections
    int NOUTR = 0;              // 1: the effect rows carry a level-shift effect
    int NOUIR = 0;              // 1: the effect rows carry a transitory-outlier effect
    int NEAST = 0;              // 1: the effect rows carry an Easter effect
    int NPATD = 0;              // 1: the effect rows carry a trading-day effect
    int NPAREG = 0;             // 1: regression-effect flags and columns follow the effect rows
    int ZEVRO = 0;              // origin: 0 not pre-adjusted (the key's 999 is stored as 0), 1 or more
                                // effect rows follow the block, -1 pre-adjusted without effects
};
inline SeriesInfo SERIESINFO;

// ZEVROEFFECTS: the effect rows handed over by ZEVRO, rows 1 .. NZ + max(2 MQ, 8)
// (the rows after NZ cover the forecasts). In logs every effect is a factor
// (absent = 1.0), in levels an additive effect in the units of the series
// (absent = 0.0).
struct ZevroEffects {
    common::Vec<double, kMaxRows> UNCORR;   // the uncorrected series with its forecasts
    common::Vec<double, kMaxRows> LSEFF;    // level-shift effect (level shifts and innovational outliers)
    common::Vec<double, kMaxRows> TOEFF;    // transitory-outlier effect (additive outliers, transitory changes)
    common::Vec<double, kMaxRows> EASTEFF;  // Easter effect
    common::Vec<double, kMaxRows> TDEFF;    // trading-day effect
    // Regression effects by component: column k + 1 holds the effects assigned
    // to component code k: 0 separate, 1 trend-cycle, 2 seasonal, 3 irregular,
    // 4 other effects in the seasonally adjusted series, 5 transitory.
    common::Mat<double, kMaxRows, kNumRegCols> REGEFF;
    std::array<int, kNumRegCols> REGFLAG{};  // REGFLAG[k] = 1 when component code k has effects
};
inline ZevroEffects ZEVROEFFECTS;

}  // namespace nerfa
