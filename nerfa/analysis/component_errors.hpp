// The standard errors of the component estimators around the last
// observation and of the series forecasts, in the transformed scale, as the
// forecast tables and files read them.
#pragma once

#include "common/fixed.hpp"
#include "nerfa/blocks/error_analysis.hpp"

namespace nerfa {

// Standard errors of one component for the periods k = -24 .. 24 relative to
// the last observation (k <= 0 recent estimates, k > 0 forecasts), held in a
// view of 49 reals whose element k + 25 is period k.
struct PeriodErrors {
    common::VecRef<const double> v;
    double operator()(int k) const { return v(k + 25); }
};

// The standard errors that the error analysis leaves for the tables: total
// (se) and revision (r) errors of the trend-cycle T, the SA series A, the
// seasonal S and the transitory P, and sx(i), the standard error of the
// i-step forecast of the series (view element i, i = 1 .. 24).
struct ComponentErrors {
    PeriodErrors seT, rT, seA, rA, seS, rS, seP, rP;
    common::VecRef<const double> sx;
};

// The standard errors that the error analysis of the series left in COMPSE.
inline ComponentErrors compse_errors() {
    const CompSe& c = COMPSE;
    const int first = -kSePeriods;
    return {{c.seT.from(first)}, {c.rT.from(first)}, {c.seA.from(first)}, {c.rA.from(first)},
            {c.seS.from(first)}, {c.rS.from(first)}, {c.seP.from(first)}, {c.rP.from(first)}, c.sx};
}

}  // namespace nerfa
