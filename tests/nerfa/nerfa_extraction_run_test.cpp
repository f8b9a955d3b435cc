// End-to-end: NERFA decomposes the monthly airline series (R's AirPassengers,
// tests/data/nerfa/numeric_airline.txt) under the given model
// (1 - 0.5B)(1 - 0.7B^12) in logs: the second part of the listing, the
// estimator weights and the component files. Expected values: the weights of
// tests/data/nerfa/extraction_reference.py (numpy, the product of the power
// series), the components adding up to log x (the log taken here), the
// polynomial records from their field layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/extraction/extraction_reference.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using nerfa_test::file_lines;
using nerfa_test::run_nerfa;
using test_support::TempFolder;

std::string input(const std::vector<double>& x, const std::string& block) {
    std::ostringstream s;
    s << "AIRLINE PASSENGERS\n  " << x.size() << "  1949   1\n";
    for (double v : x) s << " " << v << "\n";
    s << " $INPUT " << block << " $\n";
    return s.str();
}

long index_of(const Lines& lines, const std::string& text) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
    return it == lines.end() ? -1 : it - lines.begin();
}

// The values of a plot-data file after its header of `head` records.
std::vector<double> values(const TempFolder& dir, const std::string& name, int head) {
    const Lines l = file_lines(dir, name);
    std::vector<double> v;
    for (std::size_t i = static_cast<std::size_t>(head); i < l.size(); ++i) v.push_back(std::stod(l[i]));
    return v;
}

TEST(NerfaExtractionRun, MonthlyAirlineThroughTheComponentEstimates) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    const std::vector<double> x = nerfa_test::airline_values();
    dir.write("serie", input(x, "INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=0"));
    const auto r = run_nerfa({});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);

    const Lines a = file_lines(dir, "OUTPUT/AIRLINE.NRF");
    const long second = index_of(a, " SECOND PART:");
    ASSERT_GT(second, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(second + 1)], " DERIVATION OF THE MODELS FOR THE COMPONENTS");
    const long th = index_of(a, " THETA PARAMETERS");
    ASSERT_GT(th, second);
    EXPECT_EQ(a[static_cast<std::size_t>(th + 1)], "  1.00  -0.50");
    // The record GOLVA reads: the model MA in 12F8.4, continued.
    const long num = index_of(a, " NUMERATOR OF THE MODEL");
    ASSERT_GT(num, th);
    EXPECT_EQ(a[static_cast<std::size_t>(num + 1)], " ----------------------");
    EXPECT_EQ(a[static_cast<std::size_t>(num + 2)],
              "  1.0000 -0.5000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000  0.0000");
    EXPECT_EQ(a[static_cast<std::size_t>(num + 3)], " -0.7000  0.3500");
    const long total = index_of(a, " TOTAL DENOMINATOR");
    ASSERT_GT(total, num);
    EXPECT_EQ(a[static_cast<std::size_t>(total + 3)], " -1.0000  1.0000");
    EXPECT_EQ(index_of(a, " WARNING: DIMENSION PROBLEM"), -1);
    // The weight table: lag 0 of the four estimators and their sum.
    const long lag0 = index_of(a, "      0      0.3994      0.1941      0.0000      0.8059      0.4064");
    EXPECT_GT(lag0, total);

    // The psi-weight files: 49 weights of lags -24 .. 24 after six header records.
    const nerfa_test::Arrays ref = nerfa_test::extraction_reference("monthly");
    const Lines head = file_lines(dir, "GRAPH/FILTERS/psitre.t4");
    ASSERT_GE(head.size(), 6u);
    EXPECT_EQ(head[0], " 49");
    EXPECT_EQ(head[4], "  PSI-WEIGHTS(B,F) TREND-CYCLE");
    const std::vector<double> ep = values(dir, "GRAPH/FILTERS/psitre.t4", 6);
    const std::vector<double> es = values(dir, "GRAPH/FILTERS/psiseas.t4", 6);
    const std::vector<double> ea = values(dir, "GRAPH/FILTERS/psisa.t4", 6);
    ASSERT_EQ(ep.size(), 49u);
    ASSERT_EQ(es.size(), 49u);
    ASSERT_EQ(ea.size(), 49u);
    for (std::size_t i = 0; i < 49; ++i) {
        EXPECT_NEAR(ep[i], ref.at("psiep")[i], 2e-7) << i;
        EXPECT_NEAR(es[i], ref.at("psies")[i], 2e-7) << i;
        EXPECT_NEAR(ea[i], ref.at("psiep")[i] + ref.at("psiue")[i], 2e-7) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "GRAPH/FILTERS/psicyc.t4"));

    // The component files: trend-cycle, seasonal and irregular add up to log x.
    const std::vector<double> t = values(dir, "GRAPH/SERIES/trendt.t", 6);
    const std::vector<double> s = values(dir, "GRAPH/SERIES/seas.t", 6);
    const std::vector<double> i = values(dir, "GRAPH/SERIES/irreg.t", 6);
    const std::vector<double> sa = values(dir, "GRAPH/SERIES/seasadjt.t", 6);
    ASSERT_EQ(t.size(), x.size());
    ASSERT_EQ(s.size(), x.size());
    ASSERT_EQ(i.size(), x.size());
    ASSERT_EQ(sa.size(), x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        EXPECT_NEAR(t[k] + s[k] + i[k], std::log(x[k]), 1e-12) << k;
        EXPECT_NEAR(sa[k] + s[k], std::log(x[k]), 1e-12) << k;
    }
    // The seasonal of a year adds up to about nothing; the trend rises.
    double year = 0.0;
    for (std::size_t k = 60; k < 72; ++k) year += s[k];
    EXPECT_LT(std::abs(year), 0.05);
    EXPECT_GT(t[143], t[0] + 1.0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "GRAPH/SERIES/cycle.t"));
}

TEST(NerfaExtractionRun, ReducedListingChecksTheFiltersAndWritesNoComponentFileInLogs) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", input(nerfa_test::airline_values(), "INIT=2,TH=-0.5,BTH=-0.7,LAM=0,PG=0,OUT=1"));
    ASSERT_EQ(run_nerfa({}).status, 0);
    const Lines a = file_lines(dir, "OUTPUT/AIRLINE.NRF");
    EXPECT_EQ(index_of(a, " SECOND PART:"), -1);
    EXPECT_EQ(index_of(a, " NUMERATOR OF THE MODEL"), -1);
    const long z = index_of(a, "  DETERMINISTIC COMPONENT FROM ZEVRO");
    ASSERT_GT(z, 0);
    EXPECT_EQ(a[static_cast<std::size_t>(z + 2)], "              NONE");
    EXPECT_GE(index_of(a, "      DERIVATION OF THE FILTERS :  OK"), 0);
    for (const char* f : {"GRAPH/FILTERS/psitre.t4", "GRAPH/SERIES/trendt.t", "GRAPH/SERIES/seas.t",
                          "GRAPH/SERIES/irreg.t", "GRAPH/SERIES/seasadjt.t"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
}

TEST(NerfaExtractionRun, InLevelsTheSeasonalAndIrregularFilesAreWrittenOnAReducedListing) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    const std::vector<double> x = nerfa_test::airline_values();
    dir.write("serie", input(x, "INIT=2,TH=-0.5,BTH=-0.7,LAM=1,PG=0,OUT=1"));
    ASSERT_EQ(run_nerfa({}).status, 0);
    const std::vector<double> s = values(dir, "GRAPH/SERIES/seas.t", 6);
    const std::vector<double> i = values(dir, "GRAPH/SERIES/irreg.t", 6);
    ASSERT_EQ(s.size(), x.size());
    ASSERT_EQ(i.size(), x.size());
    // The seasonal of the levels swings by tens of passengers.
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 10.0);
    for (const char* f : {"GRAPH/SERIES/trendt.t", "GRAPH/SERIES/seasadjt.t", "GRAPH/FILTERS/psitre.t4"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
}

}  // namespace
