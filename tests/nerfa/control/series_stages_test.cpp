// The series stages driven one by one after a real block set-up: the check
// of a model taken from ZEVRO, the stand-in of the model choice, a restart
// from estimation after the backcasts, the fix of an approximated model at
// the edge of its admissible region and the list of large residuals.
// Expected values: the edges -(5/9)(1 + b) and -(3/11)(b + 0.1) - 0.6 by
// hand; w from (1-B)(1-B^12) log x of the airline data by the test's own
// loop (tests/nerfa/model/model_fixture.hpp); dates and records by hand.
#include "nerfa/control/series_stages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/block_setup.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/model_services.hpp"
#include "nerfa/control/series_input.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/input_unit.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

// The airline series with a block, read and set up as the driver does, in a
// fresh working folder; the listing goes to output/AIRPASS.NRF.
class SetUpSeries {
public:
    explicit SetUpSeries(const std::string& block) {
        nerfa_test::create_nerfa_folders(dir_);
        reset_blocks();
        CMDLINE.OUTDIR = "output";
        CMDLINE.GRAPHDIR = "graph";
        std::string text = "AIRPASS\n  144  1949   1\n";
        for (double x : nerfa_test::airline_series()) text += " " + std::to_string(x) + "\n";
        nerfa_test::connect_input(dir_, text + " $INPUT " + block + " $\n");
        int status = 0;
        GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
        GETSERIE(DRIVER.Z, SERIESINFO.NZ, status);
        NMLST(run_key_cells(), 0, status);
        NMLST(run_key_cells(), 1, status);
        EXPECT_EQ(status, 0);
        Name one;
        block_setup(one);
    }
    ~SetUpSeries() {
        CLOSEINFILE();
        CLOSEDEVICE(unit::trial_scratch);
        CLOSEDEVICE(unit::listing);
        set_model_services({nullptr, nullptr});
    }

    // One pass from the transformation stage to the end of the residual analysis.
    Stage one_pass() {
        EXPECT_EQ(transformation_stage(), Stage::estimation);
        EXPECT_EQ(estimation_stage(), Stage::residuals);
        return residual_analysis();
    }

private:
    test_support::TempFolder dir_;
};

TEST(NerfaSeriesStages, ModelFromZevroThatStands) {
    // The maximum-likelihood airline model (R): Ljung-Box 25.86 below QMAX 50.
    SetUpSeries s("ZEVRO=-1,INIT=2,LAM=0,MQ=12,D=1,BD=1,Q=1,BQ=1,IMEAN=0,TH=-0.4018268,BTH=-0.5569466");
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::trial_scratch);
    EXPECT_EQ(DRIVER.ZVCHECK, ZevroCheck::pending);
    EXPECT_EQ(s.one_pass(), Stage::transformation);
    EXPECT_EQ(DRIVER.ZVCHECK, ZevroCheck::done);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    EXPECT_EQ(MODELSPEC.INIT, 2);
}

TEST(NerfaSeriesStages, ModelFromZevroTriedWithoutMeanThenEstimated) {
    // A poor given model: its Ljung-Box statistic is far above QMAX 1 and
    // 1.5 BLQT = 0; with IMEAN 1 and |TMU| 1.5 it is tried once without the
    // mean, then estimated with it.
    SetUpSeries s("ZEVRO=-1,INIT=2,LAM=0,MQ=12,D=1,BD=1,Q=1,BQ=1,IMEAN=1,TH=0.5,BTH=0.5,QMAX=1,TMU=-1.5");
    EXPECT_EQ(s.one_pass(), Stage::transformation);
    EXPECT_EQ(MODELSPEC.IMEAN, 0);
    EXPECT_EQ(DRIVER.NOMEANTRY, 1);
    EXPECT_EQ(DRIVER.ZVCHECK, ZevroCheck::pending);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::trial_scratch);
    EXPECT_EQ(s.one_pass(), Stage::transformation);
    EXPECT_EQ(MODELSPEC.IMEAN, 1);
    EXPECT_EQ(MODELSPEC.INIT, 0);
    EXPECT_EQ(DRIVER.NOMEANTRY, 0);
    EXPECT_EQ(DRIVER.ZVCHECK, ZevroCheck::done);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    // The estimated model goes on to the forecasts.
    EXPECT_EQ(s.one_pass(), Stage::forecasts);
}

TEST(NerfaSeriesStages, StandInOfTheModelChoiceSettlesAtOnce) {
    SetUpSeries s("RSA=1,LAM=0,MQ=12,D=1,BD=1,Q=1,BQ=1");
    EXPECT_EQ(DRIVER.AMISTATE, 1);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::trial_scratch);
    EXPECT_EQ(s.one_pass(), Stage::transformation);
    EXPECT_EQ(DRIVER.AMISTATE, 0);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    EXPECT_EQ(s.one_pass(), Stage::forecasts);
}

// What the decomposition sees at each call; the first call asks for a
// restart from estimation.
struct SigexCall {
    double w1, wlast, th, bth, fc1, fc12;
};
std::vector<SigexCall> calls;

int recording_sigex(VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double> FC, int&, int&,
                    int&, int&, int&, int&, int&, int, VecRef<double>, VecRef<double>, VecRef<double>,
                    VecRef<double>, double, double, double, VecRef<double>, VecRef<double>, VecRef<double>,
                    VecRef<double>, int, int, int&, int&, VecRef<double> TH, VecRef<double> BTH, int&, char&) {
    calls.push_back({DIFFSERIES.W(1), DIFFSERIES.W(MODELSPEC.NW), TH(1), BTH(1), FC(1), FC(12)});
    if (calls.size() > 1) return 0;
    RUNKEYS.L = -1;  // as a restart request of the decomposition leaves it
    return 2;
}

TEST(NerfaSeriesStages, RestartFromEstimationFitsTheForwardSeries) {
    // Conditional least squares is not symmetric in time: had the backcasts
    // left w reversed, the second estimate and its forecasts would differ.
    SetUpSeries s("TYPE=1,LAM=0,MQ=12,D=1,BD=1,Q=1,BQ=1,IMEAN=0");
    calls.clear();
    set_model_services({recording_sigex, nullptr});
    series_stages();
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<double> w = nerfa_test::airline_w();
    for (const SigexCall& c : calls) {
        EXPECT_NEAR(c.w1, w.front(), 1e-12);
        EXPECT_NEAR(c.wlast, w.back(), 1e-12);
    }
    EXPECT_NEAR(calls[1].th, calls[0].th, 1e-12);
    EXPECT_NEAR(calls[1].bth, calls[0].bth, 1e-12);
    EXPECT_NEAR(calls[1].fc1, calls[0].fc1, 1e-12);
    EXPECT_NEAR(calls[1].fc12, calls[0].fc12, 1e-12);
}

TEST(NerfaSeriesStages, ApproximatedModelFixedAtTheAdmissibleEdge) {
    struct Case {
        const char* what;
        int D, MQ;
        double th, bth;            // input form
        bool fixed;
        double th_out, bth_out;    // input form
        const char* record;
    };
    const std::vector<Case> cases = {
        {"monthly, D 2", 2, 12, -0.2, -0.05, true, -0.5, -0.1, "    PARAMETER 1,2 FIXED"},  // -(5/9)(0.9)
        {"quarterly, D 2", 2, 4, -0.3, -0.5, true, -(3.0 / 11.0) * (-0.4) - 0.6, -0.5, "    PARAMETER 1,2 FIXED"},
        {"monthly, D 2, inside", 2, 12, -0.7, -0.3, true, -0.7, -0.3, "    PARAMETER 1,2 FIXED"},
        {"other period, D 2", 2, 6, -0.2, 0.3, true, -0.2, 0.0, "    PARAMETER 1,2 FIXED"},
        {"D 1, positive seasonal MA", 1, 12, 0.2, 0.3, true, 0.2, 0.0, "    PARAMETER 2 FIXED"},
        {"D 1, negative seasonal MA", 1, 12, 0.2, -0.3, false, 0.2, -0.3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_blocks();
        nerfa_test::Capture capture;
        ModelSpec& m = MODELSPEC;
        m.D = c.D;
        m.Q = m.BQ = m.BD = 1;
        m.TH(1) = -c.th;
        m.BTH(1) = -c.bth;
        m.NW = 100;
        SERIESINFO.MQ = c.MQ;
        DRIVER.VARW = 1.0;
        RUNKEYS.NOADMISS = 2;
        RUNKEYS.OUT = 1;
        EXPECT_EQ(fix_admissible_region(), c.fixed);
        EXPECT_NEAR(-m.TH(1), c.th_out, 1e-15);
        EXPECT_NEAR(-m.BTH(1), c.bth_out, 1e-15);
        EXPECT_EQ(m.INIT, c.fixed ? 2 : 0);
        EXPECT_EQ(RUNKEYS.PARFIXED, c.fixed ? 1 : 0);
        const auto l = capture.listing();
        if (c.record) {
            ASSERT_EQ(l.size(), 8u);
            EXPECT_EQ(l[2], "    PARAMETERS OUTSIDE ADMISSIBLE REGION");
            EXPECT_EQ(l[5], c.record);
        } else {
            EXPECT_TRUE(l.empty());
        }
    }
    // A model that is not an approximation is never fixed.
    reset_blocks();
    MODELSPEC.D = 2;
    MODELSPEC.Q = MODELSPEC.BQ = MODELSPEC.BD = 1;
    RUNKEYS.NOADMISS = 1;
    EXPECT_FALSE(fix_admissible_region());
}

TEST(NerfaSeriesStages, LargeResidualsBeyondSekOnly) {
    // Monthly from January 1990, no differences: residual i falls on
    // observation i. A residual of exactly SEK standard errors is not listed.
    for (int OUT : {1, 2}) {
        SCOPED_TRACE(OUT);
        reset_blocks();
        nerfa_test::Capture capture;
        SeriesInfo& s = SERIESINFO;
        s.MQ = 12;
        s.NPERROW = 12;
        s.YEAR0 = 1990;
        s.PER0 = 1;
        RUNKEYS.NRES = 14;
        RUNKEYS.RSE = 2.0;
        RUNKEYS.SEK = 3.0;
        RUNKEYS.OUT = OUT;
        for (int i = 1; i <= 14; ++i) DRIVER.A(i) = 0.1;
        DRIVER.A(2) = 6.0;         // exactly 3 standard errors
        DRIVER.A(12) = -7.0;       // December 1990
        DRIVER.A(14) = 6.0000002;  // February 1991
        list_large_residuals();
        const auto l = capture.listing();
        if (OUT == 1) {
            EXPECT_EQ(l, (std::vector<std::string>{"", " STUDENTIZED RESIDUAL OF -3.5000  AT T= 12    (12 1990)", "",
                                                   " STUDENTIZED RESIDUAL OF  3.0000  AT T= 14    ( 2 1991)"}));
        } else {
            EXPECT_EQ(l, (std::vector<std::string>{
                             "      OUTLIERS IN RESIDUALS ( >  3.00) :",
                             "                                          MONTH    YEAR    T-VALUE",
                             "                                            12     1990     -3.50",
                             "                                             2     1991      3.00"}));
        }
    }
}

TEST(NerfaSeriesStages, PresampleResidualsAreDatedBeforeTheStart) {
    // An MA model has MADEG residuals before the first observation: residual
    // i falls on observation i - MADEG, 0 or negative for the first ones.
    // Dates by hand: observation 0 is the period before the start, -11 a
    // year before observation 1, -12 the period before that.
    struct Case {
        int MQ, YEAR0, PER0, MADEG, i;
        const char* record;
    };
    const Case cases[] = {
        // UKDriverDeaths from January 1969 under (0,0,1)(0,0,1): MADEG 13.
        {12, 1969, 1, 13, 2, " STUDENTIZED RESIDUAL OF  4.0000  AT T=-11    ( 1 1968)"},
        {12, 1969, 1, 13, 13, " STUDENTIZED RESIDUAL OF  4.0000  AT T=  0    (12 1968)"},
        {12, 1969, 1, 13, 14, " STUDENTIZED RESIDUAL OF  4.0000  AT T=  1    ( 1 1969)"},
        // AirPassengers from January 1949 the same way: T = -12 is December 1947.
        {12, 1949, 1, 13, 1, " STUDENTIZED RESIDUAL OF  4.0000  AT T=-12    (12 1947)"},
        // A quarterly series from the third quarter of 2000, MADEG 5: T = -4
        // is four quarters before T = 0, the second quarter of 2000.
        {4, 2000, 3, 5, 1, " STUDENTIZED RESIDUAL OF  4.0000  AT T= -4    ( 2 1999)"},
        {4, 2000, 3, 5, 3, " STUDENTIZED RESIDUAL OF  4.0000  AT T= -2    ( 4 1999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        reset_blocks();
        nerfa_test::Capture capture;
        SeriesInfo& s = SERIESINFO;
        s.MQ = s.NPERROW = c.MQ;
        s.YEAR0 = c.YEAR0;
        s.PER0 = c.PER0;
        s.MADEG = c.MADEG;
        RUNKEYS.NRES = 20;
        RUNKEYS.RSE = 1.0;
        RUNKEYS.SEK = 3.0;
        RUNKEYS.OUT = 1;
        for (int i = 1; i <= 20; ++i) DRIVER.A(i) = 0.1;
        DRIVER.A(c.i) = 4.0;
        list_large_residuals();
        EXPECT_EQ(capture.listing(), (std::vector<std::string>{"", c.record}));
    }
}

// The Pierce statistic of the squared residuals that the last AUTO call of
// the residual analysis leaves: with MQ 1 the table rows hold 4 periods, so
// it is taken at lags 4 and 8. Expected value by the test's own loop over the
// squared residuals: autocorrelations about their mean with divisor NRES, and
// NW (NW + 2) (r4^2 / (NW - 4) + r8^2 / (NW - 8)).
TEST(NerfaSeriesStages, PierceStatisticAtThePeriodsPerRow) {
    SetUpSeries s("LAM=0,MQ=1,D=1,Q=1,IMEAN=0");
    ASSERT_EQ(SERIESINFO.NPERROW, 4);
    EXPECT_EQ(s.one_pass(), Stage::forecasts);
    const int n = RUNKEYS.NRES, nw = MODELSPEC.NW;
    double mean = 0.0;
    for (int i = 1; i <= n; ++i) mean += DRIVER.A(i) * DRIVER.A(i);
    mean /= n;
    auto cov = [&](int k) {
        double c = 0.0;
        for (int i = k + 1; i <= n; ++i)
            c += (DRIVER.A(i) * DRIVER.A(i) - mean) * (DRIVER.A(i - k) * DRIVER.A(i - k) - mean);
        return c / n;
    };
    const double r4 = cov(4) / cov(0), r8 = cov(8) / cov(0);
    const double qs = nw * (nw + 2.0) * (r4 * r4 / (nw - 4) + r8 * r8 / (nw - 8));
    EXPECT_NEAR(SERIESINFO.QS, qs, 1e-10 * qs);
    EXPECT_EQ(SERIESINFO.QSDF, 2.0);
}

}  // namespace
}  // namespace nerfa
