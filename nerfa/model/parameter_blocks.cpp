#include "nerfa/model/parameter_blocks.hpp"

#include <algorithm>
#include <cmath>

#include "common/f32.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

void TRANS1(common::VecRef<double> C, int N, common::VecRef<double> X, common::VecRef<const double> BL,
            common::VecRef<const double> BU, int I1, int I2) {
    if (N == 1) {
        X(I1) = C(1);
    } else if (N == 2) {
        if (std::abs(1.0 - C(2)) < 1e-9) C(2) = 0.9999999;
        X(I1) = C(1) / (1.0 - C(2));
        X(I2) = C(2);
    } else if (N == 3) {
        if (std::abs(C(3) - 1.0) < 1e-9) C(3) = 0.9999999;
        // c3 = -1 makes 1 + c3 vanish: with c1 = c2 the map below is 0 / 0.
        // It is moved inside as c3 = 1 is.
        if (std::abs(C(3) + 1.0) < 1e-9) C(3) = -0.9999999;
        X(I1) = ((C(1) + C(2)) / (1.0 - C(3)) + 1.0) / 2.0;
        X(I1 + 1) = (C(1) - C(2)) / (1.0 + C(3)) + 1.0;
        if (std::abs(X(I1) + 1.0) < 1e-9) X(I1) = -0.9999999;
        X(I1 + 1) = X(I1 + 1) / (X(I1) + 1.0) - 1.0;
        X(I2) = C(3);
    }
    // Start values away from the bounds.
    const double w95 = common::f32(0.95), w05 = common::f32(0.05);
    for (int i = I1; i <= I2; ++i) {
        const double low = w95 * BL(i) + w05 * BU(i);
        if (X(i) < low) {
            X(i) = low;
            write_listing("(A,I2)", {" PARAMETER SET AWAY FROM BOUNDARY,I=", i});
        }
        const double high = w05 * BL(i) + w95 * BU(i);
        if (X(i) > high) X(i) = high;
    }
}

namespace {

// The order-3 map from search parameters to coefficients.
void cubic_map(double x1, double x2, double x3, double& c1, double& c2, double& c3) {
    const double u = (2.0 * x1 - 1.0) * (1.0 - x3);
    const double v = (1.0 + x3) * ((1.0 + x1) * (1.0 + x2) - 1.0);
    c1 = (u + v) / 2.0;
    c2 = (u - v) / 2.0;
    c3 = x3;
}

}  // namespace

void TRANSC(common::VecRef<const double> X, int I0, int I2, common::VecRef<double> C, int& NR,
            common::VecRef<double> R) {
    const int n = I2 - I0;
    NR = n;
    if (n == 1) {
        C(1) = X(I0 + 1);
        R(1) = C(1);
    } else if (n == 2) {
        const double x1 = X(I0 + 1), x2 = X(I2);
        C(1) = x1 * (1.0 - x2);
        C(2) = x2;
        const double disc = C(1) * C(1) + 4.0 * C(2);
        if (disc < 0.0) {
            NR = 0;
        } else {
            R(1) = (C(1) + std::sqrt(disc)) / 2.0;
            R(2) = (C(1) - std::sqrt(disc)) / 2.0;
        }
    } else if (n == 3) {
        double c1, c2, c3;
        cubic_map(X(I0 + 1), X(I0 + 2), X(I2), c1, c2, c3);
        C(1) = c1;
        C(2) = c2;
        C(3) = c3;
        // x^3 - c1 x^2 - c2 x - c3 in y = x - c1/3: y^3 - p y - q.
        const double p = c1 * c1 / 3.0 + c2;
        const double q = (2.0 * c1 * c1 * c1 + 9.0 * c1 * c2) / 27.0 + c3;
        const double disc = 4.0 * p * p * p - 27.0 * q * q;
        double y;
        if (disc > 0.0)
            y = -q / p;
        else
            y = (q > 0.0 ? 1.0 : -1.0) - c1 / 3.0;
        double delta = 0.0;
        for (int step = 1; step <= 11; ++step) {
            delta = (y * y * y - p * y - q) / (3.0 * y * y - p);
            y -= delta;
            if (std::abs(delta) <= 5e-5) break;
        }
        if (std::abs(delta) > 5e-5) write_listing("(/A)", {"  CUBIC ITERATIONS EXCEEDED"});
        R(1) = y;
        if (disc < 0.0) {
            NR = 1;
        } else {
            // The quadratic left after the first root: y^2 + y1 y + q / y1, or
            // its equal y^2 + y1 y + (y1^2 - p) when y1 is exactly 0.
            const double y1 = y;
            const double c0 = y1 != 0.0 ? q / y1 : y1 * y1 - p;
            const double s = std::sqrt(std::max(0.0, y1 * y1 - 4.0 * c0));
            R(2) = (-y1 + s) / 2.0;
            R(3) = (-y1 - s) / 2.0;
        }
        for (int k = 1; k <= NR; ++k) R(k) += c1 / 3.0;
    }
}

void VAR(common::VecRef<const double> X, common::MatRef<const double> COV, int N, common::VecRef<double> SE,
         int I1, int I2) {
    // pos(j): position of the block's j-th search parameter.
    const int pos[4] = {0, I1, I1 + 1, I2};
    // V(j, k) from the lower triangle of COV, the part that holds covariances.
    auto cov = [&](int j, int k) { return COV(std::max(pos[j], pos[k]), std::min(pos[j], pos[k])); };
    auto quad = [&](const double* g) {
        double s = 0.0;
        for (int j = 1; j <= N; ++j)
            for (int k = 1; k <= N; ++k) s += g[j] * cov(j, k) * g[k];
        // A covariance matrix gives s >= 0; only rounding can take it below.
        return std::sqrt(std::max(s, 0.0));
    };
    if (N == 1) {
        SE(1) = std::sqrt(COV(I1, I1));
    } else if (N == 2) {
        const double x1 = X(I1), x2 = X(I2);
        const double g1[4] = {0, 1.0 - x2, -x1, 0};
        const double g2[4] = {0, 0.0, 1.0, 0};
        SE(1) = quad(g1);
        SE(2) = quad(g2);
    } else if (N == 3) {
        // Gradients of c1 = (u + v)/2 and c2 = (u - v)/2 of the order-3 map.
        const double x1 = X(I1), x2 = X(I1 + 1), x3 = X(I2);
        const double du[4] = {0, 2.0 * (1.0 - x3), 0.0, -(2.0 * x1 - 1.0)};
        const double dv[4] = {0, (1.0 + x3) * (1.0 + x2), (1.0 + x3) * (1.0 + x1), (1.0 + x1) * (1.0 + x2) - 1.0};
        double g1[4], g2[4];
        for (int j = 1; j <= 3; ++j) {
            g1[j] = (du[j] + dv[j]) / 2.0;
            g2[j] = (du[j] - dv[j]) / 2.0;
        }
        g1[0] = g2[0] = 0.0;
        SE(1) = quad(g1);
        SE(2) = quad(g2);
        SE(3) = std::sqrt(COV(I2, I2));
    }
}

void covariance_of_estimates(int NPAR, common::VecRef<const int> IFIX, common::VecRef<const double> SE,
                             common::MatRef<double> CORR) {
    for (int i = 1; i <= NPAR; ++i)
        for (int j = 1; j <= NPAR; ++j)
            CORR(i, j) = IFIX(i) == 1 || IFIX(j) == 1 ? 0.0 : CORR(i, j) * SE(i) * SE(j);
}

bool coefficient_held(common::VecRef<const int> IFIX, int N, int I1, int k) {
    if (k == N) return IFIX(I1 + N - 1) == 1;
    for (int i = I1; i < I1 + N; ++i)
        if (IFIX(i) != 1) return false;
    return true;
}

}  // namespace nerfa
