/*
 * Writes component estimates as rows of six numbers on the table unit, and a one-row summary of a
 * series on a unit the caller names. OUTTABLE and OUTTABFOR both go through write_row, which fixes
 * the column order and widths, so forecast rows line up under the header that OUTTABLE wrote.
 */
#include "nerfa/files/run_table.hpp"

#include <algorithm>
#include <cmath>

#include "common/record.hpp"
#include "common/units.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

common::Unit& table() { return common::units().unit(unit::table); }

// In logs the two components are percentages, and the division keeps the product one: 102 and 101
// give 103.02.
double transitory_irregular(double c, double i, int lam) { return lam == 0 ? c * i / 100.0 : c + i; }

void write_row(double x, double t, double a, double s, double ci, double p) {
    common::Record rec;
    for (double v : {x, t, a, s, ci, p}) rec.X(6).G(18, 9, v);
    table().write_line(rec.str());
}

}  // namespace

void OUTTABLE(Column X, Column T, Column A, Column S, Column I, Column C, Column P, int LAM, int first, int last,
              int MQ, int mode) {
    if (mode != 1 && mode != 2) return;
    common::Record head;
    head.X(12).A("SERIES").X(19).A("TREND-CYCLE").X(9).A("SA SERIES").X(16).A("SEASONAL").X(16).A("TRANS.*IR")
        .X(18).A("PREADJUST.");
    table().write_line(head.str());
    // The columns must reach this index: MQ = 12 adds 24 rows after last, MQ = 1 adds 8. P is not
    // read in mode 1.
    const int end = mode == 1 ? last + std::max(2 * MQ, 8) : last;
    for (int t = first; t <= end; ++t) {
        const double x = mode == 1 && LAM == 0 ? std::exp(X(t)) : X(t);
        write_row(x, T(t), A(t), S(t), transitory_irregular(C(t), I(t), LAM), mode == 1 ? 0.0 : P(t));
    }
}

void OUTTABFOR(Column X, const ForecastWindow& T, const ForecastWindow& A, const ForecastWindow& S,
               const ForecastWindow& I, const ForecastWindow& C, Column P, int LAM, int first, int last, int n) {
    // The windows count from the forecast origin while X and P count from the series start: with n
    // = 120, slot 1 pairs T(1) with X(121).
    for (int j = first; j <= last; ++j)
        write_row(X(n + j), T(j), A(j), S(j), transitory_irregular(C(j), I(j), LAM), P(n + j));
}

void WRTOUT3(const common::Text<80>& title, int NZ, int MQ, int LAM, int unit) {
    common::Unit& out = common::units().unit(unit);
    for (int i = 0; i < 3; ++i) out.write_line("");
    out.write_line(" SERIES      # OF OBS.  OBS/YEAR  ADJUSTMENT   LEVEL SHIFT   TRANSITORY");
    out.write_line(" ----------  ---------  --------  ----------   -----------   ----------");
    common::Record rec;
    rec.X(1).A(8, title.sub(1, 8)).X(7).I(6, NZ).X(4).I(6, MQ).X(11).A(LAM == 1 ? "A" : "M");
    out.write_line(rec.str());
}

}  // namespace nerfa
