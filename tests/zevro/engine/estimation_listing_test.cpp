// The estimation result listing of the final model (IMPRES) and the method
// text of the result tables.
//
// Expected values: rows and correlation records written by gfortran with the
// same formats and values; AIC = N ln(2 pi) + N ln(ssr/N) + 2N ln f + N + 2p
// and BIC = ln(ssr/N) + p ln(N)/N in python; standard errors
// sqrt(f^2 s2 C(k, k)) by hand.
#include "zevro/engine/estimation_listing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using namespace estimation_test;
using zevro::ESTSWITCH;
using zevro::FIXEDPARS;
using zevro::MODELDIMS;
using zevro::STDERRS;

class EstimationListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        C_.fill(0.0);
        A_.fill(0.0);
    }
    void orders(int P, int BP, int Q, int BQ, int mq) {
        auto& md = MODELDIMS;
        md.P = P, md.BP = BP, md.Q = Q, md.BQ = BQ;
        md.NPBP = P + BP;
        md.NQBQ = Q + BQ;
        zevro::DIFFSPEC.MQ = mq;
        md.IOUT = 1;
        md.NZEFF = 131;
        ESTSWITCH.NPARM = P + BP + Q + BQ;
    }
    void impres(double ssr, double s2, double f) {
        zevro::IMPRES(A_, 6, 0.18296, 21, ssr, s2, sigma_, f, C_.ref());
        lines_ = cap_.listing();
    }
    std::string row(const std::string& prefix) const {
        const int at = find_record(lines_, prefix);
        return at >= 0 ? lines_[at] : "(none)";
    }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> A_;
    common::Mat<double, 64, 64> C_;
    double sigma_ = 0;
    std::vector<std::string> lines_;
};

TEST(EstimationMethodTest, TextOfEachCriterion) {
    struct Case {
        int incon, ifilt;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, "EXACT MAXIMUM LIKELIHOOD           "}, {0, 3, "EXACT MAXIMUM LIKELIHOOD           "},
        {1, 2, "UNCONDITIONAL LEAST SQUARES        "}, {1, 4, "CONDITIONAL LEAST SQUARES          "},
        {0, 4, "CONDITIONAL LEAST SQUARES          "},
    };
    for (const Case& c : cases) {
        zevro::ESTSWITCH.INCON = c.incon;
        zevro::ESTSWITCH.IFILT = c.ifilt;
        EXPECT_EQ(zevro::estimation_method().view(), c.text) << c.incon << " " << c.ifilt;
    }
}

// The airline model: "MA1" index 1 lag 1 and "MA2" index 1 lag 12, the
// correlations, the criteria (N 131, p 2: AIC -485.4031, BIC -6.5346).
TEST_F(EstimationListingTest, AirlineModelReport) {
    orders(0, 0, 1, 1, 12);
    A_(1) = -0.4;
    A_(2) = -0.55;
    C_(1, 1) = 0.01;
    C_(2, 2) = 0.04;
    C_(1, 2) = C_(2, 1) = 0.002;
    impres(0.1766, 1.0 / (1.0178 * 1.0178), 1.0178);

    EXPECT_EQ(lines_[0], " ");
    EXPECT_EQ(lines_[1], " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD           ");
    EXPECT_EQ(lines_[2], " ");
    EXPECT_EQ(lines_[3], " PARAMETER      ESTIMATE           STD ERROR      T RATIO   LAG  ");
    EXPECT_EQ(lines_[4], " ");
    EXPECT_EQ(lines_[5], " MA1  1         -.40000          0.10000           -4.00      1");
    EXPECT_EQ(lines_[6], " MA2  1         -.55000          0.20000           -2.75     12");
    EXPECT_NEAR(STDERRS(1), 0.1, 1e-15);
    EXPECT_NEAR(STDERRS(2), 0.2, 1e-15);
    EXPECT_NEAR(FIXEDPARS.TVAL(1), -4.0, 1e-13);
    EXPECT_NEAR(FIXEDPARS.TVAL(2), -2.75, 1e-13);
    EXPECT_NEAR(zevro::ARMAPOLY.COV(1, 2), 0.002, 0.0);

    const int corr = find_record(lines_, " CORRELATIONS OF THE ESTIMATES ");
    ASSERT_GE(corr, 0);
    EXPECT_EQ(lines_[corr + 2], "  1.0000    0.1000");
    EXPECT_EQ(lines_[find_record(lines_, " AIC ") + 1], "   -485.4031");
    EXPECT_EQ(lines_[find_record(lines_, " BIC ") + 1], "     -6.5346");
    EXPECT_EQ(lines_[find_record(lines_, " FINAL VALUE OF OBJECTIVE FUNCTION: ") + 1], "              0.18296    ");
    EXPECT_EQ(row(" ITERATIONS: "), " ITERATIONS:  6");
    EXPECT_EQ(row("  NUMBER OF FUNCTION EVALUATIONS: "), "  NUMBER OF FUNCTION EVALUATIONS:  21");
    EXPECT_EQ(lines_.back(), " ");
    EXPECT_NEAR(sigma_, 1.0 / 1.0178, 1e-15);
}

// A fixed coefficient: name, index and value only, 1e-6 as its standard
// error, its t cell untouched; the next free one takes C(1, 1).
TEST_F(EstimationListingTest, FixedCoefficient) {
    orders(1, 0, 1, 0, 1);
    A_(1) = -0.3;
    A_(2) = 0.5;
    FIXEDPARS.IFIX(1) = 1;
    FIXEDPARS.NFIXED = 1;
    FIXEDPARS.TVAL(1) = 99.0;
    C_(1, 1) = 0.04;
    impres(0.2, 0.25, 2.0);  // se = sqrt(4 * 0.25 * 0.04) = 0.2
    EXPECT_EQ(row(" AR1"), " AR1  1         -.30000    ");
    EXPECT_EQ(STDERRS(1), 1e-6);
    EXPECT_EQ(FIXEDPARS.TVAL(1), 99.0);
    EXPECT_NEAR(STDERRS(2), 0.2, 1e-15);
    EXPECT_NEAR(FIXEDPARS.TVAL(2), 2.5, 1e-13);
}

// Reduced listing: the method line and the rows only; sigma all the same.
TEST_F(EstimationListingTest, ReducedListing) {
    orders(0, 0, 1, 1, 12);
    MODELDIMS.IOUT = 0;
    A_(1) = -0.4;
    A_(2) = -0.55;
    C_(1, 1) = 0.01;
    C_(2, 2) = 0.04;
    impres(0.1766, 4.0, 1.0);
    ASSERT_EQ(lines_.size(), 7u);
    EXPECT_EQ(lines_[1], " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD           ");
    EXPECT_EQ(lines_[6].substr(0, 7), " MA2  1");
    EXPECT_EQ(sigma_, 2.0);
}

// Sixteen AR coefficients: every t-ratio is stored, also beyond position 10,
// and a correlation row of sixteen values takes two records (fifteen, then
// one).
TEST_F(EstimationListingTest, MoreThanTenCoefficients) {
    orders(16, 0, 0, 0, 1);
    for (int i = 1; i <= 16; ++i) {
        A_(i) = 0.01 * i;
        C_(i, i) = 0.25;
    }
    impres(0.5, 1.0, 1.0);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_NEAR(STDERRS(i), 0.5, 1e-15) << i;
        EXPECT_NEAR(FIXEDPARS.TVAL(i), 0.02 * i, 1e-14) << i;
    }
    const int corr = find_record(lines_, " CORRELATIONS OF THE ESTIMATES ");
    ASSERT_GE(corr, 0);
    // Row 2 of the correlation matrix: 0, 1, then fourteen zeros, then 0.
    std::string second = "  0.0000    1.0000";
    for (int k = 0; k < 13; ++k) second += "    0.0000";
    EXPECT_EQ(lines_[corr + 4], second);
    EXPECT_EQ(lines_[corr + 5], "  0.0000");
}

TEST_F(EstimationListingTest, ZeroStandardError) {
    // No t-ratio can be formed: the field says so.
    orders(1, 0, 0, 0, 1);
    A_(1) = -0.3;
    C_(1, 1) = 0.04;
    impres(0.0, 0.0, 1.0);
    EXPECT_EQ(row(" AR1"), " AR1  1         -.30000           0.0000           UNDEF      1");
}

TEST_F(EstimationListingTest, ATRatioTooWideForItsFieldTakesTheDigitsItNeeds) {
    // se = sqrt(2^-40) = 2^-20 (G11.5: 0.95367E-06), t = -0.3 * 2^20, which
    // F9.2 cannot hold ("-314572.80" is 10 characters): it is written in free
    // layout, 17 significant digits (Python: '%.11f' % (-0.3 * 2**20) gives
    // -314572.79999999999).
    orders(1, 0, 0, 0, 1);
    A_(1) = -0.3;
    C_(1, 1) = std::ldexp(1.0, -40);
    impres(0.0, 1.0, 1.0);
    EXPECT_EQ(row(" AR1"), " AR1  1         -.30000          0.95367E-06    -314572.79999999999      1");
}

// A parameter without variance (a zero row and column of the covariance)
// has correlation 0 with every parameter, itself included, where 0/0 would
// give NaN; the others keep theirs: 0.002 / (0.1 x 0.2) = 0.1 (by hand).
TEST_F(EstimationListingTest, CorrelationsOfAParameterWithoutVarianceAreZero) {
    orders(0, 0, 2, 1, 12);
    A_(1) = -0.4;
    A_(2) = 0.0;
    A_(3) = -0.55;
    C_(1, 1) = 0.01;
    C_(3, 3) = 0.04;
    C_(1, 3) = C_(3, 1) = 0.002;
    impres(0.1766, 1.0, 1.0);
    const int corr = find_record(lines_, " CORRELATIONS OF THE ESTIMATES ");
    ASSERT_GE(corr, 0);
    EXPECT_EQ(lines_[corr + 2], "  1.0000    0.0000    0.1000");
    EXPECT_EQ(lines_[corr + 3], "  0.0000    0.0000    0.0000");
    EXPECT_EQ(lines_[corr + 4], "  0.1000    0.0000    1.0000");
}

// N of the criteria with missing observations as regressors: NZEFF less
// their number plus those inside the initial span (1 .. d) among the listed
// ones: 50 - 3 + 1 (observation 2; 20 and 30 lie beyond d = 13; entry 4 is
// not one of the three).
TEST_F(EstimationListingTest, ObservationsOfTheCriteria) {
    auto& md = MODELDIMS;
    md.NZEFF = 50;
    md.NSKIP = 2;
    EXPECT_EQ(zevro::criteria_observations(), 48);
    md.IMISSR = 1;
    md.NMISSR = 3;
    zevro::DIFFSPEC.NDEG = 13;
    zevro::MISSREG.IMISSOBS(1) = 2;
    zevro::MISSREG.IMISSOBS(2) = 20;
    zevro::MISSREG.IMISSOBS(3) = 30;
    zevro::MISSREG.IMISSOBS(4) = 5;
    EXPECT_EQ(zevro::criteria_observations(), 48);

    // AIC with N 48, ssr 9.2, f 1, p = nest 2 + k 1: 62.9222.
    orders(1, 0, 1, 0, 1);
    md.NZEFF = 50;
    md.ICONCE = 1;
    A_(1) = -0.4;
    A_(2) = 0.2;
    C_(1, 1) = C_(2, 2) = 0.01;
    impres(9.2, 0.2, 1.0);
    EXPECT_EQ(lines_[find_record(lines_, " AIC ") + 1], "     62.9222");
}

}  // namespace
