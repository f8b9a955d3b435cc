#include "zevro/engine/autocovariances.hpp"

#include <algorithm>
#include <utility>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// theta(z) theta(1/z), then the solution x.
common::Vec<double, 300> fugaut_work;

void reverse(common::VecRef<double> v, int n) {
    for (int i = 1; i <= n / 2; ++i) std::swap(v(i), v(n + 1 - i));
}
}  // namespace

void FUGAUT(common::VecRef<double> theta, int q, common::VecRef<double> phi, int p,
            common::VecRef<double> g, int ng) {
    auto& w = fugaut_work;
    for (int k = 1; k <= ng + 1; ++k) g(k) = 0.0;

    if (p == 0) {
        // gamma_k = sum_j theta_j theta_(j+k); nothing beyond lag q.
        MPZIZ(theta, q, theta, q, w);
        reverse(w, q + 1);
        for (int k = 1; k <= q + 1; ++k) g(k) = w(k);
        return;
    }

    const int M = std::max(p, q);
    if (M > 63) common::fixed_index_fault("FUGAUT order", M, 63);
    for (int k = q + 2; k <= M + 1; ++k) theta(k) = 0.0;
    for (int k = p + 2; k <= M + 1; ++k) phi(k) = 0.0;

    // x(z) phi(1/z) + x(1/z) phi(z) = theta(z) theta(1/z), coefficients of
    // z^M (row 1) down to z^0 (row M+1); column j carries x_(M+1-j):
    // element (i, j) = phi_(i-j) + phi_(2M+2-i-j), terms with an index in 0 .. M.
    auto& W = WORKMAT;
    const int n = M + 1;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = 0.0;
    auto ph = [&](int k) { return phi(k + 1); };
    for (int i = 1; i <= n; ++i) {
        W(i, 1) = ph(i - 1);
        W(i, n) = ph(M + 1 - i);
        for (int t = 1; t <= i - 1; ++t) {
            W(i, 1 + t) += ph(i - 1 - t);
            W(i, n - t) += ph(M + 1 - i + t);
        }
    }
    int flag = n;
    HOUS(n, n, 1, flag);
    if (flag == 1) common::units().write_line(unit::listing, common::list_directed({"IFLAG = 1 IN FUGAUT "}));

    MPZIZ(theta, M, theta, M, w);  // w(i): coefficient of z^(M+1-i), the right-hand side of row i
    SOLSAH(n, n, w);
    reverse(w, n);                 // w(k+1) = x_k
    DESRAC(w, M, phi, p, g, ng);
    g(1) *= 2.0;                   // both halves of the split give lag 0
}

}  // namespace zevro
