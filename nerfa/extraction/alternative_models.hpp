// Choice among alternative models: after each estimation pass of a series
// with RSA 1 or 2, the fitted model is checked for an admissible
// decomposition and for the fit of its residuals; a poor fit tries up to
// three fixed alternatives, and the best of the four is kept when none fits.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// SETMODEL: the orders P, D, Q, BP, BD, BQ, IMEAN of row K (1 .. 4) of the
// table of alternative models:
//   1 (0,1,1)(0,1,1) mean   2 (0,2,2)(0,1,1)   3 (3,2,2)(0,1,1)   4 (3,1,1)(0,1,1) mean
void SETMODEL(int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int& IMEAN, int K);

// STOREMODEL: the orders and the two criteria of a fitted model (innovation
// variance VA, Ljung-Box statistic QLB of its residuals) into slot K (1 .. 4)
// of MODELSTORE.
void STOREMODEL(int P, int D, int Q, int BP, int BD, int BQ, int IMEAN, double VA, double QLB, int K);

// MOCOMPARE: the orders of the best of the four slots of MODELSTORE. The
// reference slot has the smallest Ljung-Box statistic (the first one on a
// tie); each criterion of every slot is divided in place by the reference
// slot's value of that criterion (a zero reference leaves it as it is); the
// score (1 - W) Q + W VA is smallest for the best slot (the first one on a
// tie). W is set to 0.5 first.
void MOCOMPARE(int& P, int& Q, int& D, int& BD, int& BQ, int& BP, int& IMEAN, double& W);

// AMI: one step of the choice among alternative models.
//   QLB       in   Ljung-Box statistic of the residuals of the fitted model
//   VA        in   its innovation variance
//   QMAX      in   the key: a fit is good when QLB < QMAX
//   AMISTATE  in/out  1 first model, 4, 2, 3 while the model of that table
//                  row is fitted, 0 once the model is settled
//   P .. IMEAN  in/out  orders of MODELSPEC, rewritten for the next model
//   MQ        in   observations per year
//   INIT      in/out  0 when the orders change (start values computed)
//   TYPE      in/out  estimation criterion; the approximation may set it to 1
//   TH, BTH   in/out  MA blocks (internal sign); the approximation may fix them
//   PHI, BPHI in   AR blocks (internal sign), not rewritten
//   RMOD, EPSPHI  in  root-allocation keys
//   L         out  -1 after an approximation
//   STATE     in/out  the approximation state letter; 'Z' when admissible
//   NOADMISS  out  1 after an approximation
//   W         out  the weight of the comparison (0.5 after one)
// Returns 0 to go on with the model, 1 to redo the series from the
// transformation stage, 2 to redo it from the estimation stage (a parameter
// was fixed by the approximation). A model without admissible decomposition
// is approximated whatever AMISTATE is; otherwise the next model of the
// search is set, or the search ends: scratch channel 12 is closed, the
// listing goes back to unit 16, AMISTATE becomes 0 and the result 1 makes the
// driver list the settled model. A first model that fits badly but whose
// first regular MA parameter is at least 1 has no alternative worth trying:
// it is kept and the search ends as for an accepted model.
int AMI(double QLB, double VA, int QMAX, int& AMISTATE, int& P, int& D, int& Q, int& BP, int& BD, int& BQ,
        int& IMEAN, int MQ, int& INIT, int& TYPE, VecRef<double> TH, VecRef<double> BTH, VecRef<double> PHI,
        VecRef<double> BPHI, double RMOD, double EPSPHI, int& L, char& STATE, int& NOADMISS, double& W);

}  // namespace nerfa
