// End to end: NERFA on the example sets it reads directly, with its own
// INPUT block and no ZEVRO (examples/NERFA_APPROXIMATION and
// examples/NERFA_RSA), run as `make run` runs them (the set as SERIE, -t),
// checked for what a user looks at: the stop text and status, the records
// that say what NERFA did with the model, and components that give back the
// series.
//
// Expected values: the irregular variances of the approximation example
// from tests/data/nerfa/examples_reference.py (numpy, the canonical
// decomposition from its definitions): -0.0517 for the estimated model
// (1 - 0.99B)(1 + 0.18356B^4), 0.0928214844 with the seasonal MA fixed at
// 0. Record texts are the program's fixed texts. The sums of the components
// are exact identities of the decomposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using nerfa_test::file_lines;
using test_support::TempFolder;

std::string example(const std::string& name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs NERFA in `dir` on `input` as its series file SERIE, with -t.
test_support::RunResult run(const TempFolder& dir, const std::string& input) {
    nerfa_test::create_nerfa_folders(dir);
    dir.write("SERIE", input);
    return nerfa_test::run_nerfa({"-t"});
}

Lines trimmed(const TempFolder& dir, const std::string& name) {
    Lines l = file_lines(dir, name);
    for (std::string& s : l) s.erase(s.find_last_not_of(' ') + 1);
    return l;
}

long find(const Lines& l, const std::string& text, long from = 0) {
    for (long i = from; i < static_cast<long>(l.size()); ++i)
        if (l[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

long find_prefix(const Lines& l, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(l.size()); ++i)
        if (l[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

int count_prefix(const Lines& l, const std::string& prefix) {
    return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

std::vector<double> values(const TempFolder& dir, const std::string& name) {
    const Lines l = file_lines(dir, name);
    std::vector<double> v;
    for (std::size_t i = 6; i < l.size(); ++i) v.push_back(std::stod(l[i]));
    return v;
}

// The values of a series record of an example set: the count line, then the values.
std::vector<double> example_values(const std::string& text) {
    std::istringstream in(text);
    std::string title;
    std::getline(in, title);
    int n = 0, year = 0, period = 0;
    in >> n >> year >> period;
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v) in >> x;
    return v;
}

// The number that follows `key` in a listing record.
double number_after(const std::string& record, const std::string& key) {
    const std::size_t at = record.find(key);
    EXPECT_NE(at, std::string::npos) << key << " in " << record;
    return at == std::string::npos ? NAN : std::stod(record.substr(at + key.size()));
}

// Components that give back the series, in levels: the plot-data files and
// the rows of TABLE.NRF (G18.9, so 1e-8 of the values' size).
void expect_components_give_back(const TempFolder& dir, const std::vector<double>& x, bool transitory) {
    const std::vector<double> t = values(dir, "GRAPH/SERIES/trfin.t");
    const std::vector<double> s = values(dir, "GRAPH/SERIES/seas.t");
    const std::vector<double> u = values(dir, "GRAPH/SERIES/irreg.t");
    const std::vector<double> sa = values(dir, "GRAPH/SERIES/safin.t");
    const std::vector<double> c = transitory ? values(dir, "GRAPH/SERIES/cycle.t") : std::vector<double>(x.size(), 0.0);
    EXPECT_EQ(std::filesystem::exists(dir.path() / "GRAPH/SERIES/cycle.t"), transitory);
    ASSERT_EQ(values(dir, "GRAPH/SERIES/serie.t"), x);
    for (const auto* v : {&t, &s, &u, &sa, &c}) ASSERT_EQ(v->size(), x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        EXPECT_NEAR(t[k] + s[k] + c[k] + u[k], x[k], 1e-12 * std::abs(x[k]) + 1e-12) << k;
        EXPECT_NEAR(sa[k] + s[k], x[k], 1e-12 * std::abs(x[k]) + 1e-12) << k;
    }
    const Lines table = file_lines(dir, "OUTPUT/TABLE.NRF");
    ASSERT_GT(table.size(), x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::istringstream in(table[k + 1]);
        double series = 0, trend = 0, adjusted = 0, seasonal = 0, rest = 0, pre = 1;
        in >> series >> trend >> adjusted >> seasonal >> rest >> pre;
        const double tol = 1e-8 * (std::abs(series) + std::abs(seasonal) + std::abs(trend));
        EXPECT_NEAR(series, x[k], tol) << k;
        EXPECT_NEAR(trend + seasonal + rest, series, tol) << k;
        EXPECT_NEAR(adjusted + seasonal, series, tol) << k;
        EXPECT_EQ(pre, 0.0) << k;
    }
}

TEST(NerfaExamplesRun, ApproximationExampleIsDecomposedUnderTheFixedModel) {
    TempFolder dir;
    const std::string input = example("NERFA_APPROXIMATION");
    const auto r = run(dir, input);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);
    const Lines l = trimmed(dir, "OUTPUT/JOHNSONJ.NRF");

    // The estimated airline model has a positive seasonal MA coefficient
    // (0.18356; irregular variance -0.0517 by numpy).
    const long est = find(l, "                 ARIMA PARAMETERS");
    ASSERT_GE(est, 0);
    const long bth = find_prefix(l, "            BTHETA=", est);
    ASSERT_GT(bth, est);
    EXPECT_GT(number_after(l[static_cast<std::size_t>(bth)], "BTHETA="), 0.0);

    // The decomposition fails once and the approximation says what it did.
    const long invalid = find(l, " DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE");
    ASSERT_GT(invalid, bth);
    const Lines banner = {" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE", "",
                          "          *****************************", "            THE MODEL IS APPROXIMATED",
                          "          *****************************", ""};
    ASSERT_LE(invalid + static_cast<long>(banner.size()), static_cast<long>(l.size()));
    EXPECT_TRUE(std::equal(banner.begin(), banner.end(), l.begin() + invalid));
    const long fix = find(l, "    PARAMETER 2 OUTSIDE ADMISSIBLE REGION", invalid);
    ASSERT_GT(fix, invalid);
    const Lines fixed = {"", "", "    PARAMETER 2 OUTSIDE ADMISSIBLE REGION", "", "", "    PARAMETER 2 FIXED", "", ""};
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), l.begin() + fix - 2));
    EXPECT_EQ(count_prefix(l, " DECOMPOSITION INVALID"), 1);
    EXPECT_EQ(count_prefix(l, " TRY ANOTHER MODEL"), 0);

    // The approximating model: same orders, seasonal MA fixed at 0, and an
    // admissible decomposition whose irregular variance is numpy's 0.09282.
    const long second = find(l, " MODEL PARAMETERS", fix);
    ASSERT_GT(second, fix);
    EXPECT_EQ(l[static_cast<std::size_t>(second + 1)], " (0,1,1)(0,1,1)");
    const long seasonal_ma = find(l, " BTHETA PARAMETERS", second);
    ASSERT_GT(seasonal_ma, second);
    std::istringstream coefficients(l[static_cast<std::size_t>(seasonal_ma + 1)]);
    std::vector<double> c{std::istream_iterator<double>(coefficients), std::istream_iterator<double>()};
    EXPECT_EQ(c, (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0}));
    const long irregular = find(l, " IRREGULAR", seasonal_ma);
    ASSERT_GT(irregular, seasonal_ma);
    EXPECT_NEAR(number_after(l[static_cast<std::size_t>(irregular + 1)], " VAR."), 0.0928214844, 0.5e-5 + 1e-7);
    EXPECT_GE(find(l, " TREND-CYCLE NUMERATOR", second), 0);
    EXPECT_GE(find(l, " SEAS. NUMERATOR", second), 0);

    expect_components_give_back(dir, example_values(input), false);
}

TEST(NerfaExamplesRun, RsaExampleListsOnlyTheSettledModel) {
    const std::string input = example("NERFA_RSA");
    // The airline model on the same series and keys without the search: its
    // Ljung-Box statistic is not below the example's QMAX of 42.
    double airline_q = 0;
    {
        TempFolder dir;
        std::string plain = input;
        plain.replace(plain.find("RSA=1"), 5, "RSA=0");
        ASSERT_EQ(run(dir, plain).status, 0);
        const Lines l = trimmed(dir, "OUTPUT/NOTTEM.NRF");
        EXPECT_GE(find(l, "      NONSEASONAL     P= 0     D= 1     Q= 1"), 0);
        const long q = find_prefix(l, " THE LJUNG-BOX Q VALUE IS");
        ASSERT_GE(q, 0);
        airline_q = number_after(l[static_cast<std::size_t>(q)], "Q VALUE IS");
    }
    ASSERT_GE(airline_q, 42.0);

    TempFolder dir;
    const auto r = run(dir, input);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);
    const Lines l = trimmed(dir, "OUTPUT/NOTTEM.NRF");

    // RSA allows the approximation although the block leaves NOADMISS at 0.
    const long keys = find(l, "  INPUT PARAMETERS");
    ASSERT_GE(keys, 0);
    EXPECT_EQ(count_prefix(l, "  MAXBIAS=   0.500  MAXIT=20  MQ=12  NOADMISS= 1"), 1);
    EXPECT_EQ(count_prefix(l, "  RMOD=   0.500  RSA= 1"), 1);

    // The trials went to the scratch listing: one model fitted and
    // decomposed, the first alternative (3,1,1)(0,1,1) with mean, accepted
    // because its statistic is below QMAX.
    EXPECT_EQ(count_prefix(l, " MODEL FITTED"), 1);
    EXPECT_EQ(count_prefix(l, "      NONSEASONAL"), 1);
    EXPECT_GE(find(l, "      NONSEASONAL     P= 3     D= 1     Q= 1"), 0);
    EXPECT_GE(find(l, "         SEASONAL    BP= 0    BD= 1    BQ= 1"), 0);
    EXPECT_EQ(count_prefix(l, "          MEAN     ="), 1);
    const long q = find_prefix(l, " THE LJUNG-BOX Q VALUE IS");
    ASSERT_GE(q, 0);
    EXPECT_LT(number_after(l[static_cast<std::size_t>(q)], "Q VALUE IS"), 42.0);
    EXPECT_EQ(count_prefix(l, " SECOND PART:"), 1);
    EXPECT_EQ(count_prefix(l, " DECOMPOSITION INVALID"), 0);
    // Its AR roots give the transitory component a model of its own.
    EXPECT_GE(find(l, " TRANSITORY NUMERATOR"), 0);

    expect_components_give_back(dir, example_values(input), true);
}

}  // namespace
