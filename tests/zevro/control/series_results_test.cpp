// The series as read and the linear series of a treated series: XORIGT.T,
// the per-series copies and their list records in a run over several
// series, the comparison rows of a one-listing run, and the listing tables
// of the interpolated and linear series and of the effect totals.
//
// Expected records are built by hand from the record layouts; the F18.8,
// F11.6 (asterisks for the missing-value code) and F10.3 fields (100 exp(0.5)
// is 164.872, 100 exp(-0.25) is 77.880) were written with the same FORMATs by
// a small gfortran program.
#include "zevro/control/series_results.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;

constexpr int kSeriesList = 17, kForecastList = 27, kComparison = 44;

std::string title72(const std::string& t) { return t + std::string(72 - t.size(), ' '); }

// Records of the listing that are table titles (the record after two empty
// records).
Lines titles(const Lines& lst) {
    Lines t;
    for (std::size_t i = 2; i < lst.size(); ++i)
        if (lst[i - 2].empty() && lst[i - 1].empty() && !lst[i].empty()) t.push_back(lst[i]);
    return t;
}

// Series IPI, 4 quarterly observations from 1990 Q1 in levels, a mean and
// one user variable (column 3, 1 at t = 2, coefficient 2.5; the coefficient
// of column c is X(c + 1)).
class SeriesResults : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        for (const char* sub : {"GRAPH/SERIES", "GRAPH/FORECAST"}) std::filesystem::create_directories(sub);
        FOLDERS.GRAPHDIR = "GRAPH";
        FOLDERS.NGRAPHDIR = 5;
        SeriesId& id = SERIESID;
        id.STITLE = "IPI";
        id.NYEAR = 1990;
        id.NPER = 1;
        ModelDims& md = MODELDIMS;
        md.Q = 1, md.BQ = 1, md.NQBQ = 2;
        md.IMEAN = 1;
        md.NREGCOL = 2;
        md.NZ = md.NZEFF = 4;
        md.IOUT = 1;
        DIFFSPEC.MQ = 4;
        OUTLOPTS.MQROW = 4;
        ESTSWITCH.LAM = 1;
        const double y[] = {101.25, 101.25, 99.5, 102.0};
        for (int t = 1; t <= 4; ++t) {
            REGMAT(t, 1) = y[t - 1];
            id.XORIG(t) = y[t - 1];
            REGMAT(t, 2) = 1.0;
            REGMAT(t, 3) = t == 2 ? 1.0 : 0.0;
        }
        X(1) = -0.4, X(2) = -0.6, X(3) = 100.0, X(4) = 2.5;
    }
    void TearDown() override { common::units().close_all(); }

    void run() { ESFICH4(X.ref(), 64); }
    Lines file(const std::string& name) {
        common::units().close(kSeriesList);
        common::units().close(kForecastList);
        common::units().close(kComparison);
        return lines_of(dir.read(name));
    }

    test_support::TempFolder dir;
    test_support::ListingCapture cap;
    common::Vec<double, 64> X;
};

TEST_F(SeriesResults, OriginalSeriesFileOfASingleSeriesRun) {
    MODELDIMS.IGRAPH = 1;
    SERIESID.XORIG(3) = -99999.0;  // a missing observation
    run();
    const Lines expected = {"   4", " 1", "       0.000    ", title72("IPI"), "ORIGINAL SERIES", "  4",
                            "      101.25000000", "      101.25000000", "   -99999.00000000", "      102.00000000"};
    EXPECT_EQ(file("GRAPH/SERIES/XORIGT.T"), expected);
}

TEST_F(SeriesResults, CopiesOfARunOverSeveralSeries) {
    SERIESID.ITER = 3;
    ASSERT_EQ(common::units().open_file(kSeriesList, "SERIES.LST", false), 0);
    ASSERT_EQ(common::units().open_file(kForecastList, "FORECAST.LST", false), 0);
    run();
    EXPECT_EQ(file("SERIES.LST"), (Lines{"IPI     .SER", "IPI     .LIN"}));
    EXPECT_EQ(file("FORECAST.LST"), (Lines{"IPI     .FTX"}));
    EXPECT_FALSE(std::filesystem::exists("GRAPH/SERIES/XORIGT.T"));  // no plot files in such a run
    const Lines ser = file("GRAPH/SERIES/IPI     .SER");
    ASSERT_EQ(ser.size(), 10u);
    EXPECT_EQ(ser[4], "ORIGINAL SERIES");
    EXPECT_EQ(ser[6], "      101.25000000");
    // the linear series: 101.25 - 2.5 at t = 2
    const Lines lin = {"   4", " 1", "       0.000    ", title72("IPI"), "LINEAR SERIES", "  4",
                       "      101.25000000", "       98.75000000", "       99.50000000", "      102.00000000"};
    EXPECT_EQ(file("GRAPH/SERIES/IPI     .LIN"), lin);
}

TEST_F(SeriesResults, ComparisonRowsOfAOneListingRun) {
    SERIESID.ITER = 3;
    SERIESID.IOF = 1;
    ASSERT_EQ(common::units().open_file(kComparison, "RUN.CMP", false), 0);
    run();
    // NF = 8 forecasts for MQ 4; none was computed, so each is the missing
    // code, in asterisks.
    Lines expected = {"", "", "  IPI     ", "", "", "   ORIG. SERIES + FORECAST        LINEAR SERIES", "",
                      "     101.250000     101.250000", "     101.250000      98.750000",
                      "      99.500000      99.500000", "     102.000000     102.000000"};
    for (int j = 1; j <= 8; ++j) expected.push_back("    ***********");
    EXPECT_EQ(file("RUN.CMP"), expected);
}

TEST_F(SeriesResults, MeanOnlyComparisonRepeatsTheSeriesAndItersZeroWritesNone) {
    // Logs, only a mean: the second column is the working series taken back
    // to levels, the series itself (F11.6).
    MODELDIMS.NREGCOL = 1;
    ESTSWITCH.LAM = 0;
    for (int t = 1; t <= 4; ++t) REGMAT(t, 1) = std::log(SERIESID.XORIG(t));
    SERIESID.ITER = 2;
    SERIESID.IOF = 1;
    ASSERT_EQ(common::units().open_file(kComparison, "RUN.CMP", false), 0);
    run();
    const Lines rows = file("RUN.CMP");
    ASSERT_EQ(rows.size(), 7u + 4u + 8u);
    for (int t = 1; t <= 4; ++t) {
        const std::string& r = rows[static_cast<std::size_t>(6 + t)];
        EXPECT_EQ(r.substr(4, 11), r.substr(19, 11)) << r;
    }
    EXPECT_TRUE(titles(cap.listing()).empty());  // no linear-series table

    std::filesystem::remove("RUN.CMP");
    SERIESID.ITER = 0;
    ASSERT_EQ(common::units().open_file(kComparison, "RUN.CMP", false), 0);
    run();
    EXPECT_TRUE(file("RUN.CMP").empty());
}

TEST_F(SeriesResults, ListingTablesOfTheSeriesAndTheEffectTotals) {
    // Logs, INTERP 2 without missing observations, the user variable as
    // above plus an LS from t = 3 (column 4, coefficient 0.5): the
    // interpolated series (the series in levels), the linear series, then
    // 100 exp of the outlier and user-variable totals.
    ModelDims& md = MODELDIMS;
    md.INTERP = 2;
    md.NREGCOL = 3;
    ESTSWITCH.LAM = 0;
    OUTLIERS.NOUTL = 1;
    OUTLIERS.ITYPE(1) = "LS", OUTLIERS.IOBS(1) = 3;
    for (int t = 1; t <= 4; ++t) REGMAT(t, 1) = 0.0, REGMAT(t, 4) = t >= 3 ? 1.0 : 0.0;
    X(4) = -0.25, X(5) = 0.5;
    run();
    const Lines lst = cap.listing();
    EXPECT_EQ(titles(lst), (Lines{" INTERPOLATED SERIES", " LINEAR SERIES", "TOTAL OUTLIER EFFECT FACTORS",
                                  "TOTAL REGRESSION EFFECT FACTORS"}));
    const std::string cells = " 1990      " + std::string("   100.000   100.000   164.872   164.872");
    const auto outl = std::find(lst.begin(), lst.end(), "TOTAL OUTLIER EFFECT FACTORS");
    ASSERT_NE(outl, lst.end());
    EXPECT_NE(std::find(outl, lst.end(), cells), lst.end());
    const auto reg = std::find(lst.begin(), lst.end(), "TOTAL REGRESSION EFFECT FACTORS");
    EXPECT_NE(std::find(reg, lst.end(), " 1990      " + std::string("   100.000    77.880   100.000   100.000")),
              lst.end());
    // The interpolated series is exp(0) = 1 throughout.
    EXPECT_NE(std::find(lst.begin(), lst.end(), " 1990      " + std::string("     1.000     1.000     1.000     1.000")),
              lst.end());

    // The same totals in levels carry the plain sums under the plain titles.
    cap.listing();
    ESTSWITCH.LAM = 1;
    run();
    EXPECT_EQ(titles(cap.listing()), (Lines{" INTERPOLATED SERIES", " LINEAR SERIES", "TOTAL OUTLIER EFFECT",
                                            "TOTAL REGRESSION EFFECT"}));
}

TEST_F(SeriesResults, ExtendedSeriesStopsAfterTheInterpolatedSeries) {
    ModelDims& md = MODELDIMS;
    md.INTERP = 1;
    md.NXSTATE = 2;
    SERIESID.ITER = 3;
    SERIESID.IOF = 1;
    ASSERT_EQ(common::units().open_file(kComparison, "RUN.CMP", false), 0);
    run();
    EXPECT_EQ(titles(cap.listing()), (Lines{" INTERPOLATED SERIES"}));
    EXPECT_TRUE(file("RUN.CMP").empty());
}

}  // namespace
}  // namespace zevro
