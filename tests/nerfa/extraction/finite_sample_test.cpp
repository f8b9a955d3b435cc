// ESTZOK: the component estimates on the finite series. Expected values: the
// numpy reference of tests/data/nerfa/extraction_reference.py (the two-sided
// filter nu = N / (theta theta) by FFT applied to the series extended by 3000
// exact forecasts and backcasts); the sum rule, the shift by a constant and
// the drift of a straight line from hand calculation.
#include "nerfa/extraction/finite_sample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/extraction/extraction_reference.hpp"

namespace nerfa {
namespace {

using nerfa_test::load;
using Series = common::Vec<double, 700>;
using Est = common::Vec<double, 625>;
using Fc = common::Vec<double, 60>;
using Num = common::Vec<double, 32>;

struct Estimation {
    Series x, y;
    Fc o, tfc, sfc;
    common::Vec<double, 40> phi, theta;
    int nphi = 0, ntheta = 0;
    Num ht, hs, hc;
    double c1 = 0, c2 = 0;
    Est trend, seas, trans;
    int nphis = 1, d = 1, bd = 1, fh = 0, iquot = 0;

    int run() {
        return ESTZOK(x, y, phi, nphi, theta, ntheta, ht, hs, hc, c1, c2, trend, seas, trans, nphis, d, bd, fh, o,
                      tfc, sfc, iquot);
    }
};

// The airline model of the reference with its series.
Estimation airline(const nerfa_test::Arrays& r, int s, int fh) {
    Estimation e;
    load(e.x, r.at("x"));
    load(e.y, r.at("y"));
    load(e.o, r.at("o"));
    load(e.phi, r.at("phi"));
    load(e.theta, r.at("theta"));
    e.nphi = static_cast<int>(r.at("phi").size());
    e.ntheta = static_cast<int>(r.at("theta").size());
    load(e.ht, r.at("ht"));
    load(e.hs, r.at("hs"));
    e.nphis = s;
    e.fh = fh;
    SERIESINFO.NZ = static_cast<int>(r.at("x").size()) - 40;
    COMPMODELS.NPHIT = 3;
    COMPMODELS.NPHIC = 1;
    return e;
}

TEST(NerfaFiniteSample, AirlineEstimatesAgainstTheTwoSidedFilterOnTheExtendedSeries) {
    for (auto [label, s, fh] : {std::tuple{"monthly", 12, 2}, std::tuple{"quarterly", 4, 1}}) {
        reset_blocks();
        const nerfa_test::Arrays r = nerfa_test::extraction_reference(label);
        Estimation e = airline(r, s, fh);
        const Series x0 = e.x, y0 = e.y;
        ASSERT_EQ(e.run(), 0);
        const std::vector<double>& ts = r.at("t");
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const int t = static_cast<int>(ts[i]);
            EXPECT_NEAR(e.trend(t), r.at("trend")[i], 1e-8) << label << " trend " << t;
            EXPECT_NEAR(e.seas(t), r.at("seasonal")[i], 1e-8) << label << " seasonal " << t;
        }
        const int nz = SERIESINFO.NZ;
        EXPECT_EQ(e.trans(nz + 1), 0.0);  // no transitory: nothing extended
        // The forecasts of the components for the first horizons are the estimates there.
        EXPECT_EQ(e.tfc(1), e.trend(nz + 1));
        EXPECT_EQ(e.sfc(fh), e.seas(nz + fh));
        EXPECT_EQ(e.trend(nz + fh + 1), 0.0);
        EXPECT_TRUE(e.x == x0 && e.y == y0);
    }
    // The values for the monthly series.
    reset_blocks();
    Estimation e = airline(nerfa_test::extraction_reference("monthly"), 12, 2);
    e.run();
    EXPECT_NEAR(e.trend(1), 5.011014087, 1e-8);
    EXPECT_NEAR(e.trend(62), 5.620144068, 1e-8);
    EXPECT_NEAR(e.seas(31), -0.082007056, 1e-8);
}

TEST(NerfaFiniteSample, FiltersThatAddUpToTheModelGiveEstimatesThatAddUpToTheSeries) {
    // The transitory slot takes theta(B) theta(F) - N_trend - N_seasonal.
    reset_blocks();
    const nerfa_test::Arrays r = nerfa_test::extraction_reference("monthly");
    Estimation e = airline(r, 12, 3);
    const std::vector<double>& th = r.at("theta");
    for (std::size_t j = 0; j < th.size(); ++j) {
        double g = 0.0;
        for (std::size_t i = 0; i + j < th.size(); ++i) g += th[i] * th[i + j];
        e.hc(static_cast<int>(j) + 1) = g - e.ht(static_cast<int>(j) + 1) - e.hs(static_cast<int>(j) + 1);
    }
    ASSERT_EQ(e.run(), 0);
    for (int t = 1; t <= SERIESINFO.NZ; ++t)
        EXPECT_NEAR(e.trend(t) + e.seas(t) + e.trans(t), e.x(t), 1e-10) << t;
}

TEST(NerfaFiniteSample, AStationaryModelPutsItsMeanIntoTheTrendCycleAlone) {
    // (1 - 0.5 B^4) x = (1 - 0.4 B) a with a seasonal numerator that has no
    // gain at frequency 0, 0.1 (1 - B^2)(1 - F^2): adding 5 to the series and
    // to every forecast and backcast adds 5 to the trend-cycle and its
    // forecasts and nothing to the seasonal, also where the filters read
    // forecasts beyond NZ + FH (FH 1; they read up to NZ + 5).
    auto make = [](double shift) {
        reset_blocks();
        Estimation e;
        SERIESINFO.NZ = 30;
        COMPMODELS.NPHIT = 2;
        COMPMODELS.NPHIC = 1;
        for (int t = 1; t <= 40; ++t) {
            e.x(t) = 3.0 + 0.4 * std::sin(1.7 * t) + 0.2 * std::cos(0.3 * t * t) + shift;
            e.y(t) = 2.5 + 0.3 * std::cos(1.1 * t) + shift;
        }
        for (int k = 1; k <= 59; ++k) e.o(k) = e.x(30 + std::min(k, 10)) + 0.01 * k;
        e.nphi = 5, e.ntheta = 2;
        e.phi(1) = 1.0, e.phi(5) = -0.5;
        e.theta(1) = 1.0, e.theta(2) = -0.4;
        e.hs(1) = 0.2, e.hs(3) = -0.1;
        e.ht(1) = 0.9, e.ht(2) = -0.3, e.ht(3) = 0.05;
        e.nphis = 5, e.d = 0, e.bd = 0, e.fh = 1;
        e.c1 = 0.7, e.c2 = -0.2;
        EXPECT_EQ(e.run(), 0);
        EXPECT_EQ(e.c1, 0.0);
        EXPECT_EQ(e.c2, 0.0);
        return e;
    };
    const Estimation a = make(0.0), b = make(5.0);
    for (int t = 1; t <= 31; ++t) {
        EXPECT_NEAR(b.trend(t) - a.trend(t), 5.0, 1e-10) << t;
        EXPECT_NEAR(b.seas(t), a.seas(t), 1e-10) << t;
    }
    for (int k = 1; k <= 59; ++k) {
        EXPECT_NEAR(b.tfc(k) - a.tfc(k), 5.0, 1e-10) << k;
        EXPECT_NEAR(b.sfc(k), a.sfc(k), 1e-10) << k;
    }
}

TEST(NerfaFiniteSample, TheTrendForecastsOfADifferencedModelWithMeanKeepTheDrift) {
    // x(t) = 2 + 0.3 t with (1 - B) x = 0.3 + (1 - 0.5 B) a: the trend-cycle
    // takes the whole filter (N = theta theta), so its estimate is the series
    // and its forecasts are the straight line at every horizon up to 59,
    // beyond FH too (hand calculation).
    reset_blocks();
    Estimation e;
    const int nz = 40;
    SERIESINFO.NZ = nz;
    COMPMODELS.NPHIT = 2;
    COMPMODELS.NPHIC = 1;
    for (int t = 1; t <= nz + 10; ++t) {
        e.x(t) = 2.0 + 0.3 * t;
        e.y(t) = 2.0 + 0.3 * (nz + 1 - t);
    }
    for (int k = 1; k <= 59; ++k) e.o(k) = 2.0 + 0.3 * (nz + k);
    e.nphi = 2, e.ntheta = 2;
    e.phi(1) = 1.0, e.phi(2) = -1.0;
    e.theta(1) = 1.0, e.theta(2) = -0.5;
    e.ht(1) = 1.25, e.ht(2) = -0.5;
    e.c1 = 0.3, e.c2 = -0.3;
    e.d = 1, e.bd = 0, e.fh = 3, e.nphis = 1;
    ASSERT_EQ(e.run(), 0);
    for (int t = 1; t <= nz + 3; ++t) EXPECT_NEAR(e.trend(t), 2.0 + 0.3 * t, 1e-10) << t;
    for (int k = 1; k <= 59; ++k) EXPECT_NEAR(e.tfc(k), 2.0 + 0.3 * (nz + k), 1e-10) << k;
    for (int k = 1; k <= 59; ++k) EXPECT_EQ(e.sfc(k), 0.0);
}

TEST(NerfaFiniteSample, AModelBeyondTheCapacitiesIsRejected) {
    reset_blocks();
    Estimation e;
    SERIESINFO.NZ = 60;
    e.nphi = 33, e.ntheta = 2;
    e.phi(1) = e.theta(1) = 1.0;
    EXPECT_EQ(e.run(), 1);
}

}  // namespace
}  // namespace nerfa
