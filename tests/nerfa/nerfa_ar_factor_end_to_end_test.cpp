// End to end: NERFA decomposes log AirPassengers (R datasets,
// tests/data/nerfa/numeric_airline.txt) under two models with an
// autoregressive factor, their coefficients given and kept fixed:
//   (1 + 0.3B)(1 - B)(1 - B^12) x = (1 - 0.4B)(1 - 0.6B^12) a   (regular AR:
//       a transitory component), and
//   (1 - 0.3B^12)(1 - B)(1 - B^12) x = (1 - 0.4B)(1 - 0.6B^12) a (seasonal AR:
//       one root joins the trend-cycle, the others the seasonal).
// The component estimates are compared with an independent computation:
// tests/data/nerfa/ar_factor_end_to_end_reference.py (numpy and mpmath, no
// number of the program), whose output ar_factor_end_to_end_reference.txt
// this test reads. There the canonical filters are built from the partial
// fractions of the pseudo-spectrum and applied, lags -1000..1000, to the
// series extended by 1200 forecasts and backcasts of two kinds:
//   cond_*   forecasts from the residuals of the estimation, in which the
//            first p differenced values (p the degree of the stationary AR
//            factor) are taken as given: the AR-filtered differenced series is
//            the MA(13) theta(B) a(t), forecast by Gaussian projection;
//   exact_*  the Gaussian projections of the stationary ARMA process of the
//            differenced series, which also use what those p values say about
//            the innovations before the sample.
// The program forecasts and backcasts from the residuals of its objective,
// which filters the differenced series by the AR polynomial from its
// (p+1)-th value on; its estimates are those of the first kind. The second
// kind shows what that conditioning costs near the ends: up to 9.4e-6
// (regular AR, seasonal at t = 12) and 8.4e-5 (seasonal AR, trend-cycle at
// t = 144, seasonal at t = 3).
// Tolerances: regular AR 1e-9. Seasonal AR 1e-8: its partial fractions (a
// system of condition 4e7, solved here in 50 digits) leave the program's
// filters a gain of about 2e-10 at frequency 0, which on log values near 5.5
// gives offsets up to 1.5e-9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Arrays = std::map<std::string, std::vector<double>>;
using nerfa_test::file_lines;
using test_support::TempFolder;

Arrays reference() {
    Arrays a = nerfa_test::reference_arrays("ar_factor_end_to_end_reference.txt");
    EXPECT_FALSE(a.empty()) << "missing ar_factor_end_to_end_reference.txt";
    return a;
}

// The values of a plot-data file after its six header records.
std::vector<double> values(const TempFolder& dir, const std::string& name) {
    const std::vector<std::string> l = file_lines(dir, name);
    std::vector<double> v;
    for (std::size_t i = 6; i < l.size(); ++i) v.push_back(std::stod(l[i]));
    return v;
}

struct Case {
    const char* model;   // key of the reference
    const char* keys;    // the AR part of the INPUT block
    double tolerance;
    std::vector<std::pair<const char*, const char*>> files;   // plot file, component
};

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"ar", "P=1,PHI=0.3", 1e-9, {{"trendt.t", "t"}, {"seas.t", "s"}, {"cycle.t", "c"}, {"irreg.t", "u"}}},
        {"sar", "BP=1,BPHI=-0.3", 1e-8, {{"trendt.t", "t"}, {"seas.t", "s"}, {"irreg.t", "u"}}},
    };
    return c;
}

void run_model(const TempFolder& dir, const Case& c, const std::vector<std::string>& args) {
    nerfa_test::create_nerfa_folders(dir);
    const std::vector<double> x = nerfa_test::airline_values();
    std::ostringstream s;
    s << "ARFACTOR\n  " << x.size() << "  1949   1\n";
    for (double v : x) s << " " << v << "\n";
    s << " $INPUT INIT=2,IMEAN=0," << c.keys << ",TH=-0.4,BTH=-0.6,LAM=0 $\n";
    dir.write("serie", s.str());
    const auto r = nerfa_test::run_nerfa(args);
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);
}

TEST(NerfaArFactorEndToEnd, ComponentEstimatesAreTheFiltersOnTheSeriesExtendedByTheModelsForecasts) {
    const Arrays ref = reference();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.model);
        TempFolder dir;
        run_model(dir, c, {});
        for (const auto& [file, key] : c.files) {
            const std::vector<double> got = values(dir, std::string("GRAPH/SERIES/") + file);
            const std::vector<double>& want = ref.at(std::string("cond_") + c.model + "_" + key);
            const std::vector<double>& exact = ref.at(std::string("exact_") + c.model + "_" + key);
            ASSERT_EQ(got.size(), exact.size()) << file;
            double gap = 0.0;
            for (std::size_t t = 0; t < got.size(); ++t) {
                EXPECT_NEAR(got[t], want[t], c.tolerance) << file << " t = " << t + 1;
                gap = std::max(gap, std::abs(got[t] - exact[t]));
            }
            // Within the conditioning's effect, which stays below 1e-4.
            EXPECT_LT(gap, 1e-4) << file;
        }
    }
}

// TABLE.NRF of a run without ZEVRO's effects (-t): the 24 rows after the last
// observation hold the forecasts in levels, as the observed rows hold the
// estimates (they held 0 in the last column). Expected values from the
// reference's component forecasts (the filters at t = 145..168) and its
// estimates, with the overall-level factors
// of the return to levels (key BIAS 1; the annual-bias measure of both runs
// stays below MAXBIAS): F1 = mean of exp(seasonal), F2 = mean of
// exp(irregular) over the 144 observations. Then the series exp(t + s + c + u),
// the trend-cycle exp(t) F1 F2, the seasonal factor 100 exp(s) / F1 and the
// transitory times irregular 100 exp(c + u) / F2, where u, the irregular's
// filter at t, is the part of the series forecast that the component
// forecasts leave (a few 1e-7 here, as the extension is not the exact
// projection, see above; it would be 0 on an exact one); without a transitory
// component c = 0. Written in G18.9: 9 significant digits.
TEST(NerfaArFactorEndToEnd, RunTableForecastRowsHoldTheComponentForecasts) {
    const Arrays ref = reference();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.model);
        TempFolder dir;
        run_model(dir, c, {"-t"});
        const std::string m = c.model;
        const std::vector<double>& t = ref.at("cond_" + m + "_t");
        const std::vector<double>& s = ref.at("cond_" + m + "_s");
        const std::vector<double>& u = ref.at("cond_" + m + "_u");
        const std::vector<double> zero(t.size(), 0.0);
        const std::vector<double>& tr = ref.count("cond_" + m + "_c") ? ref.at("cond_" + m + "_c") : zero;
        double f1 = 0.0, f2 = 0.0;
        for (std::size_t i = 0; i < 144; ++i) {
            f1 += std::exp(s[i]) / 144.0;
            f2 += std::exp(u[i]) / 144.0;
        }
        const std::vector<std::string> rows = file_lines(dir, "OUTPUT/TABLE.NRF");
        ASSERT_EQ(rows.size(), 1u + 144u + 24u);
        for (std::size_t i = 144; i < 168; ++i) {
            std::istringstream rec(rows[i + 1]);
            double series, trend, sa, seas, ci, pre;
            ASSERT_TRUE(rec >> series >> trend >> sa >> seas >> ci >> pre) << rows[i + 1];
            const std::string at = " t = " + std::to_string(i + 1);
            EXPECT_NEAR(series, std::exp(t[i] + s[i] + tr[i] + u[i]), 5e-8 * series) << at;
            EXPECT_NEAR(trend, std::exp(t[i]) * f1 * f2, 5e-8 * trend) << at;
            EXPECT_NEAR(seas, 100.0 * std::exp(s[i]) / f1, 5e-8 * seas) << at;
            EXPECT_NEAR(ci, 100.0 * std::exp(tr[i] + u[i]) / f2, 5e-8 * 100.0) << at;
            EXPECT_EQ(pre, 0.0) << at;
        }
    }
}

}  // namespace
