#include "nerfa/extraction/error_models.hpp"

#include <algorithm>

#include "common/fixed.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/ma_factorisation.hpp"
#include "nerfa/numeric/arma_series.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

using common::VecRef;
using Poly = common::Vec<double, 128>;
using ErrorArray = common::Vec<double, kErrorLags + 1>;

// A polynomial of COMPMODELS with its count of coefficients.
struct Factor {
    VecRef<const double> c;
    int n;
};

// v |a b|^2 as a cosine series, added to sum (count nsum, raised to the count
// of the term).
void add_term(double v, Factor a, Factor b, Poly& sum, int& nsum) {
    static Poly prod, folded;
    int np = 0, nf = 0;
    CONV(a.c, a.n, b.c, b.n, prod, np);
    CONJ(prod, np, prod, np, folded, nf);
    for (int k = nsum + 1; k <= nf; ++k) sum(k) = 0.0;
    nsum = std::max(nsum, nf);
    for (int k = 1; k <= nf; ++k) sum(k) += v * folded(k);
}

// The MA polynomial and innovation variance of the sum of the components a
// and b and the irregular: the factors of
//   va |tha phib|^2 + vb |thb phia|^2 + vu |phia phib|^2.
void complement(double va, Factor tha, Factor phia, double vb, Factor thb, Factor phib, double vu, Poly& thy,
                int& nthy, double& vy) {
    static Poly num;
    int n = 0;
    add_term(va, tha, phib, num, n);
    add_term(vb, thb, phia, num, n);
    add_term(vu, phia, phib, num, n);
    MAK1(num, std::min(n, kMaxFactorTerms), thy, nthy, vy, 1);
}

// theta(B) e(t) = thx(B) thy(B) b(t) with Var b = vxy: variance into err(1),
// autocorrelations of lags 1 .. K into err(2 .. K + 1).
void error_model(Factor thx, VecRef<const double> thy, int nthy, double vxy, int K, ErrorArray& err) {
    const CompModels& c = COMPMODELS;
    static Poly prod, ar, ma;
    static Vec0<double, 102> g, r;
    static Vec0<double, 128> x;
    int np = 0;
    CONV(thx.c, thx.n, thy, nthy, prod, np);
    // BFAC takes the backshift form 1 - a(1) B - ...
    for (int i = 1; i < c.NTHTOT; ++i) ar(i) = -c.THTOT(i + 1);
    for (int i = 1; i < np; ++i) ma(i) = -prod(i + 1);
    double var = 0.0;
    BFAC(ar, ma, c.NTHTOT - 1, np - 1, K, g, r, var, vxy, x, K);
    err(1) = var;
    for (int k = 1; k <= K; ++k) err(k + 1) = r(k);
}

}  // namespace

void final_error_models(int MQ) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    const double VU = ESTSPECTRA.VIRR;
    const int K = std::min(MQ, kErrorLags);
    const Factor thp{c.THT, c.NTHT}, phip{c.PHIT, c.NPHIT};
    const Factor ths{c.THS, c.NTHS}, phis{c.PHIS, c.NPHIS};
    const Factor thc{c.THC, c.NTHC}, phic{c.PHIC, c.NPHIC};
    static Poly thy;
    static const common::Vec<double, 1> one{{1.0}};
    int nthy = 1;
    double vy = 0.0;

    e.ERRT.fill(0.0);
    e.ERRS.fill(0.0);
    e.ERRC.fill(0.0);

    // Trend-cycle: the complement is the seasonal, the transitory and the irregular.
    if (c.NPHIT > 1) {
        if (c.NPHIS + c.NPHIC + s.IQUOT != 2) {
            complement(s.VARS, ths, phis, s.VARC, thc, phic, VU, thy, nthy, vy);
            error_model(thp, thy, nthy, s.VART * vy, K, e.ERRT);
        } else {
            error_model(thp, one, 1, s.VART * VU, K, e.ERRT);
        }
    }
    // Transitory: the complement is the seasonal, the trend-cycle and the irregular.
    if (s.IQUOT == 1 || c.NPHIC > 1) {
        if (c.NPHIS + c.NPHIT != 2) {
            complement(s.VARS, ths, phis, s.VART, thp, phip, VU, thy, nthy, vy);
            error_model(thc, thy, nthy, s.VARC * vy, K, e.ERRC);
        } else {
            error_model(thc, one, 1, s.VARC * VU, K, e.ERRC);
        }
    }
    // Seasonal: the complement is the SA series.
    if (c.NPHISA > 1) error_model(ths, c.THSA, c.NTHSA, s.VARS * s.VARSA, K, e.ERRS);
}

}  // namespace nerfa
