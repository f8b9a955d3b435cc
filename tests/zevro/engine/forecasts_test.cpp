// The per-step bookkeeping of the filters in levels: the innovation of an
// observation, the stored residuals and determinant, the forecasts with their
// standard errors, the forecast table, the forecast files, FCSTORE and the
// stored errors of the forecast-error test.
//
// Expected values: hand calculations; the AR(1) closed forms (model 1 + aB,
// rho = -a): h-step forecast rho^h y_n, variance s2 (1 - rho^(2h)) / (1 -
// rho^2), and for a constant regression column the innovation 1 - rho^h of
// the column at horizon h; the record layouts and texts as the format rules
// give them (Fortran edit descriptors, list-directed records: a blank before
// each item).
#include "zevro/engine/forecasts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/engine/levels_model_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"

namespace {

namespace ls = levels_support;
namespace ref = dense_reference;
using ref::Vector;
using zevro::ERRTEST;
using zevro::FCSTORE;
using zevro::MODELDIMS;
using zevro::REGMAT;
using zevro::SERIESBLK;
using zevro::SERIESID;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (std::string w; in >> w;) v.push_back(std::strtod(w.c_str(), nullptr));
    return v;
}

// The rows of the forecast table: records that begin with a blank and an
// observation number in I3.
std::vector<std::string> table_rows(const std::vector<std::string>& listing) {
    std::vector<std::string> rows;
    for (const auto& l : listing)
        if (l.size() > 4 && l[0] == ' ' && l[3] >= '0' && l[3] <= '9' && l.find("ORIGIN") == std::string::npos)
            rows.push_back(l);
    return rows;
}

class ForecastsTest : public ::testing::Test {
protected:
    static constexpr double kRho = 0.7;
    static constexpr int kN = 20;
    static constexpr double kSsq = 2.5;  // sum of squares of the estimated model; s2 = kSsq / kN

    void SetUp() override { zevro::reset_blocks(); }

    // AR(1) 1 - 0.7B on a series in logs (LAM 0) with its levels as read.
    void load(int nback, int npred, int ifilt = 3) {
        y_ = ref::test_series(kN);
        ls::load_levels(model(), y_, {}, ifilt);
        for (int t = 1; t <= kN; ++t) SERIESID.XORIG(t) = std::exp(y_[t - 1]);
        SERIESBLK.NBACK = nback;
        SERIESBLK.NPRED = npred;
        zevro::ESTSWITCH.LAM = 0;
        zevro::CHECKSET.LOGN = 1;
        SERIESID.STITLE = "SERIESAB AND THE REST OF ITS TITLE";
        SERIESID.ITER = 3;
        MODELDIMS.IGRAPH = 1;
        zevro::FOLDERS.GRAPHDIR = "GRAPH";
        zevro::FOLDERS.NGRAPHDIR = 5;
    }
    static ls::Model model() { return {1, 0, 0, 1, 0, 0, 0, {-kRho}}; }
    // Forecast and standard error of horizon h from observation `origin`.
    double forecast(int origin, int h) const { return std::pow(kRho, h) * y_[origin - 1]; }
    static double std_error(int h, double s2 = kSsq / kN) {
        return std::sqrt(s2 * (1 - std::pow(kRho, 2 * h)) / (1 - kRho * kRho));
    }
    void make_folders() const { std::filesystem::create_directories(dir_.path() / "GRAPH" / "FORECAST"); }
    std::string file(const std::string& name) const { return dir_.read("GRAPH/FORECAST/" + name); }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(dir_.path() / "GRAPH" / "FORECAST" / name);
    }

    Vector y_;
    test_support::TempFolder dir_;
    test_support::ListingCapture cap_;
};

TEST_F(ForecastsTest, HeadingOfTheForecastTable) {
    MODELDIMS.NZEFF = 20;
    zevro::DIFFSPEC.NDEG = 0;
    SERIESBLK.NBACK = 3;
    SERIESBLK.NPRED = 5;
    zevro::TITPRE();
    EXPECT_TRUE(cap_.listing().empty());  // reduced listing
    MODELDIMS.IOUT = 1;
    zevro::TITPRE();
    const std::vector<std::string> want = {
        "  ",
        " FORECASTS: ",
        "  ",
        " ORIGIN:  17  NUMBER:  5",
        "  ",
        "OBS       FORECAST        STD ERROR           ACTUAL             RESIDUAL       FORECAST          STD "
        "ERROR ",
        "        (TR. SERIES)                                                         (ORIGINAL SERIES)",
    };
    EXPECT_EQ(cap_.listing(), want);
}

TEST_F(ForecastsTest, ForecastPassWithObservationsHeldBack) {
    // NBACK 3, NPRED 5: forecasts of 18 .. 22 from origin 17; 18 .. 20 are
    // held back and have an actual value.
    make_folders();
    load(3, 5);
    MODELDIMS.IOUT = 1;
    FCSTORE.FCST.fill(-1.0);
    ASSERT_TRUE(ls::run(model(), kSsq).ok);

    struct Row {
        int h;
        double f, se, F0, S0;
    };
    std::vector<Row> rows;
    for (int k = 1; k <= 5; ++k) {
        const double f = forecast(17, k), se = std_error(k);
        const double F0 = std::exp(f + se * se / 2);
        rows.push_back({17 + k, f, se, F0, F0 * std::sqrt(std::exp(se * se) - 1)});
    }

    // The table: 5 rows, the first 3 with actual and residual.
    const auto table = table_rows(cap_.listing());
    ASSERT_EQ(table.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const Row& w = rows[k];
        std::string want = " " + common::fmt_I(3, w.h) + "  " + common::fmt_G(16, 6, w.f) + "  " +
                           common::fmt_G(16, 6, w.se);
        if (k < 3) {
            const double a = y_[w.h - 1];
            want += "  " + common::fmt_G(16, 6, a) + "  " + common::fmt_G(16, 6, a - w.f) + "  ";
        } else {
            want += std::string(38, ' ');
        }
        want += common::fmt_G(16, 6, w.F0) + "  " + common::fmt_G(16, 6, w.S0);
        EXPECT_EQ(table[k], want) << k;
    }

    // FCSTORE: only the horizons beyond NZ (observations 21 and 22).
    EXPECT_NEAR(FCSTORE.FCST(1), rows[3].f, 1e-13);
    EXPECT_NEAR(FCSTORE.FCSE(1), rows[3].se, 1e-13);
    EXPECT_NEAR(FCSTORE.FCST(2), rows[4].f, 1e-13);
    EXPECT_EQ(FCSTORE.FCST(3), -1.0);
    EXPECT_EQ(FCSTORE.IFSTORE, 0);
    // What the result files read back: the two stored horizons and no more.
    common::Vec<double, 64> f, se;
    f.fill(7.0);
    EXPECT_EQ(zevro::stored_forecasts(f, se), 2);
    EXPECT_EQ(f(2), FCSTORE.FCST(2));
    EXPECT_EQ(se(1), FCSTORE.FCSE(1));
    EXPECT_EQ(f(3), 7.0);

    // The files: header, the observations 12 .. 17, the 5 forecast rows; the
    // third column in the units of the observation rows.
    for (const char* name : {"PRED.T6", "SERIESAB.FTX", "PREDL.T6"}) {
        SCOPED_TRACE(name);
        const bool logs = std::string(name) == "PREDL.T6";
        const auto rec = lines_of(file(name));
        ASSERT_EQ(rec.size(), 6u + 6u + 5u);
        EXPECT_EQ(rec[0], "   5");
        EXPECT_EQ(rec[1], "  17");
        EXPECT_EQ(rec[2], " 1");
        EXPECT_EQ(rec[3], logs ? " 1" : " 0");
        EXPECT_EQ(rec[4], SERIESID.STITLE.view());
        EXPECT_EQ(rec[5], logs ? "FORECASTS TRANSFORMED SERIES" : "FORECASTS ");
        for (int i = 12; i <= 17; ++i) {
            const double v = logs ? y_[i - 1] : std::exp(y_[i - 1]);
            const auto got = numbers(rec[6 + i - 12]);
            ASSERT_EQ(got.size(), 3u);
            for (double g : got) EXPECT_NEAR(g, v, 1e-13 * std::fabs(v));
        }
        for (int k = 0; k < 5; ++k) {
            const auto got = numbers(rec[12 + k]);
            ASSERT_EQ(got.size(), 3u);
            EXPECT_NEAR(got[0], rows[k].f, 1e-13);
            EXPECT_NEAR(got[1], rows[k].se, 1e-13);
            EXPECT_NEAR(got[2], logs ? rows[k].f : rows[k].F0, 1e-12);
        }
    }
}

TEST_F(ForecastsTest, LevelForecastsAndWhichFilesAreWritten) {
    struct Case {
        const char* what;
        int lam, logn, iter, iof, igraph;
        bool ftx, pred, predl;
    };
    const Case cases[] = {
        {"logs, LOGN 1", 0, 1, 3, 0, 1, true, true, true},
        {"logs, LOGN 0: exp(f)", 0, 0, 1, 0, 1, true, true, true},
        {"levels: no PREDL.T6", 1, 1, 2, 0, 1, true, true, false},
        {"ITER 0: no .FTX", 0, 1, 0, 0, 1, false, true, true},
        {"ITER 4: no .FTX", 0, 1, 4, 0, 1, false, true, true},
        {"one listing (IOF 1): no .FTX", 0, 1, 3, 1, 1, false, true, true},
        {"PG not 0: the .FTX only", 0, 1, 3, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_.path() / "GRAPH");
        make_folders();
        zevro::reset_blocks();
        load(0, 2);
        zevro::ESTSWITCH.LAM = c.lam;
        zevro::CHECKSET.LOGN = c.logn;
        SERIESID.ITER = c.iter;
        SERIESID.IOF = c.iof;
        MODELDIMS.IGRAPH = c.igraph;
        ASSERT_TRUE(ls::run(model(), kSsq).ok);
        EXPECT_EQ(exists("SERIESAB.FTX"), c.ftx);
        EXPECT_EQ(exists("PRED.T6"), c.pred);
        EXPECT_EQ(exists("PREDL.T6"), c.predl);
        const std::string name = c.ftx ? "SERIESAB.FTX" : "PRED.T6";
        if (!c.ftx && !c.pred) continue;
        const auto rec = lines_of(file(name));
        ASSERT_EQ(rec.size(), 6u + 3u + 2u);
        EXPECT_EQ(rec[3], c.lam == 1 ? " 1" : " 0");
        for (int h = 1; h <= 2; ++h) {
            const double f = forecast(kN, h), se = std_error(h);
            const double F0 = c.lam == 1 ? f : c.logn == 1 ? std::exp(f + se * se / 2) : std::exp(f);
            const auto got = numbers(rec[8 + h]);
            EXPECT_NEAR(got[2], F0, 1e-12 * std::fabs(F0)) << h;
        }
    }
}

TEST_F(ForecastsTest, ARowIsLeftOutOnlyWhenAValueOfItsFileIsNotFinite) {
    // s2 = 1000 in logs: se^2 of horizons 1, 2, 3 is s2 (1 - 0.49^h) / 0.51 =
    // 1000, 1490, 1730.1 (closed form of the AR(1)). exp(se^2) passes the
    // largest double (e^709.78) at every horizon, so the level standard error
    // is never finite; it is in none of the files. With LOGN 1 the level
    // forecast exp(f + se^2/2) is finite at horizon 1 only (e^500 against
    // e^745, e^865); with LOGN 0, exp(f) is finite at all three. Each header
    // counts the rows its file holds.
    struct Case {
        int logn;
        std::size_t pred_rows;  // PRED.T6 and the .FTX (f, se, level forecast)
    };
    for (const Case c : {Case{1, 1}, Case{0, 3}}) {
        SCOPED_TRACE(c.logn);
        std::filesystem::remove_all(dir_.path() / "GRAPH");
        make_folders();
        zevro::reset_blocks();
        load(0, 3);
        zevro::CHECKSET.LOGN = c.logn;
        const double s2 = 1000.0;
        ASSERT_TRUE(ls::run(model(), s2 * kN).ok);
        for (const char* name : {"PRED.T6", "SERIESAB.FTX", "PREDL.T6"}) {
            SCOPED_TRACE(name);
            const bool logs = std::string(name) == "PREDL.T6";
            const std::size_t n = logs ? 3 : c.pred_rows;
            const auto rec = lines_of(file(name));
            ASSERT_EQ(rec.size(), 6u + 4u + n);
            EXPECT_EQ(rec[0], common::fmt_I(4, static_cast<int>(n)));
            for (std::size_t k = 0; k < n; ++k) {
                const int h = static_cast<int>(k) + 1;
                const double f = forecast(kN, h), se = std_error(h, s2);
                const auto got = numbers(rec[10 + k]);
                ASSERT_EQ(got.size(), 3u);
                EXPECT_NEAR(got[0], f, 1e-12);
                EXPECT_NEAR(got[1], se, 1e-12 * se);
                const double third = logs ? f : c.logn == 1 ? std::exp(f + se * se / 2) : std::exp(f);
                EXPECT_NEAR(got[2], third, 1e-12 * std::fabs(third));
            }
        }
    }
}

TEST_F(ForecastsTest, ForecastErrorTestStoresHeldBackObservationsOnly) {
    // NBACK 3, NPRED 5, the held-back observation 19 missing: errors for 18
    // and 20, none for the missing 19 nor for 21 and 22 beyond the data.
    load(3, 5);
    y_[18] = ls::kMissing;
    REGMAT(19, 1) = zevro::SERIESBLK.XWORK(19) = ls::kMissing;
    ERRTEST.KLUDAR = 1;
    ERRTEST.NE = 7;  // the count runs over the whole run
    ASSERT_TRUE(ls::run(model(), kSsq).ok);
    ASSERT_EQ(ERRTEST.NE, 9);
    EXPECT_NEAR(ERRTEST.E(8), (y_[17] - forecast(17, 1)) / std_error(1), 1e-12);
    EXPECT_NEAR(ERRTEST.E(9), (y_[19] - forecast(17, 3)) / std_error(3), 1e-12);

    // A full store takes no more and says so once.
    zevro::reset_blocks();
    load(3, 5);
    ERRTEST.KLUDAR = 1;
    ERRTEST.NE = zevro::kMaxStoredErrors - 1;
    ASSERT_TRUE(ls::run(model(), kSsq).ok);
    EXPECT_EQ(ERRTEST.NE, zevro::kMaxStoredErrors);
    EXPECT_NEAR(ERRTEST.E(zevro::kMaxStoredErrors), (y_[17] - forecast(17, 1)) / std_error(1), 1e-12);
    const auto listing = cap_.listing();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), " STANDARDISED FORECAST ERRORS BEYOND 5000 ARE NOT STORED"),
              1);
}

TEST_F(ForecastsTest, StoredForecastsStopAtHorizon64) {
    load(0, 66);
    FCSTORE.FCST.fill(-1.0);
    ASSERT_TRUE(ls::run(model(), kSsq).ok);
    EXPECT_NEAR(FCSTORE.FCST(64), forecast(kN, 64), 1e-14);
    EXPECT_NEAR(FCSTORE.FCSE(64), std_error(64), 1e-12);
    const auto listing = cap_.listing();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), " FORECASTS BEYOND HORIZON 64 ARE NOT STORED"), 1);
}

TEST_F(ForecastsTest, EstimatedRegressionWidensTheForecastInterval) {
    // A constant concentrated column and the covariance M = 0.04 of its
    // estimate, left by the modelling path in row 1, column w0+1. Every value
    // of IFILT that runs a filter in levels gives se^2 = s2 P_h + M (1 -
    // rho^h)^2; the square-root filter keeps M in the corner of WORKMAT while
    // it runs and leaves it in the leading block.
    const double M = 0.04;
    for (int ifilt : {3, 1, 0, 5}) {
        SCOPED_TRACE(ifilt);
        zevro::reset_blocks();
        y_ = ref::test_series(kN);
        ls::load_levels(model(), y_, {Vector(kN, 1.0)}, ifilt);
        SERIESBLK.NPRED = 3;
        for (int t = kN + 1; t <= kN + 3; ++t) REGMAT(t, 2) = 1.0;  // the column over the horizon
        zevro::WORKMAT(1, MODELDIMS.NSTATE + 2) = M;
        ASSERT_TRUE(ls::run(model(), kSsq).ok);
        for (int h = 1; h <= 3; ++h) {
            const double w = 1 - std::pow(kRho, h);
            EXPECT_NEAR(FCSTORE.FCSE(h), std::sqrt(std_error(h) * std_error(h) + M * w * w), 1e-13) << h;
        }
        EXPECT_EQ(zevro::WORKMAT(1, 1), M);

        // Without estimated ARMA coefficients the caller's variance is used
        // and the regression term is dropped.
        zevro::reset_blocks();
        ls::load_levels(model(), y_, {Vector(kN, 1.0)}, ifilt);
        SERIESBLK.NPRED = 3;
        MODELDIMS.IESTIM = 0;
        zevro::WORKMAT(1, MODELDIMS.NSTATE + 2) = M;
        ASSERT_TRUE(ls::run(model(), kSsq, 0.3).ok);
        for (int h = 1; h <= 3; ++h) EXPECT_NEAR(FCSTORE.FCSE(h), std_error(h, 0.3), 1e-13) << h;
    }
}

TEST_F(ForecastsTest, ObservationInsideTheSample) {
    // RESBUC at step t works on observation t+1 (no differencing, no extra
    // states): a missing one is only counted; a present one stores its
    // standardised innovation at t - nmis + 1 and multiplies the determinant
    // by its variance (v for the Kalman filter, v^2 for the square-root
    // filter, whose v may be negative).
    struct Case {
        int ifilt;
        double v, sd, F;
    };
    for (const Case& c : {Case{3, 4.0, 2.0, 4.0}, Case{1, -2.0, 2.0, 4.0}}) {
        SCOPED_TRACE(c.ifilt);
        zevro::reset_blocks();
        zevro::ESTSWITCH.IFILT = c.ifilt;
        MODELDIMS.NZ = MODELDIMS.NZEFF = 3;
        MODELDIMS.NRDIM = MODELDIMS.NSTATE = 1;
        REGMAT(2, 1) = ls::kMissing;
        REGMAT(3, 1) = 5.0;
        zevro::POLYWORK(1) = 1.0;
        common::Vec<double, 625> e;
        e.fill(7.0);
        common::Vec<double, 64> x;
        int nmis = 0;
        double dm = 1.0, de = 0.0;
        ASSERT_TRUE(zevro::RESBUC(1, e, x, 625, 64, c.v, nmis, 0.0, 2, 0.0, dm, de));
        EXPECT_EQ(nmis, 1);
        EXPECT_EQ(e(1), 7.0);
        EXPECT_EQ(dm, 1.0);
        EXPECT_EQ(de, 0.0);
        ASSERT_TRUE(zevro::RESBUC(2, e, x, 625, 64, c.v, nmis, 0.0, 2, 0.0, dm, de));
        EXPECT_EQ(e(2), (5.0 - 1.0) / c.sd);
        EXPECT_EQ(dm * std::exp2(de), c.F);
        // A variance of 0 cannot standardise the innovation.
        EXPECT_FALSE(zevro::RESBUC(2, e, x, 625, 64, 0.0, nmis, 0.0, 2, 0.0, dm, de));
    }
}

TEST_F(ForecastsTest, InnovationRemovesRegressionAndInitialMissingEffects) {
    // One regression column (coefficient x(2) = 2 after one ARMA coefficient)
    // and one initial missing observation (number 1, estimated as 0.5, its
    // effect column REGMAT column q+1+1 = 3); d = 2.
    zevro::DIFFSPEC.NDEG = 2;
    MODELDIMS.NPBP = 1;
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.NINIT = 1;
    zevro::SKIPLIST(1) = 1;
    REGMAT(1, 1) = 0.5;
    for (int t = 1; t <= 6; ++t) {
        REGMAT(t, 2) = 0.1 * t;       // regressor, no extra states
        REGMAT(t, 3) = 1.0 / t;       // effect of the initial missing value
        REGMAT(t, 4) = 0.01 * t * t;  // regressor with extra states
    }
    REGMAT(5, 1) = 3.0;
    zevro::POLYWORK(1) = 0.25;
    zevro::POLYWORK(2) = -0.5;
    common::Vec<double, 64> x;
    x(2) = 2.0;
    // 3 - 0.25 - 2 * 0.5 - 0.5 * 0.2
    EXPECT_NEAR(zevro::observation_innovation(5, x), 1.65, 1e-15);
    // Aggregation of two values (NXSTATE 1), the regressor in column q+m0+1+1
    // = 4: 3 - (0.25 + 2 * 0.25 + 0.5 * 0.2) - (-0.5 + 2 * 0.16 + 0.5 * 0.25)
    MODELDIMS.NXSTATE = 1;
    EXPECT_NEAR(zevro::observation_innovation(5, x), 3 - 0.85 - (-0.5 + 0.32 + 0.125), 1e-15);
}

}  // namespace
