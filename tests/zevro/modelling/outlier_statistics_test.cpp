// Outlier statistics and regressors: residuals at observation positions, the
// robust scale, the test filters, the candidate search with its ties, and the
// regression variables of the four types.
//
// Independent references:
//   - R 4.x mad(e, constant = 1.483) for the scale;
//   - R ARMAtoMA for the filter and response weights, with the polynomials of
//     the model phi = 1 - 0.5B, delta = 1 - B, theta = 1 - 0.3B (X = (-0.5,
//     -0.3) in the 1 + cB form): phi delta = 1 - 1.5B + 0.5B^2, so
//       AO: c(1, ARMAtoMA(ar = 0.3, ma = c(-1.5, 0.5), 11))
//       LS: c(1, ARMAtoMA(ar = c(1.3, -0.3), ma = c(-1.5, 0.5), 11))
//       TC: c(1, ARMAtoMA(ar = c(1.0, -0.21), ma = c(-1.5, 0.5), 11))
//       IO: c(1, ARMAtoMA(ar = c(1.5, -0.5), ma = -0.3, 11));
//   - a numpy scan written from the definitions (lambda = |sum_j w(j-t) e_j|
//     over the present residuals j >= max(t, d+1), divided by sigma times the
//     root of the sum of their squared weights) for the full candidate search;
//   - hand calculations for white noise with d = 0, where the filters are
//     AO (1, 0, ...), LS all ones and TC DELTATC^k.
#include "zevro/modelling/outlier_statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
constexpr double M = -99999.0;

const std::vector<double> kAoWeights = {1, -1.2, 0.14000000000000001, 0.042000000000000003, 0.0126,
                                        0.0037799999999999999, 0.001134, 0.00034019999999999998, 0.00010206,
                                        3.0617999999999997e-05, 9.1853999999999985e-06, 2.7556199999999996e-06};
const std::vector<double> kLsWeights = {1, -0.19999999999999996, -0.059999999999999942, -0.017999999999999947,
                                        -0.00539999999999995, -0.0016199999999999513, -0.00048599999999995197,
                                        -0.00014579999999995226, -4.3739999999952361e-05, -1.3121999999952391e-05,
                                        -3.9365999999524007e-06, -1.180979999952404e-06};
const std::vector<double> kTcWeights = {1, -0.5, -0.20999999999999999, -0.105, -0.060900000000000003,
                                        -0.03885000000000001, -0.026061000000000008, -0.017902500000000005,
                                        -0.012429690000000004, -0.0086701650000000022, -0.0060599301000000012,
                                        -0.0042391954500000002};
const std::vector<double> kIoWeights = {1, 1.2, 1.2999999999999998, 1.3499999999999996, 1.3749999999999996,
                                        1.3874999999999993, 1.3937499999999992, 1.3968749999999992,
                                        1.3984374999999991, 1.3992187499999991, 1.3996093749999989,
                                        1.3998046874999988};

class OutlierStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 12;
        DIFFSPEC.COEF(1) = 1.0;
        OUTLOPTS.DELTATC = 0.7;
        AUTOSET.AIO = 0;
    }
    // White noise, no differencing, NZ observations.
    void white_noise(int nz) {
        MODELDIMS.NZ = nz;
        MODELDIMS.NRDIM = 1;
        OUTLOPTS.INT1 = 1;
        OUTLOPTS.INT2 = nz;
    }
    // The model (1 - 0.5B)(1 - B) y = (1 - 0.3B) e over NZ observations.
    void arima111(int nz) {
        ModelDims& md = MODELDIMS;
        md.NZ = nz;
        md.P = md.Q = 1;
        md.NPBP = md.NQBQ = 1;
        md.NARDEG = md.NMADEG = 1;
        DIFFSPEC.D = 1;
        DIFFSPEC.NDEG = 1;
        DIFFSPEC.COEF(2) = -1.0;
        x_(1) = -0.5;
        x_(2) = -0.3;
        OUTLOPTS.INT1 = 1;
        OUTLOPTS.INT2 = nz;
    }
    void residuals(const std::vector<double>& e) {
        for (std::size_t i = 0; i < e.size(); ++i) e_(static_cast<int>(i) + 1) = e[i];
    }
    // The scale, then the filters (the scale uses WA as scratch), then the
    // statistics, as the search runs them.
    OutlierCandidate candidate() {
        double sigma = 0, S = 0;
        int m = 0;
        outlier_scale(e_, sigma, S, m);
        outlier_filters(x_, 64);
        return outlier_candidate(e_, sigma, S, m);
    }

    common::Vec<double, 64> x_;
    common::Vec<double, 625> e_;
    test_support::ListingCapture capture_;
};

TEST_F(OutlierStatisticsTest, ScaleIsTheMedianAbsoluteDeviationOfThePresentResiduals) {
    // d = 1: position 1 and the missing residual at 5 stay out.
    arima111(9);
    residuals({0.0, 0.3, -1.2, 2.5, M, 0.7, -0.4, 1.1, -2.0});
    double sigma = 0, S = 0;
    int m = 0;
    outlier_scale(e_, sigma, S, m);
    EXPECT_EQ(m, 7);
    // R: mad(c(0.3,-1.2,2.5,0.7,-0.4,1.1,-2.0), constant = 1.483)
    EXPECT_NEAR(sigma, 1.1864000000000001, 1e-15);
    EXPECT_TRUE(capture_.listing().empty());
}

// The scale takes its medians by selection: it must be, to the bit, the
// scale from fully sorted copies (std::sort, then the middle value or the
// mean of the two middle values, as MDIAN takes it). Odd and even counts,
// ties, zeros of both signs, a missing residual, and a NaN (left to the sort).
TEST_F(OutlierStatisticsTest, ScaleBySelectionIsTheScaleOfTheSortedResiduals) {
    auto sorted_median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2.0;
    };
    std::vector<std::vector<double>> cases = {
        {1.5},
        {0.4, -0.2},
        {3.0, -1.0, 2.0, 2.0, -1.0, 0.0, -0.0},
        {0.0, -0.0, 0.0, -0.0, 1.0, -1.0},
        {2.0, M, -3.5, 0.25, 0.25, 7.0, -0.125, 1e-3},
    };
    std::vector<double> wave;
    for (int t = 1; t <= 143; ++t) wave.push_back(std::sin(0.7 * t * t) * (1.0 + 0.01 * t));
    cases.push_back(wave);
    wave.pop_back();
    cases.push_back(wave);
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.size() << " residuals");
        white_noise(static_cast<int>(e.size()));
        residuals(e);
        std::vector<double> present;
        for (double v : e)
            if (v != M) present.push_back(v);
        const double med = sorted_median(present);
        for (double& v : present) v = std::abs(v - med);
        const double want = std::max(1.483 * sorted_median(present), 0.0);
        double sigma = 0, S = 0;
        int m = 0;
        outlier_scale(e_, sigma, S, m);
        EXPECT_EQ(m, static_cast<int>(present.size()));
        EXPECT_EQ(sigma, want < 1e-15 ? 1e-5 : want);
    }
    // A NaN takes the sorting path; its scale is what MDIAN gives.
    white_noise(5);
    residuals({1.0, std::nan(""), -2.0, 0.5, 3.0});
    std::vector<double> copy = {1.0, std::nan(""), -2.0, 0.5, 3.0};
    common::Vec<double, 8> a;
    for (int i = 1; i <= 5; ++i) a(i) = copy[i - 1];
    double med = 0, mad = 0;
    MDIAN(a.ref(), 5, med);
    for (int i = 1; i <= 5; ++i) a(i) = std::abs(a(i) - med);
    MDIAN(a.ref(), 5, mad);
    double sigma = 0, S = 0;
    int m = 0;
    outlier_scale(e_, sigma, S, m);
    const double want = 1.483 * mad;
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(sigma));
    } else {
        EXPECT_EQ(sigma, want < 1e-15 ? 1e-5 : want);
    }
}

TEST_F(OutlierStatisticsTest, ScaleOfIdenticalResidualsIsRaisedToTheFloor) {
    white_noise(5);
    residuals({2.0, 2.0, 2.0, 2.0, 2.0});
    double sigma = 0, S = 0;
    int m = 0;
    outlier_scale(e_, sigma, S, m);
    EXPECT_EQ(sigma, 1e-5);
}

TEST_F(OutlierStatisticsTest, OmitOneScaleNeedsTheFirstDateBeyondTheInitialSpan) {
    arima111(9);
    residuals({0.0, 0.3, -1.2, 2.5, M, 0.7, -0.4, 1.1, -2.0});
    double sigma = 0, S = 0;
    int m = 0;

    // INT1 beyond d: the sum of squares for the omit-one scale, no message.
    OUTLOPTS.ISTDV = 1;
    OUTLOPTS.INT1 = 2;
    outlier_scale(e_, sigma, S, m);
    EXPECT_DOUBLE_EQ(S, 0.09 + 1.44 + 6.25 + 0.49 + 0.16 + 1.21 + 4.0);  // by hand
    EXPECT_EQ(OUTLOPTS.ISTDV, 1);
    EXPECT_TRUE(capture_.listing().empty());

    // INT1 at d: switched off for good, the median scale instead.
    OUTLOPTS.INT1 = 1;
    sigma = 0;
    outlier_scale(e_, sigma, S, m);
    EXPECT_EQ(OUTLOPTS.ISTDV, 0);
    EXPECT_NEAR(sigma, 1.1864000000000001, 1e-15);  // R mad as above
    EXPECT_EQ(capture_.listing(), (Lines{"", " THE OMIT-ONE METHOD CANNOT BE USED WITH ",
                                         " INT1 <= DEGREE OF DIFFERENCING.", " ISTDV CHANGED TO 0 "}));
}

TEST_F(OutlierStatisticsTest, FiltersOfAnArimaModelMatchTheirPowerSeries) {
    arima111(12);
    outlier_filters(x_, 64);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(OUTLWORK.WA(k), kAoWeights[k - 1], 1e-14) << "AO weight " << k;
        EXPECT_NEAR(OUTLWORK.WL(k), kLsWeights[k - 1], 1e-14) << "LS weight " << k;
        EXPECT_NEAR(OUTLWORK.WT(k), kTcWeights[k - 1], 1e-14) << "TC weight " << k;
    }
}

TEST_F(OutlierStatisticsTest, WhiteNoiseFiltersAreSpikeStepAndDecay) {
    OUTLOPTS.DELTATC = 0.3;
    white_noise(6);
    outlier_filters(x_, 64);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(OUTLWORK.WA(k), k == 1 ? 1.0 : 0.0);
        EXPECT_EQ(OUTLWORK.WL(k), 1.0);
        EXPECT_NEAR(OUTLWORK.WT(k), std::pow(0.3, k - 1), 1e-15);
    }
}

// The full scan of an ARIMA(1,1,1) model against the numpy reference, over
// the types that AIO selects and a restricted interval. Residuals at
// observation positions, position 1 inside the initial span, 8 missing;
// sigma = 1.0381000000000002 (numpy, 1.483 x median absolute deviation).
struct ScanCase {
    int aio, int1, int2;
    double lmax;
    int t0, type;
    double omega;
};

TEST_F(OutlierStatisticsTest, CandidateSearchMatchesAnIndependentScan) {
    const ScanCase cases[] = {
        {0, 1, 12, 3.6605336672767548, 4, kOutlierIO, 3.7999999999999998},
        {2, 1, 12, 3.5605293533576168, 4, kOutlierLS, 3.6174837557082973},
        {1, 1, 12, 3.3422631399385039, 3, kOutlierAO, -2.2114404898645459},
        {3, 1, 12, 3.5605293533576168, 4, kOutlierLS, 3.6174837557082973},
        {0, 6, 12, 1.6399848199193099, 10, kOutlierAO, 1.0855423646121318},
    };
    for (const ScanCase& c : cases) {
        arima111(12);
        residuals({0.0, 0.4, -0.9, 3.8, 0.2, -0.6, 1.1, M, -0.3, 0.8, -1.5, 0.5});
        AUTOSET.AIO = c.aio;
        OUTLOPTS.INT1 = c.int1;
        OUTLOPTS.INT2 = c.int2;
        const OutlierCandidate got = candidate();
        SCOPED_TRACE("AIO " + std::to_string(c.aio) + ", INT1 " + std::to_string(c.int1));
        EXPECT_NEAR(got.LMAX, c.lmax, 1e-12);
        EXPECT_EQ(got.T0, c.t0);
        EXPECT_EQ(got.ITYPE, c.type);
        EXPECT_NEAR(got.OMEGA, c.omega, 1e-12);
    }
}

// The candidate search in its straightforward form: at every date the sums
// over the later residual positions, one date at a time, a missing residual
// taking its squared weights off the norms.
OutlierCandidate straightforward_candidate(common::VecRef<const double> E, double sigma, double S, int m) {
    const int nz = MODELDIMS.NZ, d = DIFFSPEC.NDEG;
    const OutlOpts& oo = OUTLOPTS;
    const bool omit_one = oo.ISTDV == 1;
    const auto &wa = OUTLWORK.WA, &wl = OUTLWORK.WL, &wt = OUTLWORK.WT;
    int first_present = 1;
    while (first_present < nz && SERIESID.XORIG(first_present) == M) ++first_present;
    OutlierCandidate best;
    double sa = 0, sl = 0, st = 0;
    for (int t = nz; t >= 1; --t) {
        const int k = nz - t + 1;
        const double e = E(t);
        const bool present = e != M;
        if (omit_one && present && m > 1) sigma = std::sqrt(std::max(S - e * e, 0.0) / (m - 1));
        sa += wa(k) * wa(k);
        sl += wl(k) * wl(k);
        st += wt(k) * wt(k);
        double l_io = -1.0;
        if (t > d) {
            l_io = std::abs(e / sigma);
        } else {
            const int j = d - t + 1;
            sa -= wa(j) * wa(j);
            sl -= wl(j) * wl(j);
            st -= wt(j) * wt(j);
        }
        if (!present || t < oo.INT1 || t > oo.INT2) continue;
        if (omit_one && m < 2) continue;
        double na = e, nl = e, nt = e, sa_w = sa, sl_w = sl, st_w = st;
        for (int j = std::max(d + 1, t + 1); j <= nz; ++j) {
            const int i = j - t + 1;
            if (E(j) == M) {
                sa_w -= wa(i) * wa(i);
                sl_w -= wl(i) * wl(i);
                st_w -= wt(i) * wt(i);
            } else {
                na += wa(i) * E(j);
                nl += wl(i) * E(j);
                nt += wt(i) * E(j);
            }
        }
        const double l_ao = std::abs(na / std::max(std::sqrt(sa_w) * sigma, 1e-8));
        double l_ls = std::abs(nl / std::max(std::sqrt(sl_w) * sigma, 1e-8));
        double l_tc = std::abs(nt / std::max(std::sqrt(st_w) * sigma, 1e-8));
        if (t <= first_present) l_ls = -1.0;
        int type = kOutlierAO;
        double value = l_ao, omega = na / sa;
        if (l_io > l_ao) type = kOutlierIO, value = l_io, omega = e;
        if (l_ls > value) type = kOutlierLS, value = l_ls, omega = nl / sl;
        if (l_tc > value) type = kOutlierTC, value = l_tc, omega = nt / st;
        if (value > best.LMAX) best = OutlierCandidate{value, t, type, omega};
    }
    return best;
}

// The search takes the sums of two dates in one pass where no residual in
// their reach is missing: the candidate must be, to the bit, that of the
// straightforward form. A spike or a step at every date in turn makes every
// date the best one, under white noise (d = 0) and the ARIMA(1,1,1) model
// (d = 1), with missing residuals early, late or none, an interval that
// starts inside the series, and the omit-one scale.
TEST_F(OutlierStatisticsTest, CandidateOfTwoDatesInOnePassIsTheStraightforwardOne) {
    const int nz = 30;
    for (int model = 0; model <= 1; ++model)
        for (int missing : {0, 5, 27})
            for (int shape = 0; shape <= 1; ++shape)
                for (int istdv = 0; istdv <= 1; ++istdv)
                    for (int spike = 1; spike <= nz; ++spike) {
                        SCOPED_TRACE(testing::Message() << "model " << model << ", missing " << missing << ", shape "
                                                        << shape << ", ISTDV " << istdv << ", date " << spike);
                        reset_blocks();
                        MODELDIMS.IOUT = 0;
                        DIFFSPEC.MQ = 12;
                        DIFFSPEC.COEF(1) = 1.0;
                        OUTLOPTS.DELTATC = 0.7;
                        AUTOSET.AIO = 0;
                        if (model == 0) white_noise(nz);
                        else arima111(nz);
                        OUTLOPTS.INT1 = 3;
                        OUTLOPTS.INT2 = nz;
                        OUTLOPTS.ISTDV = istdv;
                        std::vector<double> e;
                        for (int t = 1; t <= nz; ++t) {
                            double v = 0.3 * std::sin(1.7 * t) + 0.2 * std::cos(0.45 * t * t);
                            if (shape == 0 ? t == spike : t >= spike) v += 3.5;
                            e.push_back(t == missing ? M : v);
                        }
                        residuals(e);
                        double sigma = 0, S = 0;
                        int m = 0;
                        outlier_scale(e_, sigma, S, m);
                        outlier_filters(x_, 64);
                        const OutlierCandidate want = straightforward_candidate(e_, sigma, S, m);
                        const OutlierCandidate got = outlier_candidate(e_, sigma, S, m);
                        ASSERT_EQ(got.T0, want.T0);
                        ASSERT_EQ(got.ITYPE, want.ITYPE);
                        ASSERT_EQ(got.LMAX, want.LMAX);
                        ASSERT_EQ(got.OMEGA, want.OMEGA);
                    }
}

TEST_F(OutlierStatisticsTest, OmitOneScaleLeavesOutTheDateItself) {
    // As above with ISTDV 1 and INT1 2: at each date sigma is the root mean
    // square of the other present residuals (S = 20.25, m = 10); numpy gives
    // the IO at 4 with 3.8 / sqrt((20.25 - 3.8^2) / 9).
    arima111(12);
    residuals({0.0, 0.4, -0.9, 3.8, 0.2, -0.6, 1.1, M, -0.3, 0.8, -1.5, 0.5});
    OUTLOPTS.ISTDV = 1;
    OUTLOPTS.INT1 = 2;
    const OutlierCandidate got = candidate();
    EXPECT_NEAR(got.LMAX, 4.7295169377766264, 1e-12);
    EXPECT_EQ(got.T0, 4);
    EXPECT_EQ(got.ITYPE, kOutlierIO);
}

TEST_F(OutlierStatisticsTest, LevelShiftOfWhiteNoiseByHand) {
    // e = (0.5, -0.5, 0.5, -0.5, 4, 4, 4, 4): median 2.25, absolute
    // deviations 1.75 (six times) and 2.75, so sigma = 1.483 x 1.75.
    // lambda_LS(5) = |4 + 4 + 4 + 4| / (sigma sqrt(4)), the largest
    // (lambda_AO(5) = 4 / sigma, lambda_TC(5) = 10.132 / (1.35932 sigma));
    // omega = 16 / 4.
    AUTOSET.AIO = 2;
    white_noise(8);
    residuals({0.5, -0.5, 0.5, -0.5, 4, 4, 4, 4});
    const OutlierCandidate got = candidate();
    EXPECT_NEAR(got.LMAX, 8.0 / (1.483 * 1.75), 1e-12);
    EXPECT_EQ(got.T0, 5);
    EXPECT_EQ(got.ITYPE, kOutlierLS);
    EXPECT_NEAR(got.OMEGA, 4.0, 1e-12);
}

// Ties and exclusions, white noise with d = 0 (hand calculations).
struct TieCase {
    const char* what;
    int aio;
    std::vector<double> e;
    int t0, type;
};

TEST_F(OutlierStatisticsTest, TiesAndExcludedDates) {
    const TieCase cases[] = {
        // Equal spikes at 4 and 8 (sigma at its floor): the later date; at
        // each date lambda_IO = lambda_AO = 5 / sigma, and AO wins.
        {"later date, AO over IO", 0, {0, 0, 0, 5, 0, 0, 0, 5, 0, 0}, 8, kOutlierAO},
        // A spike at the last date: AO, LS and TC all equal |e| / sigma
        // there, and neither LS nor TC is strictly larger.
        {"LS and TC need more", 2, {0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, 6.0}, 8, kOutlierAO},
        // A level of about 5 from the start: lambda_LS(1) = 50 / (sigma
        // sqrt 10) exceeds lambda_LS(2) = 45.1 / (sigma sqrt 9), but a shift
        // at the first observation is never chosen.
        {"no LS at t = 1", 3, {4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1}, 2, kOutlierLS},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.what);
        AUTOSET.AIO = c.aio;
        white_noise(static_cast<int>(c.e.size()));
        residuals(c.e);
        const OutlierCandidate got = candidate();
        EXPECT_EQ(got.T0, c.t0);
        EXPECT_EQ(got.ITYPE, c.type);
    }
}

TEST_F(OutlierStatisticsTest, LevelShiftAtTheSecondDateByHand) {
    // The last case of the table: sigma = 1.483 x 0.1, LS at 2 with
    // 45.1 / (3 sigma) and omega 45.1 / 9.
    AUTOSET.AIO = 3;
    white_noise(10);
    residuals({4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1});
    const OutlierCandidate got = candidate();
    EXPECT_NEAR(got.LMAX, 45.1 / (3 * 1.483 * 0.1), 1e-9);
    EXPECT_NEAR(got.OMEGA, 45.1 / 9, 1e-12);
}

TEST_F(OutlierStatisticsTest, NoLevelShiftAtOrBeforeTheFirstObservationPresent) {
    // The level of about 5 of the table above, with the first observation of
    // the series missing: a shift at 2 is then a constant over everything
    // observed, like a shift at 1, and the next date takes it: by hand
    // lambda_LS(3) = 40 / (sigma sqrt 8) exceeds every AO (at most
    // 5.1 / sigma) and every later LS.
    AUTOSET.AIO = 3;
    white_noise(10);
    SERIESID.XORIG(1) = -99999.0;
    for (int t = 2; t <= 10; ++t) SERIESID.XORIG(t) = 100.0;
    residuals({4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1, 4.9, 5.1});
    const OutlierCandidate got = candidate();
    EXPECT_EQ(got.T0, 3);
    EXPECT_EQ(got.ITYPE, kOutlierLS);
    EXPECT_NEAR(got.LMAX, 40.0 / (std::sqrt(8.0) * 1.483 * 0.1), 1e-9);
}

TEST_F(OutlierStatisticsTest, NoDateQualifiesOutsideTheInterval) {
    white_noise(6);
    residuals({0, 0, 9, 0, 0, 0});
    OUTLOPTS.INT1 = 4;
    OUTLOPTS.INT2 = 3;
    const OutlierCandidate got = candidate();
    EXPECT_EQ(got.LMAX, -1.0);
    EXPECT_EQ(got.T0, 0);
}

TEST_F(OutlierStatisticsTest, ResidualsMoveToTheirObservations) {
    ModelDims& md = MODELDIMS;
    // d = 2, the second position an initial missing observation.
    md.NZ = 7;
    DIFFSPEC.NDEG = 2;
    common::Vec<int, kMaxInitial> span;
    span(2) = 1;
    residuals({1, 2, 3, 4, 5, 77, 77});
    align_outlier_residuals(e_, span);
    EXPECT_EQ(std::vector<double>(e_.data(), e_.data() + 7), (std::vector<double>{0, M, 1, 2, 3, 4, 5}));

    // d = 1, observations 3 and 6 skipped by the filter: residuals r1 .. r4
    // belong to 2, 4, 5 and 7.
    span.fill(0);
    DIFFSPEC.NDEG = 1;
    md.NSKIP = 2;
    MISSREG.IMISSOBS(3) = 1;
    MISSREG.IMISSOBS(6) = 2;
    residuals({1, 2, 3, 4, 77, 77});
    align_outlier_residuals(e_, span);
    EXPECT_EQ(std::vector<double>(e_.data(), e_.data() + 7), (std::vector<double>{0, 1, M, 2, 3, M, 4}));

    // Missing observations as regressors: their positions are marked.
    md.NSKIP = 0;
    md.IMISSR = 1;
    md.NMISSR = 1;
    MISSREG.IMISSOBS.fill(0);
    MISSREG.IMISSOBS(1) = 5;
    residuals({1, 2, 3, 4, 5, 6});
    align_outlier_residuals(e_, span);
    EXPECT_EQ(std::vector<double>(e_.data(), e_.data() + 7), (std::vector<double>{0, 1, 2, 3, M, 5, 6}));
}

TEST_F(OutlierStatisticsTest, ResidualsOfARandomWalkWithAnAdditiveOutlier) {
    // (1 - B) y = e, y = (1, 3, 2, 5, 9, 8), an AO regressor at 4 with the
    // coefficient 2 in X: the residuals are the differences of
    // (1, 3, 2, 3, 9, 8), by hand (2, -1, 1, 6, -1), with SSQ 43. The
    // regression counts concentrated out (ICONCE 1) take no part.
    ModelDims& md = MODELDIMS;
    md.NZ = md.NZEFF = 6;
    md.NREGCOL = md.IREG = md.ICONCE = 1;
    md.NRDIM = 1;
    md.IROOT = -1;  // differencing only
    md.INTERP = 2;
    DIFFSPEC.D = DIFFSPEC.NDEG = 1;
    DIFFSPEC.COEF(2) = -1.0;
    ESTSWITCH.IFILT = 2;
    ESTSWITCH.NPARM = 1;
    SERIESBLK.NPRED = 3;
    SERIESBLK.NBACK = 2;
    const double y[] = {1, 3, 2, 5, 9, 8};
    for (int t = 1; t <= 6; ++t) REGMAT(t, 1) = SERIESBLK.XWORK(t) = y[t - 1];
    REGMAT(4, 2) = 1.0;
    x_(1) = 2.0;
    double xmean = 0;
    int nrows = 0, mode = 0;
    DIFRES(x_, xmean, nrows, mode);
    OUTLWORK.WA(3) = OUTLWORK.WL(3) = OUTLWORK.WT(3) = 5.0;

    common::Vec<int, kMaxInitial> span;
    double ssq = 0;
    ASSERT_TRUE(outlier_residuals(x_, e_, span, ssq));
    const std::vector<double> want = {0, 2, -1, 1, 6, -1};
    for (int t = 1; t <= 6; ++t) EXPECT_NEAR(e_(t), want[t - 1], 1e-12) << t;
    EXPECT_NEAR(ssq, 43.0, 1e-12);
    EXPECT_EQ(md.ICONCE, 1);
    EXPECT_EQ(md.INTERP, 2);
    EXPECT_EQ(SERIESBLK.NPRED, 3);
    EXPECT_EQ(SERIESBLK.NBACK, 2);
    EXPECT_EQ(OUTLWORK.WA(3) + OUTLWORK.WL(3) + OUTLWORK.WT(3), 0.0);
}

TEST_F(OutlierStatisticsTest, InnovationalOutlierAtTheFirstObservationFillsEveryRow) {
    // NZ 10 and 2 forecasts: 12 rows, 12 response weights. Stale values in
    // WA and the column must not survive in the last row.
    arima111(10);
    SERIESBLK.NPRED = 2;
    outlier_ar_product(x_, 64);
    OUTLWORK.WA.fill(99.0);
    for (int t = 1; t <= 12; ++t) REGMAT(t, 3) = 99.0;
    outlier_regressor(kOutlierIO, 1, 3);
    for (int t = 1; t <= 12; ++t) EXPECT_NEAR(REGMAT(t, 3), kIoWeights[t - 1], 1e-14) << t;

    outlier_regressor(kOutlierIO, 4, 3);
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(REGMAT(t, 3), 0.0);
    for (int t = 4; t <= 12; ++t) EXPECT_NEAR(REGMAT(t, 3), kIoWeights[t - 4], 1e-14) << t;
}

TEST_F(OutlierStatisticsTest, AdditiveLevelAndTransitoryRegressors) {
    MODELDIMS.NZ = 8;
    SERIESBLK.NPRED = 2;
    for (int t = 1; t <= 10; ++t) REGMAT(t, 2) = REGMAT(t, 3) = 7.0;
    outlier_regressor(kOutlierAO, 4, 2);
    outlier_regressor(kOutlierLS, 4, 3);
    for (int t = 1; t <= 10; ++t) {
        EXPECT_EQ(REGMAT(t, 2), t == 4 ? 1.0 : 0.0) << t;
        EXPECT_EQ(REGMAT(t, 3), t >= 4 ? 1.0 : 0.0) << t;
    }
}

TEST_F(OutlierStatisticsTest, TransitoryChangeDecaysAtSevenTenthsWhateverDeltaTc) {
    // DELTATC 0.3 shapes the test filter only; the regressor decays by 0.7
    // down to the floor 1e-30 (0.7^199 is about 1.5e-31).
    OUTLOPTS.DELTATC = 0.3;
    MODELDIMS.NZ = 300;
    outlier_regressor(kOutlierTC, 1, 2);
    EXPECT_EQ(REGMAT(1, 2), 1.0);
    EXPECT_NEAR(REGMAT(2, 2), 0.7, 1e-16);
    EXPECT_NEAR(REGMAT(100, 2), std::pow(0.7, 99), 1e-28);
    EXPECT_EQ(REGMAT(200, 2), 1e-30);
    EXPECT_EQ(REGMAT(300, 2), 1e-30);
}

TEST_F(OutlierStatisticsTest, RefreshRewritesTheInnovationalColumnsButTheLast) {
    // Mean and one user regressor in front: entry i is column 3 + i.
    arima111(10);
    SERIESBLK.NPRED = 2;
    MODELDIMS.IMEAN = 1;
    Outliers& ol = OUTLIERS;
    ol.NREGBEFORE = 1;
    ol.NOUTL = 3;
    ol.IOBS(1) = 2, ol.ITYPE(1) = "IO";
    ol.IOBS(2) = 5, ol.ITYPE(2) = "AO";
    ol.IOBS(3) = 7, ol.ITYPE(3) = "IO";
    for (int c = 4; c <= 6; ++c)
        for (int t = 1; t <= 12; ++t) REGMAT(t, c) = 99.0;
    outlier_ar_product(x_, 64);
    refresh_io_regressors();
    EXPECT_EQ(REGMAT(1, 4), 99.0);
    for (int t = 2; t <= 12; ++t) EXPECT_NEAR(REGMAT(t, 4), kIoWeights[t - 2], 1e-14) << t;
    for (int t = 1; t <= 12; ++t) {
        EXPECT_EQ(REGMAT(t, 5), 99.0);
        EXPECT_EQ(REGMAT(t, 6), 99.0);
    }
}

}  // namespace
}  // namespace zevro
