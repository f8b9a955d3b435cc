// The roots of the model polynomials as the listing shows them and as the
// unit-root tests count them.
//
// ROOTPR hands the reversed polynomial z^n + c1 z^(n-1) + ... + cn to the root
// finder, so the roots it obtains are the inverse roots of the model
// polynomial 1 + c1 B + ... + cn B^n: a unit root has modulus 1 and a
// stationary polynomial has all its roots inside the unit circle.
#pragma once

#include <complex>

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"

namespace zevro {

using common::VecRef;

// ROOTPR: the inverse roots of 1 + A(offset+1) B + ... + A(offset+n) B^n into
// ROOTLIST, and the unit-root counts.
//   A        in   the parameter vector
//   count    out  roots with real part above 0, imaginary part of modulus at
//                 most 0.05 and modulus at least limit; 0 when the roots were
//                 not found
//   print    in   above 0: at full listing one row per root with real and
//                 imaginary part, modulus, argument in degrees and period
//                 ("2.0 " for a negative real root, " -  " for a positive one)
//   largest  out  the largest modulus of the roots with real part above 0 and
//                 imaginary part of modulus at most 0.02 that are not counted;
//                 -9999.0 when there is none or the roots were not found
// Degree 1 takes -A(offset+1) as its root; degree 0 returns at once. Four
// failed searches (tolerance 1e-15 times 1000 at each new try) give count 0,
// largest -9999.0 and no rows. ROOTPOLY is changed; its degree cell is
// restored to its value on entry.
void ROOTPR(VecRef<const double> A, int offset, int n, int& count, int print, double limit, double& largest);

// PROOT: when the key IROOT of MODELDIMS is 1, the four tables of inverse
// roots of the model in A (regular AR, seasonal AR, regular MA, seasonal MA;
// a polynomial of degree 0 is passed over) at full listing, and the roots of
// all four into MODELROOTS. print as for ROOTPR: the rows of a polynomial of
// degree 2 or more only above 0, the row of a polynomial of degree 1 always.
// With IROOT other than 1 nothing is printed and MODELROOTS is not changed.
void PROOT(VecRef<const double> A, int print);

}  // namespace zevro
