// Polynomials in the backshift operator B (or in z): coefficient vectors in
// ascending powers, element 1 the constant term.
//
// CONV takes and returns counts of coefficients (degree + 1); MPZIZ and
// DESRAC take degrees. The work storage of each routine is fixed: CONV forms
// at most 100 coefficients, MPZIZ takes operands of at most 50 coefficients,
// DESRAC series of at most 50; a call beyond them is a fault of the calling
// code and aborts.
#pragma once

#include "common/fixed.hpp"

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

}  // namespace golva
