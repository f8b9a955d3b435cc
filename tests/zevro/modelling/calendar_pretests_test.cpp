// The decision rules of the trading-day and mean pretests, and the pretest
// stage on a real series.
#include "zevro/modelling/calendar_pretests.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/easter.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/trading_day.hpp"

namespace zevro {
namespace {

bool decide(std::vector<double> t, double T, bool first, int rsa) {
    return trading_day_significant(common::VecRef<const double>(t.data(), static_cast<int>(t.size())), T, first, rsa);
}

TEST(TradingDayPretest, DecisionTable) {
    struct Case { std::vector<double> t; double T; bool first; int rsa; bool kept; };
    // Expected values worked out by hand from the rule: one |t| >= T keeps the
    // set; with RSA > 0 on the first call a set of six needs the significant
    // value before the last one at 2.0 or more (2.25 for seven).
    const Case cases[] = {
        {{2.5, 1.0, 2.1, 0.3, 0.2, 0.1}, 1.96, true, 1, true},     // 2.5 then 2.1: 2.5 >= 2.0
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, true, 1, false},    // one significant value only
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, true, 0, true},     // without RSA one is enough
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, false, 1, true},    // the second call has no extra rule
        {{1.99, 2.1, 0, 0, 0, 0}, 1.96, true, 1, false},           // 1.99 < 2.0
        {{2.0, 2.1, 0, 0, 0, 0}, 1.96, true, 1, true},             // 2.0 is enough
        {{2.2, 2.5, 0, 0, 0, 0, 0}, 1.96, true, 1, false},         // seven: 2.2 < 2.25
        {{2.25, 2.5, 0, 0, 0, 0, 0}, 1.96, true, 1, true},
        {{-1.96}, 1.96, true, 1, true},                            // equality is significant; sign ignored
        {{1.95}, 1.96, true, 1, false},
        {{1.7}, 1.6, false, 1, true},                              // second call: T 1.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.t));
        EXPECT_EQ(decide(c.t, c.T, c.first, c.rsa), c.kept);
    }
}

TEST(MeanPretest, DecisionTable) {
    struct Case { bool have_t, first; double t; int idif, iatip, im; bool remove, keep, removed, added; };
    // By hand from the rules of the first call (T 1.96) and the second (T 1.6).
    const Case cases[] = {
        {false, true, 0.0, 3, 1, 0, true, false, false, false},   // no t-values: the test column goes
        {false, true, 0.0, 3, 1, 1, false, true, false, false},   // ... and the model's mean stays
        {true, false, 0.49, 3, 0, 1, true, false, true, false},   // second call, |t| < 0.5: removed
        {true, false, 0.49, 3, 0, 0, true, false, false, false},  // ... without report when not in the model
        {true, false, 0.49, 2, 0, 1, false, true, false, false},  // IDIF 2 keeps the user's mean
        {true, true, 5.0, 3, 1, 0, true, false, false, false},    // first call never adds a mean
        {true, true, 1.95, 3, 1, 1, true, false, true, false},    // first call, |t| < T with IDIF 3 and IATIP 1
        {true, true, 1.96, 3, 1, 1, false, true, false, false},   // |t| at T stays
        {true, true, 1.0, 3, 0, 1, false, true, false, false},    // without outlier detection it stays
        {true, false, 1.96, 3, 0, 0, false, true, false, true},   // second call, |t| at 1.96: added
        {true, false, 1.95, 3, 0, 0, true, false, false, false},  // just below: the test column goes
        {true, false, 2.5, 3, 0, 1, false, true, false, false},   // already in the model: no report
    };
    for (const Case& c : cases) {
        const MeanDecision d = mean_decision(c.have_t, c.first, c.t, c.idif, c.iatip, c.im, c.first ? 1.96 : 1.6);
        SCOPED_TRACE(testing::Message() << "t " << c.t << " first " << c.first << " im " << c.im);
        EXPECT_EQ(d.remove, c.remove);
        EXPECT_EQ(d.keep, c.keep);
        EXPECT_EQ(d.report_removed, c.removed);
        EXPECT_EQ(d.report_added, c.added);
    }
}

// The pretest stage on the log airline series, 1949-01 .. 1960-12, in the
// airline model at theta = -0.40, Theta = -0.56 with the mean (column 2), the
// one-column trading-day regressor (column 3) and the Easter regressor with an
// 8-day window (column 4). The series is moved to a known truth: the log
// airline series less -0.0025 x trading day (near its own estimate, -0.00248,
// so the trading-day effect vanishes) plus 0.03 x Easter.
// Expected t-values from R 4.2: arima(y2, order = c(0,1,1), seasonal =
// c(0,1,1), xreg = cbind(mean, td, east), fixed = c(-0.40, -0.56, NA, NA, NA),
// transform.pars = FALSE, method = "ML"), coef / sqrt(diag(var.coef)), with td
// and east built independently in R from the weekday calendar and the Easter
// dates of 1949-1960: mean -0.218, trading day 0.033, Easter 4.877. The
// divisor of the residual variance differs a little between R and the GLS
// pass here, hence the tolerances.
TEST(CalendarPretests, NonSignificantTradingDayBlockLeavesWithItsRecords) {
    reset_blocks();
    test_support::ListingCapture capture;
    const std::vector<double> logs = estimation_test::logs(estimation_test::kAirline);
    estimation_test::prepare({12, 0, 0, 1, 1, 1, 1}, logs, 2, 0, true);
    ModelDims& md = MODELDIMS;
    int year = 1949, period = 1, n = md.NZ, imean = 1, ireg = 0, itrad = 1, nser = 0, ucol = 0, mq = 12, diffin = 0;
    TRADE(year, period, n, imean, ireg, itrad, nser, ucol, mq, diffin);
    ireg = 1;
    int idur = 8, outsw = 0;
    EAST(year, period, n, imean, ireg, idur, outsw, mq, diffin);
    // The calendar columns against the ones built in R (January 1949: 21
    // working days, 10 weekend days; Easter 1949 on 17 April, 1951 on
    // 25 March, both more than 8 days into the month).
    EXPECT_EQ(REGMAT(1, 3), -4.0);
    EXPECT_EQ(REGMAT(3, 3), 3.0);
    EXPECT_EQ(REGMAT(4, 3), -1.5);
    EXPECT_EQ(REGMAT(3, 4), -0.5);
    EXPECT_EQ(REGMAT(4, 4), 0.5);
    EXPECT_EQ(REGMAT(27, 4), 0.5);
    EXPECT_EQ(REGMAT(28, 4), -0.5);
    std::vector<double> easter(n);
    for (int t = 1; t <= n; ++t) {
        easter[t - 1] = REGMAT(t, 4);
        REGMAT(t, 1) = SERIESBLK.XWORK(t) = logs[t - 1] + 0.0025 * REGMAT(t, 3) + 0.03 * REGMAT(t, 4);
    }
    md.NREGCOL = 3, md.ICONCE = 3, md.IREG = 2, md.ITRAD = 1, md.IEAST = 1;
    md.ITDTEST = 1, md.IEATEST = 1;
    OUTLIERS.NREGBEFORE = 2;
    common::Vec<double, 64> X;
    common::Vec<double, 625> RES;
    X(1) = -0.40, X(2) = -0.56;
    calendar_mean_pretests(X.ref(), RES.ref(), 0, 0, 0, 1);

    EXPECT_NEAR(ESTSTATS.TVM, -0.218, 0.02);
    EXPECT_NEAR(TVALUES(2), 0.033, 0.02);
    EXPECT_NEAR(TVALUES(3), 4.877, 0.1);
    // The trading-day block has gone; Easter kept and now in column 3.
    EXPECT_EQ(md.ITRAD, 0);
    EXPECT_EQ(md.ITDTEST, 0);
    EXPECT_EQ(md.IEAST, 1);
    EXPECT_EQ(md.IEATEST, 1);
    EXPECT_EQ(md.NREGCOL, 2);
    EXPECT_EQ(md.ICONCE, 2);
    EXPECT_EQ(md.IREG, 1);
    EXPECT_EQ(OUTLIERS.NREGBEFORE, 1);
    EXPECT_EQ(md.IMEAN, 1);
    for (int t = 1; t <= n; ++t) ASSERT_EQ(REGMAT(t, 3), easter[t - 1]) << t;
    // Records of the full listing: (/,A) per message, the texts as listed.
    const std::vector<std::string> expected = {"", " TRADING DAY CORRECTION IS NOT SIGNIFICANT: ",
                                               " ITRAD CHANGED TO 0 ", "", " EASTER CORRECTION IS SIGNIFICANT. "};
    EXPECT_EQ(capture.listing(), expected);
}

}  // namespace
}  // namespace zevro
