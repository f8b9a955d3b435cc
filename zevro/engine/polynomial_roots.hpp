// All roots of a complex polynomial of degree up to 149, found one at a time
// by minimising |P|^2 and dividing the root out, then polished against the
// undivided polynomial and sorted by modulus; in reflect mode the polynomial
// is rebuilt with every root moved outside the unit circle.
#pragma once

#include <complex>

#include "common/fixed.hpp"
#include "zevro/engine/modulus_minimiser.hpp"

namespace zevro {

using common::VecRef;

// ZROOTS: the roots of the polynomial of degree m = ESTSWITCH.NROOTDEG whose
// coefficients 1 .. m+1 (increasing powers, both parts) stand in ROOTPOLY.
//   polish     in      polish every root by NEWRAP (NERAMU when NEWRAP fails)
//   start      in      start the first minimisation from point; when false the
//                      fixed start (0.7071067811865465, 0.7071067811855475) is
//                      used and written into point
//   point      in/out  the current start point, overwritten by the search
//   tolerance  in      largest |P|^2 at which a minimum is taken as a root
//   roots      out     150 values; roots 1 .. m sorted by increasing modulus
//                      (roots of equal modulus keep the order they had)
//   mode       in      0 roots only; 2 reflect
//   fail       out     0 success; 1 after the tenth rejected minimum of the
//                      call, when roots m, m-1, ... down to the last one found
//                      hold those roots, nothing is polished, sorted or
//                      reflected, and ROOTPOLY holds the partly divided
//                      polynomial with its degree cell
// ROOTPOLY is used as work space: each root found is divided out and the
// degree cell lowered, so after a complete search the cell is 0. Mode 2 then
// moves each root r of modulus q to 0.985 r/q when |q - 1| <= 0.01 and to 1/r
// when q > 1.01, and writes the real parts of (1 - r1 z) ... (1 - rm z) into
// coefficients 1 .. m+1: for a polynomial 1 + c1 z + ... this is a polynomial
// of constant term 1 whose roots all have modulus above 1.01. Degree 1 is not
// searched: mode 2 maps the coefficient c of z to 0.985 sign(c) when
// ||c| - 1| <= 0.01 and to 1/c when |c| > 1; any other mode returns at once.
// Writes the listing records of NEWRAP and HIBMN; changes what HIBMN changes.
void ZROOTS(bool polish, bool start, std::complex<double>& point, double tolerance,
            VecRef<std::complex<double>> roots, int mode, int& fail);

// CONVC: C = A B for complex coefficient arrays in increasing powers.
//   na, nb  in      coefficient counts of A and B; na + nb - 1 at most 300
//   nc      in/out  on return na + nb - 1
// The product is formed in a work array first, so C may be A or B.
void CONVC(VecRef<const std::complex<double>> A, int na, VecRef<const std::complex<double>> B, int nb,
           VecRef<std::complex<double>> C, int& nc);

// NEWRAP: Newton's method for a root z (in/out) of the polynomial of degree m
// with the m+1 coefficients coef (increasing powers), at most 25 steps, until
// a step is at most tolerance in modulus.
//   status  out  0 converged; 1 |P'(z)| <= 1e-12, when the listing receives
//                " DERIVATIVE SHOULD NOT BE ZERO IN NEWRAP" and the iteration
//                number whatever the output switch; 2 no convergence (z is the
//                25th iterate)
void NEWRAP(VecRef<const std::complex<double>> coef, int m, std::complex<double>& z, double tolerance, int& status);

// NERAMU: Halley's method for a root z (in/out), at most 300 steps, until a
// step is at most tolerance in modulus.
//   status  out  0; 1 once |P'(z)| <= 1e-15 was met (the iteration goes on);
//                2 no convergence
// Where P'(z) is exactly 0 the Halley step is undefined; the step taken there
// is the root of the local model P + P''/2 dz^2 (none when P is 0 there, and
// none when P'' is 0 as well, which ends the iteration at that point).
void NERAMU(VecRef<const std::complex<double>> coef, int m, std::complex<double>& z, double tolerance, int& status);

}  // namespace zevro
