// The chain ZEVRO -> GOLVA -> MIKUV on real series, each in one working
// folder, as a user runs the programs one after another: ZEVRO runs its
// automatic procedure and writes its listing and the linearised series;
// GOLVA imports the model and the linearised series from them (READMODE 3,
// COMP='AGGREGATE'), takes the trend-cycle with a tangent Butterworth filter
// and hands it to MIKUV in SERIE.KUV; MIKUV dates its turning points.
//
// Series:
// - monthly: car drivers killed or seriously injured in Great Britain,
//   January 1969 to December 1984 (R's UKDriverDeaths), with the example
//   inputs of `make run` (examples/CHAIN for ZEVRO, examples/CHAIN_GOLVA for
//   GOLVA);
// - quarterly: the US unemployment rate, 1959Q1 to 1998Q4 (statsmodels
//   macrodata, the first 160 quarters of tests/data/golva/unemp_quarterly.txt),
//   inputs tests/data/chain/unemployment_zevro and unemployment_golva.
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
//   value within 15 months on either side (MIKUV's minimum cycle length: 15
//   months or 5 quarters), away from the ends (months 6 to n-6, MIKUV's end
//   rules; quarters 2 to n-2). Read by eye from the filtered series of these
//   runs, the rule gives for the drivers a peak in 1975-01, a trough in
//   1976-04, a peak in 1978-09 and a trough in 1980-07 (the wiggles of 1971,
//   1973 and 1981-1983 are shorter than a cycle of 15 months), and for the
//   unemployment rate troughs in 1959Q3, 1968Q4, 1973Q3, 1979Q1, 1989Q2 and
//   peaks in 1961Q2, 1971Q3, 1975Q4, 1983Q1, 1992Q3 (unemployment peaks at
//   the end of the recessions of 1960-61, 1969-70, 1973-75, 1981-82 and
//   1990-91).
//
// The last test puts NERFA between ZEVRO and GOLVA (see there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/chain/chain_run.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using chain_test::ChainRun;
using chain_test::starting;
using chain_test::Turn;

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

struct Case {
    const char* zevro_input;  // path of ZEVRO's series file
    const char* golva_input;  // path of GOLVA's input file
    const char* name;         // ZEVRO's listing and the SERIE.KUV name (8 characters)
    int nobs;                 // observations, from period 1 of year0
    int freq;                 // 12 or 4
    int year0;
};

// Value i (1-based) of a SERIE.KUV block that starts in period 1, after its card and title.
double kuv_value(const std::vector<std::string>& kuv, const Case& c, int i) {
    return std::stod(kuv[2 + (i - 1) / c.freq].substr(6 + 15 * ((i - 1) % c.freq), 15));
}

// ZEVRO's automatic procedure on the series file of the case, in the run's folder.
void run_zevro(const ChainRun& run, const Case& c) {
    std::filesystem::copy_file(c.zevro_input, run.dir.path() / "CHAIN");
    const auto zevro = test_support::run_program(ZEVRO_EXE, {"-i", "CHAIN"});
    ASSERT_EQ(zevro.status, 0) << zevro.output;
    ASSERT_NE(zevro.output.find("PROCESSING COMPLETED"), std::string::npos) << zevro.output;
}

// GOLVA on its input file of the case, ending normally; returns the title.
std::string run_golva(const ChainRun& run, const char* input) {
    std::filesystem::copy_file(input, run.dir.path() / "SERIE");
    const auto golva = test_support::run_program(GOLVA_EXE);
    EXPECT_EQ(golva.status, 0) << golva.output;
    EXPECT_NE(golva.output.find("PROCESSING COMPLETED"), std::string::npos) << golva.output;
    return run.lines("SERIE")[0];
}

void golva_to_mikuv(const ChainRun& run, const Case& c, const std::string& title, const std::vector<double>& imported);

void run_chain(const Case& c) {
    ChainRun run;
    const std::string name = c.name;
    run_zevro(run, c);
    if (::testing::Test::HasFatalFailure()) return;

    const auto zvr = run.lines("OUTPUT/" + name + ".ZVR");
    const int chosen = starting(zvr, " MODEL FINALLY CHOSEN");
    ASSERT_GT(chosen, 0);
    const auto xlin = chain_test::plot_values(run.lines("GRAPH/SERIES/XLIN.T"), 7);
    ASSERT_EQ(xlin.size(), static_cast<std::size_t>(c.nobs));

    // GOLVA: imports the model and the linearised series and filters them.
    const std::string title = run_golva(run, c.golva_input);
    const auto glv = run.lines("OUTPUT/" + name + ".GLV");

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

    golva_to_mikuv(run, c, title, xlin);
}

// GOLVA's data file, SERIE.KUV and MIKUV's dating of the series handed over;
// imported is the series that GOLVA should have imported.
void golva_to_mikuv(const ChainRun& run, const Case& c, const std::string& title, const std::vector<double>& imported) {
    const std::string name = c.name;
    // GOLVA's data file: the series it imported and its trend-cycle, both in levels.
    const auto dat = run.lines("GNUPLOT/" + name + ".DAT");
    ASSERT_EQ(dat.size(), static_cast<std::size_t>(c.nobs));
    std::vector<double> trend;
    for (int i = 0; i < c.nobs; ++i) {
        const auto v = chain_test::numbers(dat[i]);
        ASSERT_EQ(v.size(), 2u) << dat[i];
        EXPECT_NEAR(v[0], imported[i], 1e-9 * std::fabs(imported[i])) << i + 1;
        trend.push_back(v[1]);
    }

    // SERIE.KUV: the card and the title record that MIKUV reads, then one
    // year record of freq values from period 1 for each year.
    const int years = c.nobs / c.freq;
    const auto kuv = run.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 2u + years);
    char card[32];
    std::snprintf(card, sizeof card, "      %d 1 1 1 1 %2d", c.freq == 12 ? 1 : 2, years);
    EXPECT_EQ(kuv[0], title.substr(0, 8) + card);
    EXPECT_EQ(kuv[1], (title.substr(8) + std::string(64, ' ')).substr(0, 64));
    for (int r = 0; r < years; ++r) {
        EXPECT_EQ(kuv[2 + r].substr(0, 6), " " + std::to_string(c.year0 + r) + " ");
        EXPECT_EQ(kuv[2 + r].size(), 6u + 15 * c.freq) << r;
    }
    std::vector<double> handed;
    for (int i = 1; i <= c.nobs; ++i) {
        handed.push_back(kuv_value(kuv, c, i));
        EXPECT_NEAR(handed.back(), trend[i - 1], 6e-6 * std::fabs(trend[i - 1])) << i;
    }

    // MIKUV: dates the turns of the series handed over.
    const auto mikuv = test_support::run_program(MIKUV_EXE);
    ASSERT_EQ(mikuv.status, 0) << mikuv.output;
    for (const char* bad : {"Invalid", "Insufficient", "ERROR"})
        EXPECT_EQ(mikuv.output.find(bad), std::string::npos) << mikuv.output;
    EXPECT_EQ(run.lines("FDESC/LISTA.DAT"),
              (std::vector<std::string>{name + ".CIC", name, "+", std::to_string(c.year0)}));
    const auto txt = run.lines("OUTKUV/" + name + ".TXT");
    EXPECT_TRUE(!txt.empty() && txt[0].starts_with(name));
    bool final_table = false;
    for (const auto& l : txt) final_table = final_table || l.find("FINAL TURNING POINTS ") != std::string::npos;
    EXPECT_TRUE(final_table);

    // The series as MIKUV read it: the values of SERIE.KUV.
    const auto cic = run.lines("FDESC/" + name + ".CIC");
    ASSERT_EQ(cic.size(), static_cast<std::size_t>(c.nobs));
    for (int i = 0; i < c.nobs; ++i)
        EXPECT_NEAR(std::stod(cic[i]), handed[i], 1e-6 * std::fabs(handed[i])) << i + 1;
    EXPECT_EQ(run.lines("FDESC/" + name + ".TAS"), cic);

    // The final turns of the .DAT file: kind, year, period, observation, value.
    std::vector<Turn> dated;
    for (const auto& l : run.lines("OUTKUV/" + name + ".DAT")) {
        SCOPED_TRACE(l);
        ASSERT_EQ(l.size(), 30u);
        ASSERT_TRUE(l.starts_with("  P ") || l.starts_with("  T "));
        const int year = std::stoi(l.substr(4, 4)), period = std::stoi(l.substr(8, 4)), k = std::stoi(l.substr(14, 4));
        EXPECT_EQ(k, (year - c.year0) * c.freq + period);
        ASSERT_TRUE(k >= 1 && k <= c.nobs);
        EXPECT_NEAR(std::stod(l.substr(18)), handed[k - 1], 0.005 + 1e-6 * std::fabs(handed[k - 1]));
        dated.push_back({k, l[2]});
    }
    const int months = 12 / c.freq;
    const int margin = c.freq == 12 ? 6 : 2;
    const auto reference = chain_test::window_extrema(handed, 15 / months, margin, c.nobs - margin);
    ASSERT_GE(reference.size(), 2u);
    EXPECT_EQ(dated, reference);

    // The marks of the turns: +1 at a peak, -1 at a trough, 0 elsewhere.
    const auto fek = run.lines("FDESC/" + name + ".FEK");
    ASSERT_EQ(fek.size(), static_cast<std::size_t>(c.nobs));
    std::vector<std::string> marks(c.nobs, " 0.0");
    for (const Turn& t : dated) marks[t.index - 1] = t.kind == 'P' ? " 1.0" : "-1.0";
    EXPECT_EQ(fek, marks);
}

std::string data(const char* file) { return std::string(std::getenv("TEST_DATA_DIR")) + "/chain/" + file; }

TEST(ChainZevroGolvaMikuv, MonthlySeriesFromZevroToTheTurningPointsOfMikuv) {
    const std::string zevro = std::string(EXAMPLES_DIR) + "/CHAIN", golva = std::string(EXAMPLES_DIR) + "/CHAIN_GOLVA";
    run_chain({zevro.c_str(), golva.c_str(), "UKDRIVER", 192, 12, 1969});
}

TEST(ChainZevroGolvaMikuv, QuarterlySeriesFromZevroToTheTurningPointsOfMikuv) {
    const std::string zevro = data("unemployment_zevro"), golva = data("unemployment_golva");
    run_chain({zevro.c_str(), golva.c_str(), "UNEMPLOY", 160, 4, 1959});
}

// ZEVRO -> NERFA -> GOLVA -> MIKUV on the drivers series: NERFA decomposes
// the series that ZEVRO hands over in NERFA.ITR; GOLVA imports NERFA's
// trend-cycle model (" TREND-CYCLE NUMERATOR") and its trend-cycle file and
// filters them (tests/data/chain/ukdriver_nerfa_golva). References: the
// numerator of NERFA's listing; the trend-cycle file NERFA wrote; the data
// as read (a trend-cycle in levels of a series between 1057 and 2654 lies
// within half and one and a half times that range); and for MIKUV the
// window rule above.
TEST(ChainZevroNerfaGolvaMikuv, TrendCycleModelOfNerfaToTheTurningPointsOfMikuv) {
    const std::string zevro_input = std::string(EXAMPLES_DIR) + "/CHAIN", golva_input = data("ukdriver_nerfa_golva");
    const Case c{zevro_input.c_str(), golva_input.c_str(), "UKDRIVER", 192, 12, 1969};
    ChainRun run;
    run_zevro(run, c);
    if (HasFatalFailure()) return;
    std::vector<double> data_read;
    for (const auto& l : run.lines("CHAIN"))
        if (!l.empty() && l[0] == ' ' && l.find('$') == std::string::npos)
            for (double v : chain_test::numbers(l)) data_read.push_back(v);
    data_read.erase(data_read.begin(), data_read.begin() + 3);  // the count line
    ASSERT_EQ(data_read.size(), 192u);

    const auto nerfa = test_support::run_program(NERFA_EXE, {"-i", "NERFA.ITR"});
    ASSERT_EQ(nerfa.status, 0) << nerfa.output;
    ASSERT_NE(nerfa.output.find("PROCESSING COMPLETED"), std::string::npos) << nerfa.output;
    const auto nrf = run.lines("OUTPUT/UKDRIVER.NRF");
    // GOLVA takes the stochastic trend-cycle TRENDO.T when the listing holds
    // the heading of ZEVRO's deterministic component, else the final TRFIN.T.
    const bool effects = starting(nrf, "    DETERMINISTIC COMPONENT") >= 0;
    const std::string file = effects ? "trendo.t" : "trfin.t";
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(run.dir.path() / "GRAPH" / "SERIES")) {
        std::string n = e.path().filename().string();
        for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (n == file) found = e.path().filename().string();
    }
    // NERFA writes the trend-cycle file for this series: without it the
    // chain is broken, which is a failure, not a reason to skip.
    ASSERT_FALSE(found.empty()) << "NERFA wrote no " << file
                                << (effects ? "" : " and no deterministic-component heading");

    int at = -1;
    for (int i = starting(nrf, " TREND-CYCLE NUMERATOR"); i >= 0; i = starting(nrf, " TREND-CYCLE NUMERATOR", i + 1))
        at = i;
    ASSERT_GE(at, 0);
    const auto numerator = chain_test::numbers(nrf[at + 1]);
    ASSERT_GE(numerator.size(), 1u);

    const std::string title = run_golva(run, c.golva_input);
    const auto glv = run.lines("OUTPUT/UKDRIVER.GLV");
    const auto ma = golva_polynomial(glv, "REGULAR MA POLYNOMIAL:");
    ASSERT_EQ(ma.size() + 1, numerator.size());
    for (std::size_t i = 0; i < ma.size(); ++i) EXPECT_NEAR(ma[i], numerator[i + 1], 1e-12);

    const auto trend = chain_test::plot_values(run.lines("GRAPH/SERIES/" + found), 6);
    ASSERT_EQ(trend.size(), 192u);
    const auto [lo, hi] = std::minmax_element(data_read.begin(), data_read.end());
    const auto [tlo, thi] = std::minmax_element(trend.begin(), trend.end());
    EXPECT_GE(*tlo, 0.5 * *lo) << "the trend-cycle of " << found << " is not in the levels of the series";
    EXPECT_LE(*thi, 1.5 * *hi) << "the trend-cycle of " << found << " is not in the levels of the series";
    golva_to_mikuv(run, c, title, trend);
}

// ZEVRO -> GOLVA on a series of 1E9 and more (R's AirPassengers counted in
// units: the thousands times 1E7) with a model without regressors, so that
// GOLVA imports the model and reads the series from ZEVRO's XORIGT.T. Its
// values do not fit the F18.8 field of the plot-data file; written in full,
// they read back to the series (the values of the input), and GOLVA filters
// the series instead of reporting that it cannot be read.
TEST(ChainZevroGolva, ValuesTooWideForThePlotFieldReachGolva) {
    ChainRun run;
    std::string zevro = "AIRLINE IN UNITS\n144 1949 1\n";
    for (int t = 0; t < 144; ++t) zevro += std::to_string(golva_test::kAir[t] * 10000000LL) + (t % 12 == 11 ? "\n" : " ");
    run.dir.write("SERIE", zevro + " $INPUT $\n");
    auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto values = chain_test::plot_values(run.lines("GRAPH/SERIES/XORIGT.T"), 6);
    ASSERT_EQ(values.size(), 144u);
    for (int t = 0; t < 144; ++t) EXPECT_EQ(values[t], static_cast<double>(golva_test::kAir[t] * 10000000LL)) << t + 1;

    run.dir.write("SERIE", "AIRLINE IMPORT\n  144 1949 1 3\nGRAPH\n $INPUT READ='Y', COMP='AGGREGATE', "
                           "PATH='OUTPUT\\AIRLINE.ZVR',\n   METHOD=2, FILTER=2, XC=0.2, DI=4, MFREC=12 $\n");
    r = test_support::run_program(GOLVA_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("CANNOT BE IMPORTED"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("NOT FILTERED"), std::string::npos) << r.output;
    // SERIE.KUV: two title records, then a record for each of the 12 years.
    EXPECT_EQ(run.lines("SERIE.KUV").size(), 2u + 12u);
}

}  // namespace
