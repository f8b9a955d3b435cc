/*
 * Finds the inverse roots of polynomials stored as runs of coefficients in a parameter vector,
 * prints them, and counts those near the positive real axis. ROOTPR loads one polynomial into
 * ROOTPOLY, runs ZROOTS on it and classifies the roots left in ROOTLIST. PROOT walks the four
 * model polynomials, sending those of degree 2 or more through ROOTPR and solving degree 1 itself.
 * ROOTLIST is shared and refilled for each polynomial, so PROOT copies it into MODELROOTS before
 * going on.
 */
#include "zevro/engine/root_tables.hpp"

#include <cmath>
#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/modulus_minimiser.hpp"
#include "zevro/engine/polynomial_roots.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

constexpr int kTries = 4;
// Lies below any modulus, so the first root compared with it replaces it.
constexpr double kNone = -9999.0;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

bool full_listing() { return MODELDIMS.IOUT == 1; }

// A record in free layout holding texts: one blank, then the texts as they stand.
void write_free_text(const std::string& text) { common::units().write_line(unit::listing, " " + text); }

}  // namespace

void ROOTPR(VecRef<const double> A, int offset, int n, int& count, int print, double limit, double& largest) {
    static std::complex<double> start;

    count = 0;
    largest = kNone;
    if (n <= 0) return;

    if (n == 1) {
        ROOTLIST(1) = std::complex<double>(-A(offset + 1), 0.0);
    } else {
        double tolerance = 1e-15;
        // ZROOTS divides the roots it finds out of ROOTPOLY, so the coefficients are loaded afresh
        // at each try. The tolerances run 1e-15, 1e-12, 1e-9, 1e-6.
        for (int attempt = 1;; ++attempt) {
            // z^n + c1 z^(n-1) + ... + cn, coefficient k being that of z^(k-1)
            ROOTPOLY.RE(n + 1) = 1.0;
            ROOTPOLY.IM(n + 1) = 0.0;
            for (int i = 1; i <= n; ++i) {
                // For n = 2, c1 goes to element 2 and c2 to element 1, giving z^2 + c1 z + c2.
                ROOTPOLY.RE(n + 1 - i) = A(offset + i);
                ROOTPOLY.IM(n + 1 - i) = 0.0;
            }
            const int saved = ESTSWITCH.NROOTDEG;
            ESTSWITCH.NROOTDEG = n;
            int fail = 0;
            ZROOTS(true, false, start, tolerance, ROOTLIST, 0, fail);
            // Put back before the failure test, so that the return after the last try leaves the
            // caller's degree too.
            ESTSWITCH.NROOTDEG = saved;
            if (fail == 0) break;
            if (attempt == kTries) return;
            tolerance *= 1000.0;
        }
    }

    for (int i = 1; i <= n; ++i) {
        const double x = ROOTLIST(i).real();
        const double y = ROOTLIST(i).imag();
        const double r = std::sqrt(x * x + y * y);
        if (print > 0) {
            // A root at the origin has no direction; u = 0 avoids 0/0 and shows it at 90 degrees,
            // as PROOT does for a zero coefficient.
            const double u = r < 1e-8 ? 0.0 : x / r;
            double t;
            // Rounding can carry u just past 1 in modulus, where acos is not defined.
            if (std::abs(u) >= 1.0) {
                t = x < 0.0 ? kPi : 0.0;
            } else {
                t = std::acos(u);
                if (y < 0.0) t = -t;
            }
            const double degrees = t * 180.0 / kPi;
            if (full_listing()) {
                // Also keeps a zero argument out of the division below.
                if (std::abs(t) <= 1e-8 || std::abs(y) <= 1e-8) {
                    // A real root has no period; a negative one alternates.
                    const char* text = x < 0.0 ? "2.0 " : " -  ";
                    common::write_format(common::units().unit(unit::listing), "(I3,1X,4F12.7,3X,A6)",
                                         {i, x, y, r, degrees, text});
                } else {
                    // An argument of 30 degrees gives period 12; its conjugate gives -12.
                    const double period = kTwoPi / t;
                    common::write_format(common::units().unit(unit::listing), "(I3,1X,5F12.7)",
                                         {i, x, y, r, degrees, period});
                }
            }
        }
        // With limit 0.95, the root 0.97 is counted, 0.90 competes for largest, and 0.90 + 0.03i
        // does neither.
        if (x > 0.0 && std::abs(y) <= 0.05 && r >= limit) {
            ++count;
        } else if (x > 0.0 && std::abs(y) <= 0.02 && r > largest) {
            largest = r;
        }
    }
}

void PROOT(VecRef<const double> A, int print) {
    static int count;
    static double largest;

    if (MODELDIMS.IROOT != 1) return;
    const ModelDims& md = MODELDIMS;
    if (full_listing()) write_free_text("");

    struct Group {
        int offset, degree;
        const char* title;
    };
    // Offsets follow the parameter order: P = 2, BP = 1, Q = 1 give 0, 2, 3, 4.
    const Group groups[4] = {
        {0, md.P, "REGULAR AR INVERSE ROOTS ARE "},
        {md.P, md.BP, "SEASONAL AR INVERSE ROOTS ARE "},
        {md.P + md.BP, md.Q, "REGULAR MA INVERSE ROOTS ARE "},
        {md.P + md.BP + md.Q, md.BQ, "SEASONAL MA INVERSE ROOTS ARE "},
    };
    for (const Group& g : groups) {
        if (g.degree <= 0) continue;
        if (full_listing()) {
            write_free_text("");
            write_free_text(g.title);
            write_free_text(std::string("NO.     REAL P.     IMAG.P.     MODULUS") + "    ARGUMENT      PERIOD");
        }
        if (g.degree == 1) {
            const double c = A(g.offset + 1);
            ROOTLIST(1) = std::complex<double>(-c, 0.0);
            const double x = -c;
            const double degrees = c == 0.0 ? 90.0 : (x < 0.0 ? 180.0 : 0.0);
            const char* text = x < 0.0 ? "2.0 " : " -  ";
            if (full_listing()) {
                common::write_format(common::units().unit(unit::listing), "(I3,5X,4(G11.5,1X),4X,A6)",
                                     {1, x, 0.0, std::abs(c), degrees, text});
            }
        } else {
            // Limit 0 lets no root reach largest; count and largest are not used here.
            ROOTPR(A, g.offset, g.degree, count, print, 0.0, largest);
        }
        for (int k = 1; k <= g.degree; ++k) MODELROOTS(g.offset + k) = ROOTLIST(k);
    }
}

}  // namespace zevro
