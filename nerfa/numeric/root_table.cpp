/*
 * Computes the roots of a real polynomial and derives modulus, argument and period from them, with
 * an optional table on the listing. Polynomials of degree 2 or more go through REALZEROS and are
 * regrouped before anything is derived, so slot i of every output array describes the same root.
 * The static work arrays are shared by successive calls.
 */
#include "nerfa/numeric/root_table.hpp"

#include <cmath>
#include <numbers>

#include "common/f32.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/zero_finder.hpp"

namespace nerfa {

double IMAGTOL(double /*x*/) { return 2.225073858507201e-14; }

void RPQ(common::VecRef<const double> a, int n, common::VecRef<double> re, common::VecRef<double> im,
         common::VecRef<double> mod, common::VecRef<double> arg, common::VecRef<double> per, int ipr) {
    static common::Vec<double, 65> work, tre, tim;
    static const char* tag[65];
    constexpr double pi = std::numbers::pi;
    const double realper = common::f32(999.99);
    const double tol = IMAGTOL(0.0);
    const int nr = n - 1;

    if (n <= 2) {
        if (n == 2) {
            re(1) = -a(2);
            im(1) = 0.0;
        }
    } else {
        for (int i = 1; i <= n; ++i) work(i) = a(i);
        int count = n;
        double t = tol;
        int ifail = 0;
        REALZEROS(work, count, re, im, t, ifail);

        // Complex roots first, each group in the zero finder's order.
        int k = 0;
        // Each root matches exactly one pass, so k ends at nr; a real root followed by a complex
        // pair comes out as the pair, then the real root.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 1; i <= nr; ++i) {
                const bool cplx = im(i) >= tol || im(i) <= -tol;
                if (cplx == (pass == 0)) {
                    ++k;
                    tre(k) = re(i);
                    tim(k) = im(i);
                }
            }
        for (int i = 1; i <= nr; ++i) {
            re(i) = tre(i);
            im(i) = tim(i);
        }
    }

    for (int i = 1; i <= nr; ++i) {
        mod(i) = std::sqrt(re(i) * re(i) + im(i) * im(i));
        // The zero quotient avoids dividing by a vanishing modulus.
        const double q = mod(i) < 1e-8 ? 0.0 : re(i) / mod(i);
        // Rounding can push the quotient just past 1 in magnitude, where acos gives NaN; the sign
        // of the real part then decides.
        if (std::abs(q) <= 1.0)
            arg(i) = im(i) < 0.0 ? -std::acos(q) : std::acos(q);
        else
            arg(i) = re(i) < 0.0 ? pi : 0.0;
    }
    for (int i = 1; i <= nr; ++i) {
        tag[i - 1] = "    ";
        if (std::abs(arg(i)) > 1e-8 && (im(i) < -tol || im(i) > tol)) {
            // The argument is still in radians here, so the conversion to degrees must follow;
            // roots i and -i give periods 4 and -4.
            per(i) = 2.0 * pi / arg(i);
        } else {
            per(i) = realper;
            tag[i - 1] = re(i) >= 0.0 ? " -  " : "2.0 ";
        }
        arg(i) = arg(i) * 180.0 / pi;
    }

    if (ipr == 1) return;
    write_listing("(3X,A,A,A,A,A)",
                  {" REAL PART   ", " IMAGINARY PART", "     MODULUS   ", "     ARGUMENT", "    PERIOD"});
    write_listing("(50X,A)", {" (DEG.) "});
    for (int i = 1; i <= nr; ++i) {
        if (arg(i) < 0.0) continue;
        // Real roots carry the marker value realper, and their tag is printed in place of a
        // period.
        if (std::abs(per(i) - realper) < 1e-12)
            write_listing("(2X,F11.4,4X,F11.4,5X,F11.4,4X,F11.4,5X,A4)", {re(i), im(i), mod(i), arg(i), tag[i - 1]});
        else
            write_listing("(2X,F11.4,4X,F11.4,5X,F11.4,4X,F11.4,1X,F11.4)", {re(i), im(i), mod(i), arg(i), per(i)});
    }
}

}  // namespace nerfa
