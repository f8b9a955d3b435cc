// Polynomials in the backshift operator B (or in z): coefficient vectors in
// ascending powers, element 1 the constant term.
//
// CONV takes and returns counts of coefficients (degree + 1); MPZIZ and
// DESRAC take degrees. The work storage of each routine is fixed: CONV forms
// at most 100 coefficients, MPZIZ takes operands of at most 50 coefficients,
// DESRAC series of at most 50; a call beyond them is a fault of the calling
// code and aborts.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/fixed.hpp"
#include "golva/numerics/wide_real.hpp"

namespace golva {

inline constexpr int kMaxCoefs = 50;  // coefficients of a polynomial of the filters and models

// CONV: c(B) = a(B)·b(B).
//   a, na   in   first polynomial and its number of coefficients
//   b, nb   in   second polynomial and its number of coefficients
//   c       out  the na+nb-1 coefficients of the product
//   nc      out  na+nb-1
// All inputs are read before any output is written, so c may be the storage
// of a or b and nc may be the variable nb (the in-place b := a·b).
void CONV(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c,
          int& nc);

// MPZIZ: the Laurent polynomial a(z)·b(1/z).
//   a, na   in   polynomial in z and its degree
//   b, nb   in   polynomial taken in 1/z and its degree (may be a itself)
//   c       out  na+nb+1 coefficients from z^-nb to z^na: c(nb+1) is the
//                constant term, the sum of a(i)·b(i) over common positions.
void MPZIZ(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb, common::VecRef<double> c);

// BSHIFT: dst(i) := a(k+i), i = 1..n-k; nothing when n-k <= 0.
void BSHIFT(common::VecRef<const double> a, int n, int k, common::VecRef<double> dst);

// DESRAC: the power series of a(z)/b(z) cut after degree nc,
//   c(j) = a(j) - sum_{i>=2} b(i)·c(j+1-i),
// with b(1) taken as 1 and never read, a(j) = 0 beyond degree na and b(i) = 0
// beyond degree nb.
//   a, na    in   numerator and its degree
//   L        in   declared length of a, b and c (na+1, nb+1, nc+1 <= L)
//   b, nb    in   denominator and its degree
//   c, nc    out  nc+1 coefficients of the series (may share storage with a or b)
void DESRAC(common::VecRef<const double> a, int L, int na, common::VecRef<const double> b, int nb,
            common::VecRef<double> c, int nc);

// The routines above over any of the real types of wide_real.hpp; the
// declarations above are their double forms.
namespace detail {

[[noreturn]] inline void capacity_fault(const char* routine, int n, int limit) {
    std::fprintf(stderr, "%s: %d coefficients exceed the capacity of %d\n", routine, n, limit);
    std::abort();
}

}  // namespace detail

template <class T>
void CONV(common::VecRef<const T> a, int na, common::VecRef<const T> b, int nb, common::VecRef<T> c,
          int& nc) {
    constexpr int kWork = 100;
    const int n = na + nb - 1;
    if (n > kWork) detail::capacity_fault("CONV", n, kWork);
    common::Vec<T, kWork> w;
    // w(k) = sum over i + j - 1 = k of a(i)·b(j)
    for (int i = 1; i <= na; ++i) {
        const T ai = a(i);
        for (int j = 1; j <= nb; ++j) w(i + j - 1) += ai * b(j);
    }
    for (int k = 1; k <= n; ++k) c(k) = w(k);
    nc = n;
}

template <class T>
void MPZIZ(common::VecRef<const T> a, int na, common::VecRef<const T> b, int nb, common::VecRef<T> c) {
    if (na + 1 > kMaxCoefs) detail::capacity_fault("MPZIZ", na + 1, kMaxCoefs);
    if (nb + 1 > kMaxCoefs) detail::capacity_fault("MPZIZ", nb + 1, kMaxCoefs);
    common::Vec<T, kMaxCoefs> wa, wb;
    for (int i = 1; i <= nb + 1; ++i) wb(i) = b(i);
    for (int i = 1; i <= na + 1; ++i) wa(i) = a(i);
    // z^nb·b(1/z) in ascending powers is b reversed.
    std::reverse(wb.data(), wb.data() + nb + 1);
    int nc = 0;
    CONV<T>(wa, na + 1, wb, nb + 1, c, nc);
}

template <class T>
void BSHIFT(common::VecRef<const T> a, int n, int k, common::VecRef<T> dst) {
    for (int i = 1; i <= n - k; ++i) dst(i) = a(k + i);
}

template <class T>
void DESRAC(common::VecRef<const T> a, int L, int na, common::VecRef<const T> b, int nb,
            common::VecRef<T> c, int nc) {
    const int m = std::max(nb, na + 1);
    if (m + 1 > kMaxCoefs) detail::capacity_fault("DESRAC", m + 1, kMaxCoefs);
    if (na + 1 > L || nb + 1 > L || nc + 1 > L) detail::capacity_fault("DESRAC", std::max({na, nb, nc}) + 1, L);
    // Copies first: c may be the storage of a or b.
    common::Vec<T, kMaxCoefs> wa, wb;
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
        T s = j <= na + 1 ? wa(j) : 0.0;
        for (int i = 2; i <= std::min(j, nb + 1); ++i) s -= wb(i) * c(j + 1 - i);
        c(j) = s;
    }
}

}  // namespace golva
