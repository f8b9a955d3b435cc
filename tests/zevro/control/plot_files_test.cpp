// The plot-data files of the series and its effects: which files a model
// gets, their header records (XLIN.T with seven, the others with six; the
// 72-character plot titles of the single-column files), the effect values in
// the working scale and the series values in levels, and the names of user
// variables beyond the 18th and outliers beyond the 32nd.
//
// Expected values are hand sums of the regressors times their coefficients;
// the E18.8, I4, I2, G16.4 and I3 fields (among them E18.8 of a zero effect
// with a negative coefficient, -0.0) were written with the same FORMATs by a
// small gfortran program. Free-form values are read back and compared with
// the hand values.
#include "zevro/control/plot_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

std::set<std::string> files_in(const char* folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::string title72(const std::string& t) { return t + std::string(72 - t.size(), ' '); }

// A series "TEST SERIES" of 6 quarterly observations in levels with a mean
// and model (0,1,1)(0,1,1): coefficient of column c is X(c + 1). The
// regression columns are set per test.
class PlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        for (const char* sub : {"GRAPH/SERIES", "GRAPH/REGOUTSE", "GRAPH/ACF"}) std::filesystem::create_directories(sub);
        FOLDERS.GRAPHDIR = "GRAPH";
        FOLDERS.NGRAPHDIR = 5;
        SERIESID.STITLE = "TEST SERIES";
        ModelDims& md = MODELDIMS;
        md.Q = 1, md.BQ = 1, md.NQBQ = 2;
        md.IMEAN = 1;
        md.NZ = md.NZEFF = 6;
        md.IGRAPH = 1;
        DIFFSPEC.MQ = 4;
        ESTSWITCH.LAM = 1;
        for (int t = 1; t <= 6; ++t) REGMAT(t, 1) = 100.0 + t, REGMAT(t, 2) = 1.0;
        X(1) = -0.4, X(2) = -0.6, X(3) = 10.0;  // the mean stays in every series
    }
    void TearDown() override { common::units().close_all(); }

    void add_outlier(const char* type, int obs) {
        const int i = ++OUTLIERS.NOUTL;
        OUTLIERS.ITYPE(i) = type;
        OUTLIERS.IOBS(i) = obs;
    }
    Lines file(const std::string& name) { return lines_of(dir.read(name)); }
    // The values after a header of `header` records, read as numbers.
    std::vector<double> values(const std::string& name, std::size_t header = 6) {
        const Lines f = file(name);
        std::vector<double> v;
        for (std::size_t i = header; i < f.size(); ++i) v.push_back(std::stod(f[i]));
        return v;
    }

    test_support::TempFolder dir;
    test_support::ListingCapture cap;
    common::Vec<double, 64> X;
};

TEST_F(PlotFiles, ThreeTradingDayColumnsAndTwoOutliers) {
    // Columns: 3-5 trading day (t; 1 but 0 at t = 6; -1 at t = 2 only) with
    // 0.5, -0.25 and 2; 6 a TC at 2 (1 at t = 2) with 3; 7 an IO at 5 (1 at
    // t = 5) with -1.5.
    ModelDims& md = MODELDIMS;
    md.ITRAD = 3;
    md.NREGCOL = 6;
    add_outlier("TC", 2);
    add_outlier("IO", 5);
    for (int t = 1; t <= 6; ++t) {
        REGMAT(t, 3) = t;
        REGMAT(t, 4) = t == 6 ? 0.0 : 1.0;
        REGMAT(t, 5) = t == 2 ? -1.0 : 0.0;
        REGMAT(t, 6) = t == 2 ? 1.0 : 0.0;
        REGMAT(t, 7) = t == 5 ? 1.0 : 0.0;
    }
    X(4) = 0.5, X(5) = -0.25, X(6) = 2.0, X(7) = 3.0, X(8) = -1.5;
    write_effect_plot_files(X.ref());

    EXPECT_EQ(files_in("GRAPH/REGOUTSE"),
              (std::set<std::string>{"TRAD1.T", "TRAD2.T", "TRAD3.T", "OUTL1.T", "OUTL2.T", "TRADSUM.T", "ETDSUM.T",
                                     "OUTSUM.T", "TOTROSE.T"}));
    EXPECT_EQ(files_in("GRAPH/SERIES"), (std::set<std::string>{"XLIN.T", "XCOUT.T", "XCETD.T"}));

    const Lines trad2 = {"   6", " 1", "       0.000    ", title72("TEST SERIES"), title72("TRAD 2"), "  4",
                         "   -0.25000000E+00", "   -0.25000000E+00", "   -0.25000000E+00",
                         "   -0.25000000E+00", "   -0.25000000E+00", "   -0.00000000E+00"};
    EXPECT_EQ(file("GRAPH/REGOUTSE/TRAD2.T"), trad2);
    const Lines trad3 = file("GRAPH/REGOUTSE/TRAD3.T");
    ASSERT_EQ(trad3.size(), 12u);
    EXPECT_EQ(trad3[6], "    0.00000000E+00");  // 0 x 2
    EXPECT_EQ(trad3[7], "   -0.20000000E+01");
    const Lines outl2 = file("GRAPH/REGOUTSE/OUTL2.T");
    ASSERT_EQ(outl2.size(), 12u);
    EXPECT_EQ(outl2[4], title72("OUTLIER 2"));
    EXPECT_EQ(outl2[10], "   -0.15000000E+01");
    EXPECT_EQ(file("GRAPH/REGOUTSE/OUTL1.T")[4], title72("OUTLIER 1"));

    // Sums by hand: trading day 0.5 t - 0.25 [t < 6] - 2 [t = 2]; outliers 3 at 2,
    // -1.5 at 5; all effects but the mean their total.
    const std::vector<double> tradsum = {0.25, -1.25, 1.25, 1.75, 2.25, 3.0};
    EXPECT_EQ(values("GRAPH/REGOUTSE/TRADSUM.T"), tradsum);
    EXPECT_EQ(values("GRAPH/REGOUTSE/ETDSUM.T"), tradsum);
    EXPECT_EQ(values("GRAPH/REGOUTSE/OUTSUM.T"), (std::vector<double>{0, 3, 0, 0, -1.5, 0}));
    EXPECT_EQ(values("GRAPH/REGOUTSE/TOTROSE.T"), (std::vector<double>{0.25, 1.75, 1.25, 1.75, 0.75, 3.0}));
    EXPECT_EQ(file("GRAPH/REGOUTSE/TRADSUM.T")[4], "TOTAL TRADE REGRESSORS");
    EXPECT_EQ(file("GRAPH/REGOUTSE/TOTROSE.T")[4], "TOTAL REG-OUT-Spec.Effect");

    // Series files in levels, the mean kept: 100 + t less the effects.
    EXPECT_EQ(values("GRAPH/SERIES/XLIN.T", 7), (std::vector<double>{100.75, 100.25, 101.75, 102.25, 104.25, 103}));
    EXPECT_EQ(values("GRAPH/SERIES/XCOUT.T"), (std::vector<double>{101, 99, 103, 104, 106.5, 106}));
    EXPECT_EQ(values("GRAPH/SERIES/XCETD.T"), (std::vector<double>{100.75, 103.25, 101.75, 102.25, 102.75, 103}));
    EXPECT_EQ(file("GRAPH/SERIES/XCETD.T")[4], "SPECIAL EFFECTS CORRECTED SERIES");
}

TEST_F(PlotFiles, LinearisedSeriesHasSevenHeaderRecords) {
    // One user variable (column 3, 1 at t = 4, coefficient 2.5) in logs.
    ModelDims& md = MODELDIMS;
    md.NREGCOL = 2;
    ESTSWITCH.LAM = 0;
    for (int t = 1; t <= 6; ++t) REGMAT(t, 1) = 0.5 * t, REGMAT(t, 3) = t == 4 ? 1.0 : 0.0;
    X(4) = 2.5;
    write_effect_plot_files(X.ref());
    const Lines xlin = file("GRAPH/SERIES/XLIN.T");
    ASSERT_EQ(xlin.size(), 13u);
    const Lines header = {"   6", " 0", "", "       0.000    ", "TEST SERIES" + std::string(61, ' '),
                          "LINEARIZED SERIES", "  4"};
    EXPECT_EQ(Lines(xlin.begin(), xlin.begin() + 7), header);
    // in levels: exp(0.5 t), exp(2 - 2.5) at t = 4
    const double lin[] = {0.5, 1.0, 1.5, -0.5, 2.5, 3.0};
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(std::stod(xlin[static_cast<std::size_t>(t) + 6]), std::exp(lin[t - 1]));
    // the effect file in logs: 2.5 at t = 4, 0 elsewhere
    const Lines reg1 = file("GRAPH/REGOUTSE/REG1.T");
    ASSERT_EQ(reg1.size(), 12u);
    EXPECT_EQ(reg1[4], title72("REG 1"));
    EXPECT_EQ(reg1[9], "    0.25000000E+01");
    EXPECT_EQ(reg1[6], "    0.00000000E+00");
    EXPECT_EQ(files_in("GRAPH/REGOUTSE"), (std::set<std::string>{"REG1.T", "REGSUM.T", "TOTROSE.T"}));
    EXPECT_EQ(files_in("GRAPH/SERIES"), (std::set<std::string>{"XLIN.T", "XCREG.T"}));
    EXPECT_EQ(file("GRAPH/SERIES/XCREG.T")[4], "REGRESSION VARIABLES CORRECTED SERIES");
}

TEST_F(PlotFiles, MeanOnlyGetsOnlyTheInterpolatedSeries) {
    MODELDIMS.NREGCOL = 1;
    MODELDIMS.INTERP = 2;  // the default treatment, no missing observation
    write_effect_plot_files(X.ref());
    EXPECT_TRUE(files_in("GRAPH/REGOUTSE").empty());
    EXPECT_EQ(files_in("GRAPH/SERIES"), (std::set<std::string>{"XINT.T"}));
    const Lines xint = file("GRAPH/SERIES/XINT.T");
    EXPECT_EQ(Lines(xint.begin(), xint.begin() + 6),
              (Lines{"   6", " 1", "       0.000    ", title72("TEST SERIES"), "INTERPOLATED SERIES", "  4"}));
    EXPECT_EQ(values("GRAPH/SERIES/XINT.T"), (std::vector<double>{101, 102, 103, 104, 105, 106}));
}

TEST_F(PlotFiles, MissingObservationColumnsGetNoFile) {
    // INTERP 2 with two missing observations as columns 3 (t = 2, 1.5) and 4
    // (t = 5, -2): the user variable of column 5 (t, 0.25) is REG1.T; the
    // interpolated series and TOTROSE.T leave the missing columns out.
    ModelDims& md = MODELDIMS;
    md.INTERP = 2, md.IMISSR = 1, md.NMISSR = 2;
    md.NREGCOL = 4;
    for (int t = 1; t <= 6; ++t) {
        REGMAT(t, 3) = t == 2 ? 1.0 : 0.0;
        REGMAT(t, 4) = t == 5 ? 1.0 : 0.0;
        REGMAT(t, 5) = t;
    }
    X(4) = 1.5, X(5) = -2.0, X(6) = 0.25;
    write_effect_plot_files(X.ref());
    EXPECT_EQ(files_in("GRAPH/REGOUTSE"), (std::set<std::string>{"REG1.T", "REGSUM.T", "TOTROSE.T"}));
    EXPECT_EQ(values("GRAPH/REGOUTSE/REG1.T"), (std::vector<double>{0.25, 0.5, 0.75, 1, 1.25, 1.5}));
    EXPECT_EQ(values("GRAPH/REGOUTSE/TOTROSE.T"), (std::vector<double>{0.25, 0.5, 0.75, 1, 1.25, 1.5}));
    EXPECT_EQ(values("GRAPH/SERIES/XINT.T"), (std::vector<double>{101, 100.5, 103, 104, 107, 106}));
    EXPECT_EQ(values("GRAPH/SERIES/XLIN.T", 7), (std::vector<double>{100.75, 100, 102.25, 103, 105.75, 104.5}));
}

TEST_F(PlotFiles, EveryUserVariableAndOutlierGetsAFileOfItsOwn) {
    // No mean; 20 user variables (column 1 + i, all 1, coefficient i), one
    // trading-day column (all 1, coefficient 100) and 33 AO outliers (column
    // 23 + j, 1 at t = 1, coefficient -j): REG19.T and REG20.T do not take the
    // trading-day file, and OUTL33.T exists.
    ModelDims& md = MODELDIMS;
    md.IMEAN = 0;
    md.ITRAD = 1;
    md.NREGCOL = 20 + 1 + 33;
    for (int j = 1; j <= 33; ++j) add_outlier("AO", 1);
    for (int t = 1; t <= 6; ++t) {
        for (int c = 2; c <= 22; ++c) REGMAT(t, c) = 1.0;
        for (int c = 23; c <= 55; ++c) REGMAT(t, c) = t == 1 ? 1.0 : 0.0;
    }
    for (int i = 1; i <= 20; ++i) X(2 + i) = i;  // X(NPBP + NQBQ + c - 1) with c = 1 + i
    X(23) = 100.0;
    for (int j = 1; j <= 33; ++j) X(23 + j) = -j;
    write_effect_plot_files(X.ref());
    const auto reg = files_in("GRAPH/REGOUTSE");
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(reg.count("REG" + std::to_string(i) + ".T")) << i;
    for (int j = 1; j <= 33; ++j) EXPECT_TRUE(reg.count("OUTL" + std::to_string(j) + ".T")) << j;
    EXPECT_EQ(values("GRAPH/REGOUTSE/REG19.T")[0], 19.0);
    EXPECT_EQ(values("GRAPH/REGOUTSE/REG20.T")[0], 20.0);
    EXPECT_EQ(file("GRAPH/REGOUTSE/REG20.T")[4], title72("REG 20"));
    EXPECT_EQ(values("GRAPH/REGOUTSE/TRAD1.T")[0], 100.0);
    EXPECT_EQ(file("GRAPH/REGOUTSE/TRAD1.T")[4], title72("TRAD 1"));
    EXPECT_EQ(values("GRAPH/REGOUTSE/OUTL33.T")[0], -33.0);
    EXPECT_EQ(file("GRAPH/REGOUTSE/OUTL33.T")[4], title72("OUTLIER33"));
}

}  // namespace
}  // namespace zevro
