// Starting state, starting-value weights and the columns of initial missing
// observations. Expected states are the continuation of the first d values
// under delta(B) x = 0, computed in the test by the recursion
// x(t) = -sum_i delta_i x(t - i) (a hand-checkable closed form is noted
// where there is one).
#include "zevro/engine/starting_values.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"

namespace {

using common::Vec;
using zevro::DIFFSPEC;
using zevro::MISSREG;
using zevro::MODELDIMS;
using zevro::REGMAT;
using zevro::WORKMAT;

constexpr double kMiss = -99999.0;

// Continuation of start(1 .. d) under delta(B) x = 0; element t is x(t).
std::vector<double> continuation(const std::vector<double>& delta, std::vector<double> start, int upto) {
    const int d = static_cast<int>(delta.size()) - 1;
    std::vector<double> x(1, 0.0);
    x.insert(x.end(), start.begin(), start.end());
    for (int t = d + 1; t <= upto; ++t) {
        double v = 0.0;
        for (int i = 1; i <= d; ++i) v -= delta[i] * x[t - i];
        x.push_back(v);
    }
    return x;
}

class StartingValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        zevro::ESTSWITCH.IFILT = 3;
        DIFFSPEC.WORK.fill(99.0);
        x_.fill(0.0);
    }
    static void model(const std::vector<double>& delta, int r, int nz) {
        for (std::size_t i = 0; i < delta.size(); ++i) DIFFSPEC.COEF(static_cast<int>(i) + 1) = delta[i];
        DIFFSPEC.NDEG = static_cast<int>(delta.size()) - 1;
        MODELDIMS.NRDIM = r;
        MODELDIMS.NZ = nz;
        MODELDIMS.NZEFF = nz - DIFFSPEC.NDEG;
    }
    static void series(const std::vector<double>& y) {
        for (std::size_t i = 0; i < y.size(); ++i) REGMAT(static_cast<int>(i) + 1, 1) = y[i];
    }
    static void expect_state(const std::vector<double>& want) {
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(DIFFSPEC.WORK(static_cast<int>(k) + 1), want[k], 1e-12) << "state " << k + 1;
    }
    Vec<double, 64> x_;
};

const std::vector<double> kCubic = {1, -1, -1, 1};  // (1 - B)(1 - B^2)

TEST_F(StartingValuesTest, NothingForTheFastRecursion) {
    model({1, -1}, 3, 10);
    series({4, 5, 6});
    for (int ifilt : {2, 4}) {
        zevro::ESTSWITCH.IFILT = ifilt;
        zevro::VALIN(x_, 0);
        EXPECT_EQ(DIFFSPEC.WORK(1), 99.0);
        EXPECT_EQ(REGMAT(1, 2), 0.0);
    }
}

TEST_F(StartingValuesTest, LaterEvaluationWithoutRegressionKeepsTheFirstState) {
    model({1, -1}, 3, 10);
    series({4, 5, 6});
    zevro::VALIN(x_, 1);
    EXPECT_EQ(DIFFSPEC.WORK(1), 99.0);
    zevro::VALIN(x_, 0);
    expect_state({4, 4, 4});
}

TEST_F(StartingValuesTest, NoDifferencing) {
    model({1}, 3, 10);
    series({4, 5, 6});
    zevro::VALIN(x_, 0);
    expect_state({0, 0, 0});
    EXPECT_EQ(DIFFSPEC.WORK(4), 99.0);
    for (int j = 2; j <= 6; ++j) EXPECT_EQ(REGMAT(1, j), 0.0);
}

TEST_F(StartingValuesTest, FirstDifferenceCarriesTheFirstObservation) {
    // delta = 1 - B, r = 3: every weight is 1, so each state entry is y(1)
    // less its regression effect: 10 - 0.5 * 4 = 8. One ARMA parameter comes
    // first in x, the regression coefficient second. Weights: columns
    // nr + nm + 1 + m = 2 + m.
    model({1, -1}, 3, 10);
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NPBP = 1;
    series({10, 11});
    REGMAT(1, 2) = 4;
    x_(1) = -0.3;
    x_(2) = 0.5;
    zevro::VALIN(x_, 0);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(REGMAT(1, 2 + m), 1.0) << m;
    expect_state({8, 8, 8});

    // The regression count saved by the search widens the offset of the weights.
    zevro::SERIESID.NREGSAVE = 3;
    zevro::VALIN(x_, 0);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(REGMAT(1, 4 + m), 1.0) << m;
}

TEST_F(StartingValuesTest, SecondDifferenceContinuesTheLine) {
    // delta = (1 - B)^2: e_1(t) = 2 - t, e_2(t) = t - 1, so weight (1, m) = -m
    // and weight (2, m) = m + 1; through (1, 3) and (2, 5) the state is the
    // line 3 + 2(t - 1) at t = 2 + m, that is 2m + 5.
    model({1, -2, 1}, 4, 10);
    series({3, 5});
    zevro::VALIN(x_, 0);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(REGMAT(1, 1 + m), -m);
        EXPECT_EQ(REGMAT(2, 1 + m), m + 1);
    }
    expect_state({7, 9, 11, 13});
}

TEST_F(StartingValuesTest, StartingValuesOfInitialMissingObservations) {
    struct Case {
        const char* what;
        std::vector<double> y;      // the first three observations
        std::vector<double> filled; // with the starting values (hand)
        std::vector<int> params;    // expected parameter values, in order
    };
    const Case cases[] = {
        {"first missing: the next present value", {kMiss, 4, 6}, {4, 4, 6}, {4}},
        {"interior: the mean of its neighbours", {2, kMiss, 6}, {2, 4, 6}, {4}},
        {"a leading run: the next present value", {kMiss, kMiss, 6}, {6, 6, 6}, {6, 6}},
        {"missing before and after a value", {kMiss, 4, kMiss}, {4, 4, 6}, {4, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        model(kCubic, 3, 10);
        std::vector<double> y = k.y;
        for (int t = 4; t <= 10; ++t) y.push_back(2.0 * t);
        series(y);
        const int nm = static_cast<int>(k.params.size());
        MODELDIMS.NINIT = nm;
        zevro::ESTSWITCH.NPARM = nm;  // no ARMA parameters: the values are x(1 .. nm)
        zevro::VALIN(x_, 0);
        for (int c = 1; c <= nm; ++c) EXPECT_EQ(x_(c), k.params[c - 1]) << c;
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(REGMAT(t, 1), k.y[t - 1]) << t;
        const auto want = continuation(kCubic, k.filled, 6);
        expect_state({want[4], want[5], want[6]});
    }
}

TEST_F(StartingValuesTest, NoPresentValueAfterAnInitialMissingObservation) {
    // The scan for the next present value runs to d + NZEFF = 3 here.
    model(kCubic, 3, 3);
    series({2, 4, kMiss});
    MODELDIMS.NINIT = 1;
    zevro::ESTSWITCH.NPARM = 1;
    x_(1) = 0.7;
    zevro::VALIN(x_, 0);
    EXPECT_EQ(x_(1), 0.7);
    EXPECT_EQ(REGMAT(3, 1), kMiss);
}

TEST_F(StartingValuesTest, LaterEvaluationsUseTheParameters) {
    model(kCubic, 3, 10);
    series({2, kMiss, 6});
    MODELDIMS.NINIT = 1;
    MODELDIMS.NPBP = 1;
    zevro::ESTSWITCH.NPARM = 2;  // one AR coefficient, then the missing value
    x_(1) = -0.4;
    x_(2) = 5;
    zevro::VALIN(x_, 0);  // weights and a starting value 4 into x(2)
    EXPECT_EQ(x_(2), 4.0);
    x_(2) = 5;
    zevro::VALIN(x_, 7);
    EXPECT_EQ(x_(2), 5.0);
    EXPECT_EQ(REGMAT(2, 1), kMiss);
    const auto want = continuation(kCubic, {2, 5, 6}, 6);
    expect_state({want[4], want[5], want[6]});
}

TEST_F(StartingValuesTest, ConcentratedInitialMissingObservationsStayInPlace) {
    // With the initial missing observations concentrated out, observation 2
    // counts as 0 in the state; the estimate that the concentrated regression
    // left in column 1 is still there afterwards, for the passes that read it.
    for (double entry : {4.5, kMiss}) {
        SCOPED_TRACE(entry);
        SetUp();
        model(kCubic, 3, 10);
        series({2, entry, 6});
        MODELDIMS.ICONCE = 1;
        MISSREG.IMISSMAP(2) = 1;
        zevro::VALIN(x_, 0);
        EXPECT_EQ(REGMAT(2, 1), entry);
        const auto want = continuation(kCubic, {2, 0, 6}, 6);
        expect_state({want[4], want[5], want[6]});
    }
}

TEST_F(StartingValuesTest, AggregationStartsFromTheUnderlyingValuesOfTheSpan) {
    // One extra state, d = 3, r = 3: NSTATE = 4. Each observation of the span
    // is the sum of the underlying values z(t-1), z(t) that exist, so the
    // span y = (2, 4, 6) fixes z = (2, 4 - 2, 6 - 2) = (2, 2, 4) (hand); state
    // k is the continuation of z at time d - 1 + k. An initial missing
    // observation counts as 0: y = (2, -, 6) gives z = (2, 0, 6).
    // Where this comes from: the dense reference of the interpolation test
    // (tests/zevro/modelling/skipped_interpolation_test.cpp) defines the span
    // so, as the interpolation's de-aggregation of the span does; a state
    // built from the aggregates (2, 4, 6) themselves put the interpolated
    // values there off the reference by up to 6 (d 2, s 1 and d 3, s 2 of
    // PresentValuesOfTheInitialSpanAreSumsOfUnderlyingValues).
    model(kCubic, 3, 10);
    MODELDIMS.NXSTATE = 1;
    series({2, 4, 6});
    zevro::VALIN(x_, 0);
    EXPECT_EQ(MODELDIMS.NSTATE, 4);
    const auto all = continuation(kCubic, {2, 2, 4}, 6);
    expect_state({all[3], all[4], all[5], all[6]});
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(REGMAT(t, 1), 2.0 * t) << "the series is left as it was";

    // By the MISSREG map without regression columns, by the copy kept in
    // SERIESID with them.
    MISSREG.IMISSMAP(2) = 1;
    zevro::VALIN(x_, 0);
    const auto want = continuation(kCubic, {2, 0, 6}, 6);
    expect_state({want[3], want[4], want[5], want[6]});
    MODELDIMS.NREGCOL = 1;
    zevro::VALIN(x_, 0);
    expect_state({all[3], all[4], all[5], all[6]});  // the copy is empty: nothing excluded
    zevro::SERIESID.IMISSMAPCOPY(2) = 1;
    zevro::VALIN(x_, 0);
    expect_state({want[3], want[4], want[5], want[6]});

    // As many extra states as the degree: the span lies inside the first
    // aggregate, y(3) = z(1) + z(2) + z(3), so z = (2, 0, 6 - 0 - 2) (hand),
    // and the filter's state starts at z(1): entry k is the continuation at
    // time k. (A zero state here left the present values unused: for
    // (1 - B) z = (1 + 0.3B) a, s = 1 and y(1) present the reference gives
    // z(1) = y(1) where the zero state gave 0; case d 1, s 1 of the test
    // named above.)
    MODELDIMS.NXSTATE = 3;
    zevro::VALIN(x_, 0);
    EXPECT_EQ(MODELDIMS.NSTATE, 6);
    const auto inside = continuation(kCubic, {2, 0, 4}, 6);
    expect_state({inside[1], inside[2], inside[3], inside[4], inside[5], inside[6]});
}

TEST_F(StartingValuesTest, RegressionColumnsOfInitialMissingObservations) {
    // (1 - B)^2, observation 2 missing (its column is 3 = nreg + 1 + 1), one
    // regressor X(t) = t^2 in column 2, 8 observations and 2 forecasts.
    // Indicator of observation 2: e_2(t) = t - 1. Basis: e_1(t) = 2 - t,
    // e_2(t) = t - 1. Regressor less its initial-span part:
    // t^2 - (2 - t) * 1 - (t - 1) * 4 = (t - 1)(t - 2), in column 4.
    model({1, -2, 1}, 3, 8);
    zevro::SERIESBLK.NPRED = 2;
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NINIT = 1;
    MISSREG.IMISSMAP(2) = 1;
    for (int t = 1; t <= 11; ++t) REGMAT(t, 2) = t * t;
    REGMAT(11, 3) = REGMAT(11, 4) = 55.0;
    zevro::GENREG();
    for (int t = 1; t <= 10; ++t) {
        EXPECT_EQ(REGMAT(t, 3), t - 1) << t;
        EXPECT_EQ(WORKMAT(t, 1), 2 - t) << t;
        EXPECT_EQ(WORKMAT(t, 2), t - 1) << t;
        if (t > 2) {
            EXPECT_EQ(REGMAT(t, 4), (t - 1) * (t - 2)) << t;
        }
    }
    EXPECT_EQ(REGMAT(11, 3), 55.0);
    EXPECT_EQ(REGMAT(11, 4), 55.0);

    // No initial missing observation: the regressor column follows at once.
    zevro::reset_blocks();
    model({1, -1}, 3, 5);
    MODELDIMS.NREGCOL = 1;
    for (int t = 1; t <= 5; ++t) REGMAT(t, 2) = 3 * t;
    zevro::GENREG();
    for (int t = 2; t <= 5; ++t) EXPECT_EQ(REGMAT(t, 3), 3 * t - 3) << t;
}

TEST_F(StartingValuesTest, AggregationCarriesTheInitialMissingValuesThroughTheSpan) {
    // A present observation of the span fixes z(t) = y(t) - z(t-1) - ... -
    // z(t-min(s, t-1)), so the indicator column of an initial missing value
    // theta holds at such a t minus the sum of its entries at t-1 .. t-min(s,
    // t-1) (hand, from the z(t) written out below; the same loadings as in
    // the dense reference of tests/zevro/modelling/skipped_interpolation_
    // test.cpp). After the span each column continues under delta(B).
    struct Case {
        const char* what;
        std::vector<double> delta;
        int s;
        std::vector<int> map;                     // MISSREG map over the span
        std::vector<std::vector<double>> columns; // the indicator columns over the span
    };
    const Case cases[] = {
        // z1 = theta, z2 = y2 - theta, z3 = y3 - y2 + theta.
        {"d 3, s 1, y1 missing", kCubic, 1, {1, 0, 0}, {{1, -1, 1}}},
        // z3 = theta; z1 and z2 do not depend on it.
        {"d 3, s 1, y3 missing", kCubic, 1, {0, 0, 1}, {{0, 0, 1}}},
        // z1 = theta1, z2 = theta2, z3 = y3 - theta2.
        {"d 3, s 1, y1 y2 missing", kCubic, 1, {1, 2, 0}, {{1, 0, 0}, {0, 1, -1}}},
        // z2 = y2 - theta, z3 = y3 - z2 - z1 = y3 - y2 + theta - theta.
        {"d 3, s 2, y1 missing", kCubic, 2, {1, 0, 0}, {{1, -1, 0}}},
        // As many extra states as the degree: z2 = y2 - theta.
        {"d 2, s 2, y1 missing", {1, -2, 1}, 2, {1, 0}, {{1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        model(c.delta, 3, 7);
        const int d = DIFFSPEC.NDEG;
        const int nm = static_cast<int>(c.columns.size());
        MODELDIMS.NXSTATE = c.s;
        MODELDIMS.NINIT = nm;
        for (int t = 1; t <= d; ++t) MISSREG.IMISSMAP(t) = c.map[t - 1];
        zevro::GENREG();
        for (int k = 1; k <= nm; ++k) {
            const auto want = continuation(c.delta, c.columns[k - 1], 7);
            for (int t = 1; t <= 7; ++t) EXPECT_EQ(REGMAT(t, 1 + k), want[t]) << "column " << k << ", t " << t;
        }
    }
}

TEST_F(StartingValuesTest, FlagmiRunsOverTheSavedForecastSpan) {
    // Rows d + 1 .. NZEFF + d + the forecast count saved by the search; the
    // regressor columns are not rebuilt.
    model({1, -1}, 3, 6);  // NZEFF = 5
    zevro::SERIESID.NPREDSAVE = 2;
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NINIT = 1;
    MISSREG.IMISSMAP(1) = 1;
    REGMAT(5, 4) = 33.0;
    REGMAT(9, 3) = 44.0;
    zevro::FLAGMI();
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(REGMAT(t, 3), 1.0) << t;
        EXPECT_EQ(WORKMAT(t, 1), 1.0) << t;
    }
    EXPECT_EQ(REGMAT(9, 3), 44.0);
    EXPECT_EQ(REGMAT(5, 4), 33.0);
}

}  // namespace
