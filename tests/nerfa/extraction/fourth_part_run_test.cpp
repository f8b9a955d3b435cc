// End-to-end: NERFA decomposes the monthly airline series (R's
// AirPassengers, tests/data/nerfa/numeric_airline.txt) under the given model
// (1 - 0.5B)(1 - 0.7B^12) in logs, through the error stages and the fourth
// part; the error analysis and the other routines of the final stage are
// still stand-ins, so the components stay in logs. Expected: the sections
// and files that the keys ask for, the records from their field layouts,
// the growth file from its definition on the trend-cycle file, and for a
// run over two series the per-series files, GRAPH.LST and CMPFILE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using nerfa_test::file_lines;
using nerfa_test::run_nerfa;
using test_support::TempFolder;
namespace fs = std::filesystem;

std::string airline(const std::string& title, const std::string& block) {
    std::istringstream in(nerfa_test::fixture("numeric_airline.txt"));
    std::ostringstream s;
    std::vector<std::string> x;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') x.push_back(line);
    s << title << "\n  " << x.size() << "  1949   1\n";
    for (const std::string& v : x) s << " " << v << "\n";
    s << " $INPUT " << block << " $\n";
    return s.str();
}

long index_of(const Lines& lines, const std::string& text, long from = 0) {
    const auto it = std::find_if(lines.begin() + from, lines.end(),
                                 [&](const std::string& l) { return l.rfind(text, 0) == 0; });
    return it == lines.end() ? -1 : it - lines.begin();
}

std::vector<double> values(const TempFolder& dir, const std::string& name, int head) {
    const Lines l = file_lines(dir, name);
    std::vector<double> v;
    for (std::size_t i = static_cast<std::size_t>(head); i < l.size(); ++i) v.push_back(std::stod(l[i]));
    return v;
}

TEST(NerfaFourthPartRun, MonthlyAirlineInLogs) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", airline("AIRLINE PASSENGERS", "INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=0"));
    const auto r = run_nerfa({});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);
    const Lines a = file_lines(dir, "OUTPUT/AIRLINE.NRF");

    // The error stages, then the fourth part, in this order.
    long at = 0;
    for (const char* s : {"    For all components it should happen that :",
                          "            CROSSCORRELATION BETWEEN STATIONARY TRANSFORMATION OF ESTIMATORS",
                          "    TREND/SEASONAL ", "    SEASONAL/IRREGULAR ", "    TREND-CYCLE/IRREGULAR ",
                          "           PSEUDO-INNOVATIONS IN THE COMPONENTS", "  PSEUDO INNOVATIONS IN TREND-CYCLE",
                          "  PSEUDO INNOVATIONS IN SEASONAL", "  PSEUDO INNOVATIONS IN SEASONALLY ADJUSTED SERIES",
                          "   ANNUAL AVERAGES", " FOURTH PART:", " ORIGINAL SERIES", "    STOCHASTIC COMPONENT",
                          " SEASONAL FACTORS (X 100)", " STANDARD ERROR OF SEASONAL FACTORS (X 100)", " TREND-CYCLE",
                          " STANDARD ERROR OF TREND-CYCLE", " SEASONALLY ADJUSTED SERIES",
                          " STANDARD ERROR OF SEASONALLY ADJUSTED SERIES", " IRREGULAR FACTORS (X 100)",
                          "    RATE OF GROWTH"}) {
        const long i = index_of(a, s, at);
        ASSERT_GE(i, 0) << s;
        at = i + 1;
    }
    // The model column of the lag-0 cross-correlations, normalised by the
    // estimator variances of AUTOCOMP: -0.1012710, 0.0501644, -0.1942597
    // (fourth_reference.py, numpy).
    const long ccf = index_of(a, "    TREND/SEASONAL ");
    ASSERT_GT(ccf, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(ccf)].substr(32, 10), "    -0.101");
    EXPECT_EQ(a[static_cast<std::size_t>(ccf + 1)].substr(32, 10), "     0.050");
    EXPECT_EQ(a[static_cast<std::size_t>(ccf + 2)].substr(32, 10), "    -0.194");
    EXPECT_EQ(index_of(a, "    SEASONAL/TRANS."), -1);
    EXPECT_EQ(index_of(a, " TRANSITORY"), -1);
    // The annual averages cover 1949 .. 1963: 12 observed years and three of
    // forecasts (the forecasts raise FH to 2 MQ = 24: k0 0, r 0, g 12, T 60,
    // nf 5, Y 17).
    const long years = index_of(a, "    YEAR             SERIES");
    ASSERT_GT(years, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(years + 3)].substr(0, 8), "    1949");
    EXPECT_EQ(a[static_cast<std::size_t>(years + 3 + 14)].substr(0, 8), "    1963");
    EXPECT_EQ(a[static_cast<std::size_t>(years + 3 + 15)], "");

    // Fixed-name files of a series without ZEVRO's effects, 144 values each.
    for (const char* f : {"sfin.t", "trfin.t", "safin.t", "irfin.t", "pitrend.t", "piseas.t", "pisa.t"})
        EXPECT_EQ(values(dir, std::string("GRAPH/SERIES/") + f, 6).size(), 144u) << f;
    for (const char* f : {"seasfac.t", "trendo.t", "picycle.t", "cfin.t"})
        EXPECT_FALSE(fs::exists(dir.path() / "GRAPH/SERIES" / f)) << f;
    const Lines pit = file_lines(dir, "GRAPH/SERIES/pitrend.t");
    EXPECT_EQ(pit[2], "   999.0000");
    EXPECT_EQ(pit[4], "  PSEUDO INNOVATIONS IN TREND-CYCLE");
    // The growth of the trend-cycle, 100 (ln p(t) - ln p(t-1)), from TRFIN.T.
    const std::vector<double> p = values(dir, "GRAPH/SERIES/trfin.t", 6);
    const std::vector<double> g = values(dir, "GRAPH/SERIES/trate.t", 6);
    ASSERT_EQ(g.size(), 143u);
    for (std::size_t t = 1; t < p.size(); ++t)
        EXPECT_NEAR(g[t - 1], 100.0 * (std::log(p[t]) - std::log(p[t - 1])), 1e-12) << t;
    EXPECT_EQ(file_lines(dir, "GRAPH/SERIES/trate.t")[4], "  TREND-CYCLE; MONTHLY RATE of GROWTH (%)");
    EXPECT_EQ(values(dir, "GRAPH/SERIES/sarate.t", 6).size(), 143u);
    // A single series: no per-series files.
    EXPECT_FALSE(fs::exists(dir.path() / "GRAPH/SERIES/airline.tre"));
}

TEST(NerfaFourthPartRun, TwoSeriesWritePerSeriesFilesAndTheirList) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", airline("AIRLINE PASSENGERS", "ITER=3,INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=0") +
                           airline("SECONDAIRLINE", "INIT=2,TH=-0.5,BTH=-0.7,LAM=1,PG=0"));
    ASSERT_EQ(run_nerfa({}).status, 0);
    const Lines list = file_lines(dir, "GRAPH/SERIES/GRAPH.LST");
    for (const char* n : {"airline.tre ", "airline.sa  ", "secondai.tre", "secondai.sa "})
        EXPECT_NE(std::find(list.begin(), list.end(), n), list.end()) << n;
    EXPECT_EQ(values(dir, "GRAPH/SERIES/secondai.sa", 6).size(), 144u);
    // A run over several series writes no fixed-name files (the driver sets PG).
    EXPECT_FALSE(fs::exists(dir.path() / "GRAPH/SERIES/trfin.t"));
}

TEST(NerfaFourthPartRun, OneListingForTwoSeriesWritesTheComparisonRows) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", airline("FIRST", "ITER=3,INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=1") +
                           airline("SECOND", "INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=1"));
    ASSERT_EQ(run_nerfa({"-OF", "ALL"}).status, 0);
    const Lines c = file_lines(dir, "OUTPUT/ALL.CMP");
    ASSERT_EQ(c.size(), 2u * (3 + 144));
    EXPECT_EQ(c[0], "");
    EXPECT_EQ(c[1], "    " + std::string("FIRST") + std::string(75, ' '));
    EXPECT_EQ(c[2], "  TREND-CYCLE  SA SERIES        TRANS. COMP.    PREAD. COMP");
    EXPECT_EQ(c[3].size(), 4u * 24);
    EXPECT_EQ(c[3].substr(72), "          0.00000000    ");
    EXPECT_EQ(c[148].substr(0, 10), "    SECOND");
}

}  // namespace
