// NERFA on ZEVRO's hand-over files of two series with outliers, calendar and
// user regression effects (written by ZEVRO from examples/EFFECTS_LOGS and
// examples/EFFECTS_LEVELS, kept in tests/data/nerfa/final_effects_*.ITR).
// The expected relations are identities between the hand-over rows and the
// files written: in logs the final SA series times the seasonal factors and
// the separate effect is the uncorrected series and the seasonal factors
// average 100 over whole years; in levels the final SA series and seasonal
// add up to it; and the uncorrected series is the linearised series with
// every effect put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using test_support::TempFolder;
using nerfa_test::file_lines;

// The series record and the effect rows of a one-series hand-over file.
struct HandOver {
    int n = 0, N = 0;
    std::vector<double> z;                 // the linearised series, 1 .. n
    std::vector<std::vector<double>> eff;  // per row: U, L, O, E, D
    std::vector<int> flags;
    std::vector<std::vector<double>> reg;  // per row: the six regression columns
};

HandOver read_hand_over(const std::string& text, int mq) {
    HandOver h;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // title
    std::getline(in, line);
    h.n = std::atoi(line.c_str());
    h.N = h.n + std::max(2 * mq, 8);
    h.z.resize(h.n + 1);
    for (int t = 1; t <= h.n; ++t) in >> h.z[t];
    while (std::getline(in, line))
        if (!line.empty() && line.back() == '$') break;
    h.eff.assign(h.N + 1, std::vector<double>(5));
    for (int t = 1; t <= h.N; ++t)
        for (double& v : h.eff[t]) in >> v;
    h.flags.resize(6);
    for (int& f : h.flags) in >> f;
    h.reg.assign(h.N + 1, std::vector<double>(6));
    for (int t = 1; t <= h.N; ++t)
        for (double& v : h.reg[t]) in >> v;
    return h;
}

// The values of a plot-data file of the series folder (after six header records).
std::vector<double> plot_values(const TempFolder& dir, const std::string& name) {
    const Lines l = file_lines(dir, "GRAPH/SERIES/" + name);
    std::vector<double> v(1);
    for (std::size_t i = 6; i < l.size(); ++i) v.push_back(std::strtod(l[i].c_str(), nullptr));
    return v;
}

int count_lines(const Lines& l, const std::string& s) { return static_cast<int>(std::count(l.begin(), l.end(), s)); }

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

Lines trimmed(Lines l) {
    for (auto& s : l) s = rtrim(s);
    return l;
}

TEST(NerfaFinalComponentsRun, LogsSeriesWithOutliersTradingDayAndUserEffects) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    const std::string itr = nerfa_test::fixture("final_effects_logs.ITR");
    dir.write("NERFA.ITR", itr);
    ASSERT_EQ(nerfa_test::run_nerfa({"-i", "NERFA.ITR", "-t"}).status, 0);
    const HandOver h = read_hand_over(itr, 12);
    ASSERT_EQ(h.n, 144);
    ASSERT_EQ(h.flags, (std::vector<int>{1, 0, 0, 0, 1, 0}));

    const Lines a = trimmed(file_lines(dir, "OUTPUT/AIRLINE.NRF"));
    for (const char* s : {"    DETERMINISTIC COMPONENT (from ZEVRO)", "  TRANSITORY OUTLIERS (X100)",
                          "  TRADING DAY EFFECT (X100)", "  OTHER REGRESSION EFFECT FACTORS IN SA SERIES (X100)",
                          "  FINAL DECOMPOSITION", "  SEPARATE REGRESSION EFFECT FACTORS (X100)",
                          "  FINAL COMPONENT", "  FINAL SEASONALLY ADJUSTED SERIES", "  FINAL TREND-CYCLE",
                          "  FINAL SEASONAL FACTORS", "  FINAL IRREGULAR FACTORS", " FORECAST OF FINAL COMPONENT",
                          "    RATE OF GROWTH", "      ORIGINAL SERIES (from ZEVRO)"})
        EXPECT_EQ(count_lines(a, s), 1) << s;
    for (const char* f : {"GRAPH/SERIES/trfin.t", "GRAPH/SERIES/safin.t", "GRAPH/SERIES/sfin.t",
                          "GRAPH/FORECAST/ftrfin.t5", "GRAPH/FORECAST/fsafin.t5", "GRAPH/FORECAST/funorig.t5",
                          "GRAPH/FORECAST/spreg.t5", "OUTPUT/TABLE.NRF"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;

    const std::vector<double> A = plot_values(dir, "safin.t"), S = plot_values(dir, "sfin.t"),
                              R1 = plot_values(dir, "spregf.t");
    ASSERT_EQ(A.size(), 145u);
    ASSERT_EQ(S.size(), 145u);
    ASSERT_EQ(R1.size(), 145u);
    double mean = 0;
    for (int t = 1; t <= 144; ++t) mean += S[t] / 144;
    EXPECT_NEAR(mean, 100.0, 1e-12);
    for (int t = 1; t <= h.n; ++t) {
        const double U = h.eff[t][0];
        EXPECT_NEAR(A[t] * (S[t] / 100) * (R1[t] / 100), U, 1e-12 * U) << t;
        double seam = h.z[t];
        for (int k = 1; k < 5; ++k) seam *= h.eff[t][k];
        for (double r : h.reg[t]) seam *= r;
        EXPECT_NEAR(seam, U, 1e-7 * U) << t;
    }
}

TEST(NerfaFinalComponentsRun, LevelsSeriesWithALevelShiftAndATrendCycleRegressor) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    const std::string itr = nerfa_test::fixture("final_effects_levels.ITR");
    dir.write("NERFA.ITR", itr);
    ASSERT_EQ(nerfa_test::run_nerfa({"-i", "NERFA.ITR", "-t"}).status, 0);
    const HandOver h = read_hand_over(itr, 12);
    ASSERT_EQ(h.n, 192);
    ASSERT_EQ(h.flags, (std::vector<int>{0, 1, 0, 0, 0, 0}));

    const Lines a = trimmed(file_lines(dir, "OUTPUT/UKDRIVER.NRF"));
    for (const char* s : {"    DETERMINISTIC COMPONENT (from ZEVRO)", "  LEVEL SHIFT", "  TREND-CYCLE REGRESSION EFFECT",
                          "  FINAL DECOMPOSITION", "  FINAL COMPONENT", "  FINAL SEASONALLY ADJUSTED SERIES",
                          "  FINAL TREND-CYCLE", "  FINAL SEASONAL", " FORECAST OF FINAL COMPONENT"})
        EXPECT_EQ(count_lines(a, s), 1) << s;
    EXPECT_EQ(count_lines(a, "    RATE OF GROWTH"), 0);  // growth rates only in logs
    for (const char* f : {"GRAPH/SERIES/trfin.t", "GRAPH/SERIES/safin.t", "GRAPH/SERIES/sfin.t",
                          "GRAPH/SERIES/paotrf.t", "GRAPH/SERIES/tregc.t", "GRAPH/FORECAST/ftrfin.t5",
                          "GRAPH/FORECAST/funorig.t5"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;

    const std::vector<double> A = plot_values(dir, "safin.t"), S = plot_values(dir, "sfin.t"),
                              T = plot_values(dir, "trfin.t"), L = plot_values(dir, "paotrf.t"),
                              R2 = plot_values(dir, "tregc.t");
    ASSERT_EQ(A.size(), 193u);
    for (int t = 1; t <= h.n; ++t) {
        const double U = h.eff[t][0];
        // No separate effect: A* + S* = U.
        EXPECT_NEAR(A[t] + S[t], U, 1e-12 * std::abs(U)) << t;
        // The plot files of the effects hold the hand-over rows.
        EXPECT_NEAR(L[t], h.eff[t][1], 1e-9) << t;
        EXPECT_NEAR(R2[t], h.reg[t][1], 1e-9) << t;
        double seam = h.z[t];
        for (int k = 1; k < 5; ++k) seam += h.eff[t][k];
        for (double r : h.reg[t]) seam += r;
        EXPECT_NEAR(seam, U, 1e-7 * std::abs(U)) << t;
    }
    // The final trend-cycle takes up the level shift and the regressor.
    const std::vector<double> T0 = plot_values(dir, "trendo.t");
    ASSERT_EQ(T0.size(), T.size());
    for (int t = 1; t <= h.n; ++t) EXPECT_NEAR(T[t], T0[t] + L[t] + R2[t], 1e-9 * std::abs(T[t])) << t;
}

}  // namespace
