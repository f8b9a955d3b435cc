#include "golva/methods/kalman_smoother.hpp"

#include <algorithm>
#include <cmath>

#include "golva/numerics/autocovariances.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"
#include "golva/numerics/state_space.hpp"

namespace golva {

namespace {

// Work storage of the method, the same for every series.
common::Mat<double, kKfsmRows, kKfsmCols> A, S;
common::Mat<double, kMaxCoefs, kMaxCoefs> P, scratch;
common::Mat<double, 2 * kMaxCoefs, kMaxCoefs> B;
common::Vec<double, kKfsmCols> e, d;

}  // namespace

bool kfsm_fits(int nthe, int nd, int n) {
    const int R = std::max(nthe + 1, nd);
    return nthe >= 0 && nd >= 0 && nthe <= kMaxCoefs - 1 && nd <= kMaxCoefs - 1 && R <= kMaxCoefs &&
           n + R <= kKfsmRows && R + nd + 1 <= kKfsmCols && n >= 1;
}

void KFSM(common::VecRef<const double> delta, common::VecRef<const double> theta, int nthe, int nd, double lambda,
          common::VecRef<double> y, int n, int& status) {
    status = 0;
    const int R = std::max(nthe + 1, nd);
    common::Vec<double, kMaxCoefs> dt, th, psi, xi, one, phi;
    for (int i = 1; i <= nd + 1; ++i) dt(i) = delta(i);
    for (int i = 1; i <= nthe + 1; ++i) th(i) = theta(i);
    DESRAC(th, kMaxCoefs, nthe, dt, nd, psi, R - 1);

    // The covariance of the differenced signal's state, carried to the state
    // of the signal whose starting values are zero: Xi·V·Xi'.
    phi(1) = 1.0;
    MCOVIN(A, e, d, phi, th, P, R, 0, nthe);
    one(1) = 1.0;
    DESRAC(one, kMaxCoefs, 0, dt, nd, xi, R - 1);
    MCOVINXI(scratch, P, R, xi);

    // The augmented columns start from minus the effect of each starting
    // value; the data column from zero.
    GENB(B, R, dt, nd);
    for (int k = 1; k <= R; ++k) {
        for (int j = 1; j <= nd; ++j) A(n + k, j) = -B(k, j);
        A(n + k, nd + 1) = 0.0;
    }
    CKF(A, P, y, n, 0, nd, R, 1, n, dt, psi, lambda, S, 1, nd);

    common::Vec<double, kMaxCoefs> beta;
    if (nd > 0) {
        for (int t = 1; t <= n; ++t) {
            const double s = std::sqrt(A(t, nd + 2));
            for (int j = 1; j <= nd + 1; ++j) A(t, j) /= s;
        }
        int flag = 0;
        HOUS(A, n, nd, e, d, flag);
        if (flag == 1) {
            status = 1;
            return;
        }
        common::VecRef<double> b = A.col(nd + 1);
        SOLSAH(A, n, nd, e, d, b);
        for (int j = 1; j <= nd; ++j) beta(j) = b(j);
    }
    for (int t = 1; t <= n; ++t) {
        double s = S(t, R + nd + 1);
        for (int k = 1; k <= nd; ++k) s -= S(t, R + k) * beta(k);
        y(t) = s;
    }
}

}  // namespace golva
