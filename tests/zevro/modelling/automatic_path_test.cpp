// Stages of the automatic modelling path driven directly on a prepared
// series: the fall-back of the differencing identification on a series too
// short for it (with the differencing polynomial, the state dimension and the
// mean column rebuilt for D = BD = 1), and the stop on a series too short for
// the model at all.
//
// Expected values by hand: (1 - B)(1 - B^12) = 1 - B - B^12 + B^13; the mean
// column x solves x(t) - x(t-1) - x(t-12) + x(t-13) = 1 for t > 13 from
// x(1 .. 13) = 0, so x(14 .. 25) = 1, 2, ..., 12; for an AR(1) noise
// r = max(13 + 1, 0 + 1) = 14 (1 before the differencing was set).
// The records are those of the listing layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/refusal_reason.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"
#include "tests/zevro/modelling/path_fixture.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/automatic_path_state.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using automatic_path::AutomaticPath;
using automatic_path::Stage;

class AutomaticPathTest : public ::testing::Test, protected path_fixture::PathArguments {
protected:
    AutomaticPathTest() : PathArguments(2000, 3, 3) {}
    void SetUp() override {
        reset_blocks();
        // A monthly series of 13 values with a mean, AR(1) noise, the
        // differencing not yet chosen.
        std::vector<double> y;
        for (int t = 1; t <= 13; ++t) y.push_back(100.0 + t);
        estimation_test::prepare({12, 1, 0, 0, 0, 0, 0}, y, 2, 0, true);
        SERIESBLK.NPRED = OUTLIERS.NPREDOUT = 12;
        MODELDIMS.IOUT = 1;
        MODELDIMS.IESTIM = 1;
    }
};

TEST_F(AutomaticPathTest, TooFewObservationsForTheDifferencingTakeTheDefaultOrders) {
    // The fall-back records are written at any output level. IDIF 5: the
    // largest trial model (2,2,0)(0,1,0) leaves -1 - (-1) - 2 - 2 = -4
    // observations for its fit (the guard's rule by hand: n = 13 - 14, the
    // long autoregression capped at n - n/4 = -1 lags).
    MODELDIMS.IOUT = 0;
    idif_ = 5;
    test_support::ListingCapture capture;
    AutomaticPath p(args());
    const Stage next = automatic_path::differencing(p);
    const Lines lst = capture.listing();

    ASSERT_GE(lst.size(), 5u);
    EXPECT_EQ(Lines(lst.begin(), lst.begin() + 5),
              Lines({"", " TOO FEW OBSERVATIONS FOR", " AUTOMATIC IDENTIFICATION OF", " THE DIFFERENCING ORDERS.",
                     " IDIF CHANGED TO 2 USING DEFAULT VALUES."}));
    EXPECT_EQ(idif_, 2);
    EXPECT_EQ(next, Stage::outlier_feasibility);
    const DiffSpec& ds = DIFFSPEC;
    EXPECT_EQ(ds.D, 1);
    EXPECT_EQ(ds.BD, 1);
    EXPECT_EQ(ds.NDEG, 13);
    // The differencing polynomial and the state dimension of D = BD = 1.
    for (int k = 1; k <= 14; ++k) {
        const double want = (k == 1 || k == 14) ? 1.0 : (k == 2 || k == 13) ? -1.0 : 0.0;
        EXPECT_EQ(ds.COEF(k), want) << k;
    }
    EXPECT_EQ(MODELDIMS.NRDIM, 14);
    EXPECT_EQ(MODELDIMS.NSTATE, 14);
    // The mean column for the new differencing, over the forecast rows too.
    for (int t = 1; t <= 13; ++t) EXPECT_EQ(REGMAT(t, 2), 0.0) << t;
    for (int t = 14; t <= 25; ++t) EXPECT_EQ(REGMAT(t, 2), t - 13.0) << t;
}

TEST_F(AutomaticPathTest, ASeriesTooShortForTheModelIsRefused) {
    // NZ 13 against max(13 + 1, 0) + ICONCE 1 with D = BD = 1 and the
    // AR(1): no observation is left.
    DIFFSPEC.D = DIFFSPEC.BD = 1;
    DIFFSPEC.NDEG = 13;
    test_support::TempFolder dir;
    common::units().open_file(7, "LISTING", false);
    const std::string reason = refusal_reason([&] {
        AutomaticPath p(args());
        automatic_path::size_checks(p);
    });
    common::units().close(7);
    // The model needs more than max(13 + 1, 0) + 1 = 15 observations.
    EXPECT_EQ(reason, "TOO FEW OBSERVATIONS FOR ZEVRO: 13 OBSERVATIONS; THE MODEL NEEDS AT LEAST 16");
    EXPECT_EQ(test_support::lines_of(dir.read("LISTING")),
              Lines({"", " TOO FEW OBSERVATIONS FOR ZEVRO: ", " CHECK INPUT FILE."}));
}

}  // namespace
}  // namespace zevro
