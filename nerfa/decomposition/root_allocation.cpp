#include "nerfa/decomposition/root_allocation.hpp"

#include <cmath>

#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

struct Factors {
    VecRef<double> CNS, SNS, CS, TNS, TS, SS;
    int &NCNS, &NSNS, &NCS, &NTNS, &NTS, &NSS;
};

// poly := factor * poly, counts included.
void multiply_into(const common::Vec<double, 3>& factor, int nf, VecRef<double> poly, int& n) {
    CONV(factor.ref(), nf, poly, n, poly, n);
}

// A real root x, the factor 1 - x B.
void allocate_real(double x, int MQ, double RMOD, Factors& f) {
    // A root 0 (an AR coefficient fixed at 0) is the factor 1: a factor 1 - 0 B
    // would give the transitory an AR of degree 1 whose top coefficient is 0,
    // and its model could not be factorised.
    if (x == 0.0) return;
    common::Vec<double, 3> w;
    w(1) = 1.0;
    w(2) = -x;
    if (x > 0.0) {
        if (std::abs(x - 1.0) < 1e-6)
            multiply_into(w, 2, f.TNS, f.NTNS);
        else if (std::abs(x) >= RMOD)
            multiply_into(w, 2, f.TS, f.NTS);
        else
            multiply_into(w, 2, f.CS, f.NCS);
        return;
    }
    // x < 0.
    if (std::abs(x + 1.0) < 1e-6) {
        if (MQ == 1)
            multiply_into(w, 2, f.CNS, f.NCNS);
        else
            multiply_into(w, 2, f.SNS, f.NSNS);
    } else if (MQ == 1 || std::abs(x) < RMOD) {
        multiply_into(w, 2, f.CS, f.NCS);
    } else {
        multiply_into(w, 2, f.SS, f.NSS);
    }
}

// The band half-width factor k of the seasonal frequencies: the band around
// j 360/MQ degrees is k EPSPHI wide on each side.
int band_factor(int MQ) {
    switch (MQ) {
        case 12: return 3;
        case 6: return 4;
        case 4: return 6;
        default: return 10;  // MQ 2
    }
}

}  // namespace

void FIRST(int NP, VecRef<const double> IMR, VecRef<const double> RER, VecRef<const double> ARGR, double EPSPHI,
           int MQ, VecRef<double> CNS, int& NCNS, VecRef<double> SNS, int& NSNS, VecRef<double> CS, int& NCS,
           VecRef<double> TNS, int& NTNS, VecRef<double> TS, int& NTS, VecRef<const double> MODR,
           VecRef<double> SS, int& NSS, double RMOD) {
    if (NP <= 0) return;
    Factors f{CNS, SNS, CS, TNS, TS, SS, NCNS, NSNS, NCS, NTNS, NTS, NSS};

    if (IMR(1) > -1e-13 && IMR(1) < 1e-13) {
        for (int i = 1; i <= NP; ++i) allocate_real(RER(i), MQ, RMOD, f);
        return;
    }

    // Roots 1 and 2 are a pair a +- ib of modulus m and argument phi.
    const double a = RER(1), b = IMR(1);
    const double phi = std::abs(ARGR(1));
    const bool unit = std::abs(MODR(1) - 1.0) < 1e-6;
    common::Vec<double, 3> w;
    w(1) = 1.0;
    w(2) = -2.0 * a;
    w(3) = a * a + b * b;
    const int s = 360 / MQ;  // degrees between neighbouring seasonal frequencies, whole degrees

    enum class Comp { trend, seasonal, transitory } comp;
    if (MQ == 1) {
        comp = Comp::transitory;
    } else if (MQ == 2 || MQ == 4 || MQ == 6 || MQ == 12) {
        if (phi <= EPSPHI) {
            comp = Comp::trend;
        } else {
            const int k = band_factor(MQ);
            comp = Comp::transitory;
            for (int j = 1; j <= MQ / 2; ++j) {
                const double centre = j * s;
                if (centre - k * EPSPHI < phi && phi < centre + k * EPSPHI) {
                    comp = Comp::seasonal;
                    break;
                }
            }
        }
    } else {
        comp = phi > s - EPSPHI ? Comp::seasonal : Comp::transitory;
    }
    switch (comp) {
        case Comp::trend:
            if (unit) multiply_into(w, 3, TNS, NTNS); else multiply_into(w, 3, TS, NTS);
            break;
        case Comp::seasonal:
            if (unit) multiply_into(w, 3, SNS, NSNS); else multiply_into(w, 3, SS, NSS);
            break;
        case Comp::transitory:
            if (unit) multiply_into(w, 3, CNS, NCNS); else multiply_into(w, 3, CS, NCS);
            break;
    }
    if (NP == 3) allocate_real(RER(3), MQ, RMOD, f);
}

}  // namespace nerfa
