// Bringing the ARMA part of a parameter vector into the admissible region:
// every AR polynomial stationary and every MA polynomial invertible, before
// the likelihood is evaluated at it.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

using common::VecRef;

// CONPRE: CONIN for the regular AR (offset 0, P values), seasonal AR (P, BP),
// regular MA (P+BP, Q) and seasonal MA (P+BP+Q, BQ) blocks of x (in/out), in
// that order, with the orders of MODELDIMS as they stand. An admissible vector
// is left unchanged bit for bit; entries after the ARMA part are not touched.
void CONPRE(VecRef<double> x);

// CONIN: makes the block 1 + x(offset+1) z + ... + x(offset+n) z^n
// admissible (x in/out). A block that passes the partial-autocorrelation test
// is left as it is. Otherwise its roots are found with ZROOTS in reflect mode
// (tolerance 1e-15, then 1e-12, 1e-9, 1e-6) and the block is replaced by the
// rebuilt polynomial, all of whose roots have modulus above 1.01. When all
// four searches fail, the listing receives (at full listing) " SOME INITIAL
// VALUES CANNOT BE OBTAINED" and "    DEFAULT VALUES USED  " between empty
// records, and every AR coefficient x(1 .. P+BP) becomes -0.1 and every MA
// coefficient x(P+BP+1 .. P+BP+Q+BQ) -0.2, in all four blocks.
// Leaves ARMAPOLY.IADMIS 1 when the block needed a correction, else 0; uses
// ROOTPOLY and its degree cell, and what the admissibility test and ZROOTS use.
void CONIN(int offset, int n, VecRef<double> x);

}  // namespace zevro
