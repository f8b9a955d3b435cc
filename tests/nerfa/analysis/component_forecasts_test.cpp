// The forecast section of the error analysis and the forecast plot files.
// Expected values are closed forms of the inputs worked in the test: bands
// c -+ 1.96 e, exponentials and factors of the central values, the ratio of
// saved to current forecasts; the record layouts are those of the listing
// and of the plot files (G11.4 and G16.8 through the record writer).
#include "nerfa/analysis/component_forecasts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/forecasts.hpp"
#include "tests/nerfa/analysis/levels_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using nerfa_test::LevelErrors;

constexpr int NZ = 36;

// A decomposition in logs: x = log(200 + t), T = log(180 + t), S seasonal
// wave, P a small wave, A = x - S.
struct Components {
    common::Vec<double, kMaxRows> x, T, A, S, P;
    Components() {
        for (int t = 1; t <= NZ + 30; ++t) {
            x(t) = std::log(200.0 + t);
            T(t) = std::log(180.0 + t);
            S(t) = 0.05 * std::sin(t * 1.5707963267948966);
            P(t) = 0.002 * std::cos(0.3 * t);
            A(t) = x(t) - S(t);
        }
    }
};

Lines read_file(const fs::path& p) {
    std::ifstream f(p);
    Lines l;
    for (std::string s; std::getline(f, s);) l.push_back(s);
    return l;
}

std::string g16(double v) { return common::format_records("(G16.8)", {v})[0]; }
std::string g11(const char* fmt, std::initializer_list<common::FmtArg> v) { return common::format_records(fmt, v)[0]; }

std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
    return s;
}

class NerfaComponentForecasts : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        SERIESINFO.NZ = NZ;
        SERIESINFO.MQ = 4;
        SERIESINFO.SHORTTITLE = "QUARTERLY TEST";
        CMDLINE.GRAPHDIR = "graph";
        fs::create_directories(dir.path() / "graph" / "forecast");
    }
    ForecastFileKeys keys(int LAM, int OUT, int H = 4) {
        ForecastFileKeys k;
        k.NZ = NZ;
        k.H = H;
        k.LAM = LAM;
        k.OUT = OUT;
        k.transitory = true;
        k.TITLE = "QTEST";
        return k;
    }
    fs::path forecast_dir() const { return dir.path() / "graph" / "forecast"; }
    test_support::TempFolder dir;
    LevelErrors e;
    Components c;
};

const char* kRow = "(2X,I4,2X,G11.4,2X,G11.4,4X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)";

TEST_F(NerfaComponentForecasts, FullListingTablesAndTheSAForecasts) {
    nerfa_test::Capture cap;
    // Seasonal AR present, transitory AR absent, SMTR 0: the SA forecasts
    // become the trend-cycle forecasts.
    component_forecasts(e.view(), c.x, c.T, c.A, c.S, c.P, NZ, 3, 4, 0.02, 5, 1, 0, 0, 1);
    const Lines l = cap.listing();
    const Lines head = {"",
                        "",
                        "             DECOMPOSITION OF THE SERIES: FORECAST",
                        "             -------------------------------------",
                        "",
                        " PERIOD" + std::string(5, ' ') + "SERIES" + std::string(34, ' ') + " TREND-CYCLE" +
                            std::string(37, ' ') + "ADJUSTED",
                        ""};
    ASSERT_GE(l.size(), 11u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 7), head);
    for (int i = 1; i <= 3; ++i) {
        const int t = NZ + i;
        EXPECT_EQ(c.A(t), c.T(t));
        EXPECT_EQ(l[9 + i], g11(kRow, {i, c.x(t), e.sx(i), c.T(t), e.seT(i + 25), e.rT(i + 25), c.T(t),
                                         e.seA(i + 25), e.rA(i + 25)}));
    }
    EXPECT_EQ(c.A(NZ + 4), c.x(NZ + 4) - c.S(NZ + 4)) << "only H forecasts change";
    EXPECT_EQ(l.back(), g11("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4)", {3, c.S(NZ + 3), e.seS(28), e.rS(28)}));

    // No seasonal AR: the SA forecasts are the series forecasts; a transitory
    // from the quotient alone gives the transitory columns.
    Components d;
    nerfa_test::Capture cap2;
    component_forecasts(e.view(), d.x, d.T, d.A, d.S, d.P, NZ, 2, 4, 0.02, 1, 1, 1, 0, 1);
    EXPECT_EQ(d.A(NZ + 2), d.x(NZ + 2));
    const Lines m = cap2.listing();
    EXPECT_EQ(m.back(), g11("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)",
                            {2, d.S(NZ + 2), e.seS(27), e.rS(27), d.P(NZ + 2), e.seP(27), e.rP(27)}));
    // Seasonal AR with SMTR 1: the SA forecasts stay.
    Components f;
    nerfa_test::Capture cap3;
    component_forecasts(e.view(), f.x, f.T, f.A, f.S, f.P, NZ, 2, 4, 0.02, 5, 1, 0, 1, 1);
    EXPECT_EQ(f.A(NZ + 1), f.x(NZ + 1) - f.S(NZ + 1));
}

TEST_F(NerfaComponentForecasts, OtherModesPrintNothingButTheFactorsAreFormed) {
    for (int mode : {0, 2, 3}) {
        Components d;
        OUTCTL.APPROXFLAG = 1;
        FCSTCORR.fill(0.0);
        for (int i = 1; i <= 50; ++i) APPROXSAVE.SAVEDFC(i) = 1.1 * d.x(NZ + i);
        nerfa_test::Capture cap;
        component_forecasts(e.view(), d.x, d.T, d.A, d.S, d.P, NZ, 8, 4, 0.02, 5, 1, 0, 0, mode);
        EXPECT_TRUE(cap.listing().empty());
        EXPECT_EQ(d.A(NZ + 1), d.x(NZ + 1) - d.S(NZ + 1));
        // Ratios all 1.1: the average leaves them (the pre-sample ones only
        // reach the first two).
        EXPECT_NEAR(FCSTCORR(8), 1.1, 1e-15);
        EXPECT_NEAR(FCSTCORR(3), 1.1, 1e-15);
        EXPECT_NEAR(FCSTCORR(1), (1.0 + 2 * (1.0 + 1.1 + 1.1) + 1.1) / 8, 1e-15);
        EXPECT_EQ(FCSTCORR(9), 0.0);
    }
}

TEST_F(NerfaComponentForecasts, ApproximatedModelColumnsAndNote) {
    OUTCTL.APPROXFLAG = 1;
    OUTCTL.VABEFORE = 0.03;
    for (int i = 1; i <= 50; ++i) {
        APPROXSAVE.SAVEDFC(i) = c.x(NZ + i) + 0.01;
        FCSTSE(i) = 0.07 + 0.001 * i;
    }
    nerfa_test::Capture cap;
    component_forecasts(e.view(), c.x, c.T, c.A, c.S, c.P, NZ, 4, 1, 0.02, 5, 1, 0, 1, 1);
    const Lines l = cap.listing();
    for (int i = 1; i <= 4; ++i) {
        const int t = NZ + i;
        // MQ 1: the factors are the plain ratios.
        EXPECT_DOUBLE_EQ(FCSTCORR(i), (c.x(t) + 0.01) / c.x(t));
        EXPECT_EQ(l[9 + i], g11(kRow, {i, c.x(t) + 0.01, 0.07 + 0.001 * i, c.T(t) * FCSTCORR(i),
                                         1.5 * e.seT(i + 25), 1.5 * e.rT(i + 25), c.A(t), e.seA(i + 25),
                                         e.rA(i + 25)}));
    }
    const Lines note(l.end() - 4, l.end());
    EXPECT_EQ(note, (Lines{"", "                              DUE TO THE APPROXIMATION, THE S.E.",
                           "                              OF THE COMPONENT MAY BE UNRELIABLE", ""}));
    EXPECT_EQ(std::count(l.begin(), l.end(), "                              OF THE COMPONENT MAY BE UNRELIABLE"), 1);
}

TEST_F(NerfaComponentForecasts, FilesOfALogDecompositionWithAFullListing) {
    forecast_files_first(e.view(), keys(0, 1), c.x, c.T, c.S, c.P);
    EXPECT_EQ(files_in(forecast_dir()),
              (std::set<std::string>{"forxl.t5", "forx.t5", "fortc.t5", "forsc.t5", "forcc.t5"}));
    // The series file: header, then the three columns of 9 rows; equal
    // columns up to the last observation, the band on the forecasts.
    const Lines f = read_file(forecast_dir() / "forx.t5");
    ASSERT_EQ(f.size(), 6u + 27u);
    EXPECT_EQ(Lines(f.begin(), f.begin() + 6),
              (Lines{"  9", " 36", "  1", "  QUARTERL", "  FORECAST: ORIGINAL SERIES", "  2"}));
    for (int r = 0; r < 9; ++r) {
        const int t = NZ - 4 + r;
        const double b = t > NZ ? 1.96 * e.sx(t - NZ) : 0.0;
        EXPECT_EQ(f[6 + r], g16(std::exp(c.x(t) - b))) << r;
        EXPECT_EQ(f[15 + r], g16(std::exp(c.x(t) + b))) << r;
        EXPECT_EQ(f[24 + r], g16(std::exp(c.x(t)))) << r;
    }
    // The trend-cycle file in logs: a band on every row.
    const Lines tc = read_file(forecast_dir() / "fortc.t5");
    EXPECT_EQ(tc[6], g16(c.T(NZ - 4) - 1.96 * e.seT(21)));
    EXPECT_EQ(tc[4], "  FORECAST: TREND-CYCLE COMPONENT");

    // Second group, after the return to levels.
    Components lv;
    for (int t = 1; t <= NZ + 30; ++t) {
        lv.T(t) = std::exp(c.T(t));
        lv.S(t) = 100 * std::exp(c.S(t));
        lv.P(t) = 100 * std::exp(c.P(t));
    }
    forecast_files_second(e.view(), keys(0, 1), lv.T, lv.S, lv.P);
    EXPECT_EQ(files_in(forecast_dir()), (std::set<std::string>{"forxl.t5", "forx.t5", "fortc.t5", "forsc.t5",
                                                               "forcc.t5", "ftrfin.t5", "fsfin.t5", "fcycfin.t5"}));
    const Lines sf = read_file(forecast_dir() / "fsfin.t5");
    EXPECT_EQ(sf[4], "  FORECAST: SEASONAL FACTORS");
    EXPECT_EQ(sf[6 + 9 + 8], g16(100 * std::exp(c.S(NZ + 4) + 1.96 * e.seS(29))));
    const Lines cf = read_file(forecast_dir() / "fcycfin.t5");
    EXPECT_EQ(cf[4], "  FORECAST: TRANSITORY FACTORS");
    const Lines cc = read_file(forecast_dir() / "forcc.t5");
    EXPECT_NEAR(std::stod(cc[6 + 18]), c.P(NZ - 4), 1e-9) << "second group: log of the factor";
}

TEST_F(NerfaComponentForecasts, ATrendForecastThatIsNotPositiveEndsTheFileShort) {
    // After the return to levels the trend-cycle forecast of lead 3 is -5 (an
    // annual correction of a drifting model can give that): its logarithm,
    // and so its band, does not exist. The file holds the window up to lead 2
    // (2 L + 1 = 5 rows per column, header count 5) and nothing that is not a
    // number; leads 1 and 2 keep their values exp(log T -+ 1.96 se).
    Components lv;
    for (int t = 1; t <= NZ + 30; ++t) {
        lv.T(t) = std::exp(c.T(t));
        lv.S(t) = 100 * std::exp(c.S(t));
        lv.P(t) = 100 * std::exp(c.P(t));
    }
    lv.T(NZ + 3) = -5.0;
    forecast_files_second(e.view(), keys(0, 1), lv.T, lv.S, lv.P);
    const Lines f = read_file(forecast_dir() / "ftrfin.t5");
    ASSERT_EQ(f.size(), 6u + 15u);
    EXPECT_EQ(f[0], "  5");
    for (const std::string& l : f) EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
    EXPECT_EQ(f[6 + 5 + 4], g16(std::exp(c.T(NZ + 2) + 1.96 * e.seT(27))));
    EXPECT_EQ(f[6 + 10 + 4], g16(lv.T(NZ + 2)));
    // The seasonal factors are all positive: their file keeps its 9 rows.
    EXPECT_EQ(read_file(forecast_dir() / "fsfin.t5").size(), 6u + 27u);
}

TEST_F(NerfaComponentForecasts, WhichFilesEachCaseWrites) {
    struct Case {
        int LAM, OUT, ZEVRO;
        bool seasonal;
        std::set<std::string> first, second;
    };
    const std::vector<Case> cases = {
        {0, 0, -1, true, {"forx.t5"}, {"forx.t5", "ftrfin.t5", "fsfin.t5"}},
        {0, 0, 1, true, {"forx.t5"}, {"forx.t5", "fort.t5", "forsf.t5"}},
        {0, 0, -1, false, {"forx.t5"}, {"forx.t5", "ftrfin.t5"}},
        {1, 0, -1, true, {"forx.t5", "ftrfin.t5", "forsc.t5", "forcc.t5"},
         {"forx.t5", "ftrfin.t5", "forsc.t5", "forcc.t5"}},
        {1, 1, 2, true, {"forx.t5", "fort.t5", "forsc.t5", "forcc.t5"}, {"forx.t5", "fort.t5", "forsc.t5", "forcc.t5"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.LAM * 100 + k.OUT * 10 + k.ZEVRO);
        fs::remove_all(forecast_dir());
        fs::create_directories(forecast_dir());
        Components d;
        if (!k.seasonal) d.S.fill(0.0);
        ForecastFileKeys fk = keys(k.LAM, k.OUT);
        fk.ZEVRO = k.ZEVRO;
        forecast_files_first(e.view(), fk, d.x, d.T, d.S, d.P);
        EXPECT_EQ(files_in(forecast_dir()), k.first);
        Components lv = d;
        if (k.LAM == 0)
            for (int t = 1; t <= NZ + 30; ++t) {
                lv.T(t) = std::exp(d.T(t));
                lv.S(t) = 100 * std::exp(d.S(t));
                lv.P(t) = 100 * std::exp(d.P(t));
            }
        forecast_files_second(e.view(), fk, lv.T, lv.S, lv.P);
        EXPECT_EQ(files_in(forecast_dir()), k.second);
    }
}

TEST_F(NerfaComponentForecasts, PerSeriesCopiesAndTheirList) {
    common::units().open_scratch(unit::forecast_list);
    ForecastFileKeys fk = keys(0, 1);
    fk.PG = 1;
    fk.ITER = 1;
    fk.ZEVRO = -1;
    fk.TITLE = "AB/C";
    forecast_files_first(e.view(), fk, c.x, c.T, c.S, c.P);
    Components lv;
    for (int t = 1; t <= NZ + 30; ++t) {
        lv.T(t) = std::exp(c.T(t));
        lv.S(t) = 100 * std::exp(c.S(t));
        lv.P(t) = 100 * std::exp(c.P(t));
    }
    forecast_files_second(e.view(), fk, lv.T, lv.S, lv.P);
    EXPECT_EQ(files_in(forecast_dir()), (std::set<std::string>{"ab_c.fx", "ab_c.ftr", "ab_c.fcy"}));
    const Lines fcy = read_file(forecast_dir() / "ab_c.fcy");
    EXPECT_EQ(fcy[4], "  FORECAST: TANSITORY");
    EXPECT_EQ(fcy[6 + 18], g16(std::exp(c.P(NZ - 4)))) << "ratios, not times 100";
    const Lines ftr = read_file(forecast_dir() / "ab_c.ftr");
    EXPECT_EQ(ftr[6 + 18 + 8], g16(std::exp(c.T(NZ + 4))));

    // The folder missing: nothing written, the name listed all the same. A
    // long title keeps its extension.
    fs::remove_all(forecast_dir());
    fk.TITLE = "A VERY LONG SERIES TITLE";
    forecast_files_first(e.view(), fk, c.x, c.T, c.S, c.P);
    fs::create_directories(forecast_dir());
    forecast_files_first(e.view(), fk, c.x, c.T, c.S, c.P);
    EXPECT_EQ(files_in(forecast_dir()), (std::set<std::string>{"a very lo.fx"}));

    auto& u = common::units();
    u.rewind(unit::forecast_list);
    Lines list;
    for (std::string s; u.read_line(unit::forecast_list, s);) list.push_back(s);
    u.close(unit::forecast_list);
    EXPECT_EQ(list, (Lines{"ab_c.fx     ", "ab_c.ftr    ", "ab_c.fcy    ", "a very lo.fx", "a very lo.fx"}));
}

TEST_F(NerfaComponentForecasts, FilesOfAnApproximatedModel) {
    // The series shows the forecasts saved before the approximation, the
    // trend-cycle its corrected forecasts; the bands are not rescaled.
    OUTCTL.APPROXFLAG = 1;
    OUTCTL.VABEFORE = 0.5;
    for (int i = 1; i <= 50; ++i) {
        APPROXSAVE.SAVEDFC(i) = 5.0 + 0.01 * i;
        FCSTCORR(i) = 2.0;
    }
    forecast_files_first(e.view(), keys(0, 1), c.x, c.T, c.S, c.P);
    const Lines x = read_file(forecast_dir() / "forxl.t5");
    EXPECT_EQ(x[6 + 9 + 5], g16(5.01 + 1.96 * e.sx(1)));
    EXPECT_EQ(x[6 + 18 + 5], g16(5.01));
    EXPECT_EQ(x[6 + 4], g16(c.x(NZ)));
    const Lines t = read_file(forecast_dir() / "fortc.t5");
    EXPECT_EQ(t[6 + 5], g16(2.0 * c.T(NZ + 1) - 1.96 * e.seT(26)));
    EXPECT_EQ(t[6 + 18 + 4], g16(c.T(NZ)));
    // Second group in logs: the logarithm of the level is corrected.
    Components lv;
    for (int k = 1; k <= NZ + 30; ++k) lv.T(k) = std::exp(c.T(k)), lv.S(k) = 100.0, lv.P(k) = 100.0;
    forecast_files_second(e.view(), keys(0, 1), lv.T, lv.S, lv.P);
    const Lines f = read_file(forecast_dir() / "ftrfin.t5");
    EXPECT_EQ(f[6 + 18 + 6], g16(std::exp(2.0 * c.T(NZ + 2))));
}

TEST_F(NerfaComponentForecasts, EmptyHorizonWritesTheLastObservationAlone) {
    forecast_files_first(e.view(), keys(1, 1, 0), c.x, c.T, c.S, c.P);
    const Lines f = read_file(forecast_dir() / "forx.t5");
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], "  1");
    EXPECT_EQ(f[5], "  0");
    EXPECT_EQ(f[6], g16(c.x(NZ)));
    EXPECT_EQ(f[8], g16(c.x(NZ)));
}

}  // namespace
}  // namespace nerfa
