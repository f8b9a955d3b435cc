// The plot-data files. Header and value fields checked with gfortran: (I3),
// (I1) of 10 is "*", (F11.4) of 0 is "     0.0000", (G16.8) of 110.72452825092648
// is "   110.72453    ", of 0 "   0.0000000    ", of -1.5e-5 " -0.15000000E-04".
#include "nerfa/files/plot_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/run_stop.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

class PlotFiles : public testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        CMDLINE.GRAPHDIR = "graph";
        SERIESINFO.SHORTTITLE = "AIRLINE PASSENGERS";
        SERIESINFO.MQ = 12;
        nerfa_test::create_nerfa_folders(dir);
        for (int i = 1; i <= 600; ++i) x(i) = 0.5 * i;
    }
    Lines file(const std::string& name) { return nerfa_test::file_lines(dir, name); }

    test_support::TempFolder dir;
    common::Vec<double, 600> x;
};

TEST_F(PlotFiles, SeriesFileReadsBackExactly) {
    x(1) = 110.72452825092648;
    x(2) = 1.0 / 3.0;
    x(3) = -2.5e-20;
    PlotName name("SERIE.T");
    PLOTSERIES(name, PlotTitle("ORIGINAL SERIES"), x, 3, 1, 0.0);
    EXPECT_EQ(name.trimmed(), "serie.t");  // lower-cased in the caller's buffer
    // "graph" and "series" find GRAPH and SERIES; the file keeps its lower-case name.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "GRAPH/SERIES/serie.t"));
    const Lines l = file("GRAPH/SERIES/serie.t");
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 6),
              (Lines{"  3", "1", "     0.0000", "  AIRLINE ", "  ORIGINAL SERIES", " 12"}));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(std::strtod(l[5 + i].c_str(), nullptr), x(i)) << l[5 + i];
    EXPECT_EQ(l[6], " 110.72452825092648");
}

TEST_F(PlotFiles, HeaderFieldsThatDoNotFitAndBlankTitle) {
    PlotName name("X.T");
    // The real keeps its 11 places with two decimals (F11.2, by hand).
    PLOTSERIES(name, PlotTitle(""), x, 0, 10, 12345678.5);
    EXPECT_EQ(file("GRAPH/SERIES/x.t"), (Lines{"  0", "*", "12345678.50", "  AIRLINE ", "  ", " 12"}));
}

TEST_F(PlotFiles, MissingSubFolderWritesNothing) {
    std::filesystem::remove_all(dir.path() / "GRAPH/ACF");
    PlotName name("AUTO.T2");
    PLOTACF(name, PlotTitle("ACF"), x, 3, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "GRAPH/ACF"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "graph/acf/auto.t2"));
}

TEST_F(PlotFiles, WritersAndTheirHeaders) {
    x(1) = 110.72452825092648;
    x(2) = 0.0;
    x(3) = -1.5e-5;
    const std::string v1 = "   110.72453    ", v2 = "   0.0000000    ", v3 = " -0.15000000E-04";
    const std::string title = "  A TITLE";
    {
        PlotName n("DAUTO.T2");
        PLOTACF(n, PlotTitle("A TITLE"), x, 3, 4, 5);
        EXPECT_EQ(file("GRAPH/ACF/dauto.t2"), (Lines{"  3", "  4", "  5", "  AIRLINE ", title, " 12", v1, v2, v3}));
    }
    {
        // Element 0 of the array is not written.
        common::Vec<double, 4> a0;
        a0(1) = 1.0;  // element 0
        a0(2) = x(1), a0(3) = x(2), a0(4) = x(3);
        PlotName n("PAUTO.T2");
        PLOTACF0(n, PlotTitle("A TITLE"), a0, 3, 1, 2);
        EXPECT_EQ(file("GRAPH/ACF/pauto.t2"), (Lines{"  3", "  1", "  2", "  AIRLINE ", title, " 12", v1, v2, v3}));
    }
    {
        PlotName n("SPECT.T3");
        PLOTSPECTRUM(n, PlotTitle("A TITLE"), x, 2, 300, 1.5);
        EXPECT_EQ(file("GRAPH/SPECTRA/spect.t3"), (Lines{"  2", "     1.5000", "  AIRLINE ", title, " 300", v1, v2}));
    }
    {
        PlotName n("GAIN.T4F");
        PLOTFILTERS(n, PlotTitle("A TITLE"), x, 2, 120, -0.25);
        EXPECT_EQ(file("GRAPH/FILTERS/gain.t4f"), (Lines{"  2", "    -0.2500", "  AIRLINE ", title, "120", v1, v2}));
    }
    {
        PlotName n("FLT.T4");
        PLOTFLT(n, PlotTitle("A TITLE"), x, 1, 7, 8);
        EXPECT_EQ(file("GRAPH/FILTERS/flt.t4"), (Lines{"  1", "  7", "  8", "  AIRLINE ", title, " 12", v1}));
    }
    {
        // L 0: one weight, the weight of lag 0.
        PlotName n("W.T4");
        PLOTFLT1(n, PlotTitle("A TITLE"), x, 0, 99, 1, 2);
        EXPECT_EQ(file("GRAPH/FILTERS/w.t4"), (Lines{"  1", "  1", "  2", "  AIRLINE ", title, " 12", v1}));
    }
}

TEST_F(PlotFiles, ForecastWindows) {
    // PLOTFCAST with L 8 and e = NZ = 100: x(92) .. x(108).
    PlotName n1("PFOR.T5");
    PLOTFCAST(n1, PlotTitle("FORECASTS"), x, 8, 100, 1);
    const Lines a = file("GRAPH/FORECAST/pfor.t5");
    ASSERT_EQ(a.size(), 6u + 17u);
    EXPECT_EQ(Lines(a.begin(), a.begin() + 3), (Lines{" 17", "100", "  1"}));
    EXPECT_EQ(a[6], common::fmt_G(16, 8, 46.0));   // x(92) = 0.5 x 92
    EXPECT_EQ(a[22], common::fmt_G(16, 8, 54.0));  // x(108)

    ForecastWindow w;
    for (int i = -25; i <= 25; ++i) w(i) = i;
    PlotName n2("W1.T5");
    PLOTFCAST1(n2, PlotTitle("WINDOW"), w, 2, 3, 4);
    const Lines b = file("GRAPH/FORECAST/w1.t5");
    ASSERT_EQ(b.size(), 11u);
    EXPECT_EQ(b[0], "  5");
    EXPECT_EQ(b[6], common::fmt_G(16, 8, -2.0));
    EXPECT_EQ(b[10], common::fmt_G(16, 8, 2.0));

    // PLOTFCAST2 with L 8: count 17, last header L/2 = 4, then 17 values of
    // each column.
    common::Mat<double, 51, 3> m;
    for (int r = 1; r <= 51; ++r)
        for (int k = 1; k <= 3; ++k) m(r, k) = 100 * k + r;
    PlotName n3("BANDS.T5");
    PLOTFCAST2(n3, PlotTitle("BANDS"), m, 8, 144, 1);
    const Lines c = file("GRAPH/FORECAST/bands.t5");
    ASSERT_EQ(c.size(), 6u + 51u);
    EXPECT_EQ(Lines(c.begin(), c.begin() + 3), (Lines{" 17", "144", "  1"}));
    EXPECT_EQ(c[5], "  4");
    EXPECT_EQ(c[6], common::fmt_G(16, 8, 117.0));    // column 1, row 17
    EXPECT_EQ(c[22], common::fmt_G(16, 8, 133.0));   // column 1, row 33
    EXPECT_EQ(c[23], common::fmt_G(16, 8, 217.0));   // column 2, row 17
    EXPECT_EQ(c[56], common::fmt_G(16, 8, 333.0));   // column 3, row 33
}

TEST_F(PlotFiles, AGivenUpSeriesLeavesNoFileOfItsOwnWithNanOrInfinity) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto exists = [&](const char* f) { return std::filesystem::exists(dir.path() / "GRAPH" / f); };
    auto series = [&](const char* n) {
        PlotName name(n);
        PLOTSERIES(name, PlotTitle("S"), x, 3, 1, 0.0);
    };
    auto acf = [&](const char* n) {
        PlotName name(n);
        PLOTACF(name, PlotTitle("A"), x, 3, 0, 0);
    };
    // Series 1 writes a file with NaN and one with Infinity, a finite one,
    // and one that it first writes with NaN and then again finite.
    DRIVER.BLOCKNO = 1;
    x(2) = nan;
    series("OLDNAN.T");
    series("NAN.T");
    series("REWRITTEN.T");
    x(2) = 1.0;
    x(3) = -std::numeric_limits<double>::infinity();
    acf("INF.T2");
    x(3) = 1.5;
    series("REWRITTEN.T");
    acf("FINITE.T2");
    // Series 2 is given up before it writes anything: series 1's files stay.
    DRIVER.BLOCKNO = 2;
    remove_nonfinite_plot_files();
    for (const char* f : {"SERIES/oldnan.t", "SERIES/nan.t", "ACF/inf.t2"}) EXPECT_TRUE(exists(f)) << f;
    // Series 3 writes its own files with NaN, then is given up: those go,
    // the finite ones and the earlier series' file stay.
    DRIVER.BLOCKNO = 3;
    x(2) = nan;
    series("NAN.T");
    series("REWRITTEN.T");
    x(2) = 1.0;
    series("REWRITTEN.T");
    acf("FINITE.T2");
    x(3) = std::numeric_limits<double>::infinity();
    acf("INF.T2");
    {
        nerfa_test::Capture cap;
        RUNKEYS.TITLE = "BAD";
        report_series_given_up("A REASON");
        EXPECT_EQ(cap.console(), std::vector<std::string>{"      A REASON - SERIES GIVEN UP : BAD"});
    }
    EXPECT_FALSE(exists("SERIES/nan.t"));
    EXPECT_FALSE(exists("ACF/inf.t2"));
    for (const char* f : {"SERIES/oldnan.t", "SERIES/rewritten.t", "ACF/finite.t2"}) EXPECT_TRUE(exists(f)) << f;
}

TEST_F(PlotFiles, RemovePlotFileLowerCasesTheNameAndIgnoresAMissingFile) {
    PlotName name("ACFRIR.T2");
    PLOTACF(name, PlotTitle("A"), x, 3, 0, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "GRAPH/ACF/acfrir.t2"));
    PlotName again("ACFRIR.T2");
    remove_plot_file(again, "\\acf\\");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "GRAPH/ACF/acfrir.t2"));
    PlotName missing("NONE.T2");
    remove_plot_file(missing, "\\acf\\");
    EXPECT_EQ(missing.trimmed(), "none.t2");
}

}  // namespace
}  // namespace nerfa
