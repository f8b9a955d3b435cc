#include "golva/methods/kalman_smoother.hpp"

#include <algorithm>
#include <cmath>

#include "golva/methods/wide_evaluation.hpp"
#include "golva/numerics/autocovariances.hpp"
#include "golva/numerics/householder.hpp"
#include "golva/numerics/polynomials.hpp"
#include "golva/numerics/state_space.hpp"

namespace golva {

namespace {

// Work storage of the method, the same for every series, one set for each
// real type the method runs in.
template <class T>
struct Work {
    common::Mat<T, kKfsmRows, kKfsmCols> A, S;
    common::Mat<T, kMaxCoefs, kMaxCoefs> P, scratch;
    common::Mat<T, 2 * kMaxCoefs, kMaxCoefs> B;
    common::Vec<T, kKfsmCols> e, d;
};
template <class T>
Work<T> work;


// The smoother of KFSM in the real type T.
template <class T>
void kfsm_in(common::VecRef<const double> delta, common::VecRef<const double> theta, int nthe, int nd, double lambda,
             common::VecRef<T> y, int n, int& status) {
    status = 0;
    Work<T>& w = work<T>;
    auto& A = w.A;
    auto& S = w.S;
    auto& P = w.P;
    auto& B = w.B;
    auto& e = w.e;
    auto& d = w.d;
    const int R = std::max(nthe + 1, nd);
    common::Vec<T, kMaxCoefs> dt, th, psi, xi, one, phi;
    for (int i = 1; i <= nd + 1; ++i) dt(i) = delta(i);
    for (int i = 1; i <= nthe + 1; ++i) th(i) = theta(i);
    DESRAC<T>(th, kMaxCoefs, nthe, dt, nd, psi, R - 1);

    // The covariance of the differenced signal's state, carried to the state
    // of the signal whose starting values are zero: Xi·V·Xi'.
    phi(1) = 1.0;
    MCOVIN<T>(A, e, d, phi, th, P, R, 0, nthe);
    one(1) = 1.0;
    DESRAC<T>(one, kMaxCoefs, 0, dt, nd, xi, R - 1);
    MCOVINXI<T>(w.scratch, P, R, xi);

    // The augmented columns start from minus the effect of each starting
    // value; the data column from zero.
    GENB<T>(B, R, dt, nd);
    for (int k = 1; k <= R; ++k) {
        for (int j = 1; j <= nd; ++j) A(n + k, j) = -B(k, j);
        A(n + k, nd + 1) = 0.0;
    }
    CKF<T>(A, P, y, n, 0, nd, R, 1, n, dt, psi, T(lambda), S, 1, nd);

    common::Vec<T, kMaxCoefs> beta;
    if (nd > 0) {
        for (int t = 1; t <= n; ++t) {
            const T s = sqrt_of(A(t, nd + 2));
            for (int j = 1; j <= nd + 1; ++j) A(t, j) /= s;
        }
        int flag = 0;
        HOUS<T>(A, n, nd, e, d, flag);
        if (flag == 1) {
            status = 1;
            return;
        }
        common::VecRef<T> b = A.col(nd + 1);
        SOLSAH<T>(A, n, nd, e, d, b);
        for (int j = 1; j <= nd; ++j) beta(j) = b(j);
    }
    for (int t = 1; t <= n; ++t) {
        T s = S(t, R + nd + 1);
        for (int k = 1; k <= nd; ++k) s -= S(t, R + k) * beta(k);
        y(t) = s;
    }
}

}  // namespace

bool kfsm_fits(int nthe, int nd, int n) {
    const int R = std::max(nthe + 1, nd);
    return nthe >= 0 && nd >= 0 && nthe <= kMaxCoefs - 1 && nd <= kMaxCoefs - 1 && R <= kMaxCoefs &&
           n + R <= kKfsmRows && R + nd + 1 <= kKfsmCols && n >= 1;
}

void KFSM(common::VecRef<const double> delta, common::VecRef<const double> theta, int nthe, int nd, double lambda,
          common::VecRef<double> y, int n, int& status) {
    double gap = 0.0;
    status = evaluate_precisely(
        [&](auto x) {
            int st = 0;
            kfsm_in(delta, theta, nthe, nd, lambda, x, n, st);
            return st;
        },
        y, n, n, n, gap);
}

}  // namespace golva
