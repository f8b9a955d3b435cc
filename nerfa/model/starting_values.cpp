/*
 * Turns autocorrelations into rough ARMA coefficients that a later estimation can start from. The
 * regular AR part comes first, because its filter rewrites the lags in R that the MA parts then
 * read; changing the order changes the results. Correlations that no invertible MA can produce are
 * pulled back or replaced by fixed values.
 */
#include "nerfa/model/starting_values.hpp"

#include <cmath>

#include "common/f32.hpp"

namespace nerfa {

namespace {

// The invertible solution of rho = -theta / (1 + theta^2); 0 at rho = 0.
double ma1_root(double rho) { return rho == 0.0 ? 0.0 : (std::sqrt(1.0 - 4.0 * rho * rho) - 1.0) / (2.0 * rho); }

}  // namespace

void STAVAL(int P, int Q, int BP, int BQ, common::VecRef<double> PHI, common::VecRef<double> TH,
            common::VecRef<double> BPHI, common::VecRef<double> BTH, common::VecRef<double> R, int MQ, int /*M2*/) {
    // R(0) = 1.
    auto rho = [&](int k) { return k == 0 ? 1.0 : R(k); };

    if (P > 0) {
        double r1, r2, r3;
        bool defined;
        if (Q > 0) {
            defined = rho(Q) != 0.0;
            r1 = defined ? rho(Q + 1) / rho(Q) : 0.0;
        } else {
            defined = true;
            r1 = R(1);
        }
        // For MQ = 4 and Q = 1 the ratios are R(7)/R(6) and R(11)/R(10); for MQ = 12 they are
        // R(3)/R(2) and R(4)/R(3).
        const int base = (MQ == 12 || MQ == 0) ? Q : Q + MQ;
        const int base3 = (MQ == 12 || MQ == 0) ? Q + 1 : Q + 2 * MQ;
        defined = defined && R(base + 1) != 0.0 && R(base3 + 1) != 0.0;
        if (defined) {
            r2 = R(base + 2) / R(base + 1);
            r3 = R(base3 + 2) / R(base3 + 1);
        } else {
            r2 = r3 = 0.0;
        }
        if (defined && r1 * r2 > 0.0 && r2 * r3 > 0.0) {
            PHI(1) = (r1 + r2 + r3) / 3.0;
            if (PHI(1) >= 1.0) PHI(1) = 0.9;
        } else {
            PHI(1) = common::f32(0.2);
        }
        if (P >= 2) PHI(2) = PHI(1) / 2.0;
        if (P == 3) PHI(3) = PHI(2) / 2.0;

        // Autocorrelations of the series filtered with 1 - a B.
        const double a = PHI(1);
        const double c0 = 1.0 + a * a - 2.0 * a * R(1);
        // The lag-2 formula needs the unfiltered lag 1, which the next line overwrites. For R =
        // 0.5, 0.25, 0.125 and a = 0.5, both new values are 0, as for white noise.
        const double old1 = R(1);
        R(1) = ((1.0 + a * a) * R(1) - a * (1.0 + R(2))) / c0;
        R(2) = ((1.0 + a * a) * R(2) - a * (old1 + R(3))) / c0;
        if (BQ > 0) R(MQ) = ((1.0 + a * a) * R(MQ) - a * (R(MQ - 1) + R(MQ + 1))) / c0;
    }

    if (Q == 1) {
        // An MA(1) cannot reach a correlation beyond 0.5 in size. For r = 0.4 the root is (0.6 -
        // 1) / 0.8 = -0.5.
        const double r = R(1);
        if (std::abs(r) >= 0.5)
            TH(1) = r >= 0.0 ? -0.9 : 0.9;
        else
            TH(1) = ma1_root(r);
    } else if (Q == 2 || Q == 3) {
        // The invertible solution of the MA(2) moment equations
        // rho1 = -th1 (1 - th2) / (1 + th1^2 + th2^2), rho2 = -th2 / (1 + th1^2 + th2^2).
        double r1 = R(1), r2 = R(2);
        if (std::abs(r2) >= 0.5) r2 = r2 >= 0.0 ? 0.45 : -0.45;
        const double d = 1.0 + 2.0 * r2;
        // The limits on r1 keep both square roots below real; a value outside goes to 90% of its
        // limit. With r2 = 0.3 the limit is 0.693 and r1 becomes 0.624.
        if (r2 > 0.16666) {
            const double t = r2 * (1.0 - 2.0 * r2);
            if (r1 * r1 >= 4.0 * t) r1 = std::copysign(1.8 * std::sqrt(t), r1);
        } else if (std::abs(r1) >= d / 2.0) {
            r1 = std::copysign(0.45 * d, r1);
        }
        R(1) = r1;
        R(2) = r2;
        if (r2 == 0.0) {
            // The limit at rho2 = 0: an MA(1) in th1.
            TH(2) = 0.0;
            TH(1) = ma1_root(r1);
        } else {
            // h equals TH(2) + 1/TH(2), and the next line takes the root smaller than 1 in size.
            const double h = ((2.0 * r2 - 1.0) - std::sqrt(d * d - 4.0 * r1 * r1)) / (2.0 * r2);
            TH(2) = (h / 2.0) * (1.0 - std::sqrt(1.0 - 4.0 / (h * h)));
            TH(1) = r1 * TH(2) / ((1.0 - TH(2)) * r2);
        }
        if (Q == 3) TH(3) = 0.0;
    }

    if (BQ > 0) {
        // The root is compressed into 0.1 to 0.9: r = 0.4 gives 0.4 * -0.5 + 0.5 = 0.3.
        const double r = R(MQ);
        if (std::abs(r) >= 0.5)
            BTH(1) = r >= 0.0 ? -0.9 : 0.9;
        else
            BTH(1) = 0.4 * ma1_root(r) + 0.5;
        if (BQ == 2) BTH(2) = 0.0;
    }

    if (BP > 0) {
        BPHI(1) = R(MQ) != 0.0 ? R(2 * MQ) / R(MQ) : 0.0;
        if (BPHI(1) >= 0.8) BPHI(1) = 0.8;
        if (BPHI(1) <= 0.0) BPHI(1) = 0.0;
        if (BP == 2) BPHI(2) = 0.25;
    }
}

}  // namespace nerfa
