// The return of a log decomposition to levels and its level-bias treatment.
// Reference values: the correction profiles and the annual-bias example are
// the hand values of the design notes (also printed by
// tests/data/nerfa/levels_reference.py); the calendar-year correction of
// synthetic decompositions comes from the numpy version of the rules in that
// script (tests/data/nerfa/levels_reference.txt); the property test uses R's
// AirPassengers (tests/data/nerfa/levels_airpassengers.txt); the other
// expectations are closed forms worked in the test.
#include "nerfa/analysis/level_bias.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/analysis/levels_reference.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

// The arrays of one return to levels.
struct Decomposition {
    common::Vec<double, kMaxRows> x;
    common::Vec<double, kMaxObs> z;
    common::Vec<double, kEstimateCap> T, A, S, P, I;
    common::Vec<double, kComponentForecasts> xf, Sf, Tf;
    int N = 0, s = 0, f = 0;

    // The closed-form decomposition of levels_reference.py: trend log(100 + 2t),
    // seasonal, transitory and irregular waves; forecasts from the same forms.
    Decomposition(int n, int period, int horizon, int start) : N(n), s(period), f(horizon) {
        SERIESINFO.NZ = N;
        SERIESINFO.PER0 = start;
        SERIESINFO.MQ = s;
        const double pi = std::acos(-1.0);
        auto Tl = [](int t) { return std::log(100.0 + 2.0 * t); };
        auto Sl = [&](int t) { return 0.1 * std::sin(2 * pi * t / s) + 0.03 * std::cos(4 * pi * t / s); };
        auto Pl = [](int t) { return 0.01 * std::cos(static_cast<double>(t)); };
        auto Il = [](int t) { return 0.004 * std::sin(1.7 * t); };
        auto xl = [&](int t) { return Tl(t) + Sl(t) + Pl(t) + Il(t); };
        for (int t = 1; t <= N + f; ++t) {
            x(t) = xl(t);
            T(t) = Tl(t);
            A(t) = xl(t) - Sl(t);
            S(t) = Sl(t);
            P(t) = Pl(t);
            I(t) = Il(t);
        }
        for (int t = 1; t <= N; ++t) z(t) = std::exp(x(t));
        for (int j = 1; j <= 59; ++j) {
            xf(j) = xl(N + j);
            Sf(j) = Sl(N + j);
            Tf(j) = Tl(N + j);
        }
    }
    void biascorr() { BIASCORR(xf, Sf, Tf, T, S, x, P, I, A, s, f); }
    void to_levels(int LAM, int& BIAS, double MAXBIAS, int OUT) {
        return_to_levels(LAM, BIAS, MAXBIAS, OUT, z, x, T, A, S, P, I, xf, Sf, Tf, s, f);
    }
};

class NerfaLevelBias : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(NerfaLevelBias, ProfilesOfOneYearMatchTheHandValues) {
    // One year (Y = 2) with d = 10, and g = 3 given through d(2) = 7.
    struct Case {
        int s, L;
        double e;
        std::vector<double> want;
    };
    const std::vector<Case> cases = {
        {4, 0, 0.0, {10.9, 10.3, 9.7, 9.1}},     // no lead: linear
        {4, 1, 2.0, {10.9, 10.3, 9.7, 9.1}},     // e and g both positive: linear
        {4, 1, -2.0, {9.5, 10.5, 10.5, 9.5}},    // signs differ: peaked
        {4, 1, 0.0, {9.5, 10.5, 10.5, 9.5}},     // one of them 0: peaked
        {3, 1, -1.0, {9.7, 9.7, 8.5}},           // odd s: mean 9.3
        {12, 1, -1.0, {8.9285714285714288, 9.3571428571428577, 9.7857142857142865, 10.214285714285715,
                       10.642857142857142, 11.071428571428571, 11.071428571428571, 10.642857142857142,
                       10.214285714285714, 9.7857142857142847, 9.3571428571428559, 8.928571428571427}},
    };
    for (const Case& c : cases) {
        common::Vec<double, 2> d, g;
        d(1) = 10.0;
        d(2) = 7.0;
        g(1) = 3.0;
        common::Vec<double, 12> r;
        correction_profile(r, d, g, c.e, c.L, c.s, 2);
        for (int k = 1; k <= c.s; ++k) EXPECT_NEAR(r(k), c.want[k - 1], 1e-12) << "s " << c.s << " e " << c.e << " k " << k;
    }
    // A constant gap (g 0 on both sides) is linear with q = 0; s = 1 peaked
    // repeats the previous year's correction.
    common::Vec<double, 3> d, g;
    d.fill(5.0);
    g.fill(0.0);
    common::Vec<double, 24> r;
    correction_profile(r, d, g, 0.0, 0, 12, 3);
    for (int j = 1; j <= 24; ++j) EXPECT_EQ(r(j), 5.0);
    d(1) = 5.0, d(2) = 4.0, d(3) = 6.0;
    g(1) = 1.0, g(2) = -2.0;
    correction_profile(r, d, g, 0.0, 0, 1, 3);
    EXPECT_DOUBLE_EQ(r(1), 5.0);  // linear: r = d exactly
    EXPECT_DOUBLE_EQ(r(2), r(1));  // peaked: the previous value
}

TEST_F(NerfaLevelBias, CalendarLayoutsAndTheLastForecastLead) {
    struct Case {
        int N, s, f, p, L, C, R, Y, E;
    };
    const Case cases[] = {
        {139, 12, 8, 2, 11, 10, 8, 13, 144},
        {120, 12, 8, 1, 0, 10, 0, 13, 144},
        {22, 4, 4, 3, 2, 5, 0, 9, 32},
        // A monthly series ending in December with FH 24: the last year
        // would need lead 60, which no forecast fills; it is dropped.
        {120, 12, 24, 1, 0, 10, 0, 14, 156},
        {121, 12, 24, 1, 0, 10, 1, 15, 168},
    };
    for (const Case& c : cases) {
        const CalendarLayout l = calendar_layout(c.N, c.s, c.f, c.p);
        EXPECT_EQ(l.L, c.L);
        EXPECT_EQ(l.C, c.C);
        EXPECT_EQ(l.R, c.R);
        EXPECT_EQ(l.Y, c.Y) << c.N << " " << c.f;
        EXPECT_EQ(l.E, c.E);
        EXPECT_LE(l.L + l.Y * c.s - c.N, 59);
    }
}

TEST_F(NerfaLevelBias, AnnualBiasOfTheQuarterlyExample) {
    // s 4, N 8, start 1, f 4; exp(S) = 0.98 1.10 0.85 1.07; F1 = 1.
    SERIESINFO.NZ = 8;
    SERIESINFO.PER0 = 1;
    const double z0[] = {100, 120, 90, 110, 104, 126, 93, 115};
    const double zf0[] = {108, 130, 96, 119, 112, 135, 99, 123};
    const double fac[] = {0.98, 1.10, 0.85, 1.07};
    common::Vec<double, kMaxObs> z, x, S;
    common::Vec<double, 60> xf, Sf;
    for (int t = 1; t <= 8; ++t) {
        z(t) = z0[t - 1];
        x(t) = std::log(z(t));
        S(t) = std::log(fac[(t - 1) % 4]);
    }
    for (int j = 1; j <= 59; ++j) {
        xf(j) = std::log(j <= 8 ? zf0[j - 1] : 100.0);
        Sf(j) = std::log(fac[(j - 1) % 4]);
    }
    double B = 0;
    ABIASC(4, 4, z, x, S, xf, Sf, 1.0, B);
    EXPECT_NEAR(B, 0.092613994507448352, 1e-12);
}

TEST_F(NerfaLevelBias, CalendarYearCorrectionMatchesNumpy) {
    struct Case {
        int N, s, f, p;
        const char* section;
    };
    const Case cases[] = {
        {22, 4, 4, 3, "BIASCORR N=22 s=4 f=4 p=3"},     // L 2, even lead
        {21, 4, 8, 2, "BIASCORR N=21 s=4 f=8 p=2"},     // L 3, odd lead
        {23, 4, 4, 4, "BIASCORR N=23 s=4 f=4 p=4"},     // L 1
        {20, 4, 4, 1, "BIASCORR N=20 s=4 f=4 p=1"},     // no lead
        {139, 12, 8, 2, "BIASCORR N=139 s=12 f=8 p=2"}, // 5-term smoothing, span ends inside the forecasts
        {48, 12, 24, 1, "BIASCORR N=48 s=12 f=24 p=1"}, // lead 60 would be needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Decomposition d(c.N, c.s, c.f, c.p);
        const auto x0 = d.x;
        d.biascorr();
        EXPECT_EQ(std::memcmp(&x0, &d.x, sizeof x0), 0) << "x must come back bit for bit";
        const struct {
            const char* key;
            common::VecRef<const double> v;
        } arrays[] = {{"T", d.T}, {"A", d.A}, {"S", d.S}, {"I", d.I}, {"Tf", d.Tf}, {"Sf", d.Sf}};
        for (const auto& a : arrays) {
            const std::vector<double> want = nerfa_test::levels_reference(c.section, a.key);
            ASSERT_FALSE(want.empty()) << a.key;
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(a.v(static_cast<int>(i) + 1), want[i], 1e-10 * std::abs(want[i])) << a.key << " " << i + 1;
        }
    }
}

TEST_F(NerfaLevelBias, EntriesPastTheCorrectedSpanKeepTheirLevels) {
    // N 139, s 12, p 2, f 8: E = 144 = N + 5. T(143 .. 147) and A(145 .. 147)
    // are plain exponentials; leads 6 onward of Sf and Tf too.
    Decomposition d(139, 12, 8, 2);
    const Decomposition logs = d;
    d.biascorr();
    for (int t = 143; t <= 147; ++t) EXPECT_DOUBLE_EQ(d.T(t), std::exp(logs.T(t))) << t;
    for (int t = 145; t <= 147; ++t) EXPECT_DOUBLE_EQ(d.A(t), std::exp(logs.A(t))) << t;
    EXPECT_NE(d.T(142), std::exp(logs.T(142)));
    EXPECT_NE(d.Tf(5), std::exp(logs.Tf(5)));
    for (int j = 6; j <= 59; ++j) {
        EXPECT_DOUBLE_EQ(d.Tf(j), std::exp(logs.Tf(j)));
        EXPECT_DOUBLE_EQ(d.Sf(j), std::exp(logs.xf(j)) / std::exp(logs.Sf(j)));
        EXPECT_DOUBLE_EQ(d.xf(j), std::exp(logs.xf(j)));
    }
}

TEST_F(NerfaLevelBias, CorrectedSeriesKeepTheAnnualMeansOfAirPassengers) {
    // R's AirPassengers in logs, with a crude decomposition: the centred
    // 2 x 12 average as trend, the series minus its yearly mean pattern as SA.
    std::ifstream f(std::string(NERFA_DATA_DIR) + "/levels_airpassengers.txt");
    std::vector<double> air;
    for (double v; f >> v;) air.push_back(v);
    ASSERT_EQ(air.size(), 144u);
    const int N = 138, s = 12, fh = 24;  // observations 1 .. 138 (ends in June), the rest as forecasts
    Decomposition d(N, s, fh, 1);
    SERIESINFO.PER0 = 1;
    std::vector<double> lx(N + 60);
    // Beyond 1960 each month repeats the year before, raised by the growth of the last year.
    for (int t = 1; t <= N + 59; ++t)
        lx[t - 1] = t <= 144 ? std::log(air[t - 1]) : lx[t - 13] + (lx[143] - lx[131]);
    auto trend = [&](int t) {
        if (t <= 6 || t + 6 > N + 59) return lx[t - 1];
        double sum = 0.5 * (lx[t - 7] + lx[t + 5]);
        for (int k = -5; k <= 5; ++k) sum += lx[t - 1 + k];
        return sum / 12.0;
    };
    std::vector<double> seas(12, 0.0);
    for (int t = 7; t <= 132; ++t) seas[(t - 1) % 12] += (lx[t - 1] - trend(t)) / 10.5;
    for (int t = 1; t <= N + fh; ++t) {
        d.x(t) = lx[t - 1];
        d.T(t) = trend(t);
        d.S(t) = seas[(t - 1) % 12];
        d.A(t) = lx[t - 1] - d.S(t);
        d.P(t) = 0.0;
        d.I(t) = d.A(t) - d.T(t);
    }
    for (int t = 1; t <= N; ++t) d.z(t) = air[t - 1];
    for (int j = 1; j <= 59; ++j) {
        d.xf(j) = lx[N + j - 1];
        d.Sf(j) = seas[(N + j - 1) % 12];
        d.Tf(j) = trend(N + j);
    }
    int BIAS = -1;
    const auto x0 = d.x;
    d.to_levels(0, BIAS, 0.5, 1);
    EXPECT_EQ(BIAS, -1);
    EXPECT_EQ(std::memcmp(&x0, &d.x, sizeof x0), 0);
    // Every complete calendar year of the sample: 1949 .. 1959.
    for (int y = 1; y <= N / 12; ++y) {
        double mz = 0, ma = 0;
        for (int k = 1; k <= 12; ++k) {
            mz += air[(y - 1) * 12 + k - 1];
            ma += d.A((y - 1) * 12 + k);
        }
        EXPECT_NEAR(ma / 12, mz / 12, 1e-10 * mz / 12) << "year " << y;
    }
    // Seasonal and irregular factors times 100 from the corrected levels.
    for (int t : {1, 70, N, N + fh}) {
        EXPECT_DOUBLE_EQ(d.S(t), 100.0 * std::exp(d.x(t)) / d.A(t));
        EXPECT_DOUBLE_EQ(d.I(t), 100.0 * d.A(t) / (d.T(t) * 100.0 / 100.0));
    }
}

TEST_F(NerfaLevelBias, PlainExponentialsForBiasTwoAndLevelsOnlyTouchTheSA) {
    Decomposition d(40, 4, 8, 1);
    const Decomposition logs = d;
    int BIAS = 2;
    nerfa_test::Capture cap;
    d.to_levels(0, BIAS, 0.5, 1);
    EXPECT_EQ(BIAS, 2);
    for (int t : {1, 17, 40}) {
        EXPECT_DOUBLE_EQ(d.T(t), std::exp(logs.T(t)));
        EXPECT_DOUBLE_EQ(d.A(t), std::exp(logs.x(t)) / std::exp(logs.S(t)));
        EXPECT_DOUBLE_EQ(d.S(t), 100.0 * std::exp(logs.S(t)));
        EXPECT_DOUBLE_EQ(d.P(t), 100.0 * std::exp(logs.P(t)));
        EXPECT_NEAR(d.I(t), 100.0 * d.A(t) / (d.T(t) * std::exp(logs.P(t))), 1e-12 * d.I(t));
    }
    // The forecasts after N: the irregular is not converted on this path.
    for (int t = 41; t <= 48; ++t) {
        EXPECT_DOUBLE_EQ(d.A(t), std::exp(logs.x(t)) / std::exp(logs.S(t)));
        EXPECT_EQ(d.I(t), logs.I(t));
    }
    EXPECT_DOUBLE_EQ(d.Sf(3), std::exp(logs.xf(3)) / std::exp(logs.Sf(3)));
    EXPECT_DOUBLE_EQ(d.xf(59), std::exp(logs.xf(59)));
    EXPECT_TRUE(cap.listing().empty());

    // LAM 1: only A(1 .. N) = z - S.
    Decomposition e(40, 4, 8, 1);
    const Decomposition before = e;
    BIAS = 1;
    e.to_levels(1, BIAS, 0.0, 1);
    for (int t = 1; t <= 40; ++t) EXPECT_EQ(e.A(t), before.z(t) - before.S(t));
    EXPECT_EQ(e.A(41), before.A(41));
    EXPECT_EQ(e.T(5), before.T(5));
    EXPECT_EQ(e.xf(2), before.xf(2));
    EXPECT_EQ(BIAS, 1);
}

TEST_F(NerfaLevelBias, OverallCorrectionWithinTheLimit) {
    // N 100, s 12: F1 averages the first 96 seasonal factors, F2 all 100
    // irregular factors; the trend carries F1 F2.
    Decomposition d(100, 12, 8, 1);
    const Decomposition logs = d;
    double F1 = 0, F2 = 0;
    for (int t = 1; t <= 96; ++t) F1 += std::exp(logs.S(t)) / 96;
    for (int t = 1; t <= 100; ++t) F2 += std::exp(logs.I(t)) / 100;
    int BIAS = 1;
    nerfa_test::Capture cap;
    d.to_levels(0, BIAS, 1e6, 2);
    EXPECT_EQ(BIAS, 1);
    double mean = 0;
    for (int t = 1; t <= 96; ++t) mean += d.S(t) / 96;
    EXPECT_NEAR(mean, 100.0, 1e-11);
    for (int t : {1, 100, 108}) {
        EXPECT_NEAR(d.S(t), 100.0 * std::exp(logs.S(t)) / F1, 1e-11);
        EXPECT_NEAR(d.T(t), std::exp(logs.T(t)) * F1 * F2, 1e-10);
        EXPECT_NEAR(d.A(t), std::exp(logs.x(t)) / (std::exp(logs.S(t)) / F1), 1e-10);
    }
    EXPECT_EQ(d.I(101), logs.I(101));
    EXPECT_NEAR(d.Tf(4), std::exp(logs.Tf(4)) * F1 * F2, 1e-10);
    EXPECT_NEAR(d.Sf(4), std::exp(logs.xf(4)) / (std::exp(logs.Sf(4)) / F1), 1e-10);
    EXPECT_EQ(cap.listing(), (Lines{"      BIAS PARAMETER = 1"}));
}

TEST_F(NerfaLevelBias, SeriesShorterThanAYearAveragesAllItsSeasonalFactors) {
    Decomposition d(8, 12, 8, 1);
    int BIAS = 1;
    d.to_levels(0, BIAS, 1e6, 1);
    double mean = 0;
    for (int t = 1; t <= 8; ++t) mean += d.S(t) / 8;
    EXPECT_NEAR(mean, 100.0, 1e-11);
    EXPECT_TRUE(std::isfinite(d.T(8)));
}

TEST_F(NerfaLevelBias, MeasureAboveTheLimitSwitchesToTheCalendarCorrection) {
    Decomposition probe(60, 12, 8, 1);
    common::Vec<double, kComponentForecasts> sf = probe.Sf;
    double F1 = 0;
    for (int t = 1; t <= 60; ++t) F1 += std::exp(probe.S(t));
    F1 /= 60;  // summed, then divided, as the block forms it, so that B is the block's own
    double B = 0;
    ABIASC(12, 8, probe.z, probe.x, probe.S, probe.xf, sf, F1, B);
    ASSERT_GT(B, 0.0);

    // B equal to MAXBIAS: no switch.
    {
        Decomposition d(60, 12, 8, 1);
        int BIAS = 1;
        nerfa_test::Capture cap;
        d.to_levels(0, BIAS, B, 1);
        EXPECT_EQ(BIAS, 1);
        EXPECT_TRUE(cap.listing().empty());
    }
    // Just below B: the message with the limit, BIAS -1, then BIASCORR.
    for (int out : {1, 0, 2}) {
        Decomposition d(60, 12, 8, 1);
        Decomposition reference(60, 12, 8, 1);
        reference.biascorr();
        int BIAS = 1;
        nerfa_test::Capture cap;
        RUNKEYS.BIAS = 1;
        d.to_levels(0, BIAS, B * 0.999, out);
        EXPECT_EQ(BIAS, -1);
        EXPECT_EQ(RUNKEYS.BIAS, -1);
        const Lines got = cap.listing();
        ASSERT_GE(got.size(), 4u);
        EXPECT_EQ(got[0], "");
        EXPECT_EQ(got[1], "  DIFFERENCES IN ANNUAL AVERAGES");
        EXPECT_EQ(got[2].substr(0, 28), "  EXCEED THE ALLOWED LIMIT (");
        EXPECT_EQ(got[2].size(), 28u + 8u + 1u);
        EXPECT_EQ(got[3], "  PARAMETER BIAS SET=-1");
        EXPECT_EQ(got.size(), out == 2 ? 5u : 4u);
        if (out == 2) {
            EXPECT_EQ(got[4], "      BIAS PARAMETER =-1");
        }
        for (int t = 1; t <= 68; ++t) EXPECT_EQ(d.A(t), reference.A(t));
    }
    // The limit is printed in F8.2: 0.50 right-aligned (hand).
    {
        Decomposition d(60, 12, 8, 1);
        // Force a large measure: the seasonal factors all 2.
        for (int t = 1; t <= 68; ++t) d.S(t) = std::log(2.0) + (t % 2) * 0.5;
        int BIAS = 1;
        nerfa_test::Capture cap;
        d.to_levels(0, BIAS, 0.5, 1);
        const Lines got = cap.listing();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[2], "  EXCEED THE ALLOWED LIMIT (    0.50)");
    }
}

}  // namespace
}  // namespace nerfa
