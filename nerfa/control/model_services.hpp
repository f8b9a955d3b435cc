// The two routines of the signal extraction and of the model choice that the
// series stages call: SIGEX, the decomposition, and AMI, the search of
// alternative models. The driver reaches them through this table so that a
// test can put a routine of its own in their place without touching the
// stages.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// SIGEX: decomposition of the series and its listing parts. The arguments
// are those of the driver's call, in its order (series, residuals and
// forecasts; orders; polynomials ARR, SAR, MAR, SMA in input form; forecast
// constants; the root arrays of the last root table: imaginary parts, real
// parts, moduli, arguments; keys). Result 1: restart from the transformation
// stage, 2: restart from estimation, any other value: the series is done. It
// may instead abandon the series (abandon_series) and never return.
using SigexRoutine = int (*)(VecRef<double> ZT, VecRef<double> ZREV, VecRef<double> Z, VecRef<double> A,
                             VecRef<double> FC, int& LAM, int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int MQ,
                             VecRef<double> ARR, VecRef<double> SAR, VecRef<double> MAR, VecRef<double> SMA,
                             double FMEAN, double FMEANB, double HS, VecRef<double> IM, VecRef<double> RE,
                             VecRef<double> MOD, VecRef<double> ARG, int FH, int NOSERIE, int& INIT, int& IMEAN,
                             VecRef<double> TH, VecRef<double> BTH, int& SMTR, char& APPROXSTATE);

// AMI: choice among alternative models after the residual analysis. VA is
// the innovation variance of the fitted model, QLB the Ljung-Box statistic of
// its residuals; an approximation may change TYPE; W is the driver's weight
// of the comparison of stored models. Result 0: go on; 1: restart from the
// transformation stage; 2: restart from estimation. When it settles it
// closes scratch channel 12, points LISTUNIT back to the listing and clears
// AMISTATE.
using AmiRoutine = int (*)(double QLB, double VA, int QMAX, int& AMISTATE, int& P, int& D, int& Q, int& BP, int& BD,
                           int& BQ, int& IMEAN, int MQ, int& INIT, int& TYPE, VecRef<double> TH, VecRef<double> BTH,
                           VecRef<double> PHI, VecRef<double> BPHI, double RMOD, double EPSPHI, int& L,
                           char& APPROXSTATE, int& NOADMISS, double& W);

struct ModelServices {
    SigexRoutine sigex;
    AmiRoutine ami;
};

// The routines the stages call; a null entry puts the default back: SIGEX and
// AMI of the extraction layer.
const ModelServices& model_services();
void set_model_services(const ModelServices& services);

}  // namespace nerfa
