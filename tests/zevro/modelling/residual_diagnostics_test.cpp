// Residual diagnostics: statistics, Ljung-Box values left for the checks,
// plot-data files and the list of large standardised residuals.
#include "zevro/modelling/residual_diagnostics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "tests/support/listing_capture.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;
using Lines = std::vector<std::string>;

// 40 residuals: x <- (69069 x + 1) mod 65536 from x0 = 12345, then
// ((x >> 4) mod 41 - 20) / 10.
const std::vector<double> kResiduals = {
    2.0,  -1.9, -0.7, 1.7,  1.9,  1.1,  0.8,  -0.1, -1.1, 0.6,  -1.6, -0.2, 1.8, 1.7,
    -1.1, 0.8,  -0.9, -1.2, 1.1,  -0.8, 0.4,  1.5,  -0.9, -1.5, 1.4,  -0.9, 0.5, -1.9,
    -0.6, 2.0,  -0.6, -1.4, -0.7, -0.7, -0.9, -1.2, 1.7,  1.4,  -1.8, -1.1};
constexpr double kSsr = 64.02;  // sum of squares of kResiduals (numpy)

class ResidualDiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        MODELDIMS.IOUT = 1;
        DIFFSPEC.MQ = 4;
        SERIESID.STITLE = "RESIDUAL SERIES";
        SERIESID.NPER = 1;
    }
    // Residuals after k regression entries (each 100.0, which must not enter
    // any statistic), with the counts of MODELDIMS that go with them.
    void load(const std::vector<double>& res, int k = 0) {
        const int n = static_cast<int>(res.size());
        e_.fill(0.0);
        for (int i = 1; i <= k; ++i) e_(i) = 100.0;
        for (int i = 1; i <= n; ++i) e_(k + i) = res[i - 1];
        MODELDIMS.ICONCE = k;
        MODELDIMS.NZEFF = n + k;
        MODELDIMS.NSKIP = 0;
    }
    void run(double sigma = 1.25, int iatip = 0) {
        CHERES(e_.ref(), 1990, kMaxObs, va_, sigma, 1.6, kSsr, AUTOSET.M, MODELDIMS.NZEFF, 0, iatip);
    }
    static bool contains(const Lines& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    static Lines starting_with(const Lines& lines, const std::string& head) {
        Lines out;
        for (const auto& l : lines)
            if (l.rfind(head, 0) == 0) out.push_back(l);
        return out;
    }
    common::Vec<double, kMaxObs> e_;
    double va_ = 3.5;
    test_support::ListingCapture listing_;
};

// Moments, normality and Durbin-Watson by numpy; Ljung-Box Q of order 16
// from R: r <- acf(e, 16, demean=FALSE)$acf[-1]; n(n+2) sum(r^2/(n-1:16)),
// and pchisq(Q, 14) (16 lags less the two ARMA parameters).
TEST_F(ResidualDiagnosticsTest, StatisticsOfTheResidualsAreLeftForTheChecks) {
    load(kResiduals);
    MODELDIMS.NPBP = MODELDIMS.NQBQ = 1;
    MODELDIMS.NARDEG = MODELDIMS.NMADEG = 1;
    AUTOSET.M = 16;
    AUTOSET.IQM = 16;
    run();

    EXPECT_NEAR(ESTSTATS.TVM, -0.1750396619168637, 1e-12);
    EXPECT_NEAR(ESTSTATS.DW, 1.997969384567323, 1e-12);
    EXPECT_NEAR(ESTSTATS.SNORM, 3.6860000487758082, 1e-10);
    EXPECT_NEAR(ESTSTATS.PNT, 0.8416583160687472, 1e-6);  // 1 - exp(-N/2); GAMMP to about 3e-7
    EXPECT_EQ(ESTSTATS.RSD, 1.25);
    EXPECT_EQ(ESTSTATS.RSD2, 1.25);
    EXPECT_EQ(ESTSTATS.LBORD, 16);
    // The squared residuals have Q = 10.0118 (R, same formula): what is left
    // is the test of the residuals themselves.
    EXPECT_NEAR(ERRTEST.BLQT, 16.9067608577218, 1e-9);
    EXPECT_NEAR(ESTSTATS.QLB, 16.9067608577218, 1e-9);
    EXPECT_NEAR(ESTSTATS.PLBOX, 0.738819329664939, 1e-6);
    EXPECT_EQ(AUTOSET.M, 16);
    EXPECT_EQ(AUTOSET.IQM, 16);

    // Records of the full listing, fields formatted by hand from the numpy
    // values (F12.7, F8.4).
    const Lines lines = listing_.listing();
    EXPECT_TRUE(contains(lines, " TEST-STATISTICS ON RESIDUALS"));
    EXPECT_TRUE(contains(lines, "           MEAN=  -0.0350000"));
    EXPECT_TRUE(contains(lines, "        ST.DEV.=   0.1999547"));
    EXPECT_TRUE(contains(lines, "        T-VALUE= -0.1750"));
    EXPECT_TRUE(contains(lines, "       SKEWNESS=  0.2595          ( SE =  0.3873 )"));
    EXPECT_TRUE(contains(lines, "       KURTOSIS=  1.6063          ( SE =  0.7746 )"));
    EXPECT_TRUE(contains(lines, "  DURBIN-WATSON=  1.9980"));
    // G12.4 of 3.686 is F8.3 and four blanks, then 4X; G16.7 of 64.02 is F12.5 and
    // four blanks (the G rule by hand).
    EXPECT_TRUE(contains(lines, " NORMALITY TEST=   3.686        ( CHI-SQUARED(2) )"));
    EXPECT_TRUE(contains(lines, " SUM OF SQUARES=    64.02000    "));
    EXPECT_TRUE(contains(lines, " APPROXIMATE TEST OF RUNS ON RESIDUALS"));
    EXPECT_TRUE(contains(lines, " APPROXIMATE TEST OF RUNS ON AUTOCORRELATION FUNCTION"));
    EXPECT_TRUE(contains(lines, " SQUARED RESIDUALS:"));
    // Ljung-Box lines: the residuals', then the squared residuals' (F9.2).
    const Lines lb = starting_with(lines, "  LJUNG-BOX Q VALUE OF ORDER 16 IS");
    ASSERT_EQ(lb.size(), 2u);
    EXPECT_NE(lb[0].find("    16.91 AND"), std::string::npos);
    EXPECT_NE(lb[1].find("    10.01 AND"), std::string::npos);
}

// Regression entries before the residuals are left out of every statistic.
TEST_F(ResidualDiagnosticsTest, ConcentratedEntriesAreNotResiduals) {
    load(kResiduals, 2);
    AUTOSET.M = 16;
    AUTOSET.IQM = 16;
    run(1.25, 1);
    EXPECT_NEAR(ESTSTATS.TVM, -0.1750396619168637, 1e-12);
    EXPECT_NEAR(ESTSTATS.DW, 1.997969384567323, 1e-12);
    EXPECT_NEAR(ERRTEST.BLQT, 16.9067608577218, 1e-9);
}

// Seven residuals of a quarterly series (2 MQ - 1): the message, nothing else.
TEST_F(ResidualDiagnosticsTest, TooFewResidualsOnlyReportTheFact) {
    load(std::vector<double>(kResiduals.begin(), kResiduals.begin() + 7));
    ESTSTATS.TVM = 9.0;
    ESTSTATS.DW = 9.0;
    ERRTEST.BLQT = 9.0;
    AUTOSET.M = 16;
    AUTOSET.IQM = 16;
    run();
    EXPECT_EQ(listing_.listing(), (Lines{"", "  TOO FEW RESIDUALS TO ", "  COMPUTE STATISTICS ON THEM"}));
    EXPECT_EQ(ESTSTATS.TVM, 9.0);
    EXPECT_EQ(ESTSTATS.DW, 9.0);
    EXPECT_EQ(ERRTEST.BLQT, 9.0);
    EXPECT_EQ(AUTOSET.M, 16);
    EXPECT_EQ(AUTOSET.IQM, 16);
}

// Eight residuals (2 MQ) with M and IQM of 20: both become 8/2 = 4, which
// AUTCOR keeps (4 lags of 8 values).
TEST_F(ResidualDiagnosticsTest, ShortResidualsHalveTheLagCounts) {
    load(std::vector<double>(kResiduals.begin(), kResiduals.begin() + 8));
    AUTOSET.M = 20;
    AUTOSET.IQM = 20;
    run();
    EXPECT_EQ(AUTOSET.M, 4);
    EXPECT_EQ(AUTOSET.IQM, 4);
}

// Reduced listing: the short block of statistics and no tables. D12.4 and
// F8.4 of the numpy values above, formatted by hand.
TEST_F(ResidualDiagnosticsTest, ReducedListingPrintsOnlyTheShortBlock) {
    load(kResiduals);
    MODELDIMS.IOUT = 0;
    AUTOSET.M = 16;
    AUTOSET.IQM = 16;
    run();
    const Lines lines = listing_.listing();
    EXPECT_TRUE(contains(lines, "  RESIDUALS STATISTICS"));
    EXPECT_TRUE(contains(lines, "                 MEAN= -0.3500D-01          ( SE =  0.2000 )"));
    EXPECT_TRUE(contains(lines, "       STANDARD ERROR=  0.1250D+01"));
    for (const char* absent : {"TEST-STATISTICS", "AUTOCORRELATIONS", "LJUNG-BOX", "RUNS", "SQUARED"})
        EXPECT_FALSE(contains(lines, absent)) << absent;
    EXPECT_NEAR(ERRTEST.BLQT, 16.9067608577218, 1e-9);
}

// The residuals times 2^20: the mean and its standard error are too wide for
// F12.7 (and the standard error for the F8.4 of the short block) and are
// written in free layout, 17 significant digits. Python, summing in the same
// order: s1 / 40 = -36700.160000000047, sqrt((s2 / 40 - mean^2) / 40) =
// 209667.68101638023; the t-value is that of the unscaled residuals. With
// the residual standard error left at 1.25, each residual is studentized to
// 2^20 times its value: 2.0 x 2^20 / 1.25 = 1677721.6 for the first, too wide
// for F8.4 ('%.10f' % (2.0 * 2**20 / 1.25) = 1677721.6000000001).
TEST_F(ResidualDiagnosticsTest, StatisticsTooWideForTheirFieldsTakeTheDigitsTheyNeed) {
    std::vector<double> scaled = kResiduals;
    for (double& v : scaled) v *= 1048576.0;
    for (int iout : {1, 0}) {
        SCOPED_TRACE(iout);
        test_support::ListingCapture cap;
        load(scaled);
        MODELDIMS.IOUT = iout;
        AUTOSET.M = 16;
        AUTOSET.IQM = 16;
        CHERES(e_.ref(), 1990, kMaxObs, va_, 1.25, 1.6, kSsr * 1048576.0 * 1048576.0, AUTOSET.M, MODELDIMS.NZEFF, 0,
               0);
        const Lines lines = cap.listing();
        if (iout == 1) {
            EXPECT_TRUE(contains(lines, "  DURBIN-WATSON=  1.9980"));
            EXPECT_TRUE(contains(lines, "           MEAN= -36700.160000000047"));
            EXPECT_TRUE(contains(lines, "        ST.DEV.= 209667.68101638023"));
            EXPECT_TRUE(contains(lines, "        T-VALUE= -0.1750"));
            EXPECT_TRUE(contains(lines, "STUDENTIZED RESIDUAL OF 1677721.6000000001  AT T=  1    ( 1 1990)"));
        } else {
            EXPECT_TRUE(contains(lines, "                 MEAN= -0.3670D+05          ( SE = 209667.68101638023 )"));
        }
        for (const auto& l : lines) EXPECT_EQ(l.find("****"), std::string::npos) << l;
    }
}

class ResidualPlotFilesTest : public ResidualDiagnosticsTest {
protected:
    void SetUp() override {
        ResidualDiagnosticsTest::SetUp();
        for (const char* sub : {"GRAPH/SERIES", "GRAPH/ACF"}) std::filesystem::create_directories(sub);
        FOLDERS.GRAPHDIR = "GRAPH";
        FOLDERS.NGRAPHDIR = 5;
        MODELDIMS.IGRAPH = 1;
    }
    static Lines file(const std::string& name) {
        std::ifstream f(name);
        Lines out;
        std::string l;
        while (std::getline(f, l)) out.push_back(l);
        return out;
    }
    test_support::TempFolder dir_;
};

// Headers and first records by the record layouts (E18.9 of 1.25, 2.0 and
// -1.9 by hand); correlations from R: r(1), r(2) of acf(demean=FALSE), and
// the partial autocorrelations r(1) and (r(2) - r(1)^2) / (1 - r(1)^2).
TEST_F(ResidualPlotFilesTest, ResidualsAndCorrelationsAreWritten) {
    load(kResiduals);
    AUTOSET.M = 16;
    AUTOSET.IQM = 16;
    run();
    const std::string title(72 - 15, ' ');
    const Lines res = file("GRAPH/SERIES/RESIDT.T");
    ASSERT_EQ(res.size(), 46u);
    EXPECT_EQ(Lines(res.begin(), res.begin() + 8),
              (Lines{"  40", "   0", "   0.125000000E+01", "RESIDUAL SERIES" + title, "RESIDUALS", "  4",
                     "   0.200000000E+01", "  -0.190000000E+01"}));

    const Lines acf = file("GRAPH/ACF/AUTO.T2");
    const Lines pacf = file("GRAPH/ACF/PAUTO.T2");
    ASSERT_EQ(acf.size(), 22u);
    ASSERT_EQ(pacf.size(), 22u);
    EXPECT_EQ(Lines(acf.begin(), acf.begin() + 6),
              (Lines{"  16", " 40", "  1", "RESIDUAL SERIES" + title, "ACF OF RESIDUALS", "  4"}));
    EXPECT_EQ(pacf[4], "PACF OF RESIDUALS ");
    EXPECT_EQ(acf[6].size(), 18u);
    EXPECT_NEAR(std::stod(acf[6]), -0.0396751015307716, 1e-9);
    EXPECT_NEAR(std::stod(acf[7]), -0.283817557013433, 1e-9);
    EXPECT_NEAR(std::stod(pacf[6]), -0.0396751015307716, 1e-9);
    EXPECT_NEAR(std::stod(pacf[7]), -0.285841617896376, 1e-9);

    // With regression columns and none concentrated the residuals are the
    // full residuals.
    load(kResiduals);
    MODELDIMS.NREGCOL = 1;
    run();
    EXPECT_EQ(file("GRAPH/SERIES/RESIDT.T")[4], "FULL RESIDUALS");
}

// Large standardised residuals of a monthly series starting in period 3 of
// 1990, threshold 2.0 raised to 2.5: t = 10 is December 1990, t = 11 January
// 1991 (date rule by hand); 2.5 itself and 2.4 are not above the threshold.
TEST_F(ResidualDiagnosticsTest, LargeResidualsAreDatedFromTheStartPeriod) {
    DIFFSPEC.MQ = 12;
    SERIESID.NPER = 3;
    std::vector<double> res(24, 0.1);
    res[9] = 3.0;
    res[10] = -2.6;
    res[11] = 2.5;
    res[12] = 2.4;
    load(res);
    va_ = 2.0;
    run(1.0);
    EXPECT_EQ(va_, 2.5);
    EXPECT_EQ(starting_with(listing_.listing(), "STUDENTIZED"),
              (Lines{"STUDENTIZED RESIDUAL OF  3.0000  AT T= 10    (12 1990)",
                     "STUDENTIZED RESIDUAL OF -2.6000  AT T= 11    ( 1 1991)"}));
}

// The observation number counts the differencing degree: D = BD = 1 of a
// monthly series gives t = i + 13; i = 10 is t = 23, u = 3 + 22 = 25, period
// 1 of 1992. A threshold above 2.5 is kept.
TEST_F(ResidualDiagnosticsTest, StuResCountsTheDifferencedObservations) {
    DIFFSPEC.MQ = 12;
    DIFFSPEC.NDEG = 13;
    SERIESID.NPER = 3;
    std::vector<double> res(24, 0.1);
    res[9] = 6.0;
    load(res);
    double thresh = 2.8;
    STURES(e_.ref(), 1990, kMaxObs, thresh, 2.0);
    EXPECT_EQ(thresh, 2.8);
    EXPECT_EQ(starting_with(listing_.listing(), "STUDENTIZED"),
              (Lines{"STUDENTIZED RESIDUAL OF  3.0000  AT T= 23    ( 1 1992)"}));
}

// Concentrated regression entries or IATIP not 0: CHERES lists no large
// residuals and leaves VA alone.
TEST_F(ResidualDiagnosticsTest, LargeResidualsListedOnlyWithoutConcentrationAndIatip) {
    struct Case { int k; int iatip; };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        std::vector<double> res(24, 0.1);
        res[9] = 3.0;
        load(res, c.k);
        va_ = 2.0;
        run(1.0, c.iatip);
        EXPECT_EQ(va_, 2.0) << c.k << " " << c.iatip;
        EXPECT_TRUE(starting_with(listing_.listing(), "STUDENTIZED").empty()) << c.k << " " << c.iatip;
    }
}

// Constant residuals have no variance: the statistics that divide by it are
// 0 (not NaN), and so is the normality probability GAMMP(1, 0).
TEST_F(ResidualDiagnosticsTest, ConstantResidualsGiveZeroStatistics) {
    load(std::vector<double>(8, 0.5));
    AUTOSET.M = 4;
    AUTOSET.IQM = 4;
    run();
    EXPECT_EQ(ESTSTATS.TVM, 0.0);
    EXPECT_EQ(ESTSTATS.SNORM, 0.0);
    EXPECT_EQ(ESTSTATS.PNT, 0.0);
    EXPECT_TRUE(contains(listing_.listing(), "       SKEWNESS=  0.0000"));
}

}  // namespace
