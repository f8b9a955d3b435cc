#include "nerfa/files/year_table.hpp"

#include <algorithm>
#include <cmath>

#include "common/f32.hpp"
#include "common/record.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

// 10^n for a whole n >= 0, by repeated products as an integer power is
// computed.
double power_of_ten(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= 10.0;
    return p;
}

const char* const kMonths[12] = {"JAN ", "FEB ", "MAR ", "APR ", "MAY ", "JUN ",
                                 "JUL ", "AUG ", "SEP ", "OCT ", "NOV ", "DEC "};
const char* const kOrdinals[6] = {"1ST ", "2ND ", "3RD ", "4TH ", "5TH ", "6TH "};

}  // namespace

void TABLE(common::VecRef<const double> x, int NDEC) {
    const SeriesInfo& s = SERIESINFO;
    const int nz = s.NZ, np = std::max(s.NPERROW, 1);
    // A start period outside the row (a count line that gives period 0, or 15
    // of a monthly series) is laid out at the nearest end of the row.
    const int first_period = std::clamp(s.PER0, 1, np);
    common::Unit& out = listing();

    // Decimals: as many as the widest value leaves room for in 10 columns.
    // A negative value needs the place of its sign as well: one of the
    // magnitude that the bound lets through for a positive one (-150.123456
    // with six decimals) fills eleven places, and one a tenth of it the ten
    // places of the field with no blank before it.
    int d = std::clamp(NDEC, 0, 6);
    const double fill = common::f32(0.00999999);
    while (d > 0) {
        const double bound = power_of_ten(10 - d) * fill;
        bool wide = false;
        for (int i = 1; i <= nz && !wide; ++i) wide = x(i) >= bound || -x(i) >= bound / 10.0;
        if (!wide) break;
        --d;
    }

    // Scales for series of small or of large values.
    auto lg = [&](int i) { return std::log10(std::fabs(x(i) + 1e-10)); };
    int k = 0;
    bool any_positive = false;
    for (int i = 1; i <= nz; ++i) any_positive = any_positive || lg(i) > 0.0;
    if (!any_positive && nz >= 1) {
        double m = std::fabs(lg(1));
        for (int i = 1; i <= nz; ++i) {
            const double l = lg(i);
            if (l < 0.0 && std::fabs(l) < m) m = std::fabs(l);
        }
        if (m > 1.0) k = m >= 6.0 ? 6 : static_cast<int>(m);
    }
    common::Record rec;
    if (k >= 1) {
        out.write_line(rec.X(4).A("X  10.0D").I(2, -k).str());
        out.write_line("");
    }
    int g = 0;
    if (nz >= 1) {
        double big = lg(1);
        for (int i = 1; i <= nz; ++i) {
            const double l = lg(i);
            if (l > 0.0 && l > big) big = l;
        }
        // An infinite value (a factor over a zero observation) prints as it is.
        if (big > 4.0 && std::isfinite(big)) g = static_cast<int>(big) - 2;
    }
    if (g >= 1) {
        rec.clear();
        out.write_line(rec.X(4).A("X  10.0D").I(2, g).str());
        out.write_line("");
    }
    const double scale = k >= 1 ? power_of_ten(k) : 1.0 / power_of_ten(g);

    // Heading.
    if (np == 12 || np == 4 || np == 6) {
        out.write_line("");
        rec.clear();
        rec.X(1).A("YEAR").X(1);
        for (int j = 0; j < np; ++j) rec.X(6).A(np == 12 ? kMonths[j] : kOrdinals[j]);
        out.write_line(rec.str());
        out.write_line("");
    }

    // Rows: one per year touched; row 1 starts under the start period.
    const int per_record = np == 12 ? 12 : np == 6 ? 6 : 4;
    const int span = first_period + nz - np - 1;
    const int q = span / np;
    const int r = span - q * np;
    const int rows = q + 1 + (r != 0 ? 1 : 0);
    for (int row = 1; row <= rows; ++row) {
        const int f = row == 1 ? 1 : (row - 1) * np - first_period + 2;
        const int l = std::min(row * np - first_period + 1, nz);
        const int in_first = row == 1 ? std::min(np - first_period + 1, 12) : per_record;
        rec.clear();
        rec.X(1).I(4, s.YEAR0 + row - 1).X(row == 1 ? 2 + 10 * (first_period - 1) : 2);
        int on_record = 0;
        for (int j = f; j <= l; ++j) {
            if (on_record == std::max(in_first, 1)) {
                out.write_line(rec.str());
                rec.clear();
                on_record = 0;
            }
            rec.F(10, d, x(j) * scale);
            ++on_record;
        }
        out.write_line(rec.str());
    }
}

}  // namespace nerfa
