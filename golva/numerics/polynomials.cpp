#include "golva/numerics/polynomials.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace golva {

namespace {

[[noreturn]] void capacity_fault(const char* routine, int n, int limit) {
    std::fprintf(stderr, "%s: %d coefficients exceed the capacity of %d\n", routine, n, limit);
    std::abort();
}

}  // namespace

void CONV(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c,
          int& nc) {
    constexpr int kWork = 100;
    const int n = na + nb - 1;
    if (n > kWork) capacity_fault("CONV", n, kWork);
    common::Vec<double, kWork> w;
    // w(k) = sum over i + j - 1 = k of a(i)·b(j)
    for (int i = 1; i <= na; ++i) {
        const double ai = a(i);
        for (int j = 1; j <= nb; ++j) w(i + j - 1) += ai * b(j);
    }
    for (int k = 1; k <= n; ++k) c(k) = w(k);
    nc = n;
}

void MPZIZ(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c) {
    if (na + 1 > kMaxCoefs) capacity_fault("MPZIZ", na + 1, kMaxCoefs);
    if (nb + 1 > kMaxCoefs) capacity_fault("MPZIZ", nb + 1, kMaxCoefs);
    common::Vec<double, kMaxCoefs> wa, wb;
    for (int i = 1; i <= nb + 1; ++i) wb(i) = b(i);
    for (int i = 1; i <= na + 1; ++i) wa(i) = a(i);
    // z^nb·b(1/z) in ascending powers is b reversed.
    std::reverse(wb.data(), wb.data() + nb + 1);
    int nc = 0;
    CONV(wa, na + 1, wb, nb + 1, c, nc);
}

void BSHIFT(common::VecRef<const double> a, int n, int k, common::VecRef<double> dst) {
    for (int i = 1; i <= n - k; ++i) dst(i) = a(k + i);
}

void DESRAC(common::VecRef<const double> a, int L, int na, common::VecRef<const double> b, int nb,
            common::VecRef<double> c, int nc) {
    const int m = std::max(nb, na + 1);
    if (m + 1 > kMaxCoefs) capacity_fault("DESRAC", m + 1, kMaxCoefs);
    if (na + 1 > L || nb + 1 > L || nc + 1 > L) capacity_fault("DESRAC", std::max({na, nb, nc}) + 1, L);
    // Copies first: c may be the storage of a or b.
    common::Vec<double, kMaxCoefs> wa, wb;
    for (int i = 1; i <= na + 1; ++i) wa(i) = a(i);
    for (int i = 1; i <= nb + 1; ++i) wb(i) = b(i);
    for (int j = 1; j <= nc + 1; ++j) c(j) = 0.0;
    c(1) = wa(1);
    if (nb == 0) {
        for (int j = 2; j <= std::min(nc + 1, na + 1); ++j) c(j) = wa(j);
        return;
    }
    // c(j) = a(j) - sum_{i=2}^{min(j, nb+1)} b(i)·c(j+1-i)
    for (int j = 2; j <= nc + 1; ++j) {
        double s = j <= na + 1 ? wa(j) : 0.0;
        for (int i = 2; i <= std::min(j, nb + 1); ++i) s -= wb(i) * c(j + 1 - i);
        c(j) = s;
    }
}

}  // namespace golva
