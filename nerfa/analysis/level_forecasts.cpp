#include "nerfa/analysis/level_forecasts.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/f32.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/forecasts.hpp"

namespace nerfa {

namespace {

// What a row of the level forecasts could not write: a value that is NaN
// (the log of a level forecast that is not positive, after the annual
// correction of the levels or the correction of an approximation has taken
// it there) is written UNDEFINED in its field, one beyond the largest double
// (the exponential of a forecast in logs above 709) TOO LARGE.
struct RowFaults {
    bool undefined = false, too_large = false;
    RowFaults& operator|=(const RowFaults& o) {
        undefined = undefined || o.undefined;
        too_large = too_large || o.too_large;
        return *this;
    }
};

// gaps: the blanks before each field, as nX.
RowFaults write_level_row(int k, std::initializer_list<const char*> gaps, std::initializer_list<double> values) {
    std::string fmt = "(2X,I4";
    std::vector<common::FmtArg> items{k};
    RowFaults f;
    const char* const* gap = gaps.begin();
    for (const double v : values) {
        fmt += ",";
        fmt += *gap++;
        if (std::isfinite(v)) {
            fmt += ",G11.4";
            items.emplace_back(v);
        } else {
            fmt += ",A11";
            items.emplace_back(std::isnan(v) ? "  UNDEFINED" : "  TOO LARGE");
            (std::isnan(v) ? f.undefined : f.too_large) = true;
        }
    }
    fmt += ")";
    write_listing(fmt, std::span<const common::FmtArg>(items));
    return f;
}

// The notes under a table for the fields it could not write.
void write_row_notes(const RowFaults& f) {
    if (f.undefined) write_listing("(/,2X,A)", {"UNDEFINED: THE FORECAST IN LEVELS IS NOT POSITIVE"});
    if (f.too_large) write_listing("(/,2X,A)", {"TOO LARGE: THE FORECAST IN LEVELS IS BEYOND THE LARGEST NUMBER"});
}

}  // namespace

double level_standard_error(double m, double s) {
    const double c = common::f32(1.96);
    const double hi = std::exp(m + c * s);
    // Beyond the largest double the difference would be Infinity - Infinity.
    if (std::isinf(hi)) return hi;
    return (hi - std::exp(m - c * s)) / 4.0;
}

void serrorl_with_errors(const ComponentErrors& se, VecRef<const double> X, VecRef<const double> T,
                         VecRef<const double> S, VecRef<const double> P, VecRef<const double> A, int NPHIT, int NPHIS,
                         int NPHIC, int IQUOT, int NZ, int, int, VecRef<const double>, double SIGMA, int, int FH) {
    // Cleared on entry, so that the column of an absent component never
    // shows the values of an earlier series.
    static common::Vec<double, 24> seX, seT, seA, seS, seP;
    for (auto* v : {&seX, &seT, &seA, &seS, &seP}) v->fill(0.0);
    const int H = std::min(FH, 24);
    const bool approx = OUTCTL.APPROXFLAG != 0;
    const bool transitory = IQUOT == 1 || NPHIC >= 2;

    for (int k = 1; k <= H; ++k) {
        const int t = NZ + k;
        if (NPHIT >= 2) seT(k) = level_standard_error(std::log(T(t)), se.seT(k));
        if (NPHIS >= 2) seS(k) = level_standard_error(std::log(S(t) / 100.0), se.seS(k));
        if (transitory) seP(k) = level_standard_error(std::log(P(t) / 100.0), se.seP(k));
        if (NPHIT + NPHIC + IQUOT >= 3) seA(k) = level_standard_error(std::log(A(t)), se.seA(k));
        if (!approx)
            seX(k) = level_standard_error(X(t), se.sx(k));
        else
            FCSTSE(k) = level_standard_error(APPROXSAVE.SAVEDFC(k), FCSTSE(k));
    }

    write_listing("(/,/,/,2X,' FORECAST OF COMPONENTS (LEVELS)',/,2X,' -------------------------------')", {});
    write_listing("(/,1X,'PERIOD',5X,'SERIES  ',28X,' TREND-CYCLE ',17X,'ADJUSTED',/,/,12X,'FORECAST',8X,'S.E.',9X,"
                  "'FORECAST',10X,'S.E.',9X,'FORECAST',9X,'S.E.',/)",
                  {});
    const double r = approx ? OUTCTL.VABEFORE / SIGMA : 1.0;
    const std::initializer_list<const char*> kSeriesGaps = {"2X", "2X", "4X", "4X", "4X", "5X"};
    RowFaults faults;
    for (int k = 1; k <= H; ++k) {
        const int t = NZ + k;
        if (!approx) {
            faults |= write_level_row(k, kSeriesGaps, {std::exp(X(t)), seX(k), T(t), seT(k), A(t), seA(k)});
        } else {
            const double f = APPROXSAVE.SAVEDFC(k);
            faults |= write_level_row(k, kSeriesGaps, {std::exp(f), FCSTSE(k), std::exp(FCSTCORR(k) * std::log(T(t))),
                                                          r * seT(k), 100.0 * std::exp(f) / S(t), seA(k)});
        }
    }
    write_row_notes(faults);
    if (!transitory) {
        write_listing("(/,/,' ',/,1X,'PERIOD',16X,' SEASONAL FACTORS',/,/,18X,'FORECAST',10X,'S.E.',/)", {});
        faults = {};
        for (int k = 1; k <= H; ++k) faults |= write_level_row(k, {"7X", "4X"}, {S(NZ + k), 100.0 * seS(k)});
        write_row_notes(faults);
        if (OUTCTL.APPROXFLAG == 1) {
            write_listing("(/,8X,'THE APPROXIMATION WILL LIKELY INDUCE')", {});
            write_listing("(8X,'NOZERO IRREGULAR FORECASTS,')", {});
            write_listing("(8X,'AND HENCE THE FORECAST OF THE ADJUSTED')", {});
            write_listing("(8X,'SERIES WILL NOT BE THAT OF THE TREND-CYCLE')", {});
        }
    } else {
        write_listing("(/,/,' ',/,1X,'PERIOD',20X,' SEASONAL FACTORS',17X,'TRANS. COMPONENT',/,/,16X,'FORECAST',10X,"
                      "'S.E.',11X,'FORECAST',14X,'S.E.',/)",
                      {});
        faults = {};
        for (int k = 1; k <= H; ++k)
            faults |= write_level_row(k, {"7X", "4X", "8X", "12X"},
                                         {S(NZ + k), 100.0 * seS(k), P(NZ + k), 100.0 * seP(k)});
        write_row_notes(faults);
        if (OUTCTL.APPROXFLAG == 1)
            write_listing("(/,30X,'DUE TO THE APPROXIMATION, THE S.E.',/,30X,'OF THE COMPONENT MAY BE UNRELIABLE',/)",
                          {});
    }
}

void SERRORL(VecRef<const double> X, VecRef<const double> T, VecRef<const double> S, VecRef<const double> P,
             VecRef<const double> A, int NPHIT, int NPHIS, int NPHIC, int IQUOT, int NZ, int MQ, int ZEVRO,
             VecRef<const double> XORIG, double SIGMA, int SMTR, int FH) {
    serrorl_with_errors(compse_errors(), X, T, S, P, A, NPHIT, NPHIS, NPHIC, IQUOT, NZ, MQ, ZEVRO, XORIG, SIGMA, SMTR,
                        FH);
}

}  // namespace nerfa
