// The residuals of a fitted model and the autocorrelations of their squares:
// the plot-data files FRESID.T and AUTOS.T2 and the listing's table of the
// squared residuals.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ESFICH1: called by the modelling paths after a model has been estimated.
//   x         in/out  the residuals x(1 ... n), n = NZEFF of MODELDIMS (at
//                     most 625 and at most capacity); unchanged on return.
//   capacity  in      the declared length of x.
// With IGRAPH 1 FRESID.T (SERIES folder, unit 9) receives n, 0, the standard
// deviation sqrt(sum x^2 / n - mean^2) in F12.7, the titles, MQ and the n
// residuals in free form. AUTCOR then prints the autocorrelation table of the
// residuals (with the Ljung-Box test) and, after " SQUARED RESIDUALS:" at
// full listing, that of the squares centred on their mean (without the
// Ljung-Box probability); both use M and IQM of AUTOSET, which AUTCOR may
// lower. With IGRAPH 1 and the key NERFA 0, AUTOS.T2 (ACF folder, unit 8)
// receives the M autocorrelations of the centred squares in F18.9.
// What AUTCOR leaves (the correlation work area, ESTSTATS, ERRTEST) is that
// of the second call, except the Ljung-Box probability of the first.
void ESFICH1(common::VecRef<double> x, int capacity);

}  // namespace zevro
