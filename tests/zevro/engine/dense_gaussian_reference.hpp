// A dense Gaussian reference for the likelihood tests, independent of the
// engine: the autocovariances of an ARMA model from a long expansion of its
// psi-weights, the covariance matrix of n consecutive values, its Cholesky
// factor, and the generalised least-squares fit of regression columns.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace dense_reference {

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;  // by rows

// Coefficients of B^0, B^1, ... of (1 + r(1) B + ... ) (1 + s(1) B^m + ...),
// the factors given by their coefficients after the leading 1.
inline Vector product(const Vector& regular, const Vector& seasonal, int m) {
    Vector a(regular.size() + 1, 0.0), b(seasonal.size() * m + 1, 0.0);
    a[0] = b[0] = 1.0;
    for (std::size_t i = 0; i < regular.size(); ++i) a[i + 1] = regular[i];
    for (std::size_t j = 0; j < seasonal.size(); ++j) b[(j + 1) * m] = seasonal[j];
    Vector c(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

// psi_0 .. psi_(count-1) of theta(B)/phi(B) (both with leading 1).
inline Vector psi_weights(const Vector& theta, const Vector& phi, int count) {
    Vector psi(count, 0.0);
    for (int k = 0; k < count; ++k) {
        double s = k < static_cast<int>(theta.size()) ? theta[k] : 0.0;
        for (int j = 1; j < static_cast<int>(phi.size()) && j <= k; ++j) s -= phi[j] * psi[k - j];
        psi[k] = s;
    }
    return psi;
}

// gamma_0 .. gamma_maxlag with unit innovation variance: sum_k psi_k psi_(k+h)
// over 20000 weights (the models of the tests decay far faster).
inline Vector autocovariances(const Vector& theta, const Vector& phi, int maxlag) {
    const int terms = 20000;
    const Vector psi = psi_weights(theta, phi, terms + maxlag + 1);
    Vector g(maxlag + 1, 0.0);
    for (int h = 0; h <= maxlag; ++h) {
        double s = 0.0;
        for (int k = terms - 1; k >= 0; --k) s += psi[k] * psi[k + h];  // small terms first
        g[h] = s;
    }
    return g;
}

inline Matrix toeplitz(const Vector& g, int n) {
    Matrix c(n, Vector(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) c[i][j] = g[std::abs(i - j)];
    return c;
}

inline Matrix identity(int n) {
    Matrix c(n, Vector(n, 0.0));
    for (int i = 0; i < n; ++i) c[i][i] = 1.0;
    return c;
}

// Lower Cholesky factor of a symmetric positive definite matrix.
inline Matrix cholesky(const Matrix& c) {
    const int n = static_cast<int>(c.size());
    Matrix L(n, Vector(n, 0.0));
    for (int j = 0; j < n; ++j) {
        double s = c[j][j];
        for (int k = 0; k < j; ++k) s -= L[j][k] * L[j][k];
        L[j][j] = std::sqrt(s);
        for (int i = j + 1; i < n; ++i) {
            double t = c[i][j];
            for (int k = 0; k < j; ++k) t -= L[i][k] * L[j][k];
            L[i][j] = t / L[j][j];
        }
    }
    return L;
}

inline Vector forward_solve(const Matrix& L, const Vector& b) {
    const int n = static_cast<int>(b.size());
    Vector x(n);
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k) s -= L[i][k] * x[k];
        x[i] = s / L[i][i];
    }
    return x;
}

struct Fit {
    Vector standardised;  // L^-1 y (before any regression)
    double ssq = 0;       // generalised least-squares residual sum of squares
    double logdet = 0;    // log det of the covariance
    int n = 0;
    double objective() const { return std::exp(logdet / n) * ssq; }
};

// y ~ N(X b, C): the residual sum of squares of the generalised least-squares
// fit (modified Gram-Schmidt on the standardised columns) and log det C.
// X is given by columns (possibly none).
inline Fit gls(const Matrix& C, const Vector& y, const std::vector<Vector>& X = {}) {
    const Matrix L = cholesky(C);
    Fit fit;
    fit.n = static_cast<int>(y.size());
    for (int i = 0; i < fit.n; ++i) fit.logdet += 2.0 * std::log(L[i][i]);
    fit.standardised = forward_solve(L, y);
    Vector r = fit.standardised;
    std::vector<Vector> Q;
    for (const Vector& x : X) {
        Vector v = forward_solve(L, x);
        for (const Vector& u : Q) {
            double d = 0.0;
            for (int i = 0; i < fit.n; ++i) d += u[i] * v[i];
            for (int i = 0; i < fit.n; ++i) v[i] -= d * u[i];
        }
        double nv = 0.0;
        for (double t : v) nv += t * t;
        nv = std::sqrt(nv);
        for (double& t : v) t /= nv;
        double d = 0.0;
        for (int i = 0; i < fit.n; ++i) d += v[i] * r[i];
        for (int i = 0; i < fit.n; ++i) r[i] -= d * v[i];
        Q.push_back(v);
    }
    for (double t : r) fit.ssq += t * t;
    return fit;
}

// The same with the covariance of n consecutive values of an ARMA process.
inline Fit arma_gls(const Vector& theta, const Vector& phi, const Vector& y, const std::vector<Vector>& X = {}) {
    const int n = static_cast<int>(y.size());
    return gls(toeplitz(autocovariances(theta, phi, n), n), y, X);
}

// A fixed series that looks like noise: w(t) = sin(1.3 t) + 0.6 cos(2.9 t + 0.4)
// + 0.8 sin(0.37 t^2 / 7), t = 1 .. n (R computes the same values).
inline Vector test_series(int n) {
    Vector w(n);
    for (int t = 1; t <= n; ++t)
        w[t - 1] = std::sin(1.3 * t) + 0.6 * std::cos(2.9 * t + 0.4) + 0.8 * std::sin(0.37 * t * t / 7.0);
    return w;
}

}  // namespace dense_reference
