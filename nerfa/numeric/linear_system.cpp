#include "nerfa/numeric/linear_system.hpp"

#include <cmath>

namespace nerfa {

void MLTSOL(common::MatRef<double> a, int n, int m) {
    // pivrow(i): the row in which column i became pivot column, 0 while free.
    static common::Vec<int, kSysCols> pivrow;
    static common::Vec<double, kSysRows> sol;
    for (int i = 1; i <= n + m; ++i) pivrow(i) = 0;

    for (int k = n; k >= 1; --k) {
        int p = 0;
        double best = 1e-30;
        for (int i = 1; i <= n; ++i)
            if (pivrow(i) == 0 && std::abs(a(k, i)) > best) {
                best = std::abs(a(k, i));
                p = i;
            }
        if (p == 0) continue;  // no pivot in this row
        pivrow(p) = k;
        double piv = 1.0 / a(k, p);
        if (piv >= -1e-15 && piv <= 1e-15) piv = 0.0;
        for (int j = 1; j <= n; ++j) {
            if (j == k || std::abs(a(j, p)) < 1e-13) continue;
            const double f = piv * a(j, p);
            for (int i = 1; i <= n + m; ++i) {
                if (a(k, i) >= -1e-15 && a(k, i) <= 1e-15) a(k, i) = 0.0;
                if (pivrow(i) == 0) a(j, i) -= f * a(k, i);
            }
        }
        for (int i = 1; i <= n + m; ++i)
            if (pivrow(i) == 0) a(k, i) *= piv;
    }

    // Variable j stands in the row where its column was pivot.
    for (int i = n + 1; i <= n + m; ++i) {
        for (int j = 1; j <= n; ++j) sol(j) = pivrow(j) == 0 ? 0.0 : a(pivrow(j), i);
        for (int j = 1; j <= n; ++j) a(j, i) = sol(j);
    }
}

}  // namespace nerfa
