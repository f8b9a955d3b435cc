// Polynomial and cosine-series algebra of the model stages.
//
// Five forms of arrays appear below; each routine works in one of them and
// callers convert:
//   (1) plain polynomial, 1-based: c(1..n) are the coefficients of z^0 ..
//       z^(n-1); the count n is degree + 1.
//   (2) plain polynomial, 0-based: c(0..d), the count argument is the degree d.
//   (3) backshift form: a(1..n) stands for 1 - a(1) B - ... - a(n) B^n.
//   (4) cosine series: c(1..n) stands for c(1) + c(2) cos w + ... +
//       c(n) cos((n-1) w), that is c(1) + sum c(k+1) (z^k + z^-k) / 2; lag 0 is
//       c(1), the count n is the number of lags held.
//   (5) reversed symmetric form: a(1..n) stands for a(n) + sum over k = 1..n-1 of
//       a(n-k) (z^k + z^-k): highest lag first, coefficients not halved.
//
// Every routine keeps private work arrays of fixed capacity; an operand that
// may share storage with the result is copied before the result is written.
// The capacities are preconditions of the callers. Nothing here prints or
// reports an error.
#pragma once

#include <complex>

#include "common/fixed.hpp"
#include "nerfa/numeric/zero_based.hpp"

namespace nerfa {

using common::MatRef;
using common::VecRef;
using Complex = std::complex<double>;

// CONV: product of two 1-based polynomials (form 1).
//   a(1..na), na >= 0    in
//   b(1..nb), nb <= 300  in   copied first, so c may be the storage of b
//   c(1..nc), nc         out  nc = na + nb - 1; with na = 0, nc = nb - 1 and c cleared
// nb is read before nc is written: a caller may pass one variable for both.
// c must not be the storage of a.
void CONV(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc);

// CONJ: folded product A(z) B(1/z) (form 1 in, form 4 out): nc = max(na, nb),
// c cleared, then c(|i-j|+1) += a(i) b(j). With a = b the result is the
// cosine-series form of the autocovariance generating function of a(z).
// c must not share storage with a or b.
void CONJ(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc);

// MULT: product of two cosine series (form 4), nc = na + nb - 1 <= 165, from
// cos(iw) cos(jw) = (cos((i+j)w) + cos((i-j)w)) / 2. c separate from a and b.
void MULT(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> c, int& nc);

// DIV: long division of cosine series (form 4): a = q*b + r in the sense of MULT.
//   a(1..na), na <= 100  in
//   b(1..nb)             in   b(nb) must not be 0 (b(1) when nb = 1)
//   q(1..nq)             out  quotient lags 0 .. nq-1, nq = max(na - nb + 1, 0)
//   r(1..nr)             out  remainder, nr = nb - 1 lags (lags beyond na are 0);
//                             with nb = 1, r(1) = 0 and nr = 0 (r needs one place)
void DIV(VecRef<const double> a, int na, VecRef<const double> b, int nb, VecRef<double> q, int& nq,
         VecRef<double> r, int& nr);

// CONVM: adds the product a*b, as a linear function of b, into the columns of
// a linear system: m(i+j-1, k+j) += a(i) b(j). m is the 60 x 66 system of
// MLTSOL; na + nb - 1 <= 60, k + nb <= 66. m is not cleared.
void CONVM(VecRef<const double> a, int na, VecRef<const double> b, int nb, MatRef<double> m, int k);

// CONJM: the same for the folded product: m(|i-j|+1, k+j) += a(i) b(j).
void CONJM(VecRef<const double> a, int na, VecRef<const double> b, int nb, MatRef<double> m, int k);

// MPBC: product of complex 0-based polynomials of degrees na, nb <= 100
// (form 2), c(0..na+nb). c may be the storage of a or of b.
void MPBC(Vec0Ref<const Complex> a, Vec0Ref<const Complex> b, int na, int nb, Vec0Ref<Complex> c);

// SYMPOLY: rewrites the symmetric series a(1..n) of form 5 (n <= 34) as a
// polynomial in x = z + 1/z, p(1..np) in decreasing powers (p(1) the
// coefficient of x^(n-1), p(n) the constant); np = n.
void SYMPOLY(VecRef<const double> a, int n, VecRef<double> p, int& np);

// SQROOTC: a square root y of the complex x = xr + i xi, with yr >= 0; on the
// negative real axis the root with negative imaginary part. A component below
// 1e-8 in magnitude is returned as exactly 0.
void SQROOTC(double xr, double xi, double& yr, double& yi);

// ROOTC: the two roots z1, z2 = (-x +- sqrt(x^2 - 4)) / 2 of z^2 + x z + 1 = 0,
// the square root taken by SQROOTC; z1 z2 = 1.
void ROOTC(double xr, double xi, Complex& z1, Complex& z2);

// CHBJB: backshift form a(1..n) (form 3, n <= 50) to the 0-based polynomial
// b(0..n) = (1, -a(1), ..., -a(n)).
void CHBJB(VecRef<const double> a, int n, Vec0Ref<double> b);

// MPB: product of 0-based polynomials of degrees na, nb <= 1100 (form 2),
// c(0..na+nb). Operand coefficients below 1e-30 in magnitude count as exactly
// 0. c may be the storage of a or of b.
void MPB(Vec0Ref<const double> a, Vec0Ref<const double> b, int na, int nb, Vec0Ref<double> c);

// MPBBJ: product of two backshift-form polynomials (form 3), result in form 3:
// (1 - sum a_k B^k)(1 - sum b_k B^k) = 1 - sum c_k B^k, c(1..na+nb), na + nb <= 50.
void MPBBJ(VecRef<const double> a, VecRef<const double> b, int na, int nb, VecRef<double> c);

// MPBF: product of the backward polynomial A(B) = sum a(i) B^i (degree na) and
// the forward polynomial B(F) = sum b(j) F^j, F = 1/B (degree nb); both 0-based,
// degrees <= 1100. c(k), k = 0..na+nb, is the coefficient of B^(k - nb): c(0)
// belongs to F^nb, c(nb) to lag 0, c(na+nb) to B^na. c may be the storage of a,
// not of b.
void MPBF(Vec0Ref<const double> a, Vec0Ref<const double> b, int na, int nb, Vec0Ref<double> c);

}  // namespace nerfa
