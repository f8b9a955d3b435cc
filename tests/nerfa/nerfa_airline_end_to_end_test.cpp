// End to end: NERFA decomposes log AirPassengers (R datasets,
// tests/data/nerfa/numeric_airline.txt) under the airline model with R's
// exact maximum-likelihood coefficients, read from its own INPUT block and
// run as the nerfa program. The component models, the Wiener-Kolmogorov
// filters and the component estimates are compared with an independent
// computation from the definitions:
// tests/data/nerfa/airline_end_to_end_reference.py (numpy/scipy, no number
// of the program), whose output airline_end_to_end_reference.txt this test
// reads. How each quantity was obtained there:
//   theta, tht/vart, ths/vars, virr, thsa/varsa  the pseudo-spectrum as
//       polynomials in cos w, its partial fractions by an exact linear
//       identity, the canonical minima from the roots of the derivative, the
//       factorisation of each numerator from its roots in cos w;
//   nu_*     the filter weights, by inverse FFT of the ratio of the
//       component's spectrum to the series' spectrum (2^16 frequencies);
//   gain2_*  that ratio squared on the grid pi j / 120;
//   xi_*     the filter applied to the model's psi-weights theta/phi;
//   est_*    the two-sided filters (lags -1000..1000) on the series extended
//       by 1200 exact forecasts and backcasts (Gaussian projection of the
//       differenced MA(13) series);
//   level_*  the return to levels with the overall-level factors F1, F2.
// Tolerances, with their reasons:
//   - MA coefficients given in full precision: 1e-6 relative. The program
//     finds the seasonal minimum by a parabolic search (frequency tolerance
//     5e-4), the reference from the roots of the derivative; at a smooth
//     minimum the value differs by far less, and the MA coefficients follow
//     the square root of that difference.
//   - Values printed with a fixed number of decimals: half a unit of the
//     last decimal plus 1e-6.
//   - Plot files of filters, written with 8 significant digits: 1e-7
//     relative, plus 1e-12 absolute near the zeros of a gain where the value
//     is a rounding residue.
//   - Component estimates (full precision): 1e-9 in logs and 1e-9 relative
//     in levels. The program applies the filters exactly through their
//     rational split and an end system; the reference truncates at lag 1000,
//     where the weights are below 1e-20, so what is left is the difference
//     of the component models above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using Arrays = std::map<std::string, std::vector<double>>;
using nerfa_test::file_lines;
using test_support::TempFolder;

Arrays reference() {
    Arrays a = nerfa_test::reference_arrays("airline_end_to_end_reference.txt");
    EXPECT_FALSE(a.empty()) << "missing airline_end_to_end_reference.txt";
    return a;
}

// The airline model with R's exact ML coefficients (ma1 -0.401826782408,
// sma1 -0.556946638277, rounded to 8 decimals), given and kept fixed, no mean.
void run_airline(const TempFolder& dir) {
    nerfa_test::create_nerfa_folders(dir);
    const std::vector<double> x = nerfa_test::airline_values();
    std::ostringstream s;
    s << "AIRLINE PASSENGERS\n  " << x.size() << "  1949   1\n";
    for (double v : x) s << " " << v << "\n";
    s << " $INPUT INIT=2,IMEAN=0,TH=-0.40182678,BTH=-0.55694664,LAM=0 $\n";
    dir.write("serie", s.str());
    const auto r = nerfa_test::run_nerfa({});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("PROCESSING COMPLETED"), std::string::npos);
}

long index_of(const Lines& lines, const std::string& text, long from = 0) {
    const auto it = std::find_if(lines.begin() + from, lines.end(), [&](const std::string& l) { return l == text; });
    return it == lines.end() ? -1 : it - lines.begin();
}

std::vector<double> numbers(const std::string& record) {
    std::istringstream in(record);
    std::vector<double> v;
    double d;
    while (in >> d) v.push_back(d);
    return v;
}

// The record after a heading, as numbers.
std::vector<double> after(const Lines& a, const std::string& heading, long skip = 1) {
    const long i = index_of(a, heading);
    EXPECT_GE(i, 0) << heading;
    if (i < 0 || i + skip >= static_cast<long>(a.size())) return {};
    return numbers(a[static_cast<std::size_t>(i + skip)]);
}

// The values of a plot-data file after its `head` header records.
std::vector<double> values(const TempFolder& dir, const std::string& name, int head) {
    const Lines l = file_lines(dir, name);
    std::vector<double> v;
    for (std::size_t i = static_cast<std::size_t>(head); i < l.size(); ++i) v.push_back(std::stod(l[i]));
    return v;
}

void expect_close(const std::vector<double>& got, const std::vector<double>& want, double rel, double abs,
                  const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], rel * std::abs(want[i]) + abs) << what << " [" << i << "]";
}

TEST(NerfaAirlineEndToEnd, ComponentModelsAreTheCanonicalDecomposition) {
    TempFolder dir;
    run_airline(dir);
    const Arrays ref = reference();
    const Lines a = file_lines(dir, "OUTPUT/AIRLINE.NRF");

    // The model's MA polynomial in 12F8.4 (the record GOLVA reads).
    const std::vector<double> theta = after(a, " NUMERATOR OF THE MODEL", 2);
    const std::vector<double> theta2 = after(a, " NUMERATOR OF THE MODEL", 3);
    ASSERT_EQ(theta.size() + theta2.size(), 14u);
    for (std::size_t k = 0; k < 14; ++k)
        EXPECT_NEAR(k < 12 ? theta[k] : theta2[k - 12], ref.at("theta")[k], 0.5e-4 + 1e-6) << k;

    // Trend-cycle, seasonal and irregular only; every factorisation checks.
    EXPECT_EQ(index_of(a, " TRANSITORY NUMERATOR"), -1);
    for (const char* bad : {"WARNING: DIMENSION PROBLEM", "THE LENGTH OF THE MA DOESN'T MATCH", "UNRELIABLE", "INVALID"})
        EXPECT_EQ(std::find_if(a.begin(), a.end(), [&](const std::string& l) { return l.find(bad) != std::string::npos; }),
                  a.end())
            << bad;

    // Trend-cycle (1 + 0.0475B - 0.9525B^2, a root at -1: its spectrum has its
    // minimum at pi) and seasonal MA(11), in full precision.
    expect_close(after(a, " TREND-CYCLE NUMERATOR"), ref.at("tht"), 1e-6, 1e-12, "trend-cycle MA");
    expect_close(after(a, " SEAS. NUMERATOR"), ref.at("ths"), 1e-6, 1e-12, "seasonal MA");
    expect_close(after(a, " TREND-CYCLE DENOMINATOR"), {1.0, -2.0, 1.0}, 0.0, 0.0, "trend-cycle AR");
    expect_close(after(a, " SEAS. DENOMINATOR"), std::vector<double>(12, 1.0), 0.0, 0.0, "seasonal AR");

    // Innovation variances, in units of Var(a), in F12.5.
    auto variance_after = [&](const std::string& heading, long skip) {
        const long i = index_of(a, heading);
        EXPECT_GE(i, 0) << heading;
        const std::string& r = a[static_cast<std::size_t>(i + skip)];
        EXPECT_EQ(r.rfind(" INNOV. VAR. (*)", 0), 0u) << r;
        return std::stod(r.substr(16));
    };
    EXPECT_NEAR(variance_after(" TREND-CYCLE NUMERATOR", 4), ref.at("vart")[0], 0.5e-5 + 1e-6);
    EXPECT_NEAR(variance_after(" SEAS. NUMERATOR", 4), ref.at("vars")[0], 0.5e-5 + 1e-6);
    const long iv = index_of(a, " IRREGULAR");
    ASSERT_GE(iv, 0);
    ASSERT_EQ(a[static_cast<std::size_t>(iv + 1)].rfind(" VAR.", 0), 0u);
    EXPECT_NEAR(std::stod(a[static_cast<std::size_t>(iv + 1)].substr(5)), ref.at("virr")[0], 0.5e-5 + 1e-6);

    // The SA series: (1 - B)^2 SA = thetaSA(B) b(t), in 12F11.4.
    expect_close(after(a, " SEASONALLY ADJUSTED NUMERATOR"), ref.at("thsa"), 0.0, 0.5e-4 + 1e-6, "SA MA");
    EXPECT_NEAR(variance_after(" SEASONALLY ADJUSTED DENOMINATOR", 2), ref.at("varsa")[0], 0.5e-5 + 1e-6);
}

TEST(NerfaAirlineEndToEnd, WienerKolmogorovFiltersAreTheRatiosOfTheSpectra) {
    TempFolder dir;
    run_airline(dir);
    const Arrays ref = reference();

    // Weights of the symmetric filters on the series, lags 0..59.
    for (const auto& [file, key] : std::vector<std::pair<std::string, std::string>>{
             {"filtt.t4", "nu_t"}, {"filtadj.t4", "nu_sa"}, {"filts.t4", "nu_s"}, {"filti.t4", "nu_u"}})
        expect_close(values(dir, "GRAPH/FILTERS/" + file, 6), ref.at(key), 1e-7, 1e-12, file);

    // Squared gains at pi j / 120; the first value of the trend-cycle and SA
    // files is written as 1 (the gain at frequency 0 of a filter through a
    // unit root).
    for (const auto& [file, key] : std::vector<std::pair<std::string, std::string>>{
             {"filtft.t4f", "gain2_t"}, {"filtfs.t4f", "gain2_s"}, {"filtfi.t4f", "gain2_u"}, {"filtfadj.t4f", "gain2_sa"}}) {
        std::vector<double> want = ref.at(key);
        if (key == "gain2_t" || key == "gain2_sa") want[0] = 1.0;
        expect_close(values(dir, "GRAPH/FILTERS/" + file, 5), want, 1e-7, 1e-12, file);
    }

    // Psi-weights of the estimators, lags -24..24: the files and the table.
    expect_close(values(dir, "GRAPH/FILTERS/psitre.t4", 6), ref.at("xi_t"), 1e-7, 1e-12, "psitre.t4");
    expect_close(values(dir, "GRAPH/FILTERS/psiseas.t4", 6), ref.at("xi_s"), 1e-7, 1e-12, "psiseas.t4");
    expect_close(values(dir, "GRAPH/FILTERS/psisa.t4", 6), ref.at("xi_sa"), 1e-7, 1e-12, "psisa.t4");
    const Lines a = file_lines(dir, "OUTPUT/AIRLINE.NRF");
    const long head = std::find_if(a.begin(), a.end(), [](const std::string& l) { return l.rfind("    LAG     PSIEP", 0) == 0; }) - a.begin();
    ASSERT_LT(head, static_cast<long>(a.size()));
    int rows = 0;
    for (long i = head + 1; i < static_cast<long>(a.size()) && rows < 49; ++i) {
        const std::vector<double> r = numbers(a[static_cast<std::size_t>(i)]);
        if (r.empty()) continue;
        ASSERT_EQ(r.size(), 7u) << a[static_cast<std::size_t>(i)];
        const auto j = static_cast<std::size_t>(r[0] + 24);
        ASSERT_EQ(j, static_cast<std::size_t>(rows));
        EXPECT_NEAR(r[1], ref.at("xi_t")[j], 0.5e-4 + 1e-6) << "PSIEP " << r[0];
        EXPECT_NEAR(r[2], ref.at("xi_s")[j], 0.5e-4 + 1e-6) << "PSIES " << r[0];
        EXPECT_EQ(r[3], 0.0) << "PSIEC " << r[0];
        EXPECT_NEAR(r[4], ref.at("xi_sa")[j], 0.5e-4 + 1e-6) << "PSIEA " << r[0];
        EXPECT_NEAR(r[5], ref.at("xi_u")[j], 0.5e-4 + 1e-6) << "PSIUE " << r[0];
        ++rows;
    }
    EXPECT_EQ(rows, 49);
}

TEST(NerfaAirlineEndToEnd, ComponentEstimatesAreTheFiltersOnTheExtendedSeries) {
    TempFolder dir;
    run_airline(dir);
    const Arrays ref = reference();
    for (const auto& [file, key] : std::vector<std::pair<std::string, std::string>>{
             {"trendt.t", "est_t"}, {"seas.t", "est_s"}, {"irreg.t", "est_u"}, {"seasadjt.t", "est_sa"}})
        expect_close(values(dir, "GRAPH/SERIES/" + file, 6), ref.at(key), 0.0, 1e-9, file);
    // In levels: trend-cycle, seasonal factors (x 100), irregular factors
    // (x 100) and the SA series.
    for (const auto& [file, key] : std::vector<std::pair<std::string, std::string>>{
             {"trfin.t", "level_t"}, {"sfin.t", "level_s"}, {"irfin.t", "level_u"}, {"safin.t", "level_sa"}})
        expect_close(values(dir, "GRAPH/SERIES/" + file, 6), ref.at(key), 1e-9, 0.0, file);
}

}  // namespace
