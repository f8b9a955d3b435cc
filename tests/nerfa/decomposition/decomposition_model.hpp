// Component models of (1 - B)(1 - B^s) x(t) = theta(B) a(t) as the signal
// extraction builds them, and one call of SPECTRUM on them, for the tests of
// the decomposition.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/text.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/canonical_decomposition.hpp"

namespace nerfa_test {

// The product of two polynomials in B, coefficients from the power 0 up.
inline std::vector<double> times(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

// 1 + c B^12.
inline std::vector<double> seasonal_ma(double c) {
    std::vector<double> p(13, 0.0);
    p[0] = 1.0;
    p[12] = c;
    return p;
}

struct Decomposition {
    // In.
    std::vector<double> thtot;                 // 1 + c1 B + ...
    std::vector<double> phit{1.0, -2.0, 1.0};  // (1 - B)^2
    std::vector<double> phic{1.0};
    std::vector<double> phis;                  // 1 + B + ... + B^(s-1)
    std::vector<double> phisa{1.0, -2.0, 1.0};
    int nphtot = 0, mq = 0, bd = 1, d = 1;
    int noadmiss = 1, sqg = 1, pg = 1, out = 1, smtr = 0, har = 0;
    double hs = 1.5;
    // Out.
    int result = -1, iquot = -1;
    common::Vec<double, 32> filtt, filts, filtc;
    common::Vec<double, 8> tht;
    common::Vec<double, 27> ths;
    common::Vec<double, 32> thc, thsa;
    int ntht = 0, nths = 0, nthc = 0, nthsa = 0;
    double vart = -1, vars = -1, varc = -1, varsa = -1;
    common::Text<80> dmsg = "OK";

    // The airline-type model theta_r(B)(1 + bs B^s) with the seasonal and
    // trend-cycle non-stationary factors of the differences.
    static Decomposition airline(int s, std::vector<double> regular_ma, double bs) {
        Decomposition m;
        m.mq = s;
        std::vector<double> seasonal(static_cast<std::size_t>(s) + 1, 0.0);
        seasonal[0] = 1.0;
        seasonal[static_cast<std::size_t>(s)] = bs;
        m.thtot.assign(regular_ma.size() + seasonal.size() - 1, 0.0);
        for (std::size_t i = 0; i < regular_ma.size(); ++i)
            for (std::size_t j = 0; j < seasonal.size(); ++j) m.thtot[i + j] += regular_ma[i] * seasonal[j];
        m.phis.assign(static_cast<std::size_t>(s), 1.0);
        m.nphtot = s + 2;
        nerfa::COMPMODELS.NPHITNS = 3;
        nerfa::COMPMODELS.NPHISNS = s;
        nerfa::COMPMODELS.NPHISANS = 3;
        nerfa::COMPMODELS.NPHICNS = 1;
        return m;
    }

    // A monthly model given by its MA and the AR factors of its components,
    // on the listing without banners (OUT 2); the seasonally adjusted
    // series takes every AR factor but the seasonal one.
    static Decomposition of_factors(std::vector<double> theta, std::vector<double> phit, std::vector<double> phis,
                                    std::vector<double> phic, int d, int bd) {
        Decomposition m;
        m.thtot = std::move(theta);
        m.phit = std::move(phit);
        m.phis = std::move(phis);
        m.phic = std::move(phic);
        m.phisa = times(m.phit, m.phic);
        m.nphtot = static_cast<int>(times(m.phisa, m.phis).size());
        m.mq = 12;
        m.d = d;
        m.bd = bd;
        m.out = 2;
        return m;
    }
    int run() {
        common::Vec<double, 40> a, t, c, s, sa;
        fill(a, thtot), fill(t, phit), fill(c, phic), fill(s, phis), fill(sa, phisa);
        common::Text<80> title = "TEST SERIES";
        result = nerfa::SPECTRUM(noadmiss, a, n(thtot), t, n(phit), c, n(phic), s, n(phis), sa, n(phisa), nphtot, mq,
                                 title, hs, bd, d, filtt, filts, filtc, nerfa::ESTSPECTRA, sqg, pg,
                                 nerfa::ListingWord::internal(out), 1.0, iquot, tht, ntht, ths, nths, thc, nthc, thsa,
                                 nthsa, vart, vars, varc, varsa, dmsg, smtr, har);
        return result;
    }

private:
    static int n(const std::vector<double>& v) { return static_cast<int>(v.size()); }
    template <int N>
    static void fill(common::Vec<double, N>& dst, const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) dst(static_cast<int>(i) + 1) = v[i];
    }
};

}  // namespace nerfa_test
