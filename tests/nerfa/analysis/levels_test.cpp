// The error analysis of a decomposition in logs through its forecast and
// levels steps: R's AirPassengers (tests/data/nerfa/levels_airpassengers.txt)
// in logs with a crude decomposition (2 x 12 moving-average trend, mean
// seasonal pattern), decomposed under the airline model
// (1 - B)(1 - B^12) x = (1 - 0.4 B)(1 - 0.6 B^12) a, whose estimator and
// psi weights come from tests/data/nerfa/errors_reference.py (numpy). The
// forecast standard errors of that model are sigma sqrt(1 + 0.36 (h - 1)) for
// h <= 12 (psi weights 0.6, by hand); the levels are closed forms of the
// inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "nerfa/analysis/error_analysis.hpp"
#include "nerfa/blocks/error_analysis.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Feeds a decomposition of the logged passenger series to SECOND and checks what comes back in the
// arrays, the run keys, the listing and the forecast files. The constructor of Call builds the
// components in logs from the reference numbers and keeps copies; run() hands the arrays over, and
// the tests compare the results with exponentials of those copies. The blocks are global state, so
// the fixture resets and refills them before each run. A reference key that is not found records a
// test failure and yields an empty vector.
std::vector<double> reference(const std::string& key) {
    std::ifstream f(std::string(NERFA_DATA_DIR) + "/errors_reference.txt");
    for (std::string line; std::getline(f, line);) {
        std::istringstream in(line);
        std::string k;
        in >> k;
        if (k != key) continue;
        std::vector<double> v;
        for (double d; in >> d;) v.push_back(d);
        return v;
    }
    ADD_FAILURE() << key;
    return {};
}

// Call takes logs of the first N values, so the file must hold at least 132 numbers.
std::vector<double> air_passengers() {
    std::ifstream f(std::string(NERFA_DATA_DIR) + "/levels_airpassengers.txt");
    std::vector<double> v;
    for (double d; f >> d;) v.push_back(d);
    return v;
}

constexpr int N = 132;  // 1949 .. 1959
constexpr int FH = 24;

// The arrays count from 1, while lx, lt and ls count from 0: period t is x(t) but lx[t - 1]. wp,
// fp and trans are not loaded, as the model has no transitory component.
struct Call {
    common::Vec<double, kWeightCap> wt, wa, wp, ws, psix;
    common::Vec<double, 13> ft, fa, fp;
    common::Vec<double, 650> x, uncorr;
    common::Vec<double, 625> trend, sa, trans, seas, irreg;
    common::Vec<double, 600> xlev;
    common::Vec<double, 60> fw, seasfc, trendfc;
    common::Text<kTitleLen> title = "AIRPASS";
    int nfc = 0, out = 1, pg = 0, iter = 0, zevro = 0, bias = 1;
    double sigma = 0.04, maxbias = 0.5;
    // The logs of the inputs, for the checks.
    std::vector<double> lx, lt, ls;

    // Zeroes the whole array first, so that weights beyond the end of the reference row count as
    // 0.
    static void load(common::Vec<double, kWeightCap>& w, const std::vector<double>& v) {
        w.fill(0.0);
        for (std::size_t k = 0; k < v.size(); ++k) w(static_cast<int>(k) + 1) = v[k];
    }

    Call() {
        load(wt, reference("AIR_IN_WT"));
        load(wa, reference("AIR_IN_WA"));
        load(ws, reference("AIR_IN_WS"));
        load(psix, reference("AIR_IN_WX"));
        const std::vector<double> f1 = reference("AIR_IN_FT"), f2 = reference("AIR_IN_FA");
        // Both rows must supply at least 13 values.
        for (int k = 0; k < 13; ++k) {
            ft(k + 1) = f1[k];
            fa(k + 1) = f2[k];
        }
        const std::vector<double> air = air_passengers();
        // Beyond the sample each month repeats the year before, raised by
        // the growth of the last year.
        lx.assign(N + 80, 0.0);
        // At t = 133 this is January 1959 plus the log growth from December 1958 to December 1959.
        // The extension runs to t = 211 because the trend at t needs the value at t + 6, and the
        // forecast arrays below reach t = 191.
        for (int t = 1; t <= N + 79; ++t) lx[t - 1] = t <= N ? std::log(air[t - 1]) : lx[t - 13] + (lx[N - 1] - lx[N - 13]);
        lt.assign(N + 80, 0.0);
        for (int t = 1; t <= N + 79; ++t) {
            // Without six neighbours on each side the trend is the series itself. At the far end
            // this starts at t = 206, past every period copied into the arrays.
            if (t <= 6 || t + 6 > N + 79) {
                lt[t - 1] = lx[t - 1];
                continue;
            }
            // The months t - 6 and t + 6 fall in the same calendar month and get half weight each,
            // so the weights add up to 12.
            double s = 0.5 * (lx[t - 7] + lx[t + 5]);
            for (int k = -5; k <= 5; ++k) s += lx[t - 1 + k];
            lt[t - 1] = s / 12;
        }
        std::vector<double> pattern(12, 0.0);
        // The range 7 .. 126 holds 120 months, ten of each calendar month, hence the division by
        // 10.
        for (int t = 7; t <= N - 6; ++t) pattern[(t - 1) % 12] += (lx[t - 1] - lt[t - 1]) / 10;
        ls.assign(N + 80, 0.0);
        for (int t = 1; t <= N + 79; ++t) ls[t - 1] = pattern[(t - 1) % 12];
        for (int t = 1; t <= N + FH; ++t) {
            x(t) = lx[t - 1];
            trend(t) = lt[t - 1];
            seas(t) = ls[t - 1];
            sa(t) = lx[t - 1] - ls[t - 1];
            irreg(t) = sa(t) - trend(t);
        }
        for (int t = 1; t <= N; ++t) xlev(t) = air[t - 1];
        // Element j is period N + j, all in logs. seasfc goes in as the seasonal component but
        // comes back as the forecast of the SA series.
        for (int j = 1; j <= 59; ++j) {
            fw(j) = lx[N + j - 1];
            seasfc(j) = ls[N + j - 1];
            trendfc(j) = lt[N + j - 1];
        }
    }

    // SECOND overwrites the component and forecast arrays in place, logs going in and levels or
    // factors coming out, so a Call is good for one run.
    void run() {
        SECOND(12, wt, wa, wp, ft, fa, fp, ws, psix, x, trend, sa, trans, seas, kFutureWeights, sigma, N, nfc, 0,
               title, 1, 13, FH, 0, irreg, xlev, 0, pg, out, iter, 0, bias, fw, seasfc, trendfc, zevro, uncorr, 0,
               maxbias, 0, 0, 1949, 1, 0);
    }
};

// A set makes the comparison independent of directory order, and comparing it whole also catches
// unexpected files.
std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
    return s;
}

bool has(const Lines& l, const std::string& text) {
    for (const auto& s : l)
        if (s.find(text) != std::string::npos) return true;
    return false;
}

class NerfaLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, since it would clear the series data and folder names set
        // below.
        reset_blocks();
        SERIESINFO.NZ = N;
        SERIESINFO.MQ = 12;
        SERIESINFO.YEAR0 = 1949;
        SERIESINFO.PER0 = 1;
        SERIESINFO.NPERROW = 12;
        SERIESINFO.SHORTTITLE = "AIRPASS";
        CMDLINE.GRAPHDIR = "graph";
        fs::create_directories(dir.path() / "graph" / "forecast");
    }
    test_support::TempFolder dir;
};

TEST_F(NerfaLevels, EveryBiasLeavesLevelsAndFactors) {
    struct Case {
        int bias;
        double maxbias;
        int bias_after;
    };
    // With bias 1, maxbias decides the outcome: the limit 1e6 keeps the key at 1, while 0.0 makes
    // the run switch to -1.
    const Case cases[] = {{-1, 0.5, -1}, {1, 1e6, 1}, {1, 0.0, -1}, {2, 0.5, 2}};
    for (const Case& k : cases) {
        // The trace number tells the cases apart: -11, 11, 9 and 22.
        SCOPED_TRACE(k.bias * 10 + k.bias_after);
        SetUp();
        Call c;
        c.bias = k.bias;
        c.maxbias = k.maxbias;
        // The key is set in the block as well as in the argument, because the switch to -1 is
        // checked in the block.
        RUNKEYS.BIAS = k.bias;
        nerfa_test::Capture cap;
        c.run();
        EXPECT_EQ(RUNKEYS.BIAS, k.bias_after) << "the key as the stages after the error analysis read it";
        const Lines l = cap.listing();
        EXPECT_TRUE(has(l, "DECOMPOSITION OF THE SERIES: FORECAST"));
        EXPECT_EQ(has(l, "  PARAMETER BIAS SET=-1"), k.bias == 1 && k.bias_after == -1);
        for (int t = 13; t <= N + FH; ++t) {
            // Levels near the exponentials of the logs, factors near 100 times
            // theirs (the first year, where the crude trend is the series
            // itself, is corrected further).
            ASSERT_NEAR(c.trend(t) / std::exp(c.lt[t - 1]), 1.0, 0.05) << t;
            ASSERT_NEAR(c.sa(t) / std::exp(c.lx[t - 1] - c.ls[t - 1]), 1.0, 0.05) << t;
            ASSERT_NEAR(c.seas(t) / (100 * std::exp(c.ls[t - 1])), 1.0, 0.05) << t;
        }
        for (int t = 1; t <= N; ++t) {
            ASSERT_NEAR(c.irreg(t), 100.0 * c.sa(t) / c.trend(t), 1e-9 * c.irreg(t)) << t;
            ASSERT_EQ(c.trans(t), 100.0);
        }
        // Bias 2 applies no correction, so trend and seasonal must equal the plain exponentials to
        // rounding, also in the first year.
        if (k.bias == 2) {
            for (int t = 1; t <= N; ++t) {
                EXPECT_DOUBLE_EQ(c.trend(t), std::exp(c.lt[t - 1]));
                EXPECT_DOUBLE_EQ(c.seas(t), 100.0 * std::exp(c.ls[t - 1]));
            }
        }
        if (k.bias_after == -1) {
            // Calendar-year correction: the annual means of the SA series are those of the series.
            for (int y = 1; y <= N / 12; ++y) {
                double a = 0, z = 0;
                for (int m = 1; m <= 12; ++m) {
                    a += c.sa((y - 1) * 12 + m);
                    z += c.xlev((y - 1) * 12 + m);
                }
                EXPECT_NEAR(a, z, 1e-10 * z) << y;
            }
        }
        // The forecasts handed on: levels of the series, the SA series and the trend-cycle.
        EXPECT_NEAR(c.fw(1), std::exp(c.lx[N]), 1e-9 * c.fw(1));
        EXPECT_NEAR(c.fw(59), std::exp(c.lx[N + 58]), 1e-9 * c.fw(59));
        EXPECT_NEAR(c.seasfc(1) / std::exp(c.lx[N] - c.ls[N]), 1.0, 0.05);
        EXPECT_NEAR(c.trendfc(1) / std::exp(c.lt[N]), 1.0, 0.05);
        // The fixed-name forecast files of both groups.
        EXPECT_EQ(files_in(dir.path() / "graph" / "forecast"),
                  (std::set<std::string>{"forxl.t5", "forx.t5", "fortc.t5", "forsc.t5", "ftrfin.t5", "fsfin.t5"}));
    }
}

TEST_F(NerfaLevels, SeriesBandsUseTheForecastErrorsOfTheAirlineModel) {
    Call c;
    nerfa_test::Capture cap;
    c.run();
    std::ifstream f(dir.path() / "graph" / "forecast" / "forxl.t5");
    std::vector<std::string> rec;
    for (std::string s; std::getline(f, s);) rec.push_back(s);
    // Six header records, then 49 records each for lower band, upper band and forecast, in logs.
    // Within a block, offset 24 is the last observation and 24 + h is horizon h; for h = 1 the
    // records are 31, 80 and 129.
    ASSERT_EQ(rec.size(), 6u + 3u * 49u);
    EXPECT_EQ(rec[0], " 49");
    EXPECT_EQ(rec[5], " 12");
    // At h = 12 the error is 0.04 sqrt(4.96) = 0.0891 and the band 0.349 wide. The formula stops
    // there: horizon 13 brings in the twelfth psi weight, which is 0.6 + 0.4 = 1.0.
    for (int h = 1; h <= 12; ++h) {
        const double se = c.sigma * std::sqrt(1 + 0.36 * (h - 1));
        const double lower = std::stod(rec[6 + 24 + h]), upper = std::stod(rec[6 + 49 + 24 + h]);
        EXPECT_NEAR(upper - lower, 2 * 1.96 * se, 1e-6) << h;
        EXPECT_NEAR(std::stod(rec[6 + 98 + 24 + h]), c.lx[N + h - 1], 1e-6);
    }
    EXPECT_EQ(rec[6 + 24], rec[6 + 49 + 24]) << "no band on the last observation";
}

TEST_F(NerfaLevels, RunOverSeveralSeriesWritesThePerSeriesCopies) {
    // The run adds the names of its files to this unit, so it must be open beforehand and rewound
    // before it is read back.
    common::units().open_scratch(unit::forecast_list);
    Call c;
    c.pg = 1;
    c.iter = 1;
    c.zevro = -1;
    c.bias = -1;
    nerfa_test::Capture cap;
    c.run();
    // Only the copies named after the title appear; the fixed-name files of the other tests must
    // be absent.
    EXPECT_EQ(files_in(dir.path() / "graph" / "forecast"), (std::set<std::string>{"airpass.fx", "airpass.ftr"}));
    auto& u = common::units();
    u.rewind(unit::forecast_list);
    Lines list;
    for (std::string s; u.read_line(unit::forecast_list, s);) list.push_back(s);
    u.close(unit::forecast_list);
    // Names are padded to 12 characters, so the trailing blanks count.
    EXPECT_EQ(list, (Lines{"airpass.fx  ", "airpass.ftr "}));
}

}  // namespace
}  // namespace nerfa
