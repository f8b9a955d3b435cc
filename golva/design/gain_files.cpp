#include "golva/design/gain_files.hpp"

namespace golva {

void GBFSINW(Tol DD, double XP, double XS, int DI, double XC) {}
void GBFSIND(Tol DD, double XP, double XS, int DI, double XC) {}
void GBFTANW(Tol DD, double XP, double XS, int DI, double XC) {}
void GBFTAND(Tol DD, double XP, double XS, int DI, double XC) {}
void GBFTBPW(Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}
void GBFTBPD(Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}
void GALFW(int MS, double T1, double TS) {}
void GALFD(int MS, double T1, double TS) {}
void GPALSINW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {}
void GPALSIND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {}
void GPALTANW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {}
void GPALTAND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {}
void GPALTBPW(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}
void GPALTBPD(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}
void GNOTCHFW(int MQ, double CNOT) {}
void GNOTCHFD(int MQ, double CNOT) {}
void GPNTSINW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {}
void GPNTSIND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {}
void GPNTTANW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {}
void GPNTTAND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {}
void GPNTTBPW(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}
void GPNTTBPD(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double XC, double LAMBDA, PolyIn AUX, PolyIn THETA, double G, double G2sq, double alpha) {}

}  // namespace golva
