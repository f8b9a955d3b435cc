#include "nerfa/model/sample_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/arma_series.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

// Writes values(first..last) after a leading text, in rows of at most 12.
void write_row(const char* fmt, const char* lead, common::VecRef<const double> v, int first, int last) {
    std::vector<common::FmtArg> items;
    items.emplace_back(lead);
    for (int k = first; k <= last; ++k) items.emplace_back(v(k));
    common::write_format(listing(), fmt, std::span<const common::FmtArg>(items.data(), items.size()));
}

}  // namespace

bool variance_vanishes(double var, double msq) { return !(var > 1.0e-24 * msq); }

bool AUTO(int N, common::VecRef<double> X, int M, common::VecRef<double> R, int K, int NQ, int NP1, int NP2, int S,
          int MF, int IPR) {
    static common::Vec<double, 50> se;
    double mean = 0.0, msq = 0.0;
    for (int i = 1; i <= N; ++i) msq += X(i) * X(i);
    msq /= N;
    if (MF != 0) {
        for (int i = 1; i <= N; ++i) mean += X(i);
        mean /= N;
        for (int i = 1; i <= N; ++i) X(i) -= mean;
    }
    double c0 = 0.0;
    for (int i = 1; i <= N; ++i) c0 += X(i) * X(i);
    c0 /= N;
    const bool print = IPR == 1 || IPR == 3;
    // Values without variance (residuals of a model that fits exactly,
    // squares of residuals of one size) have no autocorrelations: every lag
    // would divide by a lag-0 covariance of 0. The listing says so in place
    // of the table and the statistics; R and the cells of SERIESINFO hold 0,
    // no evidence, and the caller leaves the autocorrelations out of its
    // files.
    if (variance_vanishes(c0, msq)) {
        for (int k = 1; k <= M; ++k) R(k) = 0.0;
        if (IPR == 1) write_listing("(/A)", {" THE AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE"});
        if (K != 0) {
            SERIESINFO.QLB = 0.0;
            SERIESINFO.QLBDF = K - NP1 - NP2;
            if (print) write_listing("(//A)", {" THE LJUNG-BOX Q VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE"});
            if (S != 1 && M >= 2 * S) {
                SERIESINFO.QS = 0.0;
                SERIESINFO.QSDF = 2.0;
                if (print) write_listing("(A)", {" THE PIERCE QS VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE"});
            }
        }
        if (MF != 0)
            for (int i = 1; i <= N; ++i) X(i) += mean;
        return false;
    }
    for (int k = 1; k <= M; ++k) {
        double ck = 0.0;
        for (int j = k + 1; j <= N; ++j) ck += X(j) * X(j - k);
        R(k) = (ck / N) / c0;
    }
    // Bartlett's standard errors.
    double sum = 0.0;
    for (int k = 1; k <= M; ++k) {
        se(k) = std::sqrt((1.0 + 2.0 * sum) / N);
        sum += R(k) * R(k);
    }
    if (IPR == 1)
        for (int first = 1; first <= M; first += 12) {
            const int last = std::min(first + 11, M);
            write_row("(/A,12F9.4)", "   ", R, first, last);
            write_row("(A,12F9.4)", " SE", se, first, last);
        }
    // Both statistics weight lag k by 1/(NQ - k): a lag at or beyond NQ has no
    // weight that can be formed (it would divide by zero or change the sign),
    // so the statistic is not computed and the listing says so. Its cell of
    // SERIESINFO becomes 0, no evidence: left as it was, it would hold the
    // value of an earlier call or series, which the diagnostics and the model
    // choice would read as this one's.
    if (K != 0) {
        const int df = K - NP1 - NP2;
        if (NQ - K <= 0) {
            SERIESINFO.QLB = 0.0;
            SERIESINFO.QLBDF = df;
            if (print) write_listing("(//A,I3)", {" THE LJUNG-BOX Q VALUE IS NOT COMPUTED: TOO FEW VALUES FOR LAG", K});
        } else {
            double q = 0.0;
            for (int k = 1; k <= K; ++k) q += R(k) * R(k) / (NQ - k);
            q *= static_cast<double>(NQ) * (NQ + 2);
            SERIESINFO.QLB = q;
            SERIESINFO.QLBDF = df;
            if (print)
                write_listing("(//A,F10.2,A,A,I2,A)", {" THE LJUNG-BOX Q VALUE IS ", q, " AND IF RESIDUALS ",
                                                       "ARE RANDOM IT SHOULD BE DISTRIBUTED AS CHI-SQUARED (", df,
                                                       ")"});
        }
        if (S != 1 && M >= 2 * S) {
            if (NQ - 2 * S <= 0) {
                SERIESINFO.QS = 0.0;
                SERIESINFO.QSDF = 2.0;
                if (print)
                    write_listing("(A,I3)", {" THE PIERCE QS VALUE IS NOT COMPUTED: TOO FEW VALUES FOR LAG", 2 * S});
            } else {
                double qs = 0.0;
                for (int i = 1; i <= 2; ++i) qs += R(i * S) * R(i * S) / (NQ - i * S);
                qs *= static_cast<double>(NQ) * (NQ + 2);
                SERIESINFO.QS = qs;
                SERIESINFO.QSDF = 2.0;
                if (print)
                    write_listing("(A,F12.2,A,A,I2,A)", {" THE PIERCE QS VALUE IS ", qs, " AND IF RESIDUALS ARE",
                                                         " RANDOM IT SHOULD BE DISTRIBUTED AS CHI-SQUARED (", 2, ")"});
            }
        }
    }
    if (MF != 0)
        for (int i = 1; i <= N; ++i) X(i) += mean;
    return true;
}

void PART(int N, int M, common::VecRef<const double> R, int IPR) {
    static common::Mat<double, 50, 51> a;
    static common::Vec<double, 50> pacf, se;
    double s = 1.0 / std::sqrt(static_cast<double>(N));
    // The Yule-Walker equations of order M, upper triangle and right-hand side.
    for (int i = 1; i <= M; ++i) {
        a(i, i) = 1.0;
        for (int j = i + 1; j <= M; ++j) a(i, j) = R(j - i);
        a(i, M + 1) = R(i);
    }
    // Forward elimination: after row k, the right-hand side of row k is the
    // last coefficient of the order-k solution.
    for (int k = 1; k <= M; ++k) {
        const double d = a(k, k);
        a(k, k) = 1.0 / d;
        if (a(k, k) < 0.0) {
            for (int j = k; j <= M; ++j) pacf(j) = 1000.0;
            s = 1000.0;
            break;
        }
        for (int j = k + 1; j <= M + 1; ++j) {
            const double t = a(k, j) / d;
            if (j <= M)
                for (int i = j; i <= M + 1; ++i) a(j, i) -= t * a(k, i);
            a(k, j) = t;
        }
        pacf(k) = a(k, M + 1);
    }
    if (IPR != 1) return;
    for (int k = 1; k <= M; ++k) se(k) = s;
    write_listing("(///A/A)", {" PARTIAL AUTOCORRELATIONS", " ------------------------"});
    for (int first = 1; first <= M; first += 12) {
        const int last = std::min(first + 11, M);
        write_row("(/A,12(2X,F7.4))", "   ", pacf, first, last);
        write_row("(A,12(2X,F7.4))", " SE", se, first, last);
    }
}

void note_partials_not_computed(int IPR) {
    if (IPR != 1) return;
    write_listing("(///A/A//A)", {" PARTIAL AUTOCORRELATIONS", " ------------------------",
                                  " THE PARTIAL AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE"});
}

void CHECK(double V, double /*unused*/, int N, common::VecRef<const double> PHI, int P,
           common::VecRef<const double> BPHI, int BP, common::VecRef<const double> TH, int Q,
           common::VecRef<const double> BTH, int BQ, int MQ, double& SE) {
    // The full AR and MA polynomials in the 1-based plain form, then in
    // backshift form: phi(B) = 1 - sum a(k) B^k.
    static common::Vec<double, 50> reg, seas, ar, ma, arb, mab;
    static Vec0<double, 101> g, rho, x;
    auto full = [&](common::VecRef<const double> c, int n, common::VecRef<const double> s, int ns,
                    common::Vec<double, 50>& out, common::Vec<double, 50>& back) {
        reg.fill(0.0);
        seas.fill(0.0);
        reg(1) = 1.0;
        for (int i = 1; i <= n; ++i) reg(i + 1) = -c(i);
        seas(1) = 1.0;
        for (int i = 1; i <= ns; ++i) seas(i * MQ + 1) = -s(i);
        int nc = 0;
        CONV(reg, n + 1, seas, ns * MQ + 1, out, nc);
        for (int k = 1; k < nc; ++k) back(k) = -out(k + 1);
        return nc - 1;
    };
    const int p = full(PHI, P, BPHI, BP, ar, arb);
    const int q = full(TH, Q, BTH, BQ, ma, mab);
    double var = 0.0;
    BFAC(arb, mab, p, q, 24, g, rho, var, 1.0, x, 24);
    double s = 0.0;
    for (int k = 1; k <= 24; ++k) s += (1.0 - static_cast<double>(k) / N) * rho(k);
    const double v = (V / N) * (1.0 + 2.0 * s);
    if (v > 0.0) SE = std::sqrt(v);
}

double DMEAN(int N, common::VecRef<const double> X) {
    double s = 0.0;
    for (int i = 1; i <= N; ++i) s += X(i);
    return s / N;
}

double DVAR(int N, common::VecRef<const double> X) {
    double s = 0.0;
    for (int i = 1; i <= N; ++i) s += X(i) * X(i);
    const double m = DMEAN(N, X);
    return s / N - m * m;
}

double DMED(common::VecRef<const double> X, int N) {
    static common::Vec<double, 700> d;
    for (int i = 1; i <= N; ++i) {
        double s = 0.0;
        for (int j = 1; j <= N; ++j) s += std::abs(X(j) - X(i));
        d(i) = s;
    }
    double best = 1.0e12, m1 = 0.0;
    for (int i = 1; i <= N; ++i)
        if (d(i) <= best) {
            best = d(i);
            m1 = X(i);
        }
    if (N % 2 == 1) return m1;
    // The other minimiser of an even count.
    double m2 = m1;
    for (int i = 1; i <= N; ++i)
        if (d(i) <= best && std::abs(X(i) - m1) >= 1.0e-12) {
            best = d(i);
            m2 = X(i);
        }
    return m1 / 2.0 + m2 / 2.0;
}

void RACES(common::VecRef<const double> X, int N, double XMED, int ISW, double& T) {
    int plus = 0, runs = 1;
    bool prev = false;
    for (int i = 1; i <= N; ++i) {
        const bool up = X(i) >= XMED;
        if (up) ++plus;
        if (i >= 2 && up != prev) ++runs;
        prev = up;
    }
    const int minus = N - plus;
    write_listing("(/A,I4/A,I4/A,I4)", {"  NUM.DATA=", N, "   NUM.(+)=", plus, "   NUM.(-)=", minus});
    if (ISW == 0) return;
    const double np = plus, nm = minus, n = np + nm;
    const double e = 2.0 * np * nm / n + 1.0;
    const double v = 2.0 * np * nm * (2.0 * np * nm - np - nm) / (n * n * (n - 1.0));
    // Every value on one side: the count of runs cannot vary, nothing to test.
    T = v > 0.0 ? (runs - e) / std::sqrt(v) : 0.0;
    write_listing("(A,G16.3)", {"   T-VALUE=", T});
}

void CROSS(common::VecRef<const double> X, common::VecRef<const double> Y, int NX, int NY, int NLAG,
           common::VecRef<double> CCF) {
    static common::Vec<double, 700> x, y;
    double mx = 0.0, my = 0.0;
    for (int i = 1; i <= NX; ++i) mx = std::max(mx, std::abs(X(i)));
    for (int i = 1; i <= NY; ++i) my = std::max(my, std::abs(Y(i)));
    if (mx <= 1.0e-8 || my <= 1.0e-8) return;
    const int n = std::min(NX, NY);
    for (int t = 1; t <= n; ++t) {
        x(t) = X(t + NX - n);
        y(t) = Y(t + NY - n);
    }
    const double xbar = DMEAN(n, x), ybar = DMEAN(n, y);
    double sxx = 0.0, syy = 0.0;
    for (int t = 1; t <= n; ++t) {
        x(t) -= xbar;
        y(t) -= ybar;
        sxx += x(t) * x(t);
        syy += y(t) * y(t);
    }
    const double norm = std::sqrt((sxx / n) * (syy / n));
    for (int k = 0; k <= NLAG; ++k) {
        double s = 0.0;
        for (int t = k + 1; t <= n; ++t) s += x(t) * y(t - k);
        CCF(k + 13) = (s / n) / norm;
    }
    for (int k = -NLAG; k <= -1; ++k) {
        double s = 0.0;
        for (int t = 1; t <= n + k; ++t) s += x(t) * y(t - k);
        CCF(k + 13) = (s / n) / norm;
    }
}

double RAIZ(double X) { return X >= 0.0 ? std::sqrt(X) : 0.0; }

}  // namespace nerfa
