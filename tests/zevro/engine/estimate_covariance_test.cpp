// The end of a search: covariance factors, asymptotic replacements, standard
// errors and t-values, the result table with its regression groups, the
// criteria, and what a singular cross product leaves.
//
// The tests hand the finish a small Jacobian of their own (in WORKMAT where
// DFUN leaves it), so every expected value is a hand calculation or numpy:
//   - J'J = [[2,1],[1,5]] has the inverse [[5,-1],[-1,2]]/9; with SSQ 0.5,
//     s 1.5, N 3 and IDENSC 1 the variance is 0.5 and the standard errors
//     sqrt(5/9 * 0.5 * 2.25) = sqrt(0.625) and sqrt(2/9 * 1.125) = 0.5;
//   - criteria: -2 ln L = N ln(2 pi) + N + N ln(SSQ/N) + 2N ln s, AIC and BIC
//     (python math);
//   - the airline information matrix inverted by numpy;
//   - the ARMA(1,1) seasonal formulas evaluated in python;
//   - row layouts written by gfortran with the same formats, except the
//     t-ratio of a zero standard error, which this system writes as asterisks
//     (gfortran writes -Infinity).
#include "zevro/engine/estimate_covariance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/estimation_listing.hpp"

namespace {

using namespace estimation_test;
using Matrix = std::vector<std::vector<double>>;  // rows of the Jacobian
using zevro::ESTSWITCH;
using zevro::FIXEDPARS;
using zevro::MODELDIMS;
using zevro::STDERRS;

class EstimateCovarianceTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    // Orders, NPARM, the rows of the Jacobian (one per residual), NZEFF = their
    // number (+ NARDEG for IFILT 4), and the estimates.
    void model(int P, int BP, int Q, int BQ, int mq, const Matrix& J, std::vector<double> x, int ifilt = 2) {
        auto& md = MODELDIMS;
        orders_support::set_arma_orders(mq, P, BP, Q, BQ);
        md.NSTATE = 1;
        md.IDENSC = 1;
        md.IOUT = 1;
        md.NZEFF = static_cast<int>(J.size()) + (ifilt == 4 ? md.NARDEG : 0);
        ESTSWITCH.IFILT = ifilt;
        ESTSWITCH.NPARM = static_cast<int>(x.size());
        xt_.fill(0.0);
        for (std::size_t i = 0; i < x.size(); ++i) xt_(static_cast<int>(i) + 1) = x[i];
        J_ = J;
    }
    // Writes the Jacobian columns of the free parameters where DFUN leaves
    // them, then runs the finish.
    void finish(double SSQ, double s, bool quiet = false, bool concentrated = false) {
        const auto& md = MODELDIMS;
        const int c0 = std::max(ESTSWITCH.NPARM, md.ICONCE + 1) + 1;
        for (std::size_t k = 0; k < J_.size(); ++k)
            for (std::size_t j = 0; j < J_[k].size(); ++j)
                zevro::WORKMAT(md.NSTATE + 2 + static_cast<int>(k), c0 + static_cast<int>(j)) = J_[k][j];
        zevro::finish_search(x_, xt_, zevro::estimation_method(), quiet, 4, 17, 1.25, SSQ, s, var_, dev_,
                             concentrated);
        lines_ = cap_.listing();
    }
    double C(int i, int j) const { return zevro::ARMAPOLY.COV(i, j); }
    std::string row(const std::string& prefix) const {
        const int at = find_record(lines_, prefix);
        return at >= 0 ? lines_[at] : "(none)";
    }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_, xt_;
    Matrix J_;
    double var_ = 0, dev_ = 0;
    std::vector<std::string> lines_;
};

const Matrix kJ2 = {{1, 0}, {0, 2}, {1, 1}};  // J'J = [[2,1],[1,5]]

TEST_F(EstimateCovarianceTest, InverseCrossProductTableAndCriteria) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        zevro::reset_blocks();
        model(1, 0, 1, 0, 1, kJ2, {-0.5, 0.3});
        finish(0.5, 1.5, quiet);
        EXPECT_EQ(x_(1), -0.5);
        EXPECT_EQ(x_(2), 0.3);
        EXPECT_NEAR(C(1, 1), 5.0 / 9.0, 1e-14);
        EXPECT_NEAR(C(1, 2), -1.0 / 9.0, 1e-14);
        EXPECT_NEAR(C(2, 1), -1.0 / 9.0, 1e-14);
        EXPECT_NEAR(C(2, 2), 2.0 / 9.0, 1e-14);
        EXPECT_NEAR(var_, 0.5, 1e-15);
        EXPECT_NEAR(dev_, std::sqrt(0.5), 1e-15);
        EXPECT_NEAR(STDERRS(1), std::sqrt(0.625), 1e-14);
        EXPECT_NEAR(STDERRS(2), 0.5, 1e-14);
        EXPECT_NEAR(FIXEDPARS.TVAL(1), -0.5 / std::sqrt(0.625), 1e-13);
        EXPECT_NEAR(FIXEDPARS.TVAL(2), 0.6, 1e-13);
        if (quiet) {
            EXPECT_TRUE(lines_.empty());
            continue;
        }
        EXPECT_EQ(row(" AR1"), " AR1  1         -.50000          0.79057           -0.63      1");
        EXPECT_EQ(row(" MA1"), " MA1  1         0.30000          0.50000            0.60      1");
        const int corr = find_record(lines_, " CORRELATIONS OF THE ESTIMATES ");
        ASSERT_GE(corr, 0);
        EXPECT_EQ(lines_[corr + 2], "  1.000   -0.316");
        // AIC 9.5711434 (k = 2), BIC -1.0593513.
        EXPECT_EQ(lines_[find_record(lines_, " AIC ") + 1], "       9.571");
        EXPECT_EQ(lines_[find_record(lines_, " BIC ") + 1], "     -1.0594");
        EXPECT_EQ(lines_[find_record(lines_, " FINAL VALUE OF OBJECTIVE FUNCTION: ") + 1], "               1.2500    ");
        EXPECT_EQ(row(" ITERATIONS: "), " ITERATIONS:  4");
        EXPECT_EQ(row("  NUMBER OF FUNCTION EVALUATIONS: "), "  NUMBER OF FUNCTION EVALUATIONS:  17");
    }
}

TEST_F(EstimateCovarianceTest, DivisorOfTheVariance) {
    model(1, 0, 1, 0, 1, kJ2, {-0.5, 0.3});
    MODELDIMS.IDENSC = 0;
    finish(0.5, 1.5);
    EXPECT_NEAR(var_, 0.5 / 3.0, 1e-15);
}

// One free parameter: sqrt((1 - x0^2)/N) for an ARMA coefficient of modulus
// below one; the inverse of J'J for anything else, where the formula has no
// meaning (a mean of 2.4 would give the root of a negative number).
TEST_F(EstimateCovarianceTest, SingleFreeParameter) {
    const Matrix ones = {{1}, {1}, {1}, {1}};  // J'J = 4; N = 4, SSQ 0.3: variance 0.1
    // AR(1): sqrt(0.75 / 4).
    model(1, 0, 0, 0, 1, ones, {-0.5});
    finish(0.3, 1.2);
    EXPECT_NEAR(STDERRS(1), std::sqrt(0.75 / 4.0), 1e-14);

    // The mean alone, estimated jointly: sqrt(0.25 * 0.1 * 1.44).
    zevro::reset_blocks();
    model(0, 0, 0, 0, 1, ones, {2.4});
    MODELDIMS.IMEAN = 1;
    MODELDIMS.NREGCOL = 1;
    finish(0.3, 1.2);
    EXPECT_NEAR(C(1, 1), 0.25, 1e-15);
    EXPECT_EQ(row(" MU "), " MU           2.4000          0.18974           12.65      0");

    // An AR(2) with the second coefficient fixed and the first at -1.5.
    zevro::reset_blocks();
    model(2, 0, 0, 0, 1, ones, {-1.5, 0.6});
    FIXEDPARS.IFIX(2) = 1;
    FIXEDPARS.NFIXED = 1;
    finish(0.3, 1.2);
    EXPECT_NEAR(STDERRS(1), std::sqrt(0.25 * 0.1 * 1.44), 1e-14);
    EXPECT_EQ(STDERRS(2), 1e-6);
}

// The airline model with |theta| >= 0.9: the inverse of the information
// matrix divided by D = N variance s^2 (numpy); with theta -0.5 the inverse
// cross product stands.
TEST_F(EstimateCovarianceTest, AirlineInformationMatrix) {
    model(0, 0, 1, 1, 12, kJ2, {-0.95, -0.6});
    finish(0.5, 1.5);
    EXPECT_NEAR(C(1, 1), 0.030225038295694888, 1e-14);
    EXPECT_NEAR(C(1, 2), -0.016281657722337792, 1e-14);
    EXPECT_NEAR(C(2, 2), 0.1984002513768689, 1e-14);
    EXPECT_NEAR(STDERRS(1), 0.18439947961601394, 1e-13);
    EXPECT_NEAR(STDERRS(2), 0.4724407717364977, 1e-13);

    zevro::reset_blocks();
    model(0, 0, 1, 1, 12, kJ2, {-0.5, -0.6});
    finish(0.5, 1.5);
    EXPECT_NEAR(C(1, 1), 5.0 / 9.0, 1e-14);
    EXPECT_NEAR(C(1, 2), -1.0 / 9.0, 1e-14);
}

// With a regression coefficient estimated jointly (ICONCE 0) its block keeps
// the inverse cross product and its covariances with the MA pair are 0.
TEST_F(EstimateCovarianceTest, AirlineInformationMatrixWithAJointRegressionCoefficient) {
    const Matrix J = {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0, 0, 0}};  // J'J = diag(1, 1, 4)
    model(0, 0, 1, 1, 12, J, {-0.95, -0.6, 3.0});
    MODELDIMS.IMEAN = 1;
    MODELDIMS.NREGCOL = 1;
    finish(0.6, 1.0);  // N 4, variance 0.6 / (4 - 3), D 2.4
    EXPECT_NEAR(C(1, 1), 0.042503960103320935, 1e-14);
    EXPECT_NEAR(C(1, 2), -0.022896081172037522, 1e-14);
    EXPECT_NEAR(C(2, 2), 0.27900035349872193, 1e-14);
    EXPECT_NEAR(C(3, 3), 0.25, 1e-14);
    EXPECT_NEAR(C(1, 3), 0.0, 1e-15);
    EXPECT_NEAR(C(2, 3), 0.0, 1e-15);
}

// Model (0,d,1)(1,D,1): PHI at 1, theta at 2, THETA at 3, with J'J = I + 11'
// (inverse [[3,-1,-1],[-1,3,-1],[-1,-1,3]]/4), N 4, variance 0.6, D 2.4.
TEST_F(EstimateCovarianceTest, NearUnitSeasonalMovingAverage) {
    const Matrix J = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    model(0, 1, 1, 1, 4, J, {-0.5, 0.3, -0.92});
    finish(0.6, 1.0);
    EXPECT_NEAR(C(3, 3), 0.1057959183673469, 1e-14);
    EXPECT_NEAR(C(1, 3), -0.146938775510204, 1e-14);
    EXPECT_NEAR(C(3, 1), -0.146938775510204, 1e-14);
    EXPECT_EQ(C(2, 3), 0.0);
    EXPECT_EQ(C(3, 2), 0.0);
    EXPECT_NEAR(C(1, 1), 0.75, 1e-14);
    EXPECT_NEAR(C(2, 2), 0.75, 1e-14);
    EXPECT_NEAR(C(1, 2), -0.25, 1e-14);

    // PHI = THETA: the pair cancels and the formula is undefined; the inverse
    // cross product stands.
    zevro::reset_blocks();
    model(0, 1, 1, 1, 4, J, {-0.92, 0.3, -0.92});
    finish(0.6, 1.0);
    EXPECT_NEAR(C(3, 3), 0.75, 1e-14);
    EXPECT_NEAR(C(1, 3), -0.25, 1e-14);
}

// The same for the regular MA(1) with the regular AR(1) coefficient: model
// (1,d,1)(0,D,1) with phi at 1, theta at 2 (-0.95) and THETA at 3.
TEST_F(EstimateCovarianceTest, NearUnitRegularMovingAverage) {
    const Matrix J = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    model(1, 0, 1, 1, 4, J, {-0.5, -0.95, 0.4});
    finish(0.6, 1.0);
    const double ph = -0.5, th = -0.95, D = 2.4, g2 = (ph - th) * (ph - th);
    EXPECT_NEAR(C(2, 2), (1 - ph * th) * (1 - ph * th) * (1 - th * th) / (g2 * D), 1e-14);
    EXPECT_NEAR(C(1, 2), -(1 - ph * ph) * (1 - ph * th) * (1 - th * th) / (g2 * D), 1e-14);
    EXPECT_EQ(C(2, 3), 0.0);
    EXPECT_NEAR(C(3, 3), 0.75, 1e-14);
}

// One regular and one seasonal coefficient: a correlation of modulus 0.99 or
// more is set to 0.
TEST_F(EstimateCovarianceTest, AlmostPerfectCorrelationOfARegularAndASeasonalCoefficient) {
    struct Case {
        double r;
        bool cleared;
        const char* row;
    };
    for (const Case& c : {Case{0.995, true, "  1.000    0.000"}, Case{0.98, false, "  1.000   -0.980"}}) {
        SCOPED_TRACE(c.r);
        zevro::reset_blocks();
        const Matrix J = {{1, c.r}, {0, std::sqrt(1 - c.r * c.r)}, {0, 0}};
        model(1, 0, 0, 1, 4, J, {-0.5, -0.4});
        finish(0.5, 1.0);
        if (c.cleared) {
            EXPECT_EQ(C(1, 2), 0.0);
        } else {
            EXPECT_NEAR(C(1, 2) / std::sqrt(C(1, 1) * C(2, 2)), -c.r, 1e-9);
        }
        EXPECT_EQ(lines_[find_record(lines_, " CORRELATIONS OF THE ESTIMATES ") + 2], c.row);
    }
}

// A singular cross product: the record, every position fixed at its estimate
// for the later searches, fixed rows only, k = ICONCE in the criteria. The
// search's concentrated factor comes back, and WORKMAT's column NPARM + 1 is
// not used to keep it.
TEST_F(EstimateCovarianceTest, SingularCrossProduct) {
    model(1, 0, 1, 0, 1, {{1, 0}, {0, 0}, {0, 0}}, {-0.5, 0.3});
    MODELDIMS.ICONCE = 1;
    zevro::OUTLWORK.WORK(1) = 11.0;
    zevro::OUTLWORK.WORK(2) = 12.0;
    zevro::OUTLWORK.WORK(3) = 13.0;
    zevro::WORKMAT(1, 3) = 7.0;
    zevro::WORKMAT(2, 3) = 8.0;
    finish(0.5, 1.5, false, true);
    const int at = find_record(lines_, "  MATRIX X'X SINGULAR ");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines_[at + 1], "");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(FIXEDPARS.IFIX(i), 1);
        EXPECT_EQ(STDERRS(i), 1e-6);
    }
    EXPECT_EQ(FIXEDPARS.XFIX(1), -0.5);
    EXPECT_EQ(FIXEDPARS.XFIX(2), 0.3);
    EXPECT_EQ(FIXEDPARS.NFIXED, 2);
    EXPECT_EQ(row(" AR1"), " AR1  1         -.50000    ");
    EXPECT_EQ(row(" MA1"), " MA1  1         0.30000    ");
    // Variance 0.5 / (3 - 0 - 1); AIC = -2 ln L + 2 * 1 = 7.5711434.
    EXPECT_NEAR(var_, 0.25, 1e-15);
    EXPECT_EQ(lines_[find_record(lines_, " AIC ") + 1], "       7.571");
    EXPECT_EQ(zevro::OUTLWORK.WORK(1), 11.0);
    EXPECT_EQ(zevro::OUTLWORK.WORK(2), 12.0);
    EXPECT_EQ(zevro::OUTLWORK.WORK(3), 13.0);
    EXPECT_EQ(zevro::WORKMAT(1, 3), 7.0);
    EXPECT_EQ(zevro::WORKMAT(2, 3), 8.0);
}

TEST_F(EstimateCovarianceTest, ZeroStandardErrorLeavesTheTRatioUndefined) {
    model(1, 0, 1, 0, 1, kJ2, {-0.5, 0.3});
    finish(0.0, 1.5);
    EXPECT_EQ(row(" AR1"), " AR1  1         -.50000           0.0000           UNDEF      1");
}

// The groups of a search with the regression estimated jointly (ICONCE 0):
// AR1 (lag 1), AR2 fixed (lag MQ), the mean, a user regressor, an outlier and
// an initial missing value, each regression row with lag 0. J'J = I, N 8,
// SSQ 0.3, 5 free: variance 0.1, every standard error sqrt(0.1).
TEST_F(EstimateCovarianceTest, RegressionGroupsOfAJointSearch) {
    Matrix J(8, std::vector<double>(5, 0.0));
    for (int j = 0; j < 5; ++j) J[j][j] = 1.0;
    model(1, 1, 0, 0, 4, J, {-0.5, -0.2, 2.0, 3.0, 4.0, 5.0});
    auto& md = MODELDIMS;
    md.IMEAN = 1;
    md.NUSERREG = 1;
    md.NREGCOL = 3;
    md.NINIT = 1;
    zevro::OUTLIERS.NOUTL = 1;
    zevro::OUTLIERS.NREGBEFORE = 1;
    FIXEDPARS.IFIX(2) = 1;
    FIXEDPARS.NFIXED = 1;
    STDERRS(3) = -1.0;
    finish(0.3, 1.0);
    const double se = std::sqrt(0.1);
    EXPECT_NEAR(STDERRS(1), se, 1e-14);
    EXPECT_EQ(STDERRS(2), 1e-6);
    EXPECT_EQ(STDERRS(3), -1.0);  // positions after the ARMA block are not written
    EXPECT_EQ(row(" AR1"), " AR1  1         -.50000          0.31623           -1.58      1");
    EXPECT_EQ(row(" AR2"), " AR2  1         -.20000    ");
    EXPECT_EQ(row(" MU "), " MU           2.0000          0.31623            6.32      0");
    EXPECT_EQ(row(" REG "), " REG  1          3.0000          0.31623            9.49      0");
    EXPECT_EQ(row(" OUT "), " OUT  1          4.0000          0.31623           12.65      0");
    EXPECT_EQ(row(" IEV "), " IEV  1          5.0000          0.31623           15.81      0");
}

// The seasonal lags of the table are multiples of MQ.
TEST_F(EstimateCovarianceTest, SeasonalLags) {
    model(0, 2, 0, 0, 4, {{1, 0}, {0, 1}, {0, 0}}, {-0.3, 0.2});
    finish(0.5, 1.0);
    const int at = find_record(lines_, " AR2");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines_[at].substr(0, 7), " AR2  1");
    EXPECT_EQ(lines_[at].substr(61), " 4");
    EXPECT_EQ(lines_[at + 1].substr(0, 7), " AR2  2");
    EXPECT_EQ(lines_[at + 1].substr(61), " 8");
}

// Conditional least squares: the cross product sums every residual row of
// the Jacobian, NZEFF - NARDEG of them, and NZEFF stays lowered. AR(2) with
// 6 observations, J rows (1,0),(0,1),(1,0),(0,1): J'J = 2I, so C = I/2;
// variance 0.8 / (4 - 2).
TEST_F(EstimateCovarianceTest, ConditionalLeastSquaresUsesEveryResidual) {
    model(2, 0, 0, 0, 1, {{1, 0}, {0, 1}, {1, 0}, {0, 1}}, {-0.3, 0.2}, 4);
    finish(0.8, 1.0);
    EXPECT_EQ(MODELDIMS.NZEFF, 4);
    EXPECT_NEAR(C(1, 1), 0.5, 1e-15);
    EXPECT_NEAR(var_, 0.4, 1e-15);
    EXPECT_NEAR(STDERRS(1), std::sqrt(0.2), 1e-15);
    EXPECT_EQ(row(" METHOD OF ESTIMATION"), " METHOD OF ESTIMATION: CONDITIONAL LEAST SQUARES          ");
}

}  // namespace
