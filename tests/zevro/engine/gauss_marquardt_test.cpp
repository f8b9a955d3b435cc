// The Gauss-Marquardt search: estimates by exact maximum likelihood,
// unconditional and conditional least squares, its stopping rules, result
// codes and records.
//
// Expected values:
//   - R 4.2 arima(..., method = "ML", optim.control = list(reltol = 1e-15))
//     on the differenced series, which is the exact likelihood that IFILT 2
//     evaluates (R on the undifferenced series approximates the diffuse start
//     with kappa = 1e6 and lands about 4e-5 away in SSQ). R's ma has the sign
//     of the coefficients here, R's ar the opposite sign. The search takes its
//     Jacobian by forward differences with a relative step of 3.4e-4, which
//     moves its optimum by up to some 3e-5 from the exact one, while its
//     objective agrees with the exact optimum to about 1e-9.
//   - Standard errors: the Gauss-Newton covariance F/SSQ * SSQ/(N - 2) *
//     (J'J)^-1 with J by central differences of the dense Gaussian
//     likelihood (numpy, Cholesky factor of the 131 x 131 covariance). R's
//     Hessian gives 0.0896 and 0.0731 instead.
//   - Least squares on lh: closed forms (numpy): OLS sum w_t w_(t-1) /
//     sum w_(t-1)^2 for conditional least squares, and for unconditional least
//     squares of the AR(1) the minimiser of (1 - phi^2) w_1^2 +
//     sum (w_t - phi w_(t-1))^2, phi = sum w_t w_(t-1) / (sum w_(t-1)^2 - w_1^2).
//   - Record texts and layouts from the format rules ((/,2X,A,I3,2X,G11.5),
//     (/,/,A,/), (/,A), (A,/)).
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/files/series_fault.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"

namespace {

using namespace estimation_test;
using zevro::ESTFLAGS;
using zevro::ESTSWITCH;
using zevro::FIXEDPARS;
using zevro::MODELDIMS;
using zevro::SERIESBLK;
using zevro::STDERRS;

const Orders kAirlineModel{12, 0, 0, 1, 1, 1, 1};
const Orders kAr1{1, 1, 0, 0, 0, 0, 0};

class GaussMarquardtTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }

    void run(double tol, int code_in = 0) {
        code_ = code_in;
        zevro::MARQMN(x_, E_, it_, F_, tol, code_, count_, SSQ_, var_, dev_, s_);
    }
    std::vector<std::string> listing() { return cap_.listing(); }

    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> E_;
    int it_ = 0, code_ = 0, count_ = 0;
    double F_ = 0, SSQ_ = 0, var_ = 0, dev_ = 0, s_ = 0;
};

TEST_F(GaussMarquardtTest, ExactMaximumLikelihoodOfTheAirlineModel) {
    prepare(kAirlineModel, logs(kAirline), 2, 0);
    SERIESBLK.NPRED = 12;
    SERIESBLK.NBACK = 3;
    x_(1) = -0.1;
    x_(2) = -0.1;
    run(1e-10);

    EXPECT_EQ(code_, zevro::kSearchConverged);
    // R: ma1 -0.401822968, sma1 -0.556935854, sigma2 * 131 = 0.176600985,
    // -2 log L = -489.392973666, so F = 131 exp((-2 log L)/131 - 1 - ln 2 pi).
    EXPECT_NEAR(x_(1), -0.401822968, 5e-5);
    EXPECT_NEAR(x_(2), -0.556935854, 5e-5);
    EXPECT_NEAR(F_, 0.18295702868, 2e-9);
    EXPECT_NEAR(SSQ_, 0.17660099, 2e-6);
    EXPECT_NEAR(F_, SSQ_ * s_ * s_, 1e-14);
    // SSQ and the deviation move with the estimates, about 4e-6 relative.
    EXPECT_EQ(MODELDIMS.NZEFF, 131);
    // IDENSC 1: SSQ / (131 - 2).
    EXPECT_NEAR(dev_, 0.0369999985, 2e-7);
    EXPECT_NEAR(var_, dev_ * dev_, 1e-15);
    EXPECT_NEAR(STDERRS(1), 0.08134455, 2e-4);
    EXPECT_NEAR(STDERRS(2), 0.08558721, 2e-4);
    EXPECT_NEAR(FIXEDPARS.TVAL(1), x_(1) / STDERRS(1), 1e-12);
    EXPECT_NEAR(FIXEDPARS.TVAL(2), x_(2) / STDERRS(2), 1e-12);
    // The search ran with NPRED and NBACK at 0 and gave them back.
    EXPECT_EQ(SERIESBLK.NPRED, 12);
    EXPECT_EQ(SERIESBLK.NBACK, 3);
    EXPECT_EQ(zevro::SERIESID.NPREDSAVE, 12);
    EXPECT_EQ(it_, count_records(listing(), "  ITERATION, LAMBDA "));
}

TEST_F(GaussMarquardtTest, TheFiltersInLevelsGiveTheSameEstimates) {
    // The same likelihood by the fast recursion on the differenced series,
    // the Kalman filter and the square-root filter in levels, without and
    // with a concentrated mean (its column vanishes over the first d
    // observations, so it is its own column with the initial-span part
    // removed). R as in the file header, with include.mean = TRUE for the
    // mean: ma1 -0.402056331, sma1 -0.557715058, -2 log L = -489.420736202;
    // F = 131 exp((-2 log L)/131 - 1 - ln 2 pi) as in the first test.
    struct Case {
        bool mean;
        double ma1, sma1, F;
    };
    const Case cases[] = {{false, -0.401822968, -0.556935854, 0.18295702868},
                          {true, -0.402056331, -0.557715058, 0.18291825912}};
    const int filters[3] = {2, 3, 1};
    for (const Case& c : cases) {
        double est[3][2];
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(::testing::Message() << "mean " << c.mean << " IFILT " << filters[k]);
            zevro::reset_blocks();
            prepare(kAirlineModel, logs(kAirline), filters[k], 0, c.mean);
            x_.fill(0.0);
            x_(1) = -0.1;
            x_(2) = -0.1;
            // A new search counts its evaluations from 0: the filters in
            // levels build their starting state on the first one only. A count
            // carried over from the previous search left them the state that
            // FIUNI leaves, and the search went to (0.661, -0.779).
            count_ = 0;
            run(1e-10);
            EXPECT_EQ(code_, zevro::kSearchConverged);
            EXPECT_NEAR(x_(1), c.ma1, 5e-5);
            EXPECT_NEAR(x_(2), c.sma1, 5e-5);
            EXPECT_NEAR(F_, c.F, 2e-9);
            EXPECT_EQ(MODELDIMS.NZEFF, 131);
            est[k][0] = x_(1);
            est[k][1] = x_(2);
        }
        for (int k = 1; k < 3; ++k) {
            EXPECT_NEAR(est[k][0], est[0][0], 1e-6) << "mean " << c.mean << " IFILT " << filters[k];
            EXPECT_NEAR(est[k][1], est[0][1], 1e-6) << "mean " << c.mean << " IFILT " << filters[k];
        }
    }
}

TEST_F(GaussMarquardtTest, ResultTableAndCriteriaOfTheAirlineModel) {
    prepare(kAirlineModel, logs(kAirline), 2, 0);
    x_(1) = -0.1;
    x_(2) = -0.1;
    run(1e-10);
    const auto lines = listing();

    // The initial values, then iteration 1 with lambda 0 (a Gauss-Newton step).
    const int init = find_record(lines, "   INITIAL PARAMETER VALUES: ");
    ASSERT_GE(init, 1);
    EXPECT_EQ(lines[init - 1], " ");
    EXPECT_EQ(lines[init + 1], "          -.10000    ");
    const int first = find_record(lines, "  ITERATION, LAMBDA ");
    ASSERT_GT(first, 0);
    EXPECT_EQ(lines[first - 1], "");
    EXPECT_EQ(lines[first], "  ITERATION, LAMBDA   1   0.0000    ");
    // Lambda stays 0 until the first raise, which sets 0.001.
    for (int k = first; k >= 0; k = find_record(lines, "  ITERATION, LAMBDA ", k + 1)) {
        const std::string lambda = lines[k].substr(25);
        if (lambda == " 0.0000    ") continue;
        EXPECT_EQ(lambda, "0.10000E-02");
        break;
    }
    EXPECT_EQ(lines[first + 1].substr(0, 8), "  F0 FP ");
    EXPECT_EQ(lines[first + 2].substr(0, 13), "  F0-FP SUM S");

    const int method = find_record(lines, " METHOD OF ESTIMATION");
    ASSERT_GE(method, 0);
    EXPECT_EQ(lines[method], " METHOD OF ESTIMATION: EXACT MAXIMUM LIKELIHOOD           ");
    EXPECT_EQ(lines[method + 2], " PARAMETER      ESTIMATE           STD ERROR      T RATIO   LAG  ");
    const int ma1 = find_record(lines, " MA1");
    const int ma2 = find_record(lines, " MA2");
    ASSERT_GE(ma1, 0);
    ASSERT_GE(ma2, 0);
    EXPECT_EQ(lines[ma1].substr(0, 7), " MA1  1");
    EXPECT_NEAR(field(lines[ma1], 17, 27), -0.40182, 6e-5);
    EXPECT_NEAR(field(lines[ma1], 34, 44), 0.081345, 2e-5);
    EXPECT_EQ(lines[ma1].substr(61), " 1");
    EXPECT_NEAR(field(lines[ma2], 17, 27), -0.55694, 6e-5);
    EXPECT_EQ(lines[ma2].substr(61), "12");
    EXPECT_NEAR(field(lines[ma2], 48, 56), -6.51, 0.02);

    // Correlation -0.0397 (numpy, as above); AIC = -2 log L + 4, BIC =
    // ln(SSQ/131) + 2 ln(131)/131 with R's SSQ.
    const int corr = find_record(lines, " CORRELATIONS OF THE ESTIMATES ");
    ASSERT_GE(corr, 0);
    EXPECT_EQ(lines[corr + 2], "  1.000   -0.040");
    EXPECT_EQ(lines[corr + 3], " -0.040    1.000");
    const int aic = find_record(lines, " AIC ");
    ASSERT_GE(aic, 0);
    EXPECT_EQ(lines[aic + 1], "    -485.393");
    const int bic = find_record(lines, " BIC ");
    ASSERT_GE(bic, 0);
    EXPECT_EQ(lines[bic + 1], "     -6.5346");
    const int objective = find_record(lines, " FINAL VALUE OF OBJECTIVE FUNCTION: ");
    EXPECT_EQ(lines[objective + 1], "              0.18296    ");
    EXPECT_EQ(lines[find_record(lines, " ITERATIONS: ")], " ITERATIONS:  " + std::to_string(it_));
    EXPECT_EQ(lines[find_record(lines, "  NUMBER OF FUNCTION EVALUATIONS: ")],
              "  NUMBER OF FUNCTION EVALUATIONS:  " + std::to_string(count_));
}

TEST_F(GaussMarquardtTest, DivisorOfTheResidualVariance) {
    prepare(kAirlineModel, logs(kAirline), 2, 0);
    MODELDIMS.IDENSC = 0;
    x_(1) = -0.1;
    x_(2) = -0.1;
    run(1e-10);
    // sqrt(0.176600985 / 131)
    EXPECT_NEAR(dev_, 0.0367164694, 2e-7);
}

TEST_F(GaussMarquardtTest, AirlineModelInLevels) {
    prepare(kAirlineModel, kAirline, 2, 0);
    x_(1) = -0.1;
    x_(2) = -0.1;
    run(1e-10);
    EXPECT_EQ(code_, zevro::kSearchConverged);
    // R: ma1 -0.308673604, sma1 -0.107444564, sigma2 * 131 = 17740.5192791.
    EXPECT_NEAR(x_(1), -0.308673604, 5e-5);
    EXPECT_NEAR(x_(2), -0.107444564, 5e-5);
    EXPECT_NEAR(SSQ_, 17740.5192791, 17740.5 * 2e-6);
}

TEST_F(GaussMarquardtTest, ArmaWithConcentratedMean) {
    prepare(Orders{1, 1, 0, 1, 0, 0, 0}, kLh, 2, 0, true);
    MODELDIMS.NUSERREG = 0;
    MODELDIMS.ITRAD = 0;
    MODELDIMS.IEAST = 0;
    MODELDIMS.NINIT = 0;
    x_(1) = -0.1;
    x_(2) = 0.1;
    x_(3) = 2.0;  // the mean's initial estimate stands after the ARMA block
    run(1e-10);
    EXPECT_EQ(code_, zevro::kSearchConverged);
    // R (joint ML of ar, ma and the mean, which is the concentrated
    // likelihood): ar1 0.452201308, ma1 0.198168051, sigma2 * 48 = 9.23098247.
    EXPECT_NEAR(x_(1), -0.452201308, 5e-5);
    EXPECT_NEAR(x_(2), 0.198168051, 5e-5);
    EXPECT_NEAR(SSQ_, 9.23098247, 2e-6);
    // The regression counts were 0 during the search and are back.
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 1);
    EXPECT_EQ(MODELDIMS.ICONCE, 1);
    EXPECT_EQ(zevro::SERIESID.NREGSAVE, 1);
    // One parameter concentrated: the table shows no mean row; IDENSC 1
    // divides by 48 - 2 - 1.
    EXPECT_NEAR(var_, SSQ_ / 45.0, 1e-15);
    EXPECT_EQ(find_record(listing(), " MU "), -1);
}

TEST_F(GaussMarquardtTest, ConditionalLeastSquaresIsOrdinaryLeastSquaresForAnAutoregression) {
    prepare(kAr1, shifted(kLh, -2.4), 4, 0);
    x_(1) = -0.1;
    run(1e-4);
    EXPECT_EQ(code_, zevro::kSearchConverged);
    EXPECT_NEAR(x_(1), -0.5857651245551603, 1e-9);
    EXPECT_EQ(s_, 1.0);
    EXPECT_EQ(F_, SSQ_);
    // The observation count stays lowered by the AR degree.
    EXPECT_EQ(MODELDIMS.NZEFF, 47);
    // One free ARMA coefficient: sqrt((1 - phi^2) / 47).
    EXPECT_NEAR(STDERRS(1), 0.1182207832517488, 1e-8);
    const auto lines = listing();
    EXPECT_EQ(lines[find_record(lines, " METHOD OF ESTIMATION")],
              " METHOD OF ESTIMATION: CONDITIONAL LEAST SQUARES          ");
}

TEST_F(GaussMarquardtTest, UnconditionalLeastSquares) {
    prepare(kAr1, shifted(kLh, -2.0), 2, 1);
    x_(1) = -0.1;
    run(1e-12);
    EXPECT_EQ(code_, zevro::kSearchConverged);
    EXPECT_NEAR(x_(1), -0.7401237505949547, 5e-6);
    EXPECT_NEAR(SSQ_, 10.471075678248452, 1e-9);
    EXPECT_EQ(F_, SSQ_);
    const auto lines = listing();
    EXPECT_EQ(lines[find_record(lines, " METHOD OF ESTIMATION")],
              " METHOD OF ESTIMATION: UNCONDITIONAL LEAST SQUARES        ");
}

TEST_F(GaussMarquardtTest, AllParametersFixed) {
    struct Case {
        int iout, code_in;
        bool record;
    };
    // The record is written at full listing, quiet or not.
    for (const Case& c : {Case{1, 0, true}, Case{1, -1, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.code_in);
        zevro::reset_blocks();
        prepare(kAr1, shifted(kLh, -2.4), 4, 0);
        MODELDIMS.IOUT = c.iout;
        FIXEDPARS.IFIX(1) = 1;
        FIXEDPARS.XFIX(1) = -0.5;
        FIXEDPARS.NFIXED = 1;
        x_(1) = -0.1;
        count_ = 7;  // not reset by the search
        run(1e-4, c.code_in);
        EXPECT_EQ(code_, zevro::kSearchConverged);
        EXPECT_EQ(it_, 1);
        EXPECT_EQ(x_(1), -0.5);
        EXPECT_EQ(count_, 8);
        EXPECT_EQ(STDERRS(1), 1e-6);
        const auto lines = listing();
        const int at = find_record(lines, "ALL PARAMETERS FIXED ");
        EXPECT_EQ(at >= 0, c.record);
        if (c.record) {
            // Two empty records before it and one after.
            ASSERT_GE(at, 2);
            EXPECT_EQ(lines[at - 2], "");
            EXPECT_EQ(lines[at - 1], "");
            EXPECT_EQ(lines.at(at + 1), "");
        }
        // The table holds the fixed row only (not for a quiet search).
        const int ar1 = find_record(lines, " AR1");
        EXPECT_EQ(ar1 >= 0, c.code_in == 0);
        EXPECT_EQ(ar1 >= 0 ? lines[ar1] : "", c.code_in == 0 ? " AR1  1         -.50000    " : "");
    }
}

TEST_F(GaussMarquardtTest, TooManyIterations) {
    // A negative tolerance never converges: the search ends in iteration 51
    // with the trial vector, which is the least-squares solution.
    for (int code_in : {0, -1}) {
        SCOPED_TRACE(code_in);
        zevro::reset_blocks();
        prepare(kAr1, shifted(kLh, -2.4), 4, 0);
        x_(1) = -0.1;
        run(-1.0, code_in);
        EXPECT_EQ(code_, zevro::kSearchTooManyIterations);
        EXPECT_EQ(it_, 51);
        EXPECT_NEAR(x_(1), -0.5857651245551603, 1e-9);
        EXPECT_GT(count_, 51);
        const auto lines = listing();
        const int at = find_record(lines, " TOO MANY ITERATIONS IN GAUSS-MARQUARDT");
        ASSERT_GE(at, 1);
        EXPECT_EQ(lines[at - 1], "");
        EXPECT_EQ(lines[at + 1], " THE PARAMETERS MAY NOT HAVE CONVERGED");
        EXPECT_EQ(lines[at + 2], "");
        EXPECT_EQ(count_records(lines, "  ITERATION, LAMBDA "), code_in == 0 ? 51 : 0);
        EXPECT_EQ(find_record(lines, " METHOD OF ESTIMATION") >= 0, code_in == 0);
    }
}

TEST_F(GaussMarquardtTest, QuietSearchWritesTheStoresButNoRecords) {
    prepare(kAirlineModel, logs(kAirline), 2, 0);
    x_(1) = -0.1;
    x_(2) = -0.1;
    run(1e-10, zevro::kSearchQuiet);
    EXPECT_EQ(code_, zevro::kSearchConverged);
    EXPECT_NEAR(STDERRS(1), 0.08134455, 2e-4);
    EXPECT_NEAR(STDERRS(2), 0.08558721, 2e-4);
    EXPECT_NEAR(dev_, 0.0369999985, 2e-7);
    const auto lines = listing();
    for (const char* absent : {"  ITERATION", "  F0 FP", " METHOD OF ESTIMATION", " MA1", " CORRELATIONS", " AIC "})
        EXPECT_EQ(find_record(lines, absent), -1) << absent;
}

// The unit-root fixing armed: an AR(1) fitted to the undifferenced log
// series drives phi towards -1 (R's ML: ar1 0.9997, R's CSS 0.963); from the fourth
// evaluation on RFIX turns it into a difference and the search ends with
// code 2, count 0 and the counts given back.
TEST_F(GaussMarquardtTest, UnitRootFixingChangesTheModel) {
    prepare(Orders{12, 1, 0, 0, 0, 0, 0}, logs(kAirline), 2, 0, true);
    ESTFLAGS.IURFIX = 1;
    zevro::AUTOSET.UBP = 0.96;
    SERIESBLK.NPRED = 5;
    x_(1) = -0.5;
    x_(2) = 5.0;
    run(1e-10);
    EXPECT_EQ(code_, zevro::kSearchModelChanged);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(ESTFLAGS.IFAIL, 1);
    EXPECT_EQ(zevro::DIFFSPEC.D, 1);
    EXPECT_EQ(MODELDIMS.P, 0);
    EXPECT_EQ(ESTSWITCH.NPARM, 0);
    EXPECT_EQ(SERIESBLK.NPRED, 5);
    EXPECT_EQ(MODELDIMS.IMEAN, 1);
    EXPECT_EQ(MODELDIMS.NREGCOL, 1);
    // The mean's new initial estimate (DIFRES on the differenced series)
    // moved to position 1 with the AR coefficient gone: the mean of the
    // first differences of the log series, (ln 432 - ln 112) / 143.
    EXPECT_NEAR(x_(1), (std::log(432.0) - std::log(112.0)) / 143.0, 1e-12);
    const auto lines = listing();
    EXPECT_GE(find_record(lines, " UNIT ROOT IN REGULAR AR PART: "), 0);
    EXPECT_EQ(find_record(lines, " METHOD OF ESTIMATION"), -1);
}

// A parameter the likelihood does not depend on refuses the series in the
// first iteration with the advice on initial missing observations; the run
// goes on. Here position 2 stands in for such a value: with IFILT 4 nothing
// reads it.
TEST_F(GaussMarquardtTest, SingularFirstStepRefusesTheSeries) {
    struct Case {
        int ninit;
        const char* number;
        const char* reason;
    };
    for (const Case& c : {Case{1, "   (MISSING INITIAL OBS.) NUMBER  1",
                               "THE LIKELIHOOD DOES NOT DEPEND ON PARAMETER NUMBER (MISSING INITIAL OBS.) 1"},
                          Case{0, "   NUMBER  2", "THE LIKELIHOOD DOES NOT DEPEND ON PARAMETER NUMBER 2"}}) {
        SCOPED_TRACE(c.ninit);
        test_support::TempFolder folder;
        zevro::reset_blocks();
        prepare(kAr1, shifted(kLh, -2.4), 4, 0);
        MODELDIMS.NINIT = c.ninit;
        ESTSWITCH.NPARM = 2;
        x_(1) = -0.1;
        x_(2) = 0.0;
        common::units().open_file(7, "LISTING.ZVR", false);
        std::string reason = zevro::refusal_reason([&] { run(1e-4); });
        EXPECT_EQ(reason, c.reason);
        common::units().close(7);
        std::vector<std::string> lines;
        std::string all = folder.read("LISTING.ZVR");
        for (std::size_t p = 0, q; p < all.size(); p = q + 1) {
            q = all.find('\n', p);
            if (q == std::string::npos) q = all.size();
            lines.push_back(all.substr(p, q - p));
        }
        const int at = find_record(lines, "   THE LIKELIHOOD DOES NOT ");
        ASSERT_GE(at, 0);
        EXPECT_EQ(count_records(lines, "   THE LIKELIHOOD DOES NOT "), 1);
        EXPECT_EQ(lines[at + 1], "   DEPEND ON PARAMETER ");
        EXPECT_EQ(lines[at + 2], c.number);
        const std::vector<std::string> advice = {
            "   THESE MISSING INITIAL OBS. ",          "   SHOULD BE ASSIGNED VALUES ACCORDING ",
            "   TO ADDITIONAL INFORMATION. IN ORDER ", "   TO SEE ITS EFFECT ON THE FILTER, THEY ",
            "   SHOULD BE ASSIGNED VERY BIG OF VERY ", "   SMALL VALUES. "};
        // The advice about missing initial observations comes only when there are some.
        if (c.ninit == 0) {
            EXPECT_EQ(find_record(lines, advice[0]), -1);
            continue;
        }
        ASSERT_GE(lines.size(), at + 3 + advice.size());
        for (std::size_t i = 0; i < advice.size(); ++i) EXPECT_EQ(lines[at + 3 + i], advice[i]);
    }
}

}  // namespace
