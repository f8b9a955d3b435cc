#include "nerfa/extraction/admissibility.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/root_allocation.hpp"
#include "nerfa/decomposition/minima_and_partial_fractions.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"
#include "nerfa/numeric/root_table.hpp"

namespace nerfa {

namespace {

constexpr double kPi = std::numbers::pi;
using Series = common::Vec<double, 80>;

// p := 1 with count 1.
template <class V>
void set_one(V& p, int& n) {
    p(1) = 1.0;
    n = 1;
}

// p := f p in place (CONV reads its second operand before it writes).
template <class V>
void multiply_into(VecRef<const double> f, int nf, V& p, int& np) {
    CONV(f, nf, p, np, p, np);
}

// (1, -c(1), .., -c(n)) of an internal-sign block, or its seasonal form with
// the coefficients at the powers MQ, 2 MQ, ..
void lag_polynomial(VecRef<const double> c, int n, int step, VecRef<double> p, int& np) {
    np = n * step + 1;
    for (int k = 1; k <= np; ++k) p(k) = 0.0;
    p(1) = 1.0;
    for (int j = 1; j <= n; ++j) p(j * step + 1) = -c(j);
}

// The smaller of the minima of the spectrum KSPEC found from pi and pi/2.
double minimum_from_two_starts(int kspec) {
    CompSpectra& s = COMPSPECTRA;
    s.KSPEC = kspec;
    double best = 0.0;
    const double starts[2] = {kPi, kPi / 2.0};
    for (int i = 0; i < 2; ++i) {
        s.WSTART = starts[i];
        double f, w;
        int fail;
        MINIM(f, w, fail);
        if (i == 0 || f < best) best = f;
    }
    return best;
}

}  // namespace

void component_ar_polynomials(int P, int Q, int BP, int BQ, int D, int BD, VecRef<const double> TH,
                              VecRef<const double> BTH, VecRef<const double> BPHI, int MQ, VecRef<const double> IMR,
                              VecRef<const double> RER, VecRef<const double> MODR, VecRef<const double> ARGR,
                              double RMOD, double EPSPHI, ComponentAr& c) {
    static common::Vec<double, 4> regular_ma;
    static common::Vec<double, 25> seasonal_ma;
    static common::Vec<double, 80> sums;
    int nreg, nseas, nsums;

    // The model's MA polynomial.
    lag_polynomial(TH, Q, 1, regular_ma, nreg);
    lag_polynomial(BTH, BQ, MQ, seasonal_ma, nseas);
    CONV(regular_ma, nreg, seasonal_ma, nseas, c.THTOT, c.NTHTOT);

    // Trend-cycle: the regular and seasonal differences (1 - B)^(D+BD).
    const double one_minus_b[2] = {1.0, -1.0};
    const common::VecRef<const double> diff(one_minus_b, 2);
    set_one(c.TNS, c.NTNS);
    for (int i = 1; i <= D + BD; ++i) multiply_into(diff, 2, c.TNS, c.NTNS);
    set_one(c.TS, c.NTS);

    // The seasonal AR factor 1 - BPHI(1) B^MQ: its positive real root r gives
    // (1 - r B) to the trend-cycle, the rest V to the seasonal component.
    const double r = BP != 0 ? std::pow(BPHI(1), 1.0 / MQ) : 0.0;
    const bool unit_r = BP != 0 && std::abs(1.0 - r) < 1.0e-13;
    if (BP != 0) {
        const double f[2] = {1.0, -r};
        if (unit_r)
            multiply_into(common::VecRef<const double>(f, 2), 2, c.TNS, c.NTNS);
        else
            multiply_into(common::VecRef<const double>(f, 2), 2, c.TS, c.NTS);
    }

    // Seasonal: U once or twice, then V unless BD is 2.
    set_one(c.SNS, c.NSNS);
    set_one(c.SS, c.NSS);
    if (BD != 0) {
        for (int k = 1; k <= MQ; ++k) sums(k) = 1.0;
        nsums = MQ;
        multiply_into(sums, nsums, c.SNS, c.NSNS);
        if (BD != 1) multiply_into(sums, nsums, c.SNS, c.NSNS);
    }
    if (BP != 0 && BD <= 1) {
        sums(1) = 1.0;
        for (int k = 2; k <= MQ; ++k) sums(k) = sums(k - 1) * r;
        nsums = MQ;
        if (unit_r)
            multiply_into(sums, nsums, c.SNS, c.NSNS);
        else
            multiply_into(sums, nsums, c.SS, c.NSS);
    }

    // Transitory, and the regular AR roots shared out among the six factors.
    set_one(c.CNS, c.NCNS);
    set_one(c.CS, c.NCS);
    FIRST(P, IMR, RER, ARGR, EPSPHI, MQ, c.CNS, c.NCNS, c.SNS, c.NSNS, c.CS, c.NCS, c.TNS, c.NTNS, c.TS, c.NTS, MODR,
          c.SS, c.NSS, RMOD);

    CONV(c.TS, c.NTS, c.TNS, c.NTNS, c.PHIT, c.NPHIT);
    CONV(c.SS, c.NSS, c.SNS, c.NSNS, c.PHIS, c.NPHIS);
    CONV(c.CS, c.NCS, c.CNS, c.NCNS, c.PHIC, c.NPHIC);
    c.NPHTOT = P + D + (BP + BD) * MQ + 1;
}

double irregular_margin(VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT,
                        VecRef<const double> PHIC, int NPHIC, VecRef<const double> PHIS, int NPHIS, int NPHTOT,
                        int MQ) {
    CompSpectra& s = COMPSPECTRA;
    static Series tc_den, quotient, remainder, part, product;
    int ntc, nq, nr, npart, nprod;

    const bool seasonal = !(NPHIS == 1 || MQ == 1);
    const bool trend = NPHIT > 1;
    bool transitory = NPHIC > 1;

    // Cosine series of the numerator and the denominators.
    CONJ(THTOT, NTHTOT, THTOT, NTHTOT, s.XNUM, s.NXNUM);
    CONJ(PHIT, NPHIT, PHIT, NPHIT, s.TDEN, s.NTDEN);
    CONJ(PHIC, NPHIC, PHIC, NPHIC, s.CDEN, s.NCDEN);
    CONJ(PHIS, NPHIS, PHIS, NPHIS, s.SDEN, s.NSDEN);
    MULT(s.TDEN, s.NTDEN, s.CDEN, s.NCDEN, tc_den, ntc);
    MULT(tc_den, ntc, s.SDEN, s.NSDEN, s.XDEN, s.NXDEN);

    // Polynomial part and remainder of XNUM / XDEN.
    if (NTHTOT < NPHTOT) {
        quotient(1) = 0.0;
        nq = 1;
        for (int k = 1; k <= NPHTOT; ++k) remainder(k) = k <= s.NXNUM ? s.XNUM(k) : 0.0;
        nr = NPHTOT;
    } else {
        DIV(s.XNUM, s.NXNUM, s.XDEN, s.NXDEN, quotient, nq, remainder, nr);
    }

    // Partial fractions of the remainder over the components present.
    s.NTNUM = s.NCNUM = s.NSNUM = 0;
    auto copy_remainder = [&](VecRef<double> num, int& n) {
        for (int k = 1; k <= nr; ++k) num(k) = remainder(k);
        n = nr;
    };
    if (trend && transitory && seasonal) {
        PARFRA(remainder, nr, tc_den, ntc, s.SDEN, s.NSDEN, part, npart, s.SNUM, s.NSNUM);
        for (int k = npart + 1; k <= NPHIT + NPHIC - 1; ++k) part(k) = 0.0;
        npart = std::max(npart, NPHIT + NPHIC - 1);
        PARFRA(part, npart, s.CDEN, s.NCDEN, s.TDEN, s.NTDEN, s.CNUM, s.NCNUM, s.TNUM, s.NTNUM);
    } else if (trend && transitory) {
        PARFRA(remainder, nr, s.TDEN, s.NTDEN, s.CDEN, s.NCDEN, s.TNUM, s.NTNUM, s.CNUM, s.NCNUM);
    } else if (trend && seasonal) {
        PARFRA(remainder, nr, s.TDEN, s.NTDEN, s.SDEN, s.NSDEN, s.TNUM, s.NTNUM, s.SNUM, s.NSNUM);
    } else if (transitory && seasonal) {
        PARFRA(remainder, nr, s.CDEN, s.NCDEN, s.SDEN, s.NSDEN, s.CNUM, s.NCNUM, s.SNUM, s.NSNUM);
    } else if (trend) {
        copy_remainder(s.TNUM, s.NTNUM);
    } else if (transitory) {
        copy_remainder(s.CNUM, s.NCNUM);
    } else if (seasonal) {
        copy_remainder(s.SNUM, s.NSNUM);
    }

    // A polynomial part of positive degree becomes (part of) the transitory
    // spectrum: its numerator gains quotient x CDEN.
    if (NTHTOT > NPHTOT) {
        MULT(quotient, nq, s.CDEN, s.NCDEN, product, nprod);
        if (s.NCNUM == 0) {
            for (int k = 1; k <= nprod; ++k) s.CNUM(k) = product(k);
            s.NCNUM = nprod;
        } else {
            for (int k = s.NCNUM + 1; k <= nprod; ++k) s.CNUM(k) = 0.0;
            s.NCNUM = std::max(s.NCNUM, nprod);
            for (int k = 1; k <= nprod; ++k) s.CNUM(k) += product(k);
        }
        transitory = true;
    }

    // The canonical minima; their failure flags carry no decision here.
    s.WSTEP = 0.01;
    s.WTOL = 0.0005;
    const double fmin_trend = trend ? minimum_from_two_starts(2) : 0.0;
    const double fmin_trans = transitory ? minimum_from_two_starts(3) : 0.0;
    double fmin_seas = 0.0;
    if (seasonal) {
        s.KSPEC = 1;
        const int K = MQ / 2;
        fmin_seas = 10.0;
        for (int j = 1; j <= K; ++j) {
            s.WSTART = j == 1 ? 0.0 : (j - 0.5) * kPi / K;
            double f, w;
            int fail;
            MINIM(f, w, fail);
            fmin_seas = std::min(fmin_seas, f);
        }
    }
    return fmin_trend + fmin_seas + fmin_trans + (NTHTOT <= NPHTOT ? quotient(1) : 0.0);
}

int CHKSPCT(VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT, VecRef<const double> PHIC,
            int NPHIC, VecRef<const double> PHIS, int NPHIS, int NPHTOT, int MQ) {
    return irregular_margin(THTOT, NTHTOT, PHIT, NPHIT, PHIC, NPHIC, PHIS, NPHIS, NPHTOT, MQ) >= 0.0 ? 1 : 0;
}

namespace {

// Whether the component polynomials of the model fit the arrays of
// ComponentAr (the regular AR roots may all go to the trend-cycle).
bool components_fit(int P, int Q, int BP, int BQ, int D, int BD, int MQ) {
    using C = ComponentAr;
    return MQ >= 1 && Q + BQ * MQ + 1 <= decltype(C::THTOT)::size() &&
           D + BD + (BP != 0 ? 1 : 0) + P + 1 <= decltype(C::PHIT)::size() &&
           BD * (MQ - 1) + (BP != 0 ? MQ - 1 : 0) + 1 <= decltype(C::PHIS)::size() &&
           (BP != 0 ? MQ + 1 : 1) <= decltype(C::SS)::size();
}

}  // namespace

int CHECKADM(int P, int Q, int BP, int BQ, int D, int BD, VecRef<const double> TH, VecRef<const double> BTH,
             VecRef<const double> PHI, VecRef<const double> BPHI, int MQ, double RMOD, double EPSPHI) {
    static common::Vec<double, 4> ar;
    static common::Vec<double, 64> re, im, mod, arg, per;
    static ComponentAr c;
    int nar;

    // A model whose components the arrays cannot hold gets no verdict here:
    // the decomposition refuses it with its own message.
    if (!components_fit(P, Q, BP, BQ, D, BD, MQ)) return 1;

    if (P >= 1) {
        lag_polynomial(PHI, P, 1, ar, nar);
        RPQ(ar, nar, re, im, mod, arg, per, 0);
    }
    // No positive real MQ-th root: the seasonal AR factor cannot be shared
    // out, and the approximation removes it.
    if (BP != 0 && BPHI(1) < 0.0) return 0;
    component_ar_polynomials(P, Q, BP, BQ, D, BD, TH, BTH, BPHI, MQ, im, re, mod, arg, RMOD, EPSPHI, c);
    return CHKSPCT(c.THTOT, c.NTHTOT, c.PHIT, c.NPHIT, c.PHIC, c.NPHIC, c.PHIS, c.NPHIS, c.NPHTOT, MQ);
}

}  // namespace nerfa
