#include "golva/numerics/householder.hpp"

#include <cmath>

#include "common/free_write.hpp"
#include "golva/files/golva_units.hpp"

namespace golva {

void HOUS(common::MatRef<double> A, int m, int n, common::VecRef<double> e, common::VecRef<double> d, int& flag) {
    flag = 0;
    const int K = m == n ? n - 1 : n;
    for (int k = 1; k <= K; ++k) {
        double scale = 0.0;
        for (int i = k; i <= m; ++i) scale = std::fmax(scale, std::fabs(A(i, k)));
        if (!(scale > 1e-30)) {
            e(k) = 0.0;
            d(k) = 0.0;
            flag = 1;
            continue;
        }
        if (scale >= 1e30) {
            flag = 1;
            console(common::list_directed({"SCALE IN HOUSHOLDER: ", scale}));
            return;
        }
        // The sums are taken unscaled: the scale only guards the two tests.
        double sigma = 0.0;
        for (int i = k; i <= m; ++i) sigma += A(i, k) * A(i, k);
        const double u = A(k, k);
        const double s = u < 0 ? std::sqrt(sigma) : -std::sqrt(sigma);
        d(k) = s;
        e(k) = s * u - sigma;
        A(k, k) = u - s;
        for (int j = k + 1; j <= n; ++j) {
            double t = 0.0;
            for (int i = k; i <= m; ++i) t += A(i, k) * A(i, j);
            t /= e(k);
            for (int i = k; i <= m; ++i) A(i, j) += t * A(i, k);
        }
    }
    if (m == n) {
        d(n) = A(n, n);
        const double p = std::fabs(A(n, n));
        if (!(p > 1e-30)) {
            d(n) = 0.0;
            flag = 1;
        } else if (p <= 1e-16) {
            flag = 2;
        }
    }
}

void SOLSAH(common::MatRef<const double> A, int m, int n, common::VecRef<const double> e,
            common::VecRef<const double> d, common::VecRef<double> b) {
    const int K = m == n ? n - 1 : n;
    for (int k = 1; k <= K; ++k) {
        double t = 0.0;
        for (int i = k; i <= m; ++i) t += A(i, k) * b(i);
        t /= e(k);
        for (int i = k; i <= m; ++i) b(i) += t * A(i, k);
    }
    BACKSUS(A, n, d, b);
}

void BACKSUS(common::MatRef<const double> A, int n, common::VecRef<const double> d, common::VecRef<double> b) {
    b(n) /= d(n);
    for (int i = n - 1; i >= 1; --i) {
        double s = b(i);
        for (int j = i + 1; j <= n; ++j) s -= A(i, j) * b(j);
        b(i) = s / d(i);
    }
}

}  // namespace golva
