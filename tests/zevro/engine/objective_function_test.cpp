// The objective of the search and its forward-difference Jacobian.
//
// Expected values: the step rule of the Jacobian (h = x, +0.1 or -0.1, times
// 0.0003449637662132068) applied by hand to the values given, with the
// residuals at the trial points from FUN itself (so the tests check which
// points DFUN evaluates and where it puts the differences: a step of the
// wrong sign or size moves a column by about 1e-5 of its size, against a
// tolerance of 1e-9); the reflection of a root inside the unit circle
// (-1.5 becomes -1/1.5); psi weights of theta(B)/(phi(B)(1 - B)) by the
// closed form sum_i 0.6^i; the mean of the first differences of lh,
// (2.9 - 2.4)/47, for the regression estimate that the unit-root fixing
// leaves.
#include "zevro/engine/objective_function.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/work_areas.hpp"

namespace {

using namespace estimation_test;
using zevro::ESTFLAGS;
using zevro::ESTSWITCH;
using zevro::FIXEDPARS;
using zevro::MODELDIMS;
using zevro::REGMAT;
using zevro::WORKMAT;

constexpr double kEps = 0.0003449637662132068;

class ObjectiveFunctionTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    void fun(common::Vec<double, 64>& x) { zevro::FUN(F_, R_, E_, s_, SSQ_, x, count_); }
    // The residuals at x, in a vector of their own.
    std::vector<double> residuals_at(common::Vec<double, 64> x, int m) {
        int c = 5;
        common::Vec<double, 689> r;
        common::Vec<double, 625> e;
        double f, s, ssq;
        zevro::FUN(f, r, e, s, ssq, x, c);
        return std::vector<double>(r.data(), r.data() + m);
    }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 689> R_;
    common::Vec<double, 625> E_;
    int count_ = 5;
    double F_ = 0, s_ = 0, SSQ_ = 0;
};

// Steps of each kind in one ARMA(3,2) model by exact likelihood:
// (1 + 2/3 B)^3 = 1 + 2B + 4/3 B^2 + 8/27 B^3 and 1 + 0 B - 0.05 B^2, with the
// second AR coefficient fixed at its value, so that the free parameters fill
// the columns without a gap.
TEST_F(ObjectiveFunctionTest, JacobianStepsAndColumns) {
    prepare(Orders{1, 3, 0, 2, 0, 0, 0}, shifted(kLh, -2.4), 2, 0);
    const double x0[5] = {2.0, 4.0 / 3.0, 8.0 / 27.0, 0.0, -0.05};
    for (int i = 1; i <= 5; ++i) x_(i) = x0[i - 1];
    FIXEDPARS.IFIX(2) = 1;
    FIXEDPARS.XFIX(2) = 4.0 / 3.0;
    FIXEDPARS.NFIXED = 1;
    const int m = 48;
    fun(x_);
    const std::vector<double> r0(R_.data(), R_.data() + m);
    const int count_before = count_;
    zevro::DFUN(R_, x_, count_);
    EXPECT_EQ(count_, count_before + 4);

    // h: x for |x| >= 0.1, +0.1 at 0, -0.1 for -0.1 < x < 0.
    struct Column {
        int position;
        double h;
    };
    const Column columns[4] = {{1, 2.0}, {3, 8.0 / 27.0}, {4, 0.1}, {5, -0.1}};
    const int a = MODELDIMS.NSTATE + 1;
    const int b = 5;  // max(NPARM, ICONCE + 1)
    ASSERT_EQ(MODELDIMS.NSTATE, 3);
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const Column& c = columns[j - 1];
        common::Vec<double, 64> xt = x_;
        const double t = x0[c.position - 1] + c.h * kEps;
        const double d = t - x0[c.position - 1];
        xt(c.position) = x0[c.position - 1] + d;
        const std::vector<double> r1 = residuals_at(xt, m);
        double norm = 0.0;
        for (int k = 0; k < m; ++k) norm = std::max(norm, std::fabs((r1[k] - r0[k]) / d));
        for (int k = 1; k <= m; ++k) EXPECT_NEAR(WORKMAT(a + k, b + j), (r1[k - 1] - r0[k - 1]) / d, 1e-9 * norm);
        double g = 0.0;
        for (int k = 1; k <= m; ++k) g += WORKMAT(a + k, b + j) * r0[k - 1];
        EXPECT_NEAR(WORKMAT(a + j, b + 5 + 1), g, 1e-12 * std::fabs(g) + 1e-300);
    }
    // The caller's vector is not changed.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(x_(i), x0[i - 1]);
}

// -0.1 itself steps downwards by 0.1 eps; 0.1 upwards.
TEST_F(ObjectiveFunctionTest, StepAtTheBoundsOfTheSmallValues) {
    for (double v : {-0.1, 0.1}) {
        SCOPED_TRACE(v);
        zevro::reset_blocks();
        prepare(Orders{1, 0, 0, 1, 0, 0, 0}, shifted(kLh, -2.4), 2, 0);
        x_(1) = v;
        fun(x_);
        const std::vector<double> r0(R_.data(), R_.data() + 48);
        zevro::DFUN(R_, x_, count_);
        common::Vec<double, 64> xt = x_;
        const double d = (v + v * kEps) - v;
        xt(1) = v + d;
        const std::vector<double> r1 = residuals_at(xt, 48);
        const int a = MODELDIMS.NSTATE + 1;
        for (int k = 1; k <= 48; ++k) EXPECT_NEAR(WORKMAT(a + k, 1 + 1), (r1[k - 1] - r0[k - 1]) / d, 1e-8);
    }
}

// The residual vector of each criterion: scaled by s for exact likelihood,
// unscaled for least squares, shorter by the AR degree for IFILT 4.
TEST_F(ObjectiveFunctionTest, ResidualVectorOfEachCriterion) {
    struct Case {
        int ifilt, incon, m;
        bool scaled;
    };
    for (const Case& c : {Case{2, 0, 48, true}, Case{2, 1, 48, false}, Case{4, 0, 47, false}}) {
        SCOPED_TRACE(c.ifilt * 10 + c.incon);
        zevro::reset_blocks();
        prepare(Orders{1, 1, 0, 1, 0, 0, 0}, shifted(kLh, -2.4), c.ifilt, c.incon);
        x_(1) = -0.5;
        x_(2) = 0.3;
        R_(c.m + 1) = 77.0;
        count_ = 5;
        fun(x_);
        double sum = 0.0;
        for (int i = 1; i <= c.m; ++i) {
            EXPECT_EQ(R_(i), c.scaled ? E_(i) * s_ : E_(i));
            sum += R_(i) * R_(i);
        }
        EXPECT_EQ(R_(c.m + 1), 77.0);
        EXPECT_NEAR(F_, sum, 1e-12 * sum);
        if (!c.scaled) {
            EXPECT_EQ(F_, SSQ_);
        }
        EXPECT_EQ(count_, 6);
    }
}

TEST_F(ObjectiveFunctionTest, FixedValuesAreImposedAfterTheAdmissibilityCorrection) {
    struct Case {
        std::int16_t flag;
        double expected;
    };
    // Flag 1 imposes the value; flag 2 counts as fixed without imposing it,
    // so the admissible reflection of -1.5, -1/1.5, stands.
    for (const Case& c : {Case{1, -0.3}, Case{2, -1.0 / 1.5}, Case{0, -1.0 / 1.5}}) {
        SCOPED_TRACE(c.flag);
        zevro::reset_blocks();
        prepare(Orders{1, 1, 0, 0, 0, 0, 0}, shifted(kLh, -2.4), 2, 0);
        FIXEDPARS.IFIX(1) = c.flag;
        FIXEDPARS.XFIX(1) = -0.3;
        x_(1) = -1.5;
        fun(x_);
        EXPECT_NEAR(x_(1), c.expected, 1e-12);
    }
}

TEST_F(ObjectiveFunctionTest, InitialValuesAreListedOnTheFirstEvaluation) {
    struct Case {
        int count, iroot, iout;
        bool listed;
    };
    for (const Case& c : {Case{0, 1, 1, true}, Case{1, 1, 1, false}, Case{0, -1, 1, false}, Case{0, 1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.iroot << " " << c.iout);
        zevro::reset_blocks();
        // AR(1) and the mean as a parameter of the search (ICONCE 0).
        prepare(Orders{1, 1, 0, 0, 0, 0, 0}, kLh, 2, 0, true);
        MODELDIMS.ICONCE = 0;
        ESTSWITCH.NPARM = 2;
        MODELDIMS.IROOT = c.iroot;
        MODELDIMS.IOUT = c.iout;
        x_(1) = -0.5;
        x_(2) = 12345.6;
        count_ = c.count;
        fun(x_);
        const auto lines = cap_.listing();
        if (c.listed) {
            ASSERT_EQ(lines.size(), 5u);
            EXPECT_EQ(lines[0], " ");
            EXPECT_EQ(lines[1], "   INITIAL PARAMETER VALUES: ");
            EXPECT_EQ(lines[2], "          -.50000    ");
            EXPECT_EQ(lines[3], "           12346.    ");
            EXPECT_EQ(lines[4], " ");
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// With the switch armed the unit-root fixing acts from the fourth evaluation
// on (count above 2 on entry); a change ends the evaluation at once.
TEST_F(ObjectiveFunctionTest, UnitRootFixingFromTheFourthEvaluation) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        zevro::reset_blocks();
        prepare(Orders{1, 1, 0, 0, 0, 0, 0}, shifted(kLh, -2.4), 2, 0);
        ESTFLAGS.IURFIX = 1;
        zevro::AUTOSET.UBP = 0.96;
        x_(1) = -0.97;
        count_ = count;
        F_ = -7.0;
        fun(x_);
        if (count == 3) {
            EXPECT_EQ(ESTFLAGS.IFAIL, 1);
            EXPECT_EQ(count_, 3);
            EXPECT_EQ(F_, -7.0);
            EXPECT_EQ(zevro::DIFFSPEC.D, 1);
        } else {
            EXPECT_EQ(ESTFLAGS.IFAIL, 0);
            EXPECT_EQ(count_, 3);
            EXPECT_GT(F_, 0.0);
            EXPECT_EQ(zevro::DIFFSPEC.D, 0);
        }
    }
}

// RFIX acting in a trial evaluation of the Jacobian: the Jacobian is
// abandoned, the failure flag stays set and the caller's vector takes the
// layout of the new model: the AR coefficient removed, the MA coefficient
// moved down, the mean's new initial estimate from the trial vector.
TEST_F(ObjectiveFunctionTest, UnitRootFixingInsideTheJacobian) {
    prepare(Orders{1, 1, 0, 1, 0, 0, 0}, kLh, 2, 0, true);
    ESTFLAGS.IURFIX = 1;
    zevro::AUTOSET.UBP = 0.96;
    x_(1) = -0.97;
    x_(2) = 0.3;
    x_(3) = 2.4;
    // As during a search with the mean concentrated out.
    MODELDIMS.NREGCOL = 0;
    MODELDIMS.IMEAN = 0;
    zevro::SERIESID.NREGSAVE = 1;
    count_ = 0;
    fun(x_);
    count_ = 3;
    zevro::DFUN(R_, x_, count_);
    EXPECT_EQ(ESTFLAGS.IFAIL, 1);
    EXPECT_EQ(count_, 3);
    EXPECT_EQ(ESTSWITCH.NPARM, 1);
    EXPECT_EQ(MODELDIMS.P, 0);
    EXPECT_EQ(x_(1), 0.3);
    EXPECT_NEAR(x_(2), (2.9 - 2.4) / 47.0, 1e-12);
}

// Innovational outliers: the regressor of an IO at t0 is the response of
// theta(B)/(phi(B)(1 - B)) to a unit innovation at t0, here with
// phi(B) = 1 - 0.6B: psi(j) = sum_(i=0..j-1) 0.6^i. An AO column is left as it
// is, rows before t0 too; the counts of MODELDIMS and NPRED come back.
TEST_F(ObjectiveFunctionTest, InnovationalOutlierColumns) {
    prepare(Orders{1, 1, 0, 0, 0, 1, 0}, kLh, 2, 0);
    auto& ol = zevro::OUTLIERS;
    ol.NOUTL = 2;
    ol.NIO = 1;
    ol.NREGBEFORE = 0;
    ol.IMEANOUT = 0;
    ol.NPREDOUT = 2;
    ol.IOBS(1) = 5;
    ol.ITYPE(1) = "AO";
    ol.IOBS(2) = 10;
    ol.ITYPE(2) = "IO";
    MODELDIMS.ICONCE = 2;
    MODELDIMS.IREG = 2;
    MODELDIMS.NREGCOL = 0;  // as during a search
    for (int t = 1; t <= 50; ++t) {
        REGMAT(t, 2) = (t == 5) ? 1.0 : 0.0;
        REGMAT(t, 3) = -1.0;
    }
    zevro::SERIESBLK.NPRED = 4;
    x_(1) = -0.6;
    fun(x_);

    for (int t = 1; t <= 50; ++t) {
        EXPECT_EQ(REGMAT(t, 2), t == 5 ? 1.0 : 0.0) << t;
        if (t < 10) {
            EXPECT_EQ(REGMAT(t, 3), -1.0) << t;
        } else {
            const int j = t - 10 + 1;
            EXPECT_NEAR(REGMAT(t, 3), (1.0 - std::pow(0.6, j)) / 0.4, 1e-12) << t;
        }
    }
    // DIFRES differenced the refreshed column into column 3 + 2 + 1.
    EXPECT_NEAR(REGMAT(10, 6), REGMAT(11, 3) - REGMAT(10, 3), 1e-15);
    EXPECT_EQ(MODELDIMS.IREG, 2);
    EXPECT_EQ(MODELDIMS.NREGCOL, 0);
    EXPECT_EQ(MODELDIMS.IMEAN, 0);
    EXPECT_EQ(MODELDIMS.IROOT, 1);
    EXPECT_EQ(MODELDIMS.NZEFF, 47);
    EXPECT_EQ(zevro::SERIESBLK.NPRED, 4);
}

// A filter pass that fails (here the filter in levels, which is not in this
// tree yet and always fails) gives an infinite objective and zero residuals,
// and a trial that fails gives a zero Jacobian column.
TEST_F(ObjectiveFunctionTest, FailedPass) {
    // The fast recursion refuses a pass with extra states: a failed pass.
    prepare(Orders{1, 1, 0, 0, 0, 0, 0}, shifted(kLh, -2.4), 2, 0);
    MODELDIMS.NXSTATE = 1;
    x_(1) = -0.5;
    R_.fill(9.0);
    fun(x_);
    EXPECT_EQ(F_, std::numeric_limits<double>::infinity());
    for (int i = 1; i <= 48; ++i) EXPECT_EQ(R_(i), 0.0);
    WORKMAT(MODELDIMS.NSTATE + 2, 2) = 3.0;
    zevro::DFUN(R_, x_, count_);
    EXPECT_EQ(WORKMAT(MODELDIMS.NSTATE + 2, 2), 0.0);
}

}  // namespace
