// The gain files of a designed filter, written when GRAPH is 1: for each
// filter a MATLAB script in the folder matlab (the ...W writers) and a
// gnuplot data and command file in the folder gnuplot (the ...D writers).
// Each holds the square of the squared gain of the symmetric filter
// H(B)H(F), |H(e^-iw)|^4, of the Butterworth sine (BFS) or tangent (BFT)
// filter, the band-pass filter (TBP), the airline trend-cycle filter (ATF),
// the comb filter (COMB) or a product of two of them.
//
// Frequencies in radians as the design leaves them; DD the tolerances; DI
// the order; LAMBDA the band-pass weight lambda; alpha the band-pass centre
// parameter (the design's G2); AUX, THETA, G, G2sq are passed as the filter
// stage holds them and not used. A file that cannot be opened stops the run.
#pragma once

#include "common/fixed.hpp"

namespace golva {

using Tol = common::VecRef<const double>;
using PolyIn = common::VecRef<const double>;

void GBFSINW(Tol DD, double XP, double XS, int DI, double XC);
void GBFSIND(Tol DD, double XP, double XS, int DI, double XC);
void GBFTANW(Tol DD, double XP, double XS, int DI, double XC);
void GBFTAND(Tol DD, double XP, double XS, int DI, double XC);
void GBFTBPW(Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA,
             double G, double G2sq, double alpha);
void GBFTBPD(Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA,
             double G, double G2sq, double alpha);
void GALFW(int MS, double T1, double TS);
void GALFD(int MS, double T1, double TS);
void GPALSINW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC);
void GPALSIND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC);
void GPALTANW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC);
void GPALTAND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC);
void GPALTBPW(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double XC,
              double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha);
void GPALTBPD(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double XC,
              double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha);
void GNOTCHFW(int MQ, double CNOT);
void GNOTCHFD(int MQ, double CNOT);
void GPNTSINW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC);
void GPNTSIND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC);
void GPNTTANW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC);
void GPNTTAND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC);
void GPNTTBPW(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA,
              PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha);
void GPNTTBPD(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA,
              PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha);

}  // namespace golva
