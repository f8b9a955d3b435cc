#include "zevro/modelling/series_table.hpp"

#include <algorithm>
#include <charconv>
#include <span>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// Row layout, filled for each row: the blanks after the year (N2, columns
// 9-12), the values to a record (N1, 17-20) and the decimals (ND, 25-28).
// "(1X ,I4,nnnnX,  nnnn(F10.d  ))"
common::Text<30> row_format("(1X ,I4,    X,      (F10    ))");

void put_field(int first, std::string_view s) {
    for (int i = 0; i < 4; ++i)
        row_format(first + i) = i < static_cast<int>(s.size()) ? s[i] : ' ';
}

void put_number(int first, int v) {
    char buf[8] = {};
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    put_field(first, std::string_view(buf, res.ptr - buf));
}

}  // namespace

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
            // A diverged fit can reach 1e308: the exponent stays an int (its I1 field shows '*').
            const int e = static_cast<int>(std::min(max_u, 400.0)) - 2;
            common::write_format(out, "(4X,'X  10.0D',I1,/)", {e});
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

    const char nd[2] = {'.', static_cast<char>('0' + std::min(NDEC, 6))};
    put_field(25, std::string_view(nd, 2));
    std::vector<common::FmtArg> items;
    items.reserve(static_cast<std::size_t>(ppy) + 1);
    for (int r = 1; r <= nrows; ++r) {
        const int j0 = r == 1 ? 1 : (r - 1) * ppy - PERIOD + 2;
        const int j1 = std::min(n, r * ppy - PERIOD + 1);
        if (r == 1) {
            put_number(9, 6 + 10 * (PERIOD - 1));
            put_number(17, ppy - PERIOD + 1);
        } else {
            put_number(9, 6);
            put_number(17, ppy == 12 ? 12 : 4);
        }
        items.clear();
        items.emplace_back(YEAR + r - 1);
        for (int j = j0; j <= j1; ++j) items.emplace_back(value(j) * up / down);
        common::write_format(out, row_format.view(), std::span<const common::FmtArg>(items));
    }
}

}  // namespace zevro
