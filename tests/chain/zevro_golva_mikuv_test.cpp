// The chain ZEVRO -> GOLVA -> MIKUV on a real monthly series, in one working
// folder, with the example inputs of `make run` (examples/CHAIN for ZEVRO,
// examples/CHAIN_GOLVA for GOLVA): car drivers killed or seriously injured in
// Great Britain, January 1969 to December 1984 (R's UKDriverDeaths).
//
// ZEVRO runs its automatic procedure and writes its listing and the
// linearised series; GOLVA imports the model and the linearised series from
// them (READMODE 3, COMP='AGGREGATE'), takes its trend-cycle with a tangent
// Butterworth filter and hands it to MIKUV in SERIE.KUV; MIKUV dates its
// turning points.
//
// References, none of them the output of the program checked:
// - the model GOLVA filters with is the one ZEVRO's listing prints (read
//   from that listing here), the series it filters the one of ZEVRO's
//   XLIN.T;
// - SERIE.KUV holds GOLVA's filtered values (its GNUPLOT data file) to the
//   6 significant digits of its fields, under a card built here from the
//   title and the length;
// - MIKUV's final turns are those of the classical rule applied here to the
//   values of SERIE.KUV: a peak (trough) is higher (lower) than every other
//   value within 15 months on either side (MIKUV's minimum cycle length),
//   and is one of observations 6 to n-6 (the end rules). Read by eye from
//   GOLVA's filtered series of this run (SERIE.KUV), the rule gives a peak
//   in January 1975, a trough in April 1976, a peak in September 1978 and a
//   trough in July 1980; the wiggles of 1971, 1973 and 1981-1983 are smaller
//   than a cycle of 15 months and are no turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/chain/chain_run.hpp"

namespace {

using chain_test::ChainRun;
using chain_test::starting;
using chain_test::Turn;

constexpr int kObs = 192;  // 16 years of months from January 1969
const std::string kTitle = "UKDRIVER TREND-CYCLE OF THE LINEARISED SERIES OF ZEVRO";

// The estimates of one family of ZEVRO's final estimate table ("AR1", "MA2", ...),
// in the order printed: the table that follows " MODEL FINALLY CHOSEN".
std::vector<double> zevro_estimates(const std::vector<std::string>& zvr, const std::string& family) {
    const int chosen = starting(zvr, " MODEL FINALLY CHOSEN");
    const int table = starting(zvr, " METHOD OF ESTIMATION", chosen);
    const int head = starting(zvr, " PARAMETER", table);
    std::vector<double> v;
    for (int i = head + 2; i < static_cast<int>(zvr.size()) && zvr[i].find_first_not_of(' ') != std::string::npos; ++i)
        if (zvr[i].starts_with(" " + family + " ")) v.push_back(chain_test::numbers(zvr[i].substr(5))[1]);
    return v;
}

// The coefficients after the leading 1 of a polynomial that GOLVA's listing
// prints under label; empty when the listing does not print it.
std::vector<double> golva_polynomial(const std::vector<std::string>& glv, const std::string& label) {
    const int at = starting(glv, label);
    if (at < 0) return {};
    auto v = chain_test::numbers(glv[at + 1]);
    v.erase(v.begin());
    return v;
}

// Value i (1-based) of a monthly SERIE.KUV block from January, after its card and title.
double kuv_value(const std::vector<std::string>& kuv, int i) {
    return std::stod(kuv[2 + (i - 1) / 12].substr(6 + 15 * ((i - 1) % 12), 15));
}

TEST(ChainZevroGolvaMikuv, MonthlySeriesFromZevroToTheTurningPointsOfMikuv) {
    ChainRun c;

    // ZEVRO: the automatic procedure on the series of examples/CHAIN.
    c.example("CHAIN", "CHAIN");
    const auto zevro = test_support::run_program(ZEVRO_EXE, {"-i", "CHAIN"});
    ASSERT_EQ(zevro.status, 0) << zevro.output;
    ASSERT_NE(zevro.output.find("PROCESSING COMPLETED"), std::string::npos) << zevro.output;
    const auto zvr = c.lines("OUTPUT/UKDRIVER.ZVR");
    const int chosen = starting(zvr, " MODEL FINALLY CHOSEN");
    ASSERT_GT(chosen, 0);
    const auto xlin = chain_test::plot_values(c.lines("GRAPH/SERIES/XLIN.T"), 7);
    ASSERT_EQ(xlin.size(), static_cast<std::size_t>(kObs));

    // GOLVA: imports the model and the linearised series and filters them.
    c.example("CHAIN_GOLVA", "SERIE");
    const auto golva = test_support::run_program(GOLVA_EXE);
    ASSERT_EQ(golva.status, 0) << golva.output;
    ASSERT_NE(golva.output.find("PROCESSING COMPLETED"), std::string::npos) << golva.output;
    const auto glv = c.lines("OUTPUT/UKDRIVER.GLV");

    // The orders that ZEVRO chose, "(p,d,q)(bp,bd,bq)" on the first
    // non-empty record after the heading, as GOLVA prints them.
    int at = chosen + 1;
    while (zvr[at].find_first_not_of(' ') == std::string::npos) ++at;
    int o[6];
    ASSERT_EQ(std::sscanf(zvr[at].c_str(), " (%d,%d,%d)(%d,%d,%d)", &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]), 6)
        << zvr[at];
    char orders[64];
    std::snprintf(orders, sizeof orders, " (%2d,%2d,%2d)(%2d,%2d,%2d)", o[0], o[1], o[2], o[3], o[4], o[5]);
    EXPECT_GE(starting(glv, orders), 0) << orders;
    // Its estimates, as the polynomials GOLVA filters with.
    const struct {
        const char* family;
        const char* label;
    } polys[] = {{"AR1", "REGULAR AR POLYNOMIAL:"},
                 {"MA1", "REGULAR MA POLYNOMIAL:"},
                 {"AR2", "SEASONAL AR POLYNOMIAL:"},
                 {"MA2", "SEASONAL MA POLYNOMIAL:"}};
    for (const auto& p : polys) {
        SCOPED_TRACE(p.family);
        const auto want = zevro_estimates(zvr, p.family);
        const auto got = golva_polynomial(glv, p.label);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12);
    }

    // GOLVA's data file: the series it imported (ZEVRO's linearised series)
    // and its trend-cycle, both in levels.
    const auto dat = c.lines("GNUPLOT/UKDRIVER.DAT");
    ASSERT_EQ(dat.size(), static_cast<std::size_t>(kObs));
    std::vector<double> trend;
    for (int i = 0; i < kObs; ++i) {
        const auto v = chain_test::numbers(dat[i]);
        ASSERT_EQ(v.size(), 2u) << dat[i];
        EXPECT_NEAR(v[0], xlin[i], 1e-9 * std::fabs(xlin[i])) << i + 1;
        trend.push_back(v[1]);
    }

    // SERIE.KUV: the card and the title record that MIKUV reads, then the
    // 16 year records of 12 values from January.
    const auto kuv = c.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 2u + kObs / 12);
    EXPECT_EQ(kuv[0], kTitle.substr(0, 8) + "      1 1 1 1 1 16");
    EXPECT_EQ(kuv[1], (kTitle.substr(8) + std::string(64, ' ')).substr(0, 64));
    std::vector<double> handed;
    for (int r = 0; r < kObs / 12; ++r) {
        EXPECT_EQ(kuv[2 + r].substr(0, 6), " " + std::to_string(1969 + r) + " ");
        EXPECT_EQ(kuv[2 + r].size(), 6u + 15 * 12) << r;
    }
    for (int i = 1; i <= kObs; ++i) {
        handed.push_back(kuv_value(kuv, i));
        EXPECT_NEAR(handed.back(), trend[i - 1], 6e-6 * std::fabs(trend[i - 1])) << i;
    }

    // MIKUV: dates the turns of the series handed over.
    const auto mikuv = test_support::run_program(MIKUV_EXE);
    ASSERT_EQ(mikuv.status, 0) << mikuv.output;
    for (const char* bad : {"Invalid", "Insufficient", "ERROR"})
        EXPECT_EQ(mikuv.output.find(bad), std::string::npos) << mikuv.output;
    EXPECT_EQ(c.lines("FDESC/LISTA.DAT"), (std::vector<std::string>{"UKDRIVER.CIC", "UKDRIVER", "+", "1969"}));
    const auto txt = c.lines("OUTKUV/UKDRIVER.TXT");
    EXPECT_TRUE(txt.size() > 0 && txt[0].starts_with("UKDRIVER"));
    bool final_table = false;
    for (const auto& l : txt) final_table = final_table || l.find("FINAL TURNING POINTS ") != std::string::npos;
    EXPECT_TRUE(final_table);

    // The series as MIKUV read it: the values of SERIE.KUV.
    const auto cic = c.lines("FDESC/UKDRIVER.CIC");
    ASSERT_EQ(cic.size(), static_cast<std::size_t>(kObs));
    for (int i = 0; i < kObs; ++i) EXPECT_NEAR(std::stod(cic[i]), handed[i], 1e-6 * handed[i]) << i + 1;
    EXPECT_EQ(c.lines("FDESC/UKDRIVER.TAS"), cic);

    // The final turns of the .DAT file: kind, year, month, observation, value.
    std::vector<Turn> dated;
    for (const auto& l : c.lines("OUTKUV/UKDRIVER.DAT")) {
        SCOPED_TRACE(l);
        ASSERT_EQ(l.size(), 30u);
        ASSERT_TRUE(l.starts_with("  P ") || l.starts_with("  T "));
        const int year = std::stoi(l.substr(4, 4)), month = std::stoi(l.substr(8, 4)), k = std::stoi(l.substr(14, 4));
        EXPECT_EQ(k, (year - 1969) * 12 + month);
        ASSERT_TRUE(k >= 1 && k <= kObs);
        EXPECT_NEAR(std::stod(l.substr(18)), handed[k - 1], 0.005 + 1e-6 * handed[k - 1]);
        dated.push_back({k, l[2]});
    }
    const auto reference = chain_test::window_extrema(handed, 15, 6, kObs - 6);
    ASSERT_GE(reference.size(), 2u);
    EXPECT_EQ(dated, reference);

    // The marks of the turns: +1 at a peak, -1 at a trough, 0 elsewhere.
    const auto fek = c.lines("FDESC/UKDRIVER.FEK");
    ASSERT_EQ(fek.size(), static_cast<std::size_t>(kObs));
    std::vector<std::string> marks(kObs, " 0.0");
    for (const Turn& t : dated) marks[t.index - 1] = t.kind == 'P' ? " 1.0" : "-1.0";
    EXPECT_EQ(fek, marks);
}

}  // namespace
