#include "zevro/engine/polynomial_algebra.hpp"

#include <algorithm>

namespace zevro {

namespace {
constexpr int kProductCapacity = 300;
constexpr int kOperandCapacity = 150;

common::Vec<double, kProductCapacity> conv_work;
common::Vec<double, kOperandCapacity> mpziz_a, mpziz_b;
common::Vec<double, kOperandCapacity> desrac_a, desrac_b;
}  // namespace

void CONV(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb,
          common::VecRef<double> c, int& nc) {
    const int n = na + nb - 1;
    if (na < 1 || nb < 1 || n > kProductCapacity)
        common::fixed_index_fault("CONV product length", n, kProductCapacity);
    // c(k) = sum over i + j - 1 = k of a(i) b(j), formed apart from c so that
    // c may be one of the operands.
    for (int k = 1; k <= n; ++k) conv_work(k) = 0.0;
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j) conv_work(i + j - 1) += a(i) * b(j);
    for (int k = 1; k <= n; ++k) c(k) = conv_work(k);
    nc = n;
}

void MPZIZ(common::VecRef<const double> a, int da, common::VecRef<const double> b, int db,
           common::VecRef<double> c) {
    if (da + 1 > kOperandCapacity) common::fixed_index_fault("MPZIZ degree", da, kOperandCapacity - 1);
    if (db + 1 > kOperandCapacity) common::fixed_index_fault("MPZIZ degree", db, kOperandCapacity - 1);
    for (int i = 1; i <= da + 1; ++i) mpziz_a(i) = a(i);
    for (int i = 1; i <= db + 1; ++i) mpziz_b(i) = b(i);
    // z^db b(1/z) has the coefficients of b in reversed order.
    for (int i = 1; i <= (db + 1) / 2; ++i) std::swap(mpziz_b(i), mpziz_b(db + 2 - i));
    int nc = 0;
    CONV(mpziz_a, da + 1, mpziz_b, db + 1, c, nc);
}

void DESRAC(common::VecRef<const double> a, int da, common::VecRef<const double> b, int db,
            common::VecRef<double> c, int nc) {
    const int len = std::max(db, da + 1) + 1;
    if (len > kOperandCapacity) common::fixed_index_fault("DESRAC operand length", len, kOperandCapacity);
    for (int i = 1; i <= len; ++i) desrac_a(i) = desrac_b(i) = 0.0;
    for (int i = 1; i <= da + 1; ++i) desrac_a(i) = a(i);
    for (int i = 1; i <= db + 1; ++i) desrac_b(i) = b(i);
    // Coefficient i of the numerator, 0 beyond its degree (the series may be
    // asked for far more terms than the operands hold).
    auto num = [&](int i) { return i <= da ? desrac_a(i + 1) : 0.0; };

    for (int i = 1; i <= nc + 1; ++i) c(i) = 0.0;
    // c(z) b(z) = a(z) with b_0 counted as 1: c_i = a_i - sum_j b_j c_(i-j).
    c(1) = desrac_a(1);
    if (db == 0) {
        for (int i = 1; i <= std::min(nc, da); ++i) c(i + 1) = desrac_a(i + 1);
        return;
    }
    for (int i = 1; i <= nc; ++i) {
        double v = num(i);
        const int m = std::min(i, db);
        for (int j = 1; j <= m; ++j) v -= desrac_b(j + 1) * c(i - j + 1);
        c(i + 1) = v;
    }
}

void BSHIFT(common::VecRef<const double> a, int n, int k, common::VecRef<double> b) {
    const int m = n - k;
    for (int i = 1; i <= m; ++i) b(i) = a(k + i);
}

}  // namespace zevro
