// Partial autocorrelations, runs test, median and heapsort.
#include "zevro/modelling/partial_autocorrelations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/zevro/modelling/residual_fixture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;

class PartialAutocorrelationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 1;
    }
    // c(1 .. nlag) into column 1 of the correlation work area.
    static void autocovariances(const std::vector<double>& c) {
        for (std::size_t k = 0; k < c.size(); ++k) corr_column(kCorrAutocov)(static_cast<int>(k) + 1) = c[k];
    }
    test_support::ListingCapture listing_;
};
using test_support::fixture_residuals;

TEST_F(PartialAutocorrelationsTest, MatchesReference) {
    // Autocovariances about zero, divisor n, formed here from their definition.
    const auto e = fixture_residuals();
    const int n = static_cast<int>(e.size());
    double c0 = 0;
    for (double v : e) c0 += v * v;
    c0 /= n;
    std::vector<double> c;
    for (int k = 1; k <= 13; ++k) {
        double s = 0;
        for (int t = k; t < n; ++t) s += e[t] * e[t - k];
        c.push_back(s / n);
    }
    autocovariances(c);
    MODELDIMS.IOUT = 0;
    int mode = -1;
    PARCOR(13, c0, mode, 0);
    // R 4.2.2: acf(e, lag.max=13, type="partial", demean=FALSE, plot=FALSE)$acf
    const double ref[13] = {0.030482256596906281, -0.30148227106841818, -0.018341894056358291,
                            0.021328281010585474, -0.095564187396375455, -0.089955499771028472,
                            0.080299022034089632, -0.094731004486252407, 0.24235901874587953,
                            0.017264440529695842, 0.034960828761485693, -0.16660351202343227,
                            0.071629486646685989};
    for (int k = 1; k <= 13; ++k) EXPECT_NEAR(corr_column(kCorrPacf)(k), ref[k - 1], 1e-13) << k;
}

TEST_F(PartialAutocorrelationsTest, AutoregressiveSequences) {
    // AR(2) x_t = 0.5 x_(t-1) + 0.3 x_(t-2): rho(1) = 0.5/0.7, then
    // rho(k) = 0.5 rho(k-1) + 0.3 rho(k-2) (Yule-Walker). The partial
    // autocorrelations are rho(1), 0.3, then 0; the coefficients of order 6
    // are (0.5, 0.3, 0, 0, 0, 0).
    std::vector<double> rho = {0.5 / 0.7};
    rho.push_back(0.5 * rho[0] + 0.3);
    for (int k = 3; k <= 6; ++k) rho.push_back(0.5 * rho[k - 2] + 0.3 * rho[k - 3]);
    std::vector<double> c;
    for (double r : rho) c.push_back(2.5 * r);  // C0 = 2.5
    autocovariances(c);
    MODELDIMS.IOUT = 0;
    int mode = -1;
    PARCOR(6, 2.5, mode, 0);
    const double pacf[6] = {0.5 / 0.7, 0.3, 0, 0, 0, 0};
    const double coef[6] = {0.5, 0.3, 0, 0, 0, 0};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(corr_column(kCorrPacf)(k), pacf[k - 1], 1e-14) << k;
        EXPECT_NEAR(corr_column(kCorrArCoef)(k), coef[k - 1], 1e-14) << k;
    }
}

// Observation count and printing by MODE: NEFF 50, NSKIP 2, ICONCE 3, NOBS 20.
TEST_F(PartialAutocorrelationsTest, ModeChoosesCountAndPrinting) {
    struct Case { int mode_in, n; bool printed; int mode_out; };
    const Case cases[] = {
        {1, 45, true, 1},     // residuals: NEFF - NSKIP - ICONCE
        {5, 45, true, 5},
        {0, 48, true, 0},     // NEFF - NSKIP
        {-1, 48, false, -1},
        {-2, 20, true, -2},   // NOBS
        {-3, 20, false, -1},
        {-7, 20, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode_in);
        test_support::ListingCapture cap;
        reset_blocks();
        MODELDIMS.IOUT = 1;
        MODELDIMS.NZEFF = 50;
        MODELDIMS.NSKIP = 2;
        MODELDIMS.ICONCE = 3;
        autocovariances({0.5, 0.25, 0.125});
        int mode = c.mode_in;
        PARCOR(3, 1.0, mode, 20);
        EXPECT_EQ(mode, c.mode_out);
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(corr_column(kCorrPacfSe)(k), 1 / std::sqrt(c.n), 1e-15);
        EXPECT_EQ(cap.lines().size(), c.printed ? 6u : 0u);
    }
}

// A mean square C0 of 0 (a sequence of zeros) leaves every partial
// autocorrelation 0/0: they are kept as 0, their standard errors stay
// 1/sqrt(n), and the table says they are undefined in place of its rows.
TEST_F(PartialAutocorrelationsTest, ZeroMeanSquareIsUndefined) {
    MODELDIMS.NZEFF = 50;
    autocovariances(std::vector<double>(14, 0.0));
    int mode = 0;
    PARCOR(14, 0.0, mode, 0);
    for (int k = 1; k <= 14; ++k) {
        EXPECT_EQ(corr_column(kCorrPacf)(k), 0.0) << k;
        EXPECT_NEAR(corr_column(kCorrPacfSe)(k), 1 / std::sqrt(50.0), 1e-15) << k;
    }
    const auto out = listing_.lines();
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2], " PARTIAL AUTOCORRELATIONS");
    EXPECT_EQ(out[4], "    UNDEFINED: EVERY VALUE OF THE SEQUENCE IS ZERO");
}

TEST_F(PartialAutocorrelationsTest, TableInBlocksOfTwelve) {
    // AR(1) with a = 0.5 and C0 = 1: c(k) = 0.5^k, partial autocorrelations
    // 0.5 then exactly 0; n = 100 gives SE 0.1. Thirteen lags: two blocks.
    std::vector<double> c;
    for (int k = 1; k <= 13; ++k) c.push_back(std::ldexp(1.0, -k));
    autocovariances(c);
    MODELDIMS.NZEFF = 100;
    int mode = 0;
    PARCOR(13, 1.0, mode, 0);
    // each value: two blanks and F7.4
    std::string r1 = "   " + std::string("   0.5000"), se1 = " SE";
    for (int k = 2; k <= 12; ++k) r1 += "   0.0000";
    for (int k = 1; k <= 12; ++k) se1 += "   0.1000";
    const std::vector<std::string> expected = {
        "", "", " PARTIAL AUTOCORRELATIONS", " ---------------------",
        r1, se1, "      0.0000", " SE   0.1000"};
    EXPECT_EQ(listing_.lines(), expected);
}

// ---------------------------------------------------------------------------
// Runs test. Expected values by hand: E = 2 p m / (p + m) + 1,
// V = 2 p m (2 p m - p - m) / ((p + m)^2 (p + m - 1)).

TEST_F(PartialAutocorrelationsTest, RunsTest) {
    struct Case {
        std::vector<double> x;
        double ref;
        int npos, nneg, runs;
        double t;
    };
    const Case cases[] = {
        // p = m = 2, R = 4: E = 3, V = 8 * 4 / (16 * 3) = 2/3, T = 1/sqrt(2/3)
        {{1, -1, 1, -1}, 0.0, 2, 2, 4, 1.0 / std::sqrt(2.0 / 3.0)},
        // a value equal to REF counts as positive: + + - +, R = 3, p = 3, m = 1:
        // E = 2.5, V = 6 * 2 / 48 = 0.25, T = (3 - 2.5) / 0.5 = 1
        {{0, 0, -1, 1}, 0.0, 3, 1, 3, 1.0},
        // all on one side: R = 1 = E, V = 0 floored at 1e-9: T = 0
        {{1, 2, 3}, 0.0, 3, 0, 1, 0.0},
        // about a median 2.5: - - + + + - -, p = 3, m = 4, R = 3:
        // E = 24/7 + 1, V = 24 * 17 / (49 * 6)
        {{1, 2, 3, 4, 5, 2, 1}, 2.5, 3, 4, 3,
         (3.0 - (24.0 / 7.0 + 1.0)) / std::sqrt(24.0 * 17.0 / (49.0 * 6.0))},
    };
    for (const Case& c : cases) {
        test_support::ListingCapture cap;
        double t = -99.0;
        RACES(common::VecRef<const double>(c.x.data(), static_cast<int>(c.x.size())),
              static_cast<int>(c.x.size()), c.ref, 1, t);
        EXPECT_NEAR(t, c.t, 1e-12);
        const auto out = cap.lines();
        ASSERT_EQ(out.size(), 5u);
        EXPECT_EQ(out[0], "  NUM.DATA=" + common::fmt_I(4, static_cast<long long>(c.x.size())));
        EXPECT_EQ(out[1], "   NUM.(+)=" + common::fmt_I(4, c.npos));
        EXPECT_EQ(out[2], "   NUM.(-)=" + common::fmt_I(4, c.nneg));
        EXPECT_EQ(out[3], "  NUM.RUNS=" + common::fmt_I(4, c.runs));
    }
}

TEST_F(PartialAutocorrelationsTest, RunsTestRecordsAndSwitches) {
    const double x[4] = {1, -1, 1, -1};
    double t = -99.0;
    RACES(common::VecRef<const double>(x, 4), 4, 0.0, 1, t);
    const std::vector<std::string> expected = {"  NUM.DATA=   4", "   NUM.(+)=   2", "   NUM.(-)=   2",
                                               "  NUM.RUNS=   4", "   T-VALUE=  1.2247"};
    EXPECT_EQ(listing_.lines(), expected);

    // IFT 0: counts only, T untouched; reduced listing: nothing printed
    t = -99.0;
    RACES(common::VecRef<const double>(x, 4), 4, 0.0, 0, t);
    EXPECT_EQ(t, -99.0);
    EXPECT_EQ(listing_.lines().size(), 9u);
    MODELDIMS.IOUT = 0;
    RACES(common::VecRef<const double>(x, 4), 4, 0.0, 1, t);
    EXPECT_NEAR(t, 1.2247448713915889, 1e-12);
    EXPECT_EQ(listing_.lines().size(), 9u);
}

// ---------------------------------------------------------------------------

TEST(Median, OddAndEvenCounts) {
    double a[3] = {3, 1, 2};
    double med = 0;
    MDIAN(common::VecRef<double>(a, 3), 3, med);
    EXPECT_EQ(med, 2.0);
    EXPECT_EQ(std::vector<double>(a, a + 3), (std::vector<double>{1, 2, 3}));
    double b[4] = {4, 1, 3, 2};
    MDIAN(common::VecRef<double>(b, 4), 4, med);
    EXPECT_EQ(med, 2.5);
}

TEST(Median, HeapsortOrdersAnyInput) {
    // Permutations with ties, already sorted and reversed input; the order is
    // compared with std::sort.
    std::vector<std::vector<double>> inputs;
    std::vector<double> mixed;
    long long x = 7;
    for (int i = 0; i < 41; ++i) {
        x = (69069 * x + 1) % 65536;
        mixed.push_back(static_cast<double>(x % 9) - 4.5);
    }
    inputs.push_back(mixed);
    std::vector<double> up(17), down(17);
    for (int i = 0; i < 17; ++i) {
        up[i] = i;
        down[i] = 17 - i;
    }
    inputs.push_back(up);
    inputs.push_back(down);
    inputs.push_back({2, 1});
    for (auto v : inputs) {
        auto expected = v;
        std::sort(expected.begin(), expected.end());
        SORT(static_cast<int>(v.size()), common::VecRef<double>(v.data(), static_cast<int>(v.size())));
        EXPECT_EQ(v, expected);
    }
}

}  // namespace
