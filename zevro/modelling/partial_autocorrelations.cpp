#include "zevro/modelling/partial_autocorrelations.hpp"

#include <algorithm>
#include <cmath>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr int kLagsPerRecord = 12;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

void pacf_record(const char* label, common::VecRef<const double> v, int first, int last) {
    common::Record r;
    r.A(label);
    for (int k = first; k <= last; ++k) r.X(2).F(7, 4, v(k));
    listing(r.str());
}

}  // namespace

void PARCOR(int NLAG, double C0, int& MODE, int NOBS) {
    const ModelDims& md = MODELDIMS;
    int n;
    if (MODE > 0)
        n = md.NZEFF - md.NSKIP - md.ICONCE;
    else if (MODE >= -1)
        n = md.NZEFF - md.NSKIP;
    else
        n = NOBS;
    const double se = 1.0 / std::sqrt(static_cast<double>(n));

    auto c = corr_column(kCorrAutocov);
    auto ar = corr_column(kCorrArCoef);
    auto pacf = corr_column(kCorrPacf);
    auto rev = corr_column(kCorrPacfSe);

    // Durbin-Levinson: with phi(k-1, .) the AR(k-1) coefficients and v the
    // prediction-error variance of order k-1,
    //   phi(k,k) = (c(k) - sum_j phi(k-1,j) c(k-j)) / v,
    //   phi(k,j) = phi(k-1,j) - phi(k,k) phi(k-1,k-j),   v <- v (1 - phi(k,k)^2).
    // A sequence of zeros (C0 = 0) has no partial autocorrelation: the
    // quotients 0/0 are kept as 0 and the listing says so.
    const bool undefined = !(C0 > 0.0);
    if (undefined) {
        for (int k = 1; k <= NLAG; ++k) {
            pacf(k) = 0.0;
            ar(k) = 0.0;
            rev(k) = se;
        }
    }
    double phi = undefined ? 0.0 : c(1) / C0;
    double v = C0 * (1.0 - phi * phi);
    pacf(1) = phi;
    ar(1) = phi;
    for (int k = 2; k <= NLAG && !undefined; ++k) {
        double s = 0;
        for (int j = 1; j <= k - 1; ++j) s += ar(j) * c(k - j);
        phi = (c(k) - s) / v;
        pacf(k) = phi;
        ar(k) = phi;
        v *= 1.0 - phi * phi;
        for (int j = 1; j <= k - 1; ++j) rev(j) = ar(k - j);
        for (int j = 1; j <= k - 1; ++j) {
            ar(j) -= phi * rev(j);
            rev(j) = se;
        }
    }
    for (int k = 1; k <= NLAG; ++k) rev(k) = se;

    if ((MODE >= 0 || MODE == -2) && md.IOUT == 1) {
        listing("");
        listing("");
        listing(" PARTIAL AUTOCORRELATIONS");
        listing(" ---------------------");
        if (undefined) listing(kUndefinedAcfRecord);
        for (int first = 1; first <= NLAG && !undefined; first += kLagsPerRecord) {
            const int last = std::min(NLAG, first + kLagsPerRecord - 1);
            pacf_record("   ", pacf, first, last);
            pacf_record(" SE", rev, first, last);
        }
    }
    if (MODE == -3) MODE = -1;
}

void RACES(common::VecRef<const double> X, int N, double REF, int IFT, double& T) {
    int npos = 0;
    int runs = N > 0 ? 1 : 0;
    for (int i = 1; i <= N; ++i) {
        const bool pos = X(i) >= REF;
        if (pos) ++npos;
        if (i > 1 && pos != (X(i - 1) >= REF)) ++runs;
    }
    const int nneg = N - npos;
    const bool full = MODELDIMS.IOUT == 1;
    if (full) {
        auto& out = common::units().unit(unit::listing);
        common::write_format(out, "(2X,'NUM.DATA=',I4)", {N});
        common::write_format(out, "(3X,'NUM.(+)=',I4)", {npos});
        common::write_format(out, "(3X,'NUM.(-)=',I4)", {nneg});
        common::write_format(out, "(2X,'NUM.RUNS=',I4)", {runs});
    }
    if (IFT == 0) return;
    // Number of runs of a random arrangement of npos and nneg values:
    // mean 2 npos nneg / (npos + nneg) + 1 and the variance below.
    const double p = npos;
    const double m = nneg;
    const double tot = p + m;
    const double e = tot > 0.0 ? 2.0 * p * m / tot + 1.0 : 0.0;  // no values: no runs, T 0
    // With one of the counts 0 there is a single run and no spread (this also
    // keeps a single value from giving 0/0).
    const double var = p * m == 0.0 ? 0.0 : 2.0 * p * m * (2.0 * p * m - p - m) / (tot * tot * (tot - 1.0));
    double sd = std::sqrt(var);
    if (sd < 1e-9) sd = 1e-9;
    T = (runs - e) / sd;
    if (full) common::write_format(common::units().unit(unit::listing), "(3X,'T-VALUE=',F8.4)", {T});
}

void MDIAN(common::VecRef<double> X, int N, double& XMED) {
    if (N <= 0) {
        XMED = 0.0;
        return;
    }
    SORT(N, X);
    const int h = N / 2;
    XMED = N % 2 == 0 ? (X(h) + X(h + 1)) / 2.0 : X(h + 1);
}

void SORT(int N, common::VecRef<double> RA) {
    if (N < 2) return;
    // Heapsort: build a heap with the largest value on top (l counts down),
    // then move the top behind the shrinking heap (ir counts down).
    int l = N / 2 + 1;
    int ir = N;
    for (;;) {
        double rra;
        if (l > 1) {
            --l;
            rra = RA(l);
        } else {
            rra = RA(ir);
            RA(ir) = RA(1);
            if (--ir == 1) {
                RA(1) = rra;
                return;
            }
        }
        int i = l;
        int j = 2 * l;
        while (j <= ir) {
            if (j < ir && RA(j) < RA(j + 1)) ++j;
            if (rra < RA(j)) {
                RA(i) = RA(j);
                i = j;
                j *= 2;
            } else {
                j = ir + 1;
            }
        }
        RA(i) = rra;
    }
}

}  // namespace zevro
