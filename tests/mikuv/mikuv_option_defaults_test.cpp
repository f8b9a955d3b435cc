// MIKUV's options and method parameters at their documented starting values:
// everything zero or blank at the start of the run, and the method
// parameters that the first series receives where they are still 0 (a
// first-trend moving average of 75 months, cycles of at least 15 months,
// extreme values beyond 3.5 standard deviations), read back from the state
// after the front of stage 1 and from the listing lines that show them. The
// expected values are the documented ones, written here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/blocks/reset_blocks.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/series_input.hpp"
#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using mikuv::DATINGSTATE;

const double kPi = 3.141592653589793;

// A monthly series of 20 years with a rising trend, a 48-month cycle and a
// small uniform noise (a fixed linear congruential sequence, so that the
// ratios to the Spencer curve spread evenly and none lies beyond 3.5
// standard deviations), to be detrended by MIKUV (DETRENDING 0) as ratios
// (DEVIATION 0) and listed in full (PRINTOPT 3).
mikuv_test::KuvSeries trend_cycle_series(const std::string& name) {
    mikuv_test::KuvSeries s;
    s.name = name;
    s.deviation = 0;
    s.detrending = 0;
    s.printopt = 3;
    unsigned long long seed = 12345;
    s.values = mikuv_test::values_of(240, [&seed](int t) {
        seed = (seed * 1103515245ull + 12345ull) % 2147483648ull;
        const double u = static_cast<double>(seed) / 2147483648.0;
        return 100.0 + 0.2 * t + 8.0 * std::sin(2 * kPi * t / 48.0) + 2.0 * (u - 0.5);
    });
    return s;
}

class MikuvOptionDefaults : public ::testing::Test {
protected:
    void SetUp() override { mikuv::reset_blocks(); }
    void TearDown() override { common::units().close_all(); }

    // Opens the run files on the given SERIE.KUV and runs stage 1 once.
    void first_stage(const std::string& serie_kuv) {
        std::filesystem::create_directories(dir.path() / "OUTKUV");
        std::filesystem::create_directories(dir.path() / "FDESC");
        dir.write("SERIE.KUV", serie_kuv);
        int status = -1;
        mikuv::GETINPUT(status);
        ASSERT_EQ(status, 0);
        stage = 0;
        mikuv::TP1(stage);
    }

    test_support::TempFolder dir;
    int stage = -1;
};

TEST_F(MikuvOptionDefaults, AtTheStartOfTheRunEveryOptionAndParameterIsZero) {
    const mikuv::DatingState& st = DATINGSTATE;
    const struct { const char* name; double value; } cells[] = {
        {"PERIOD", double(st.PERIOD)},       {"DEVIATION", double(st.DEVIATION)}, {"TPINPUT", double(st.TPINPUT)},
        {"DETRENDING", double(st.DETRENDING)}, {"PRINTOPT", double(st.PRINTOPT)}, {"NYEARS", double(st.NYEARS)},
        {"NOBS", double(st.NOBS)},           {"FYEAR", double(st.FYEAR)},         {"NSTART", double(st.NSTART)},
        {"DESCALE", double(st.DESCALE)},     {"MALEN", double(st.MALEN)},         {"MINCYC", double(st.MINCYC)},
        {"SIGBAND", double(st.SIGBAND)},     {"SPAN", double(st.SPAN)},           {"NTPIN", double(st.NTPIN)},
        {"NTURN", double(st.NTURN)},         {"STAGEWORD", double(st.STAGEWORD)}, {"TP3PASS", double(st.TP3PASS)},
        {"FINALPASS", double(st.FINALPASS)},
    };
    for (const auto& c : cells) EXPECT_EQ(c.value, 0.0) << c.name;
    EXPECT_TRUE(st.SERNAME.blank());
    EXPECT_TRUE(st.TITLE.blank());
    EXPECT_TRUE(st.TPLABEL.blank());
    EXPECT_TRUE(st.PERLETTER.blank());
}

TEST_F(MikuvOptionDefaults, TheFirstSeriesReceivesTheDocumentedMethodParameters) {
    first_stage(trend_cycle_series("DEFAULTS").text());
    const mikuv::DatingState& st = DATINGSTATE;
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(st.MALEN, 75);
    EXPECT_EQ(st.MINCYC, 15);
    EXPECT_EQ(st.SIGBAND, 3.5f);
    EXPECT_EQ(st.NSTART, 1);
    // The span is computed from the series: a short moving average of 3 to 6 terms.
    EXPECT_GE(st.SPAN, 3);
    EXPECT_LE(st.SPAN, 6);
    // The options of the card as read.
    EXPECT_EQ(st.PERIOD, 1);
    EXPECT_EQ(st.DEVIATION, 0);
    EXPECT_EQ(st.TPINPUT, 1);
    EXPECT_EQ(st.DETRENDING, 0);
    EXPECT_EQ(st.PRINTOPT, 3);
    EXPECT_EQ(st.NYEARS, 20);
}

TEST_F(MikuvOptionDefaults, ParametersThatAreAlreadySetAreKept) {
    // Only a parameter that is still 0 receives its default.
    DATINGSTATE.MALEN = 25;
    DATINGSTATE.MINCYC = 20;
    DATINGSTATE.SIGBAND = 2.5f;
    first_stage(trend_cycle_series("KEPT").text());
    EXPECT_EQ(DATINGSTATE.MALEN, 25);
    EXPECT_EQ(DATINGSTATE.MINCYC, 20);
    EXPECT_EQ(DATINGSTATE.SIGBAND, 2.5f);
}

TEST(MikuvOptionDefaultsRun, TheListingShowsTheDefaultMovingAverageAndBand) {
    test_support::TempFolder dir;
    const auto r = mikuv_test::run_mikuv(dir, trend_cycle_series("SHOWN").text());
    EXPECT_EQ(r.status, 0);
    const auto lines = mikuv_test::file_lines(dir, "OUTKUV/SHOWN.TXT");
    EXPECT_TRUE(mikuv_test::contains(lines, "75 MONTH MOVING AVERAGE (FIRST TREND)"));
    // A smooth series has no extreme value: the band is named, F4.1 of 3.5.
    EXPECT_TRUE(mikuv_test::contains(lines, "      NO EXTREME VALUES BEYOND 3.5  SIGMA"));
}

}  // namespace
