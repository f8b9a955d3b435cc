// Linear systems and least squares by Householder reflections.
//
// HOUS triangularises the m×n corner of A (m >= n) in place: A(k..m, k)
// holds the vector v_k of reflection k (H_k = I + v_k v_k' / e(k)), the
// strict upper triangle the off-diagonal part of R, d the diagonal of R.
// A square system takes n-1 reflections; its last pivot is what is left.
//   A      in/out  the matrix (leading dimension and declared columns in the view)
//   m, n   in      rows and columns of the problem
//   e, d   out     reflection scalings and diagonal of R (n elements)
//   flag   out     0 good; 1 a column whose largest entry is at most 1e-30
//                  (no reflection, e(k) = d(k) = 0), an entry of 1e30 or more
//                  (the scale on the console, "SCALE IN HOUSHOLDER: ", and an
//                  immediate return), or a square system whose last pivot is at
//                  most 1e-30 (d(n) = 0); 2 a square system whose last pivot
//                  is at most 1e-16
// SOLSAH applies the reflections to b (m elements) and solves R x = b in
// b(1..n) with BACKSUS. Neither looks at the flag: a zero pivot divides by
// zero, so callers act on the flag first.
#pragma once

#include <cmath>

#include "common/fixed.hpp"
#include "common/free_write.hpp"
#include "golva/files/golva_units.hpp"
#include "golva/numerics/wide_real.hpp"

namespace golva {

void HOUS(common::MatRef<double> A, int m, int n, common::VecRef<double> e, common::VecRef<double> d, int& flag);

void SOLSAH(common::MatRef<const double> A, int m, int n, common::VecRef<const double> e,
            common::VecRef<const double> d, common::VecRef<double> b);

void BACKSUS(common::MatRef<const double> A, int n, common::VecRef<const double> d, common::VecRef<double> b);

// The routines above over any of the real types of wide_real.hpp; the
// declarations above are their double forms.
template <class T>
void HOUS(common::MatRef<T> A, int m, int n, common::VecRef<T> e, common::VecRef<T> d, int& flag) {
    flag = 0;
    const int K = m == n ? n - 1 : n;
    for (int k = 1; k <= K; ++k) {
        T scale = 0.0;
        for (int i = k; i <= m; ++i) scale = std::max(scale, abs_of(A(i, k)));
        if (!(scale > 1e-30)) {
            e(k) = 0.0;
            d(k) = 0.0;
            flag = 1;
            continue;
        }
        if (scale >= 1e30) {
            flag = 1;
            console(common::list_directed({"SCALE IN HOUSHOLDER: ", to_double(scale)}));
            return;
        }
        // The sums are taken unscaled: the scale only guards the two tests.
        T sigma = 0.0;
        for (int i = k; i <= m; ++i) sigma += A(i, k) * A(i, k);
        const T u = A(k, k);
        const T s = u < 0 ? sqrt_of(sigma) : -sqrt_of(sigma);
        d(k) = s;
        e(k) = s * u - sigma;
        A(k, k) = u - s;
        for (int j = k + 1; j <= n; ++j) {
            T t = 0.0;
            for (int i = k; i <= m; ++i) t += A(i, k) * A(i, j);
            t /= e(k);
            for (int i = k; i <= m; ++i) A(i, j) += t * A(i, k);
        }
    }
    if (m == n) {
        d(n) = A(n, n);
        const T p = abs_of(A(n, n));
        if (!(p > 1e-30)) {
            d(n) = 0.0;
            flag = 1;
        } else if (p <= 1e-16) {
            flag = 2;
        }
    }
}

template <class T>
void BACKSUS(common::MatRef<const T> A, int n, common::VecRef<const T> d, common::VecRef<T> b) {
    b(n) /= d(n);
    for (int i = n - 1; i >= 1; --i) {
        T s = b(i);
        for (int j = i + 1; j <= n; ++j) s -= A(i, j) * b(j);
        b(i) = s / d(i);
    }
}

template <class T>
void SOLSAH(common::MatRef<const T> A, int m, int n, common::VecRef<const T> e,
            common::VecRef<const T> d, common::VecRef<T> b) {
    const int K = m == n ? n - 1 : n;
    for (int k = 1; k <= K; ++k) {
        T t = 0.0;
        for (int i = k; i <= m; ++i) t += A(i, k) * b(i);
        t /= e(k);
        for (int i = k; i <= m; ++i) b(i) += t * A(i, k);
    }
    BACKSUS<T>(A, n, d, b);
}

}  // namespace golva
