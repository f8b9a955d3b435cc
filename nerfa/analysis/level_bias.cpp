#include "nerfa/analysis/level_bias.hpp"

#include <algorithm>
#include <cmath>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

// The forecasting stage writes leads 1 .. 59 of the forecast arrays.
constexpr int kLastLead = 59;
// Observations of the corrected span: the sample and up to 59 forecasts.
constexpr int kSpan = 670;

// Lowers a count of years that start after the lead L until the last of them
// ends at a forecast lead the forecasting stage has written.
int years_within_forecasts(int years, int L, int N, int s) {
    while (years > 1 && L + years * s - N > kLastLead) --years;
    return years;
}

// The value of a series at observation t: the sample array up to N, the
// forecast array beyond.
struct Extended {
    VecRef<const double> sample, forecasts;
    int N;
    double operator()(int t) const { return t <= N ? sample(t) : forecasts(t - N); }
};

// The mean over year y (observations L + (y-1) s + 1 .. L + y s).
double year_mean(const Extended& v, int L, int s, int y) {
    double sum = 0.0;
    for (int k = 1; k <= s; ++k) sum += v(L + (y - 1) * s + k);
    return sum / s;
}

// Same direction of two yearly changes: both exactly 0, both positive or both
// negative.
bool same_direction(double a, double b) { return (a == 0.0 && b == 0.0) || (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }

// The corrected values c(1 .. E) of a component v: over the lead a correction
// with mean lambda that runs linearly with t and sums e to 0; from L + 1 the
// profile.
void corrected_component(common::VecRef<double> c, const Extended& v, common::VecRef<const double> r, double lambda,
                         double e, int L, int E) {
    if (L == 1) {
        c(1) = v(1);
    } else if (L >= 2 && L % 2 == 0) {
        const int h = L / 2;
        for (int t = 1; t <= L; ++t) c(t) = v(t) + lambda - e / (2 * L) + (h - t + 1) * e / (2 * h);
    } else if (L >= 3) {
        const int h = (L - 1) / 2;
        for (int t = 1; t <= L; ++t) c(t) = v(t) + lambda + (h - t + 1) * e / (2 * h);
    }
    for (int t = L + 1; t <= E; ++t) c(t) = v(t) + r(t - L);
}

}  // namespace

void correction_profile(VecRef<double> r, VecRef<const double> d, VecRef<const double> g, double e, int L, int s,
                        int Y) {
    const int h = s / 2;
    int j = 0;
    for (int y = 1; y <= Y - 1; ++y) {
        const bool linear = y == 1 ? (L == 0 || same_direction(e, g(1))) : same_direction(g(y - 1), g(y));
        if (linear) {
            const double q = g(y) / (s + 1);
            double v = d(y) + g(y) / 2.0;
            for (int k = 1; k <= s; ++k) {
                v -= q;
                r(++j) = v;
            }
        } else {
            const double q = g(y) / (s / 2.0 + 1.0);
            for (int k = 1; k <= s; ++k) {
                ++j;
                if (k == h + 1)
                    r(j) = r(j - 1);
                else if (k == 1)
                    r(j) = d(y) - g(y) / 2.0 + q;
                else if (k <= h)
                    r(j) = r(j - 1) + q;
                else
                    r(j) = r(j - 1) - q;
            }
        }
    }
}

CalendarLayout calendar_layout(int N, int s, int f, int p) {
    CalendarLayout c;
    c.L = p == 1 ? 0 : s - p + 1;
    c.C = (N - c.L) / s;
    c.R = (N - c.L) - c.C * s;
    c.Y = years_within_forecasts(c.C + f / s + 3, c.L, N, s);
    c.E = (c.Y - 1) * s;
    return c;
}

void ABIASC(int s, int f, VecRef<const double> z, VecRef<const double> x, VecRef<const double> S,
            VecRef<const double> xf, VecRef<const double> Sf, double F1, double& B) {
    static common::Vec<double, kMaxObs> a;
    static common::Vec<double, kComponentForecasts> af, zf;
    const int N = SERIESINFO.NZ;
    for (int t = 1; t <= N; ++t) a(t) = std::exp(x(t)) / (std::exp(S(t)) / F1);
    for (int j = 1; j <= kLastLead; ++j) {
        af(j) = std::exp(xf(j)) / (std::exp(Sf(j)) / F1);
        zf(j) = std::exp(xf(j));
    }
    const CalendarLayout c = calendar_layout(N, s, f, SERIESINFO.PER0);
    const int n = years_within_forecasts(c.C + f / s + 1, c.L, N, s);
    const Extended zv{z, zf, N}, av{a, af, N};
    double Q = 0.0, D = 0.0;
    for (int y = 1; y <= n; ++y) {
        const double mz = year_mean(zv, c.L, s, y);
        const double ma = year_mean(av, c.L, s, y);
        Q += ma;
        D += std::abs(mz - ma);
    }
    Q /= n;
    D /= n;
    if (std::abs(Q) < 1e-8) Q = 1e-6;
    B = 100.0 * D / Q;
}

void BIASCORR(VecRef<double> xf, VecRef<double> Sf, VecRef<double> Tf, VecRef<double> T, VecRef<double> S,
              VecRef<const double> x, VecRef<double> P, VecRef<double> I, VecRef<double> A, int s, int f) {
    static common::Vec<double, kMaxRows> X;  // the series in levels
    static common::Vec<double, kMaxRows> mX, mA, mT, dA, dT, gA, gT;
    static common::Vec<double, kSpan> rA, rT, cA, cT, w;
    const int N = SERIESINFO.NZ;
    const int n = N + f;

    // 1. Levels. The SA forecasts are the series forecasts over the seasonal
    // factors, also without a seasonal component (0 in logs).
    for (int t = 1; t <= n; ++t) {
        T(t) = std::exp(T(t));
        A(t) = std::exp(A(t));
        P(t) = 100.0 * std::exp(P(t));
        X(t) = std::exp(x(t));
    }
    for (int j = 1; j <= kLastLead; ++j) {
        xf(j) = std::exp(xf(j));
        Tf(j) = std::exp(Tf(j));
        Sf(j) = xf(j) / std::exp(Sf(j));
    }

    const CalendarLayout c = calendar_layout(N, s, f, SERIESINFO.PER0);
    const int L = c.L, Y = c.Y, E = c.E;
    const Extended Xv{X, xf, N}, Av{A, Sf, N}, Tv{T, Tf, N};

    // 2, 3. Annual means, their gaps to the series and the yearly changes.
    for (int y = 1; y <= Y; ++y) {
        mX(y) = year_mean(Xv, L, s, y);
        mA(y) = year_mean(Av, L, s, y);
        mT(y) = year_mean(Tv, L, s, y);
        dA(y) = mX(y) - mA(y);
        dT(y) = mX(y) - mT(y);
    }
    for (int y = 1; y <= Y - 1; ++y) {
        gA(y) = dA(y) - dA(y + 1);
        gT(y) = dT(y) - dT(y + 1);
    }

    // 4. The gaps over the lead and their change to the first complete year.
    double lambdaA = 0.0, lambdaT = 0.0, eA = 0.0, eT = 0.0;
    if (L >= 1) {
        double lX = 0.0, lA = 0.0, lT = 0.0;
        for (int t = 1; t <= L; ++t) {
            lX += Xv(t);
            lA += Av(t);
            lT += Tv(t);
        }
        lambdaA = lX / L - lA / L;
        lambdaT = lX / L - lT / L;
        eA = lambdaA - dA(1);
        eT = lambdaT - dT(1);
    }

    // 5 - 8. The corrected SA series and trend-cycle over 1 .. E.
    correction_profile(rA, dA, gA, eA, L, s, Y);
    correction_profile(rT, dT, gT, eT, L, s, Y);
    corrected_component(cA, Av, rA, lambdaA, eA, L, E);
    corrected_component(cT, Tv, rT, lambdaT, eT, L, E);

    // 9. The trend-cycle smoothed by a centred 5-term (monthly) or 3-term
    // average, the ends kept.
    w(1) = cT(1);
    w(E) = cT(E);
    if (s == 12) {
        w(2) = (cT(1) + cT(2) + cT(3)) / 3.0;
        w(E - 1) = (cT(E - 2) + cT(E - 1) + cT(E)) / 3.0;
        for (int t = 3; t <= E - 2; ++t) w(t) = (cT(t - 2) + cT(t - 1) + cT(t) + cT(t + 1) + cT(t + 2)) / 5.0;
    } else {
        for (int t = 2; t <= E - 1; ++t) w(t) = (cT(t - 1) + cT(t) + cT(t + 1)) / 3.0;
    }
    for (int t = 1; t <= std::min(n, E - 2); ++t) T(t) = w(t);
    for (int t = N + 1; t <= E; ++t) Tf(t - N) = w(t);

    // 10. The corrected SA series.
    for (int t = 1; t <= std::min(n, E); ++t) A(t) = cA(t);
    for (int t = N + 1; t <= E; ++t) Sf(t - N) = cA(t);

    // 11. The factors from the corrected components.
    for (int t = 1; t <= n; ++t) {
        S(t) = 100.0 * X(t) / A(t);
        I(t) = 100.0 * A(t) / (T(t) * P(t) / 100.0);
    }
}

void return_to_levels(int LAM, int& BIAS, double MAXBIAS, int OUT, VecRef<const double> z, VecRef<const double> x,
                      VecRef<double> T, VecRef<double> A, VecRef<double> S, VecRef<double> P, VecRef<double> I,
                      VecRef<double> xf, VecRef<double> Sf, VecRef<double> Tf, int s, int f) {
    const int N = SERIESINFO.NZ;
    if (LAM == 1) {
        for (int t = 1; t <= N; ++t) A(t) = z(t) - S(t);
    } else if (BIAS == -1) {
        BIASCORR(xf, Sf, Tf, T, S, x, P, I, A, s, f);
    } else {
        double F1 = 1.0, F2 = 1.0, F3 = 1.0;
        bool corrected = false;
        if (BIAS == 1) {
            // Whole years from the first observation; a series shorter than
            // a year averages all of it.
            int M = (N / s) * s;
            if (M == 0) M = N;
            F1 = 0.0;
            for (int t = 1; t <= M; ++t) F1 += std::exp(S(t));
            F1 /= M;
            F2 = 0.0;
            for (int t = 1; t <= N; ++t) F2 += std::exp(I(t));
            F2 /= N;
            F3 = F1 * F2;
            double B = 0.0;
            ABIASC(s, f, z, x, S, xf, Sf, F1, B);
            if (B > MAXBIAS) {
                write_listing("(/,2X,'DIFFERENCES IN ANNUAL AVERAGES',/,2X,'EXCEED THE ALLOWED LIMIT (',F8.2,')',/,"
                              "2X,'PARAMETER BIAS SET=-1')",
                              {MAXBIAS});
                BIAS = -1;
                RUNKEYS.BIAS = -1;
                BIASCORR(xf, Sf, Tf, T, S, x, P, I, A, s, f);
                corrected = true;
            }
        }
        if (!corrected) {
            for (int t = 1; t <= N; ++t) {
                S(t) = std::exp(S(t)) / F1;
                A(t) = std::exp(x(t)) / S(t);
                T(t) = std::exp(T(t)) * F3;
                P(t) = std::exp(P(t));
                I(t) = std::exp(std::log(100.0 * A(t)) - std::log(T(t) * P(t)));
                S(t) = 100.0 * S(t);
                P(t) = 100.0 * P(t);
            }
            for (int t = N + 1; t <= N + f; ++t) {
                S(t) = std::exp(S(t)) / F1;
                T(t) = std::exp(T(t)) * F3;
                A(t) = std::exp(x(t)) / S(t);
                S(t) = 100.0 * S(t);
                P(t) = 100.0 * std::exp(P(t));
            }
            for (int j = 1; j <= 59; ++j) {
                Sf(j) = std::exp(xf(j)) / (std::exp(Sf(j)) / F1);
                Tf(j) = std::exp(Tf(j)) * F3;
                xf(j) = std::exp(xf(j));
            }
        }
    }
    if (OUT == 2) write_listing("(6X,'BIAS PARAMETER =',I2)", {BIAS});
}

}  // namespace nerfa
