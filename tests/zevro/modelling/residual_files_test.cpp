// The residual files: FRESID.T with the residuals and their standard
// deviation, AUTOS.T2 with the autocorrelations of the centred squared
// residuals, the listing's heading of the squared-residual table, and the
// residuals handed back unchanged.
//
// The standard deviations and the autocorrelations (sums about zero of the
// squares less their mean, divided by the lag-0 sum) come from numpy, printed
// with %12.7f and %18.9f; the header fields are the I4, I3 and A records of
// the layout.
#include "zevro/modelling/residual_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;
using test_support::lines_of;

std::string title72(const std::string& t) { return t + std::string(72 - t.size(), ' '); }

// A monthly model without ARMA terms in the counts; residuals of a series of
// NZEFF observations; M and IQM set per test.
class ResidualFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        for (const char* sub : {"GRAPH/SERIES", "GRAPH/ACF"}) std::filesystem::create_directories(sub);
        FOLDERS.GRAPHDIR = "GRAPH";
        FOLDERS.NGRAPHDIR = 5;
        SERIESID.STITLE = "RESID TEST";
        MODELDIMS.IOUT = 1;
        MODELDIMS.IGRAPH = 1;
        DIFFSPEC.MQ = 4;
        AUTOSET.IQM = 2;
    }
    void TearDown() override { common::units().close_all(); }

    void set_residuals(const std::vector<double>& v) {
        MODELDIMS.NZEFF = static_cast<int>(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) x(static_cast<int>(i) + 1) = v[i];
    }
    Lines file(const std::string& name) { return lines_of(dir.read(name)); }

    test_support::TempFolder dir;
    test_support::ListingCapture cap;
    common::Vec<double, 625> x;
};

TEST_F(ResidualFiles, ResidualsAndTheAutocorrelationsOfTheirSquares) {
    // Mean 0, mean square 1: standard deviation 1.0000000.
    const std::vector<double> r = {2, 0, 0, -2, 0, 0, 0, 0};
    set_residuals(r);
    AUTOSET.M = 3;
    ESFICH1(x.ref(), 625);

    const Lines fresid = file("GRAPH/SERIES/FRESID.T");
    ASSERT_EQ(fresid.size(), 14u);
    const Lines header = {"   8", "   0", "   1.0000000", title72("RESID TEST"), "FULL RESIDUALS ", "  4"};
    EXPECT_EQ(Lines(fresid.begin(), fresid.begin() + 6), header);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(std::stod(fresid[6 + i]), r[i]);

    // numpy: squares 4 0 0 4 0 0 0 0 less their mean 1.
    const Lines autos = {"   3", "  8", "  1", title72("RESID TEST"), "ACF OF SQUARED RESIDUALS", "  4",
                         "      -0.208333333", "      -0.250000000", "       0.375000000"};
    EXPECT_EQ(file("GRAPH/ACF/AUTOS.T2"), autos);

    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(x(static_cast<int>(i) + 1), r[i]);
    const Lines lst = cap.listing();
    const auto sq = std::find(lst.begin(), lst.end(), " SQUARED RESIDUALS:");
    ASSERT_NE(sq, lst.end());
    ASSERT_GE(sq - lst.begin(), 3);
    EXPECT_EQ(*(sq - 1), "");
    EXPECT_EQ(*(sq - 2), "");
    EXPECT_EQ(*(sq - 3), "");
    EXPECT_EQ(*(sq + 1), " ------------------");
    // both autocorrelation tables are printed, one before the heading, one after
    EXPECT_EQ(std::count(lst.begin(), lst.end(), " AUTOCORRELATIONS"), 2);
    EXPECT_NE(std::find(sq, lst.end(), " AUTOCORRELATIONS"), lst.end());
}

TEST_F(ResidualFiles, AStandardDeviationTooWideForItsFieldTakesTheDigitsItNeeds) {
    // Mean 0, mean square 1e16: the standard deviation 1e8 does not fit
    // F12.7 ("100000000.0000000" is 17 characters) and is written in free
    // layout, 17 significant digits: 100000000.00000000.
    set_residuals({2e8, 0, 0, -2e8, 0, 0, 0, 0});
    AUTOSET.M = 3;
    ESFICH1(x.ref(), 625);
    const Lines fresid = file("GRAPH/SERIES/FRESID.T");
    ASSERT_GE(fresid.size(), 3u);
    EXPECT_EQ(fresid[2], " 100000000.00000000");
}

TEST_F(ResidualFiles, LoweredNumberOfLagsIsTheCountOfTheFile) {
    // 6 residuals with M 8: the autocorrelations are cut to 5 lags, and the
    // file carries 5 and five values (numpy).
    set_residuals({1, -2, 0, 3, -1, -1});
    AUTOSET.M = 8;
    ESFICH1(x.ref(), 625);
    EXPECT_EQ(AUTOSET.M, 5);
    const Lines autos = file("GRAPH/ACF/AUTOS.T2");
    ASSERT_EQ(autos.size(), 11u);
    EXPECT_EQ(autos[0], "   5");
    EXPECT_EQ(autos[1], "  6");
    const Lines acf = {"      -0.531007752", "       0.118217054", "      -0.145348837", "       0.009689922",
                       "       0.048449612"};
    EXPECT_EQ(Lines(autos.begin() + 6, autos.end()), acf);
    EXPECT_EQ(file("GRAPH/SERIES/FRESID.T")[2], "   1.6329932");
}

TEST_F(ResidualFiles, WhichFilesAreWritten) {
    const std::vector<double> r = {2, 0, 0, -2, 0, 0, 0, 0};
    // With NERFA above 0 FRESID.T is written and AUTOS.T2 is not.
    set_residuals(r);
    AUTOSET.M = 3;
    SERIESID.NERFA = 1;
    ESFICH1(x.ref(), 625);
    EXPECT_TRUE(std::filesystem::exists("GRAPH/SERIES/FRESID.T"));
    EXPECT_FALSE(std::filesystem::exists("GRAPH/ACF/AUTOS.T2"));

    // Without plot files nothing is written, the tables are printed and the
    // residuals come back unchanged.
    std::filesystem::remove("GRAPH/SERIES/FRESID.T");
    cap.listing();
    MODELDIMS.IGRAPH = 0;
    SERIESID.NERFA = 0;
    ESFICH1(x.ref(), 625);
    EXPECT_FALSE(std::filesystem::exists("GRAPH/SERIES/FRESID.T"));
    EXPECT_FALSE(std::filesystem::exists("GRAPH/ACF/AUTOS.T2"));
    const Lines lst = cap.listing();
    EXPECT_EQ(std::count(lst.begin(), lst.end(), " SQUARED RESIDUALS:"), 1);
    EXPECT_EQ(std::count(lst.begin(), lst.end(), " AUTOCORRELATIONS"), 2);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(x(static_cast<int>(i) + 1), r[i]);

    // At reduced listing the heading is not printed either.
    MODELDIMS.IOUT = 0;
    ESFICH1(x.ref(), 625);
    const Lines reduced = cap.listing();
    EXPECT_EQ(std::count(reduced.begin(), reduced.end(), " SQUARED RESIDUALS:"), 0);
}

}  // namespace
}  // namespace zevro
