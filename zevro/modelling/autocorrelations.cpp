#include "zevro/modelling/autocorrelations.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace zevro {

namespace {

constexpr double kMissing = kMissingValue;
constexpr int kLagsPerRecord = 12;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }

void report_lag_change(int nlag) {
    common::write_list(common::units().unit(unit::listing), {"M HAS BEEN MODIFIED TO ", nlag});
}

// Lag target of the summary Ljung-Box test: two years of lags for the usual
// seasonal periods, 8 for annual data, the caller's target otherwise.
int ljung_box_target(int mq, int iq) {
    switch (mq) {
        case 12: return 24;
        case 2: case 3: case 4: case 6: return 4 * mq;
        case 1: return 8;
        default: return iq;
    }
}

// One record per quantity and block of twelve lags: the label, then the
// values of lags first .. last in fields of width 9.
void lag_record(const char* label, common::VecRef<const double> v, int first, int last, int d) {
    common::Record r;
    r.A(label);
    for (int k = first; k <= last; ++k) r.F(9, d, v(k));
    listing(r.str());
}

// s(k) = sum_{i=k+1}^{n} x(i) x(i-k) for k = 1 .. nlag, x(i) = x[i-1]. Each
// sum is taken in the order of i; four lags run side by side, so that no sum
// waits on another.
void lagged_products(const double* x, int n, int nlag, common::VecRef<double> s) {
    int k = 1;
    for (; k + 3 <= nlag; k += 4) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        // Rows that only the shorter lags reach, then the rows of all four.
        for (int i = k + 1; i <= std::min(k + 3, n); ++i) s0 += x[i - 1] * x[i - 1 - k];
        for (int i = k + 2; i <= std::min(k + 3, n); ++i) s1 += x[i - 1] * x[i - 2 - k];
        for (int i = k + 3; i <= std::min(k + 3, n); ++i) s2 += x[i - 1] * x[i - 3 - k];
        for (int i = k + 4; i <= n; ++i) {
            const double xi = x[i - 1];
            s0 += xi * x[i - 1 - k];
            s1 += xi * x[i - 2 - k];
            s2 += xi * x[i - 3 - k];
            s3 += xi * x[i - 4 - k];
        }
        s(k) = s0;
        s(k + 1) = s1;
        s(k + 2) = s2;
        s(k + 3) = s3;
    }
    for (; k <= nlag; ++k) {
        double t = 0;
        for (int i = k + 1; i <= n; ++i) t += x[i - 1] * x[i - 1 - k];
        s(k) = t;
    }
}

// The autocovariances of the last differenced series, for the next call:
// the identification of the ARMA orders asks for them once per candidate
// model, of the same series each time. A call reuses them only when its
// series is the same to the bit, so the values are those it would compute.
struct SeriesSums {
    common::Vec<double, kMaxRows> next;  // the series of the current call
    common::Vec<double, kMaxRows> kept;  // the series of the kept sums
    common::Vec<double, kCorrMaxLag> acov;
    int neff = 0, nn = 0, nlag = 0;

    bool reuse(int n, int divisor, int lags, common::VecRef<double> out) const {
        if (n != neff || divisor != nn || lags > nlag) return false;
        if (std::memcmp(next.data(), kept.data(), sizeof(double) * static_cast<std::size_t>(n)) != 0) return false;
        for (int k = 1; k <= lags; ++k) out(k) = acov(k);
        return true;
    }
    void keep(int n, int divisor, int lags, common::VecRef<const double> in) {
        nlag = 0;
        if (lags > kCorrMaxLag) return;
        std::copy_n(next.data(), n, kept.data());
        for (int k = 1; k <= lags; ++k) acov(k) = in(k);
        neff = n;
        nn = divisor;
        nlag = lags;
    }
};
SeriesSums series_sums;

// Whether the last call found a zero mean square (every value of its
// sequence 0), for which no autocorrelation is defined.
bool last_undefined = false;

}  // namespace

bool autocorrelations_undefined() { return last_undefined; }

void AUTCOR(int& NLAG, double& C0, int& IQ, common::VecRef<const double> Z,
            common::VecRef<const double> COEF, int NLIM, int& IPR) {
    const ModelDims& md = MODELDIMS;
    // The sign of IQ on entry chooses the sequence for the whole call; IQ
    // itself may change below (it is rewritten with a shortened NLAG).
    const int mode = IQ;
    const bool keep_probability = IPR == -1;
    if (IPR == -1) IPR = 1;
    const bool full = md.IOUT == 1;
    const int npar = md.NPBP + md.NQBQ;
    last_undefined = false;

    int nn = md.NZEFF - md.NSKIP;
    if (mode == 0) nn = std::min(nn, NLIM);
    const int n_se = mode > 0 ? nn - md.ICONCE : nn;
    const int mx = std::max(md.NARDEG + md.NMADEG + 1, NLAG);

    if (mode < 0) {
        const double ln = std::log(static_cast<double>(nn));
        NLAG = std::max(mx, static_cast<int>(std::trunc(ln * ln)));
    }
    if (NLAG >= nn) {
        NLAG = std::min(mx, nn - nn / 4);
        if (full) report_lag_change(NLAG);
    }

    auto acov = corr_column(kCorrAutocov);
    auto acf = corr_column(kCorrAcf);
    auto se = corr_column(kCorrAcfSe);
    auto qlag = corr_column(kCorrLbq);

    int n = nn;  // divisor of the sums
    if (mode == 0) {
        // Differenced series, corrected for the regression; a missing value
        // drops its pairs but not the divisor.
        auto& a = series_sums.next;
        const int neff = md.NZEFF;
        double ss = 0;
        bool complete = true;
        for (int i = 1; i <= neff; ++i) {
            double v = REGMAT(i, md.NREGCOL + 2);
            if (v != kMissing) {
                RESREG(v, COEF, npar, i, md.NREGCOL + 2);
                ss += v * v;
            } else {
                complete = false;
            }
            a(i) = v;
        }
        C0 = ss / nn;
        if (!series_sums.reuse(neff, nn, NLAG, acov)) {
            if (complete && neff >= 1) {
                lagged_products(a.data(), neff, NLAG, acov);
                for (int k = 1; k <= NLAG; ++k) acov(k) /= nn;
            } else {
                for (int k = 1; k <= NLAG; ++k) {
                    double s = 0;
                    for (int i = k + 1; i <= neff; ++i)
                        if (a(i) != kMissing && a(i - k) != kMissing) s += a(i) * a(i - k);
                    acov(k) = s / nn;
                }
            }
            series_sums.keep(neff, nn, NLAG, acov);
        }
    } else {
        // Residuals: the first ICONCE entries of Z belong to the concentrated
        // regression.
        const int k0 = md.ICONCE;
        n = nn - k0;
        double ss = 0;
        for (int j = 1; j <= n; ++j) ss += Z(k0 + j) * Z(k0 + j);
        if (NLAG >= n) {
            NLAG = n - 2;
            if (NLAG <= 0) {
                listing("    TOO FEW DEGREES OF FREEDOM");
                C0 = ss;
                return;
            }
            IQ = NLAG;
            if (full) report_lag_change(NLAG);
        }
        C0 = ss / n;
        if (n >= 1) {
            lagged_products(Z.part(k0 + 1, n).data(), n, NLAG, acov);
            for (int k = 1; k <= NLAG; ++k) acov(k) /= n;
        }
    }
    // A sequence of zeros has no autocorrelation: the quotients 0/0 are kept
    // as 0, so that what reads them stays finite, and the listing says so.
    const bool undefined = !(C0 > 0.0);
    last_undefined = undefined;
    for (int k = 1; k <= NLAG; ++k) acf(k) = undefined ? 0.0 : acov(k) / C0;

    if (mode == 0) {
        // Bartlett's standard errors under an MA(k-1) null.
        double sum_r2 = 0;
        for (int k = 1; k <= NLAG; ++k) {
            se(k) = std::sqrt((1.0 + 2.0 * sum_r2) / nn);
            sum_r2 += acf(k) * acf(k);
        }
    } else {
        for (int k = 1; k <= NLAG; ++k) se(k) = 1.0 / std::sqrt(static_cast<double>(n_se));
    }

    // Q(k) = n (n+2) sum_{j<=k} r(j)^2 / (n-j).
    const double nn2 = static_cast<double>(n) * (n + 2);
    if (mode > 0 && IPR == 1) {
        double s = 0;
        for (int k = 1; k <= NLAG; ++k) {
            s += acf(k) * acf(k) / (n - k);
            qlag(k) = nn2 * s;
        }
    }

    if (mode >= 0 && IPR == 1 && full) {
        listing("");
        listing("");
        listing("");
        listing("");
        listing(" AUTOCORRELATIONS");
        listing(" ----------------");
        if (undefined) listing(kUndefinedAcfRecord);
        common::Vec<double, kCorrMaxLag> pv;
        if (mode > 0 && !undefined)
            for (int k = 1; k <= NLAG; ++k) pv(k) = 1.0 - GAMMP((k - npar) / 2.0, qlag(k) / 2.0);
        for (int first = 1; first <= NLAG && !undefined; first += kLagsPerRecord) {
            const int last = std::min(NLAG, first + kLagsPerRecord - 1);
            lag_record("   ", acf, first, last, 4);
            lag_record(" SE", se, first, last, 4);
            if (mode > 0) {
                lag_record(" Q ", qlag, first, last, 2);
                lag_record(" PV", pv.ref(), first, last, 2);
            }
        }
    }

    if (mode <= 0) return;

    // Summary test. IQ may be the ESTSTATS lag count itself, so it is read
    // before that count is written.
    const int iq = IQ;
    const int target = ljung_box_target(DIFFSPEC.MQ, iq);
    int nlag = target < n ? target : iq / 2;
    nlag = std::min(nlag, NLAG);
    ESTSTATS.LBORD = nlag;
    double q = 0;
    for (int j = 1; j <= nlag; ++j) q += acf(j) * acf(j) / (n - j);
    q *= nn2;
    const int df = nlag - npar;
    if (!keep_probability) ESTSTATS.PLBOX = GAMMP(df / 2.0, q / 2.0);
    if (df <= 0) {
        listing("    NOT ENOUGH DEGREES OF FREEDOM");
        return;
    }
    ERRTEST.BLQT = q;
    if (full && undefined) {
        listing("");
        listing("  LJUNG-BOX Q VALUE UNDEFINED: EVERY RESIDUAL IS ZERO");
    } else if (full)
        common::write_format(common::units().unit(unit::listing),
                             "(/,'  LJUNG-BOX Q VALUE OF ORDER',I3,' IS',F9.2,' AND IF RESIDUALS',"
                             "' ARE RANDOM IT SHOULD BE DISTRIBUTED AS CHI-SQUARED(',I2,')')",
                             {nlag, q, df});
}

double GAMMP(double A, double X) {
    if (A <= 0.0 || X < 0.0) return 2.0;
    double gln = 0;
    if (X < A + 1.0) {
        double gamser = 0;
        GSER(gamser, A, X, gln);
        return gamser;
    }
    double gammcf = 0;
    GCF(gammcf, A, X, gln);
    return 1.0 - gammcf;
}

void GSER(double& GAMSER, double A, double X, double& GLN) {
    constexpr int kMaxIter = 100;
    constexpr double kEps = 3e-7;
    GLN = GAMMLN(A);
    if (X == 0.0) {
        GAMSER = 0.0;
        return;
    }
    // P(a,x) = e^-x x^a / Gamma(a) * sum_n x^n / (a (a+1) ... (a+n)).
    double ap = A;
    double del = 1.0 / A;
    double sum = del;
    for (int n = 1; n <= kMaxIter; ++n) {
        ap += 1.0;
        del *= X / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kEps) break;
    }
    GAMSER = sum * std::exp(-X + A * std::log(X) - GLN);
}

void GCF(double& GAMMCF, double A, double X, double& GLN) {
    constexpr int kMaxIter = 100;
    constexpr double kEps = 3e-7;
    constexpr double kFpMin = 1e-30;  // keeps the Lentz denominators away from zero
    GLN = GAMMLN(A);
    // Q(a,x) = e^-x x^a / Gamma(a) * 1/(x+1-a- 1(1-a)/(x+3-a- 2(2-a)/(x+5-a- ...))).
    double b = X + 1.0 - A;
    double c = 1.0 / kFpMin;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i <= kMaxIter; ++i) {
        const double an = -i * (i - A);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kFpMin) d = kFpMin;
        c = b + an / c;
        if (std::fabs(c) < kFpMin) c = kFpMin;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kEps) break;
    }
    GAMMCF = std::exp(-X + A * std::log(X) - GLN) * h;
}

double GAMMLN(double XX) {
    static constexpr double cof[6] = {76.18009172947146,     -86.50532032941677,
                                      24.01409824083091,     -1.231739572450155,
                                      0.1208650973866179e-2, -0.5395239384953e-5};
    const double x = XX;
    const double tmp = (x + 0.5) * std::log(x + 5.5) - (x + 5.5);
    double ser = 1.000000000190015;
    for (int j = 1; j <= 6; ++j) ser += cof[j - 1] / (x + j);
    return tmp + std::log(2.5066282746310005 * ser / x);
}

}  // namespace zevro
