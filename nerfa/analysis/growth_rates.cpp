#include "nerfa/analysis/growth_rates.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/blocks/capacities.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/year_table.hpp"

namespace nerfa {

void RATES(VecRef<const double> X, VecRef<const double> TREND, VecRef<const double> SA, VecRef<const double> WX,
           VecRef<const double> WT, VecRef<const double> WA, int NPHIT, int NPHIS, int FH, int MODE, int) {
    static common::Vec<double, kMaxRows> Y;
    static common::Vec<double, kMaxObs> r;
    SeriesInfo& si = SERIESINFO;
    const int n = si.NZ, year0 = si.YEAR0, per0 = si.PER0;
    const int F = FH;
    // The first rate reads the observation before it.
    const int first = std::max(n - F, 2);
    const int last = n + F / 2;
    const int m = last - first + 1;

    struct Table {
        VecRef<const double> v, window;
        const char* title;
        bool logs;
    };
    const Table tables[] = {
        {X, WX, MODE == 1 ? "ORIGINAL SERIES (from ZEVRO)" : "ORIGINAL SERIES", true},
        {SA, WA, MODE == 1 ? "FINAL SEASONALLY ADJUSTED SERIES" : "SEASONALLY ADJUSTED SERIES", false},
        {TREND, WT, MODE == 1 ? "FINAL TREND-CYCLE" : "TREND-CYCLE", false},
    };
    const bool wanted[] = {true, NPHIS > 1, NPHIT > 1};
    bool dated = false;
    for (int s = 0; s < 3; ++s) {
        if (!wanted[s]) continue;
        const Table& tb = tables[s];
        for (int t = 1; t <= n + F; ++t) {
            if (MODE == 1)
                Y(t) = t <= n ? tb.v(t) : tb.window(t - n + 26);
            else
                Y(t) = tb.logs ? std::exp(tb.v(t)) : tb.v(t);
        }
        // A rate over a base of 0 (or over a value that is not finite) is
        // not formed; the table then says so in place of its rows.
        bool formed = true;
        for (int t = first; t <= last; ++t) {
            r(t - first + 1) = 100.0 * (Y(t) - Y(t - 1)) / Y(t - 1);
            formed = formed && std::isfinite(r(t - first + 1));
        }
        if (!dated) {
            // The date of the first rate, folded by the periods of a row.
            dated = true;
            const int P = si.NPERROW;
            si.PER0 = per0 + first - 1;
            while (P != 0 && si.PER0 > P) {
                si.PER0 -= P;
                ++si.YEAR0;
            }
        }
        write_listing("(/,/,6X,A)", {tb.title});
        if (!formed) {
            write_listing("(6X,A)", {"THE RATES CANNOT BE FORMED: THE SERIES IS 0 OR NOT FINITE IN A PERIOD"});
            continue;
        }
        si.NZ = m;
        TABLE(r, 2);
        si.NZ = n;
    }
    si.YEAR0 = year0;
    si.PER0 = per0;
}

}  // namespace nerfa
