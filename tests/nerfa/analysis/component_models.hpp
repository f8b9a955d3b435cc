// Component models written into COMPMODELS by hand, for the tests of the
// diagnostics: the stationary and non-stationary AR factors and the MA of
// each component; the products (complete ARs, SA-series factors, the model's
// AR) are formed here as the decomposition forms them.
#pragma once

#include <vector>

#include "common/fixed.hpp"
#include "nerfa/blocks/components.hpp"

namespace nerfa_test {

using Poly = std::vector<double>;

inline Poly multiply(const Poly& a, const Poly& b) {
    Poly c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

struct ComponentModels {
    Poly theta{1.0};                  // the model's MA
    Poly trend_s{1.0}, trend_ns{1.0}, trend_ma{1.0};
    Poly seas_s{1.0}, seas_ns{1.0}, seas_ma{1.0};
    Poly trans_s{1.0}, trans_ns{1.0}, trans_ma{1.0};
    Poly sa_ma{1.0};

    void store() const {
        nerfa::CompModels& m = nerfa::COMPMODELS;
        put(theta, m.THTOT, m.NTHTOT);
        put(trend_s, m.PHITS, m.NPHITS);
        put(trend_ns, m.PHITNS, m.NPHITNS);
        put(multiply(trend_s, trend_ns), m.PHIT, m.NPHIT);
        put(trend_ma, m.THT, m.NTHT);
        put(seas_s, m.PHISS, m.NPHISS);
        put(seas_ns, m.PHISNS, m.NPHISNS);
        put(multiply(seas_s, seas_ns), m.PHIS, m.NPHIS);
        put(seas_ma, m.THS, m.NTHS);
        put(trans_s, m.PHICS, m.NPHICS);
        put(trans_ns, m.PHICNS, m.NPHICNS);
        put(multiply(trans_s, trans_ns), m.PHIC, m.NPHIC);
        put(trans_ma, m.THC, m.NTHC);
        put(multiply(trans_s, trend_s), m.PHISAS, m.NPHISAS);
        put(multiply(trans_ns, trend_ns), m.PHISANS, m.NPHISANS);
        const Poly phisa = multiply(multiply(trend_s, trend_ns), multiply(trans_s, trans_ns));
        put(phisa, m.PHISA, m.NPHISA);
        put(sa_ma, m.THSA, m.NTHSA);
        put(multiply(multiply(seas_s, seas_ns), phisa), m.PHTOT, m.NPHTOT);
    }

private:
    template <int N>
    static void put(const Poly& p, common::Vec<double, N>& v, int& n) {
        v.fill(0.0);
        for (std::size_t i = 0; i < p.size(); ++i) v(static_cast<int>(i) + 1) = p[i];
        n = static_cast<int>(p.size());
    }
};

}  // namespace nerfa_test
