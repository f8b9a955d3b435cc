/*
 * Converts a block of one to three coefficients into bounded parameters and back. Both directions
 * copy the block into work storage, pick formulas by its length and write the results last, so
 * input and output may share an array. Only the forward direction applies bounds, read from
 * AUTOSET. The way back checks three-coefficient blocks with a cubic iteration that can print a
 * message but does not alter the result.
 */
#include "zevro/engine/handover_roots.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

constexpr int kMaxBlock = 3;  // the private work storage holds three coefficients

// Runs before the work arrays are indexed, since a longer block would run past their four entries;
// a bad length ends the program.
void check_block(const char* routine, int k) {
    if (k < 1 || k > kMaxBlock) {
        std::fprintf(stderr, "%s: a block of %d coefficients; 1 to 3 are possible\n", routine, k);
        std::abort();
    }
}

// Locates a real root of z^3 - a z^2 - b z - c by Newton's method on the
// depressed cubic t^3 - pp t - qq (z = t + a/3) and reports on the console
// when 11 steps do not settle it.
void check_cubic_root(double a, double b, double c) {
    const double pp = a * a / 3.0 + b;
    const double qq = (2.0 * a * a * a + 9.0 * a * b) / 27.0 + c;
    const double disc = 4.0 * pp * pp * pp - 27.0 * qq * qq;
    double t;
    // Three distinct real roots: -qq/pp is the point one Newton step from t = 0 reaches. Otherwise
    // the start is z = 1 or z = -1, chosen by the sign of qq, which the real root in t shares.
    if (disc > 0.0) {
        t = -qq / pp;
    } else {
        t = qq > 0.0 ? 1.0 - a / 3.0 : -1.0 - a / 3.0;
    }
    bool settled = false;
    for (int step = 1; step <= 11 && !settled; ++step) {
        const double delta = (t * t * t - pp * t - qq) / (3.0 * t * t - pp);
        t -= delta;
        settled = std::abs(delta) <= 5e-5;  // false for a step that is not a number
    }
    if (!settled) {
        common::UnitTable& u = common::units();
        if (!u.is_open(unit::console)) u.open_console(unit::console);
        u.write_line(unit::console, "");
        u.write_line(unit::console, "  CUBIC ITERATIONS EXCEEDED");
    }
}

}  // namespace

void TRANS1(VecRef<const double> x, int n, VecRef<double> y, int first, int last) {
    static double a[4];
    static double r[4];
    const double UR = AUTOSET.UR;
    const double XL = AUTOSET.XL;
    const int k = last - first + 1;
    check_block("TRANS1", k);
    for (int j = 1; j <= k; ++j) a[j] = -x(first + j - 1);

    if (k == 1) {
        r[1] = a[1];
    } else if (k == 2) {
        if (std::abs(1.0 - a[2]) < 1e-9) a[2] = UR;
        r[1] = a[1] / (1.0 - a[2]);
        r[2] = a[2];
    } else if (k == 3) {
        if (std::abs(a[3] - 1.0) < 1e-9) a[3] = std::abs(UR);
        r[1] = ((a[1] + a[2]) / (1.0 - a[3]) + 1.0) / 2.0;
        const double s = (a[1] - a[2]) / (1.0 + a[3]) + 1.0;
        if (std::abs(r[1] + 1.0) < 1e-9) r[1] = -UR;
        r[2] = s / (r[1] + 1.0) - 1.0;
        r[3] = a[3];
    }

    for (int j = 1; j <= k; ++j) {
        const int i = first + j - 1;
        const bool autoregressive = i <= MODELDIMS.NPBP;
        // Maps -XL .. XL onto 0 .. 1, so the limits 0.01 and 0.99 stand for -0.98 XL and 0.98 XL.
        // With XL = 1, r = 0.985 gives u = 0.9925 and moves to the upper bound.
        const double u = (r[j] + XL) / (2.0 * XL);
        if (u < 0.01) {
            r[j] = autoregressive ? -UR : -XL;
        } else if (!(u <= 0.99)) {  // an undefined value goes to the upper bound
            r[j] = autoregressive ? UR : XL;
        }
        y(i) = r[j];
    }
}

void TRANSC(VecRef<double> x, int n, VecRef<const double> y, int before, int last) {
    static double a[4];
    static double r[4];
    const int k = last - before;
    check_block("TRANSC", k);
    for (int j = 1; j <= k; ++j) r[j] = y(before + j);

    if (k == 1) {
        a[1] = r[1];
    } else if (k == 2) {
        // For r = (0.5, 0.2) this gives a = (0.4, 0.2); TRANS1 recovers 0.4 / 0.8 = 0.5.
        a[1] = (1.0 - r[2]) * r[1];
        a[2] = r[2];
    } else if (k == 3) {
        // u is a1 + a2 and v (r3 + 1) is a1 - a2, so half their sum and half their difference give
        // the two coefficients.
        const double u = (1.0 - r[3]) * (2.0 * r[1] - 1.0);
        const double v = (r[1] + 1.0) * (r[2] + 1.0) - 1.0;
        a[1] = (u + v * (r[3] + 1.0)) / 2.0;
        a[2] = (u - v * (r[3] + 1.0)) / 2.0;
        a[3] = r[3];
        check_cubic_root(a[1], a[2], a[3]);
    }
    for (int j = 1; j <= k; ++j) x(before + j) = -a[j];
}

}  // namespace zevro
