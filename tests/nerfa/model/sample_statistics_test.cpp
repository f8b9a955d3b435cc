// Sample statistics. References: numpy on the log airline series (sample
// autocorrelations with divisor N, Durbin-Levinson partial autocorrelations,
// Ljung-Box and Pierce sums over the model's residuals), BFAC's model
// autocorrelations for CHECK (checked there against long psi expansions), and
// hand counts for the median, the runs and the cross-correlations.
#include "nerfa/model/sample_statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/model/objective.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

common::Vec<double, 700> vec(const std::vector<double>& v) {
    common::Vec<double, 700> out;
    for (std::size_t i = 0; i < v.size(); ++i) out(static_cast<int>(i) + 1) = v[i];
    return out;
}

// The 144 residuals of the airline model TH 0.4018268, BTH 0.5569466 (exact
// objective divided by its scale factor).
common::Vec<double, 700> airline_residuals() {
    nerfa_test::set_model(0, 0, 1, 1);
    MODELSPEC.INIT = 2;
    MODELSPEC.TH(1) = 0.4018268;
    MODELSPEC.BTH(1) = 0.5569466;
    common::Vec<double, kMaxResiduals> a;
    common::Vec<double, 10> x;
    double f = 0.0;
    CALCFX(2, x, f, 144, a);
    common::Vec<double, 700> out;
    for (int t = 1; t <= 144; ++t) out(t) = a(t) / MODELSPEC.FACT;
    return out;
}

TEST(NerfaSampleStatistics, AutocorrelationsOfTheDifferencedSeries) {
    nerfa_test::Capture cap;
    reset_blocks();
    auto w = vec(nerfa_test::airline_w());
    common::Vec<double, 50> r;
    SERIESINFO.QLB = 9.0;
    AUTO(131, w, 30, r, 0, 131, 0, 0, 12, 0, 1);
    EXPECT_NEAR(r(1), -0.341100, 5e-7);
    EXPECT_NEAR(r(2), 0.105106, 5e-7);
    EXPECT_NEAR(r(3), -0.202079, 5e-7);
    EXPECT_NEAR(r(12), -0.386645, 5e-7);
    EXPECT_NEAR(r(24), -0.018582, 5e-7);
    EXPECT_EQ(SERIESINFO.QLB, 9.0);  // K = 0: no statistics
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 9u);  // three rows of an empty record, values and SE
    EXPECT_EQ(lines[0], "");
    common::Record row;
    row.A("   ");
    for (int k = 25; k <= 30; ++k) row.F(9, 4, r(k));
    EXPECT_EQ(lines[7], row.str());
    common::Record se;
    se.A(" SE").F(9, 4, 1.0 / std::sqrt(131.0));
    EXPECT_EQ(lines[2].substr(0, 12), se.str());
    double sum = 0.0;
    for (int k = 1; k <= 24; ++k) sum += r(k) * r(k);
    EXPECT_EQ(lines[8].substr(3, 9), common::fmt_F(9, 4, std::sqrt((1 + 2 * sum) / 131)));
}

TEST(NerfaSampleStatistics, PortmanteauStatisticsOfTheResiduals) {
    nerfa_test::Capture cap;
    auto a = airline_residuals();
    const auto before = a;
    common::Vec<double, 50> r;
    AUTO(144, a, 36, r, 24, 131, 2, 0, 12, 1, 3);
    EXPECT_NEAR(SERIESINFO.QLB, 25.8606, 5e-4);
    EXPECT_EQ(SERIESINFO.QLBDF, 22.0);
    EXPECT_NEAR(SERIESINFO.QS, 1.0743, 5e-4);
    EXPECT_EQ(SERIESINFO.QSDF, 2.0);
    for (int t = 1; t <= 144; ++t) EXPECT_NEAR(a(t), before(t), 1e-17);  // mean restored
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " THE LJUNG-BOX Q VALUE IS " + common::fmt_F(10, 2, SERIESINFO.QLB) +
                            " AND IF RESIDUALS ARE RANDOM IT SHOULD BE DISTRIBUTED AS CHI-SQUARED (22)");
    EXPECT_EQ(lines[3], " THE PIERCE QS VALUE IS " + common::fmt_F(12, 2, SERIESINFO.QS) +
                            " AND IF RESIDUALS ARE RANDOM IT SHOULD BE DISTRIBUTED AS CHI-SQUARED ( 2)");

    // M < 2S: Q updated, QS kept.
    SERIESINFO.QS = -1.0;
    AUTO(144, a, 20, r, 12, 131, 2, 0, 12, 1, 0);
    EXPECT_EQ(SERIESINFO.QS, -1.0);
    EXPECT_NE(SERIESINFO.QLBDF, 22.0);
}

// A lag at or beyond NQ gives the portmanteau sums no weight 1/(NQ - k) that
// can be formed: the statistic is not computed, the listing says so and its
// cell of SERIESINFO is 0 (not the value an earlier call left there). 22 residuals sin(1.3t) + 0.3cos(0.4t^2);
// the expected statistics are numpy sums over the same values (divisor N,
// mean removed, lags at or beyond N taken as 0).
TEST(NerfaSampleStatistics, PortmanteauStatisticsOfShortSeries) {
    struct Case {
        int nq, k, s;
        double q, qs;  // 0: not computed
    };
    const Case cases[] = {
        {24, 20, 12, 97.995341, 0.0},         // NQ - 24 = 0 for the second seasonal lag
        {30, 20, 12, 106.390704, 8.846349},   // both formed
        {20, 20, 12, 0.0, 0.0},               // NQ - K = 0 and NQ - 24 < 0
        {22, 12, 4, 74.457865, 6.175583},     // quarterly rows: lags 4 and 8
        {8, 12, 4, 0.0, 0.0},                 // NQ - K < 0, NQ - 8 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("NQ " + std::to_string(c.nq) + " K " + std::to_string(c.k) + " S " + std::to_string(c.s));
        nerfa_test::Capture cap;
        reset_blocks();
        common::Vec<double, 700> x;
        for (int t = 1; t <= 22; ++t) x(t) = std::sin(1.3 * t) + 0.3 * std::cos(0.4 * t * t);
        common::Vec<double, 50> r;
        SERIESINFO.QLB = -7.0;
        SERIESINFO.QS = -8.0;
        AUTO(22, x, std::max(2 * c.s, c.k), r, c.k, c.nq, 1, 0, c.s, 1, 3);
        const auto lines = cap.listing();
        ASSERT_EQ(lines.size(), 4u);
        // Each statistic: its cell, the expected value, its record, the head
        // of that record and its field, the lag it stops at.
        struct Stat {
            double got, want;
            const std::string& line;
            std::string head, value;
            int lag;
        };
        const Stat stats[] = {
            {SERIESINFO.QLB, c.q, lines[2], " THE LJUNG-BOX Q VALUE IS ", common::fmt_F(10, 2, c.q), c.k},
            {SERIESINFO.QS, c.qs, lines[3], " THE PIERCE QS VALUE IS ", common::fmt_F(12, 2, c.qs), 2 * c.s},
        };
        for (const Stat& st : stats) {
            if (st.want > 0.0) {
                EXPECT_NEAR(st.got, st.want, 5e-6) << st.head;
                EXPECT_EQ(st.line.substr(0, 36), st.head + st.value);
            } else {
                EXPECT_EQ(st.got, 0.0) << st.head;
                EXPECT_EQ(st.line, st.head + "NOT COMPUTED: TOO FEW VALUES FOR LAG" + common::fmt_I(3, st.lag));
            }
        }
    }
}

// Values without variance about their mean have no autocorrelations: a
// constant, all zeros, and values equal up to rounding (the residuals of an
// AR(1) that fits 999, 1001, ... exactly: x - 1000 = -(x(-1) - 1000), hand
// calculation, leave residuals of about 1e-14 that differ in the last bits).
// AUTO says so in place of the table and the statistics, leaves 0 in R and in
// the cells of SERIESINFO, restores the values and returns false; values of
// one size about a mean of 0 (squares of +-10 about the mean 0 are not what
// is tested here: +-10 themselves vary) are formed as before.
TEST(NerfaSampleStatistics, ValuesWithoutVarianceHaveNoAutocorrelations) {
    struct Case {
        const char* what;
        double base, wobble;
        int mf;
    };
    const Case cases[] = {
        {"constant about its mean", 100.0, 0.0, 1},
        {"zeros without the mean", 0.0, 0.0, 0},
        {"rounding about its mean", -4.44e-15, 1.0e-30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nerfa_test::Capture cap;
        reset_blocks();
        common::Vec<double, 700> x;
        for (int t = 1; t <= 48; ++t) x(t) = c.base + (t % 2 == 0 ? c.wobble : -c.wobble);
        common::Vec<double, 50> r;
        r.fill(5.0);
        SERIESINFO.QLB = -7.0;
        SERIESINFO.QS = -8.0;
        EXPECT_FALSE(AUTO(48, x, 24, r, 12, 48, 1, 1, 12, c.mf, 1));
        for (int k = 1; k <= 24; ++k) EXPECT_EQ(r(k), 0.0);
        EXPECT_EQ(SERIESINFO.QLB, 0.0);
        EXPECT_EQ(SERIESINFO.QLBDF, 10.0);
        EXPECT_EQ(SERIESINFO.QS, 0.0);
        EXPECT_DOUBLE_EQ(x(1), c.base - c.wobble);
        const std::vector<std::string> want = {
            "", " THE AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE", "", "",
            " THE LJUNG-BOX Q VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE",
            " THE PIERCE QS VALUE IS NOT COMPUTED: THE VALUES HAVE NO VARIANCE"};
        EXPECT_EQ(cap.listing(), want);
    }
    // Alternating +-10 about 0 vary: lag k has autocorrelation (-1)^k (48 - k) / 48
    // (hand calculation, divisor N).
    nerfa_test::Capture cap;
    reset_blocks();
    common::Vec<double, 700> x;
    for (int t = 1; t <= 48; ++t) x(t) = t % 2 == 0 ? 10.0 : -10.0;
    common::Vec<double, 50> r;
    EXPECT_TRUE(AUTO(48, x, 4, r, 0, 48, 0, 0, 12, 1, 0));
    EXPECT_NEAR(r(1), -47.0 / 48.0, 1e-15);
    EXPECT_NEAR(r(2), 46.0 / 48.0, 1e-15);
    EXPECT_TRUE(variance_vanishes(0.0, 0.0));
    EXPECT_TRUE(variance_vanishes(1e-60, 2e-29));
    EXPECT_FALSE(variance_vanishes(1e-20, 1.0));
}

// Whether values vary is judged against their own size: the differenced log
// airline series in units of 1e-14 (a variance of about 2e-31, below any
// fixed threshold of 1e-24), of 1e-30 and of 1e14 varies exactly as in units
// of 1. Autocorrelations do not depend on the units: numpy on the unscaled
// series (divisor N, mean not removed) gives r(1) -0.3411002, r(2) 0.1051055,
// r(12) -0.3866446 and the Ljung-Box sum 131 * 133 * sum r(k)^2 / (131 - k)
// over lags 1 .. 24 of 74.262389.
TEST(NerfaSampleStatistics, ValuesOfAnySizeVary) {
    for (const double unit : {1e-14, 1e-30, 1e14}) {
        SCOPED_TRACE(unit);
        nerfa_test::Capture cap;
        reset_blocks();
        auto w = vec(nerfa_test::airline_w());
        for (int t = 1; t <= 131; ++t) w(t) *= unit;
        common::Vec<double, 50> r;
        SERIESINFO.QLB = -7.0;
        EXPECT_TRUE(AUTO(131, w, 30, r, 24, 131, 0, 0, 12, 0, 0));
        EXPECT_NEAR(r(1), -0.3411002, 5e-8);
        EXPECT_NEAR(r(2), 0.1051055, 5e-8);
        EXPECT_NEAR(r(12), -0.3866446, 5e-8);
        EXPECT_NEAR(SERIESINFO.QLB, 74.262389, 5e-6);
    }
}

// The partial autocorrelations of such values: their heading and the note.
TEST(NerfaSampleStatistics, PartialAutocorrelationsNotComputed) {
    nerfa_test::Capture cap;
    reset_blocks();
    note_partials_not_computed(2);
    EXPECT_TRUE(cap.listing().empty());
    note_partials_not_computed(1);
    const std::vector<std::string> want = {"", "", "", " PARTIAL AUTOCORRELATIONS", " ------------------------", "",
                                           " THE PARTIAL AUTOCORRELATIONS ARE NOT COMPUTED: THE VALUES HAVE NO VARIANCE"};
    EXPECT_EQ(cap.listing(), want);
}

TEST(NerfaSampleStatistics, PartialAutocorrelations) {
    nerfa_test::Capture cap;
    reset_blocks();
    auto w = vec(nerfa_test::airline_w());
    common::Vec<double, 50> r;
    AUTO(131, w, 30, r, 0, 131, 0, 0, 12, 0, 0);
    PART(131, 30, r, 1);
    const auto lines = cap.listing();
    ASSERT_EQ(lines.size(), 5u + 9u);
    EXPECT_EQ(lines[3], " PARTIAL AUTOCORRELATIONS");
    EXPECT_EQ(lines[4], " ------------------------");
    // Row 1: lags 1, 2, 3 ... and lag 12 (numpy Durbin-Levinson).
    const std::string row1 = lines[6];
    EXPECT_EQ(row1.substr(3, 9), common::fmt_F(9, 4, -0.341100));
    EXPECT_EQ(row1.substr(12, 9), "  " + common::fmt_F(7, 4, -0.012724));
    EXPECT_EQ(row1.substr(21, 9), "  " + common::fmt_F(7, 4, -0.192541));
    EXPECT_EQ(row1.substr(3 + 11 * 9, 9), "  " + common::fmt_F(7, 4, -0.338823));
    EXPECT_EQ(lines[7].substr(3, 9), "  " + common::fmt_F(7, 4, 1.0 / std::sqrt(131.0)));

    // Not positive definite: 1000.0 from the failing lag on, SE too.
    nerfa_test::Capture bad;
    common::Vec<double, 50> rb;
    rb(1) = 0.9;
    rb(2) = -0.9;
    PART(50, 3, rb, 1);
    const auto b = bad.listing();
    // Lag 2 is (r2 - r1^2) / (1 - r1^2) = -9; the order-3 system is not positive definite.
    EXPECT_EQ(b[6].substr(12, 18), "  " + common::fmt_F(7, 4, -9.0) + "  " + common::fmt_F(7, 4, 1000.0));
    EXPECT_EQ(b[7].substr(3, 9), "  " + common::fmt_F(7, 4, 1000.0));
}

TEST(NerfaSampleStatistics, StandardErrorOfTheMean) {
    common::Vec<double, 3> th, bth, none;
    th(1) = 0.4018268;
    bth(1) = 0.5569466;
    double se = 0.0;
    CHECK(0.002086104245, 0.0, 131, none, 0, none, 0, th, 1, bth, 1, 12, se);
    // sqrt((V/N)(1 + 2S)) with S = -0.4622851408 (numpy, rho of the MA).
    EXPECT_NEAR(se, std::sqrt(0.002086104245 / 131 * (1 - 2 * 0.4622851408)), 1e-12);
    EXPECT_NEAR(se, 0.0010959824, 1e-10);
    // MA(1) 1 + 0.99B: rho(1) = 0.99 / (1 + 0.99^2), nothing beyond lag 1.
    th(1) = -0.99;
    se = 7.0;
    CHECK(1.0, 0.0, 131, none, 0, none, 0, th, 1, none, 0, 12, se);
    EXPECT_NEAR(se, std::sqrt(1.0 / 131 * (1 + 2 * (1 - 1.0 / 131) * 0.99 / (1 + 0.99 * 0.99))), 1e-12);
    // A variance that is not positive leaves SE as it was.
    se = 7.0;
    CHECK(0.0, 0.0, 131, none, 0, none, 0, th, 1, none, 0, 12, se);
    EXPECT_EQ(se, 7.0);
}

TEST(NerfaSampleStatistics, MomentsMedianRunsAndRoot) {
    EXPECT_EQ(DMED(vec({3, 1, 2}), 3), 2.0);
    EXPECT_EQ(DMED(vec({4, 1, 3, 2}), 4), 2.5);
    EXPECT_EQ(DMED(vec({-1, 0, 5}), 3), 0.0);
    EXPECT_EQ(DMED(vec({2, 2, 7, 1}), 4), 2.0);
    EXPECT_EQ(DMEAN(4, vec({1, 2, 3, 6})), 3.0);
    EXPECT_EQ(DVAR(4, vec({1, 2, 3, 6})), 3.5);  // (1+4+9+36)/4 - 9
    EXPECT_EQ(RAIZ(6.25), 2.5);
    EXPECT_EQ(RAIZ(-1.0), 0.0);

    nerfa_test::Capture cap;
    double t = 9.0;
    RACES(vec({1, -1, 1, -1}), 4, 0.0, 1, t);
    // 4 runs; E = 2*2*2/4 + 1 = 3, V = 8 (8 - 4) / (16 * 3) = 2/3: T = 1/sqrt(2/3).
    EXPECT_NEAR(t, 1.0 / std::sqrt(2.0 / 3.0), 1e-15);
    RACES(vec({1, 2, 3}), 3, 0.0, 0, t);
    RACES(vec({1, 2, 3}), 3, 0.0, 1, t);  // every value on one side
    EXPECT_EQ(t, 0.0);
    const std::vector<std::string> expected = {
        "", "  NUM.DATA=   4", "   NUM.(+)=   2", "   NUM.(-)=   2", "   T-VALUE=" + common::fmt_G(16, 3, 1.0 / std::sqrt(2.0 / 3.0)),
        "", "  NUM.DATA=   3", "   NUM.(+)=   3", "   NUM.(-)=   0",
        "", "  NUM.DATA=   3", "   NUM.(+)=   3", "   NUM.(-)=   0", "   T-VALUE=" + common::fmt_G(16, 3, 0.0)};
    EXPECT_EQ(cap.listing(), expected);
}

TEST(NerfaSampleStatistics, CrossCorrelationsAlignTheSeriesAtTheirEnds) {
    // x has two extra values in front; its last 8 are y shifted by one: the
    // peak lies at lag 1 (x(t) against y(t-1)). Hand sums over the 8 values.
    const std::vector<double> y = {1, 3, 2, 5, 4, 6, 8, 7};
    std::vector<double> x = {100, -100, 0};
    for (int t = 0; t < 7; ++t) x.push_back(y[t]);
    common::Vec<double, 25> ccf;
    ccf.fill(9.0);
    CROSS(vec(x), vec(y), 10, 8, 2, ccf);
    const std::vector<double> xs(x.end() - 8, x.end());
    auto mean = [](const std::vector<double>& v) { double s = 0; for (double e : v) s += e; return s / v.size(); };
    const double mx = mean(xs), my = mean(y);
    double sxx = 0, syy = 0;
    for (int t = 0; t < 8; ++t) {
        sxx += (xs[t] - mx) * (xs[t] - mx);
        syy += (y[t] - my) * (y[t] - my);
    }
    for (int k = -2; k <= 2; ++k) {
        double s = 0;
        for (int t = 0; t < 8; ++t)
            if (t - k >= 0 && t - k < 8) s += (xs[t] - mx) * (y[t - k] - my);
        EXPECT_NEAR(ccf(k + 13), s / std::sqrt(sxx * syy), 1e-15) << k;
    }
    EXPECT_EQ(ccf(10), 9.0);  // lag -3 not asked for
    common::Vec<double, 25> keep;
    keep.fill(5.0);
    CROSS(vec({0, 0, 0}), vec(y), 3, 8, 2, keep);
    EXPECT_EQ(keep(13), 5.0);
}

}  // namespace
}  // namespace nerfa
