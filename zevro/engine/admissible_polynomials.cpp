/*
 * Tests each ARMA block of a parameter vector and replaces a failing one by a polynomial rebuilt
 * from its roots or, when no root search succeeds, resets all blocks to fixed values. Blocks are
 * handled in turn, so a later one is tested as the earlier calls left it.
 */
#include "zevro/engine/admissible_polynomials.hpp"

#include <complex>

#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/polynomial_roots.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {
constexpr int kTries = 4;
}  // namespace

void CONPRE(VecRef<double> x) {
    const ModelDims& md = MODELDIMS;
    CONIN(0, md.P, x);
    CONIN(md.P, md.BP, x);
    CONIN(md.P + md.BP, md.Q, x);
    CONIN(md.P + md.BP + md.Q, md.BQ, x);
}

void CONIN(int offset, int n, VecRef<double> x) {
    static std::complex<double> start;
    static common::Vec<std::complex<double>, kMaxRootCoef> roots;
    static int fail;

    // Cleared here because FIUG only ever sets it; after CONPRE it therefore speaks for the last
    // block alone, even one of order 0.
    ARMAPOLY.IADMIS = 0;
    if (n == 0) return;
    FIUG(x, offset, n);
    if (ARMAPOLY.IADMIS == 0) return;

    // A looser acceptance of the minimiser's roots at each new try.
    double tolerance = 1e-15;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // Loaded afresh at each try, since ZROOTS leaves its result in the same arrays.
        ROOTPOLY.RE(1) = 1.0;
        ROOTPOLY.IM(1) = 0.0;
        for (int k = 1; k <= n; ++k) {
            ROOTPOLY.RE(k + 1) = x(offset + k);
            ROOTPOLY.IM(k + 1) = 0.0;
        }
        ESTSWITCH.NROOTDEG = n;
        ZROOTS(true, false, start, tolerance, roots, 2, fail);
        if (fail == 0) {
            for (int k = 1; k <= n; ++k) x(offset + k) = ROOTPOLY.RE(k + 1);
            return;
        }
        tolerance *= 1000.0;
        fail = 0;
    }

    if (MODELDIMS.IOUT == 1) {
        common::UnitTable& u = common::units();
        u.write_line(unit::listing, "");
        u.write_line(unit::listing, " SOME INITIAL VALUES CANNOT BE OBTAINED");
        u.write_line(unit::listing, "    DEFAULT VALUES USED  ");
        u.write_line(unit::listing, "");
    }
    // Blocks that already passed are reset too: orders P = BP = Q = 1 and BQ = 0 give -0.1, -0.1,
    // -0.2.
    const int nar = MODELDIMS.NPBP;
    const int nma = MODELDIMS.NQBQ;
    for (int k = 1; k <= nar; ++k) x(k) = -0.1;
    for (int k = nar + 1; k <= nar + nma; ++k) x(k) = -0.2;
}

}  // namespace zevro
