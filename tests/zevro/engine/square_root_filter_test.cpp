// What belongs to the square-root filter alone; its likelihood, forecasts and
// interpolations are checked with the Kalman filter's in
// kalman_filter_test.cpp and forecasts_test.cpp, against the same references.
//
// Expected values: hand calculations (white noise has unit prediction
// variance and a zero prediction, so each residual is its observation); the
// listing texts of the Cholesky factorisation.
#include "zevro/engine/square_root_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/levels_model_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/forecasts.hpp"

namespace {

namespace ls = levels_support;
namespace ref = dense_reference;
using ref::Vector;
using zevro::MODELDIMS;
using zevro::WORKMAT;

class SquareRootFilterTest : public ::testing::Test {
protected:
    void SetUp() override { zevro::reset_blocks(); }
    test_support::ListingCapture cap_;
};

TEST_F(SquareRootFilterTest, WhiteNoiseResidualsAreTheObservations) {
    // r = 1 and no autoregressive part: U11 is 1 after every time update, with
    // (band 2) or without (band 1) a missing observation before it.
    const ls::Model m{1, 0, 0, 0, 0, 0, 0, {}};
    Vector y = ref::test_series(8);
    y[0] = ls::kMissing;
    y[4] = ls::kMissing;
    ls::load_levels(m, y, {}, 1);
    const ls::Pass p = ls::run(m);
    ASSERT_TRUE(p.ok);
    const std::vector<int> used = {2, 3, 4, 6, 7, 8};
    double ssq = 0.0;
    for (std::size_t k = 0; k < used.size(); ++k) {
        EXPECT_EQ(p.E(static_cast<int>(k) + 1), y[used[k] - 1]) << k;
        ssq += y[used[k] - 1] * y[used[k] - 1];
    }
    EXPECT_DOUBLE_EQ(p.F, ssq);
    EXPECT_EQ(p.S, 1.0);
}

TEST_F(SquareRootFilterTest, PassesItCannotRunAreRejected) {
    // Extra aggregation states: this filter carries none.
    const ls::Model m{1, 0, 0, 1, 0, 0, 0, {-0.5}};
    ls::load_levels(m, ref::test_series(10), {}, 1, 1);
    EXPECT_FALSE(ls::run(m).ok);

    // A starting covariance that is not positive definite: CHOLES reports it
    // and the factor cannot be used.
    zevro::reset_blocks();
    ls::load_levels({1, 0, 0, 0, 0, 1, 0, {0.5}}, ref::test_series(10), {}, 1);
    auto& P = zevro::ARMAPOLY.COV;
    P(1, 1) = P(2, 2) = 1.0;
    P(1, 2) = 2.0;
    common::Vec<double, 150> psi, gain, znew, rho;
    common::Vec<double, 625> E;
    common::Vec<double, 64> x;
    psi(1) = 1.0;
    psi(2) = 0.5;
    int nmiss = 0;
    double F = 0, FACT = 0, W = 0, S = 0;
    EXPECT_FALSE(zevro::FILRAC(psi, E, x, gain, znew, nmiss, 0, 0, 0, F, 0.0, FACT, W, rho, S));
    const std::vector<std::string> want = {" MATRIX U IS NOT POSITIVE DEFINITE", " PROBLEMS IN CHOLES"};
    EXPECT_EQ(cap_.listing(), want);

    // A zero variance of the first observation (a factor that CHOLES
    // completes with U11 = 0): the innovation cannot be standardised.
    zevro::reset_blocks();
    ls::load_levels({1, 0, 0, 0, 0, 0, 0, {}}, ref::test_series(10), {}, 1);
    P(1, 1) = 0.0;
    EXPECT_FALSE(zevro::FILRAC(psi, E, x, gain, znew, nmiss, 0, 0, 0, F, 0.0, FACT, W, rho, S));
}

TEST_F(SquareRootFilterTest, ForecastPassWithoutInterpolationKeepsTheRegressionBlock) {
    // INTERP 2 with forecasts: the block that the modelling path left in row
    // 1, column w0+1 ends in the leading position, no record is written.
    const ls::Model m{1, 0, 0, 1, 0, 0, 0, {-0.7}};
    Vector y = ref::test_series(20);
    y[9] = ls::kMissing;
    for (int ifilt : {1, 3}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        ls::load_levels(m, y, {Vector(20, 1.0)}, ifilt);
        for (int t = 21; t <= 23; ++t) zevro::REGMAT(t, 2) = 1.0;
        MODELDIMS.INTERP = 2;
        zevro::SERIESBLK.NPRED = 3;
        const int w0 = MODELDIMS.NSTATE + 1;
        for (int i = w0 + 1; i <= w0 + 3; ++i)
            for (int j = 1; j <= 4; ++j) WORKMAT(i, j) = 9.0;
        WORKMAT(1, w0 + 1) = 0.04;
        ASSERT_TRUE(ls::run(m, 2.5).ok);
        EXPECT_EQ(WORKMAT(1, 1), 0.04);
        for (int i = w0 + 1; i <= w0 + 3; ++i)
            for (int j = 1; j <= 4; ++j) EXPECT_EQ(WORKMAT(i, j), 9.0) << i << "," << j;
        EXPECT_GT(zevro::FCSTORE.FCSE(1), 0.0);
    }
}

}  // namespace
