// COMPSE: the standard errors that the error analysis leaves for the stages
// after it (the forecasts of the components in levels among them), in the
// units of the transformed series (logarithms in a decomposition in logs).
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

// Periods -24 .. 24 around the last observation: slot i stands for
// observation NZ + i (i above 0 a forecast).
inline constexpr int kSePeriods = 24;

struct PeriodSe {
    double e[2 * kSePeriods + 1] = {};

    double& operator()(int i) {
        FIXED_RANGE("COMPSE period", i + kSePeriods + 1, 2 * kSePeriods + 1);
        return e[i + kSePeriods];
    }
    double operator()(int i) const {
        FIXED_RANGE("COMPSE period", i + kSePeriods + 1, 2 * kSePeriods + 1);
        return e[i + kSePeriods];
    }
    // Periods i .. 24 as a view whose element 1 is period i.
    common::VecRef<const double> from(int i) const {
        FIXED_RANGE("COMPSE period", i + kSePeriods + 1, 2 * kSePeriods + 1);
        return {e + i + kSePeriods, kSePeriods + 1 - i};
    }
};

struct CompSe {
    PeriodSe seA;                       // total s.e. of the SA-series estimator for period i
    PeriodSe seT;                       // the same, trend-cycle
    PeriodSe seS;                       // the same, seasonal component
    PeriodSe seP;                       // the same, transitory component
    common::Vec<double, kSePeriods> sx; // s.e. of the forecast of the series at lead h = 1 .. 24
    double fS = 0.0;                    // s.e. of the final seasonal estimator
    PeriodSe rA;                        // s.e. of the revision of the SA-series estimator for period i
    PeriodSe rT;                        // the same, trend-cycle
    PeriodSe rP;                        // the same, transitory component
    PeriodSe rS;                        // the same, seasonal component
};
inline CompSe COMPSE;

}  // namespace nerfa
