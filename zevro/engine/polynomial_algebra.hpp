// Coefficient arithmetic on polynomials in the backshift variable: products,
// products with a reversed polynomial, power series of ratios, and dropping of
// leading coefficients.
//
// A polynomial is a vector of coefficients in increasing powers: element 1 is
// the constant term, element k the coefficient of z^(k-1). CONV and BSHIFT
// take coefficient counts (degree + 1); MPZIZ and DESRAC take degrees. The
// routines know nothing of the model; they keep private fixed work vectors,
// which lets CONV, MPZIZ and DESRAC write their result over an operand, and
// makes them non-reentrant (nesting, as MPZIZ calling CONV, is safe).
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// CONV: the product c(z) = a(z) b(z).
//   a   in   na coefficients (na >= 1)
//   na  in   number of coefficients of a
//   b   in   nb coefficients (nb >= 1)
//   nb  in   number of coefficients of b
//   c   out  elements 1 .. na+nb-1 receive the product; later elements are
//            not touched. c may be the same array as a or b.
//   nc  out  na + nb - 1 (at most 300)
void CONV(common::VecRef<const double> a, int na, common::VecRef<const double> b, int nb,
          common::VecRef<double> c, int& nc);

// MPZIZ: the coefficients of z^db a(z) b(1/z).
//   a   in   da + 1 coefficients (da <= 149)
//   da  in   degree of a
//   b   in   db + 1 coefficients (db <= 149)
//   db  in   degree of b
//   c   out  elements 1 .. da+db+1; element k is the coefficient of
//            z^(k-1-db) of a(z) b(1/z), so element db+1 is the lag-0 term
//            sum a(i) b(i). c may be a or b (also when a and b are one array).
void MPZIZ(common::VecRef<const double> a, int da, common::VecRef<const double> b, int db,
           common::VecRef<double> c);

// DESRAC: the first nc + 1 coefficients of the power series of a(z)/b(z).
//   a   in   numerator, da + 1 coefficients (da <= 148)
//   da  in   degree of the numerator
//   b   in   denominator, db + 1 coefficients (db <= 149); its constant term
//            is taken as 1 whatever is stored there
//   db  in   degree of the denominator
//   c   out  c(1) .. c(nc+1), the coefficients of z^0 .. z^nc, every one
//            written; c(1) = a(1). c may be a or b.
//   nc  in   the highest power wanted (>= 0)
void DESRAC(common::VecRef<const double> a, int da, common::VecRef<const double> b, int db,
            common::VecRef<double> c, int nc);

// BSHIFT: drops the k leading coefficients of a: b(i) := a(k + i) for
// i = 1 .. n - k; nothing is written when n - k < 1, and elements of b after
// n - k are not touched. b must be another array than a.
void BSHIFT(common::VecRef<const double> a, int n, int k, common::VecRef<double> b);

}  // namespace zevro
