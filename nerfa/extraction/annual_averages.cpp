/*
 * Turns monthly, quarterly or other sub-annual levels into calendar-year means and summarises how
 * far the adjusted series and the trend-cycle lie from the series. The layout is computed first
 * and fixes which positions form each year; the averaging loop then walks these years, passing
 * from observed values to forecasts at NZ. The sums become means only after the loop, over the
 * years actually kept, and the listing is written along the way in the full or the reduced form.
 */
#include "nerfa/extraction/annual_averages.hpp"

#include <cmath>

#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

// With NZ 100, MQ 12, PER0 4 and FH 24: k0 = 9, r = 91 mod 12 = 7, g = 36 - 24 - 7 = 5, T = 53, nf
// = 5 and Y = 12. The ten years used end at position 129, which is NZ + FH + g, so the forecast
// arrays must reach horizon 29, beyond FH.
AnnualLayout annual_layout(int NZ, int MQ, int PER0, int YEAR0, int FH) {
    AnnualLayout a;
    a.k0 = PER0 == 1 ? 0 : MQ - PER0 + 1;
    a.r = (NZ - a.k0) % MQ;
    a.g = (FH / MQ + 1) * MQ - FH - a.r;
    a.T = 2 * MQ + FH + a.g;
    // r + T is a multiple of MQ, since g cancels r, so this division is exact.
    a.nf = (a.r + a.T) / MQ;
    a.Y = (NZ - a.k0) / MQ + a.nf;
    a.first_year = YEAR0 + (a.k0 != 0 ? 1 : 0);
    return a;
}

void bias_notes(int LAM, int BIAS, ListingWord out) {
    // LAM 0 marks the decomposition in logs; in any other case there is no level bias to report.
    if (LAM != 0 || out.no_banners()) return;
    if (BIAS == -1)
        write_listing("(/,/,2X,A,/,2X,A,/,/,2X,A,/,11X,A,/,11X,A,/,/)",
                      {"SERIES OF LEVELS (INCLUDING FORECASTS) HAVE", "BEEN CORRECTED FOR BIAS IN LEVELS FOR EVERY YEAR.",
                       "WARNING:", "IF ANNUAL BIASES ARE LARGE, THIS CORRECTION MAY AFFECT",
                       "THE STOCHASTIC PROPERTIES OF THE DECOMPOSITION."});
    else if (BIAS == 1)
        write_listing("(/,/,2X,A,/,2X,A,/,/)",
                      {"SERIES OF LEVELS (INCLUDING FORECASTS) HAVE", "BEEN CORRECTED FOR BIAS IN OVERALL LEVEL."});
}

AnnualMeans annual_averages(common::VecRef<const double> XORIG, common::VecRef<const double> SA,
                            common::VecRef<const double> TREND, common::VecRef<const double> FW,
                            common::VecRef<const double> SAFC, common::VecRef<const double> TRENDFC, int LAM, int MQ,
                            int FH, ListingWord out) {
    AnnualMeans m;
    if (MQ == 1 || out.no_banners() || LAM != 0) return m;
    const SeriesInfo& si = SERIESINFO;
    const int NZ = si.NZ;
    const AnnualLayout a = annual_layout(NZ, MQ, si.PER0, si.YEAR0, FH);
    // The last two years of the layout are not averaged.
    const int years = a.Y - 2;

    if (out.full()) {
        write_listing("(//3X,A)", {"ANNUAL AVERAGES"});
        write_listing("(3X,A)", {"---------------"});
        write_listing("(3X,A/)", {"(including forecasting period)"});
        write_listing("(4X,A,13X,A,14X,A,13X,A)", {"YEAR", "SERIES", "ADJUSTED", "TREND-CYCLE"});
        write_listing("(41X,A/)", {"SERIES"});
    }
    // The forecasts in levels of a model that drifts fast can overflow
    // (exp of a log forecast beyond 709): the table and its averages stop
    // before the first year whose averages are not finite, with a note.
    int shown = 0;
    for (int i = 1; i <= years; ++i) {
        double x = 0.0, sa = 0.0, tr = 0.0;
        for (int j = 1; j <= MQ; ++j) {
            // Position in the series extended by its forecasts; a year that straddles NZ mixes
            // observed values and forecasts.
            const int t = (i - 1) * MQ + j + a.k0;
            if (t <= NZ) {
                x += XORIG(t);
                sa += SA(t);
                tr += TREND(t);
            } else {
                x += FW(t - NZ);
                sa += SAFC(t - NZ);
                tr += TRENDFC(t - NZ);
            }
        }
        x /= MQ;
        sa /= MQ;
        tr /= MQ;
        // The test comes before the year is added, so one infinite value cannot spoil the sums of
        // the earlier years.
        if (!std::isfinite(x) || !std::isfinite(sa) || !std::isfinite(tr)) {
            if (out.full())
                write_listing("(4X,I4,9X,A)", {a.first_year + i - 1, "THE FORECASTS IN LEVELS OF THIS YEAR AND OF LATER "
                                                                     "ONES ARE TOO LARGE: LEFT OUT"});
            break;
        }
        ++shown;
        if (out.full()) write_listing("(4X,I4,9X,G12.4,9X,G12.4,10X,G12.4)", {a.first_year + i - 1, x, sa, tr});
        m.A += x;
        m.AS += sa;
        m.AT += tr;
        // Absolute values are taken year by year: differences of 3 and -3 count as 3 on average,
        // not 0.
        m.DS += std::abs(x - sa);
        m.DT += std::abs(x - tr);
    }
    // When the first year is already not finite, the sums stay 0 and no division by zero takes
    // place.
    if (shown > 0) {
        m.A /= shown;
        m.AS /= shown;
        m.AT /= shown;
        m.DS /= shown;
        m.DT /= shown;
    }

    if (out.full()) {
        write_listing("(/2X,A,4X,G12.4,9X,G12.4,10X,G12.4)", {"FULL PERIOD", m.A, m.AS, m.AT});
        write_listing("(/4X,A)", {"AVERAGE VALUE OF ABSOLUTE"});
        write_listing("(4X,A)", {"DIFFERENCES IN ANNUAL AVERAGES :"});
        write_listing("(4X,A/)", {"(in % of average level)"});
    }
    // Keeps the divisions below away from zero. The change reaches the returned means and the
    // reduced listing, but not the full-period line written above.
    if (std::abs(m.AS) < 1e-8) m.AS = 1e-6;
    if (std::abs(m.AT) < 1e-8) m.AT = 1e-6;
    // A mean difference of 2 on a mean level of 80 gives 2.5 percent; DS and DT themselves are
    // returned in levels.
    const double ps = 100.0 * m.DS / m.AS, pt = 100.0 * m.DT / m.AT;
    if (out.full()) {
        write_listing("(/4X,A,2X,G12.3)", {"ADJUSTED SERIES : ", ps});
        write_listing("(/4X,A,2X,G12.3)", {"    TREND-CYCLE : ", pt});
    } else if (out.reduced()) {
        write_listing("(//24X,A,8X,A,8X,A)", {"SERIES", "ADJUSTED", "TREND"});
        write_listing("(38X,A/)", {"SERIES"});
        write_listing("(2X,A,8X,G10.4,4X,G10.4,4X,G10.4)", {"AVERAGE OVER", m.A, m.AS, m.AT});
        write_listing("(2X,A/)", {"FULL PERIOD"});
        write_listing("(2X,A)", {"MEAN ABSOLUTE VALUE"});
        write_listing("(2X,A,17X,G10.4,4X,G10.4)", {"OF DIFFERENCES IN", ps, pt});
        write_listing("(2X,A)", {"ANNUAL AVERAGE"});
        write_listing("(2X,A)", {"(in % of the average level)"});
    }
    return m;
}

}  // namespace nerfa
