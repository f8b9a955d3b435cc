// Admissibility of the decomposition of an ARIMA model: can its spectrum be
// split into trend-cycle, seasonal, transitory and irregular spectra that are
// all non-negative? The test is made before any signal extraction, with the
// component AR polynomials built as the decomposition builds them.
#pragma once

#include "common/fixed.hpp"

namespace nerfa {

using common::VecRef;

// The AR polynomials of the three components of one model, each 1 + c1 B + ...
// with a count that includes the leading 1 (count 1: no such factor), and
// the model's MA polynomial. Capacities as in COMPMODELS.
struct ComponentAr {
    common::Vec<double, 40> THTOT;                 // MA of the model: regular x seasonal
    common::Vec<double, 8> TNS, TS, PHIT;          // trend-cycle: non-stationary, stationary, product
    common::Vec<double, 27> SNS, PHIS;             // seasonal: non-stationary, product
    common::Vec<double, 16> SS;                    // seasonal stationary
    common::Vec<double, 5> CNS, CS, PHIC;          // transitory: non-stationary, stationary, product
    int NTHTOT = 0, NTNS = 0, NTS = 0, NPHIT = 0, NSNS = 0, NSS = 0, NPHIS = 0, NCNS = 0, NCS = 0, NPHIC = 0;
    int NPHTOT = 0;  // P + D + (BP + BD) MQ + 1, the count of the model's full AR with its differences
};

// Builds the component polynomials of the model (P,D,Q)(BP,BD,BQ) of period
// MQ in the internal sign form of MODELSPEC (a block c stands for
// 1 - c(1) B - ...): the differences (1 - B)^(D+BD) to the trend-cycle, the
// seasonal sums U = 1 + B + ... + B^(MQ-1) (twice with BD 2) to the seasonal,
// the factor 1 - BPHI(1) B^MQ = (1 - r B)(1 + r B + ... + r^(MQ-1) B^(MQ-1)),
// r = BPHI(1)^(1/MQ), shared between them (non-stationary when r is 1; the
// second factor is left out with BD 2), and the roots of the regular AR (IMR,
// RER, MODR, ARGR as RPQ gives them) allocated by FIRST with EPSPHI and RMOD.
// BPHI(1) must not be negative when BP > 0.
void component_ar_polynomials(int P, int Q, int BP, int BQ, int D, int BD, VecRef<const double> TH,
                              VecRef<const double> BTH, VecRef<const double> BPHI, int MQ, VecRef<const double> IMR,
                              VecRef<const double> RER, VecRef<const double> MODR, VecRef<const double> ARGR,
                              double RMOD, double EPSPHI, ComponentAr& c);

// The variance left for the irregular component after the canonical
// decomposition, in units of the innovation variance: the spectrum
// |THTOT|^2 / (|PHIT|^2 |PHIC|^2 |PHIS|^2) is divided into a polynomial part
// and a remainder, the remainder split into partial fractions over the
// components present, and the sum of the components' spectral minima (from
// MINIM) plus a constant polynomial part is returned. A polynomial part of
// positive degree is given to the transitory component, whose minimum then
// counts instead. Arguments as CHKSPCT; works in COMPSPECTRA.
double irregular_margin(VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT,
                        VecRef<const double> PHIC, int NPHIC, VecRef<const double> PHIS, int NPHIS, int NPHTOT,
                        int MQ);

// CHKSPCT: 1 when the decomposition of the model is admissible (the
// irregular margin above is not negative), 0 otherwise.
//   THTOT, NTHTOT   in  MA polynomial of the model and its count
//   PHIT, PHIC, PHIS  in  AR of the trend-cycle, transitory and seasonal
//                   components with their counts (1: no AR part)
//   NPHTOT          in  P + D + (BP + BD) MQ + 1
//   MQ              in  observations per year
// Prints nothing; the series and minima it works with are left in COMPSPECTRA.
int CHKSPCT(VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT, VecRef<const double> PHIC,
            int NPHIC, VecRef<const double> PHIS, int NPHIS, int NPHTOT, int MQ);

// CHECKADM: 1 when the model (P,D,Q)(BP,BD,BQ) of period MQ admits a
// decomposition, 0 when it does not.
//   TH, BTH, PHI, BPHI  in  coefficient blocks of MODELSPEC (internal sign)
//   RMOD, EPSPHI        in  the root-allocation keys of RUNKEYS
// With P >= 1 the root table of the regular AR polynomial is printed on the
// current listing; nothing else is printed. A negative first seasonal AR
// coefficient (BP >= 1) has no positive real MQ-th root to share between
// trend-cycle and seasonal: such a model is reported as not admissible, so
// that the approximation removes its seasonal AR factor.
int CHECKADM(int P, int Q, int BP, int BQ, int D, int BD, VecRef<const double> TH, VecRef<const double> BTH,
             VecRef<const double> PHI, VecRef<const double> BPHI, int MQ, double RMOD, double EPSPHI);

}  // namespace nerfa
