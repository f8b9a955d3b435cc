// Removal of one non-significant ARMA term of an estimated model.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// TESTMOD2: looks at the highest-lag coefficient of each ARMA polynomial of
// the model just estimated (regular AR, seasonal AR, regular MA, seasonal MA)
// and flags it when |t| < TSIG (FIXEDPARS.TVAL) and |coefficient| < 0.15 (NZ
// up to 150) or 0.1 (NZ above 150), provided that polynomial has no inverse
// root of modulus above 0.95 (MODELROOTS). A flagged term of a later
// polynomial with a strictly smaller |t| clears the earlier flags. When no
// polynomial has such a root and the model has more than one ARMA parameter,
// the first flagged term is removed: X behind it moves up one place (through
// NPARM), its order falls by one, and the degrees and NPARM are recomputed.
//   X, NX  in/out  the parameter vector and its declared length
//   E, NE          not used
//   NQ     out     the number of flags set; 0 when nothing was removed
void TESTMOD2(common::VecRef<double> X, int NX, common::VecRef<double> E, int NE, int& NQ);

}  // namespace zevro
