#include "zevro/modelling/series_table.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"

namespace zevro {

void TABLA(common::VecRef<const double> X, int NDEC, int YEAR, int PERIOD, int MODE) {
    const ModelDims& md = MODELDIMS;
    const int ppy = OUTLOPTS.MQROW;
    const int n = MODE == 0 ? md.NZ : md.NZEFF;
    const int col = md.NREGCOL + MODE + 1;
    auto value = [&](int j) { return MODE == 0 ? X(j) : REGMAT(j, col); };
    auto& out = common::units().unit(unit::listing);

    // Power-of-ten scale for very small or very large series; a series that
    // may hold the missing-value code -99999 is printed as it stands.
    double up = 1.0;    // the values are multiplied by up ...
    double down = 1.0;  // ... and divided by down
    if (md.NSKIP == 0 && md.NINIT == 0 && md.IMISSR == 0 && n > 0) {
        bool any_above_one = false;
        double min_abs_u = HUGE_VAL;
        double max_u = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double u = std::log10(std::fabs(value(j) + 1e-10));
            // A value that is not a number (a diverged fit) is printed as it
            // stands and takes no part in the scale.
            if (!std::isfinite(u)) continue;
            if (u > 0.0) {
                any_above_one = true;
                max_u = std::max(max_u, u);
            }
            min_abs_u = std::min(min_abs_u, std::fabs(u));
        }
        const double kmin = any_above_one ? 0.0 : min_abs_u;
        if (kmin > 1.0) {
            const int k = static_cast<int>(std::min(kmin, 6.0));
            common::write_format(out, "(4X,'X  10.0D',I2,/)", {-k});
            up = std::pow(10.0, k);
        } else if (max_u > 4.0) {
            // The exponent in I1, with the digits it needs from 1e12 on (a
            // diverged fit can reach 1e308).
            const int e = static_cast<int>(std::min(max_u, 400.0)) - 2;
            common::write_format(out, "(4X,'X  10.0D',A,/)", {std::to_string(e)});
            down = std::pow(10.0, e);
        }
    }

    if (ppy == 12) {
        common::write_format(out, "(1X,'YEAR',5X,12(7X,A3))",
                             {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT",
                              "NOV", "DEC"});
        out.write_line("");
    } else if (ppy == 4) {
        common::write_format(out, "(1X,'YEAR',6X,4(7X,A3))", {"1  ", "2  ", "3  ", "4  "});
        out.write_line("");
    }

    // Rows: the first holds periods PERIOD .. PPY, each later one PPY periods.
    const int m = n - (ppy - PERIOD + 1);
    int q = m / ppy;
    if (m - ppy * q != 0) ++q;
    const int nrows = 1 + q;

    // Each row: 1X, the year in I4, the blanks before its first period, then
    // the values in F10.d (d = NDEC, at most 6), `per` to a record: the first
    // row's periods, later rows 12 (monthly) or 4, the rest of a longer row
    // continuing on records of their own. A value too wide for F10.d (a large
    // series that holds missing values, and so is not scaled) takes the
    // digits it needs.
    const int nd = std::min(NDEC, 6);
    common::Record row;
    for (int r = 1; r <= nrows; ++r) {
        const int j0 = r == 1 ? 1 : (r - 1) * ppy - PERIOD + 2;
        const int j1 = std::min(n, r * ppy - PERIOD + 1);
        const int per = std::max(r == 1 ? ppy - PERIOD + 1 : (ppy == 12 ? 12 : 4), 1);
        row.clear();
        row.X(1).I(4, YEAR + r - 1).X(r == 1 ? 6 + 10 * (PERIOD - 1) : 6);
        for (int j = j0, in_record = 0; j <= j1; ++j, ++in_record) {
            if (in_record == per) {
                out.write_line(row.str());
                row.clear();
                in_record = 0;
            }
            row.A(wide_F(10, nd, value(j) * up / down));
        }
        out.write_line(row.str());
    }
}

}  // namespace zevro
