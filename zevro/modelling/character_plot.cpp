/*
 * Draws a text plot in the listing by fixing one scale for the whole sequence and then writing one
 * record per value. The values are read from OUTLWORK.WORK, which the correlation kind first
 * overwrites with its own column, while the other kinds need it filled beforehand. The range gives
 * the step, and the step turns each value and each error mark into a character position.
 */
#include "zevro/modelling/character_plot.hpp"

#include <cmath>
#include <string_view>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr int kWidth = 101;   // plot positions
constexpr int kCentre = 51;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

// Position of x on the scale: nearest integer, halves away from zero, plus 1.
int position(double x, double lo, double step) {
    return static_cast<int>(std::lround((x - lo) / step)) + 1;
}

}  // namespace

void AUTGR(int N, int KIND, int COL, int SECOL) {
    auto w = OUTLWORK.WORK.ref();
    if (KIND == 1) {
        auto src = corr_column(COL);
        for (int i = 1; i <= N; ++i) w(i) = src(i);
    }

    // The first value seeds both ends, so it is read even when N is 0.
    double lo = w(1);
    double hi = w(1);
    for (int i = 2; i <= N; ++i) {
        if (w(i) <= lo) lo = w(i);
        if (w(i) >= hi) hi = w(i);
    }
    if (KIND < 2) {
        lo = -1.0;
        hi = 1.0;
    } else if (KIND == 2) {
        // The shorter side is stretched to match: values from -2 to 5 give -5 to 5, a middle of 0
        // and a step of 0.1.
        if (std::fabs(hi) > std::fabs(lo))
            lo = -hi;
        else if (std::fabs(lo) > std::fabs(hi))
            hi = -lo;
    }
    const double mid = (lo + hi) / 2.0;
    const double step = (hi - lo) / 100.0;

    auto& out = common::units().unit(unit::listing);
    listing(" ");
    common::write_format(out, "(16X,'GRAPHIC INTERVAL IS ',F10.4)", {step});
    listing("");
    // A constant series of kind 2 or above can give a zero step, which position would divide by.
    if (step <= 1e-20) {
        listing("                 ERROR IN GRAPHIC INTERVAL. END OF PLOT");
        return;
    }
    common::write_format(out, "(12X,F10.4,40X,F10.4,40X,F10.4,3X,'VALUES')", {lo, mid, hi});
    listing("                 .+++++++++.+++++++++.+++++++++.+++++++++.+++++++++"
            ".+++++++++.+++++++++.+++++++++.+++++++++.+++++++++.");

    // line[0] is the margin, line[p] plot position p.
    char line[kWidth + 1];
    for (int i = 1; i <= N; ++i) {
        for (char& ch : line) ch = ' ';
        const int p = position(w(i), lo, step);
        if (KIND == 1) {
            const double b = 1.96 * ARMAPOLY.COV(i, SECOL);
            const int pu = position(b, lo, step);
            const int pl = position(-b, lo, step);
            // A mark off the scale is dropped without ending the plot, unlike a value.
            if (pu >= 1 && pu <= kWidth) line[pu] = '.';
            if (pl >= 1 && pl <= kWidth) line[pl] = '.';
        }
        int first = p;
        int last = p;
        if (KIND < 2) {
            // With a step of 0.02, 0.5 fills positions 51 to 76 and -0.5 fills 26 to 51.
            if (w(i) >= mid) {
                first = kCentre;
            } else {
                last = kCentre;
            }
        }
        if (first <= 0 || last > kWidth || last < first) {
            listing("");
            listing("");
            listing("");
            listing("          ERROR IN MINIMUM OR MAXIMUM. END OF PLOT  ROUTINE");
            listing("");
            listing("");
            return;
        }
        // Drawn after the marks, so a bar that reaches past its limit covers the dot.
        for (int k = first; k <= last; ++k) line[k] = 'X';
        if (KIND == 3) line[0] = '.';
        if (KIND == 2 && line[kCentre] != 'X') line[kCentre] = '.';

        common::Record r;
        // Both branches fill 16 columns, keeping the plot aligned.
        if (KIND < 2 || i % 10 == 0)
            r.X(9).I(3, i).X(4);
        else
            r.X(16);
        r.A(std::string_view(line, kWidth + 1)).F(13, 5, w(i));
        listing(r.str());
    }
}

}  // namespace zevro
