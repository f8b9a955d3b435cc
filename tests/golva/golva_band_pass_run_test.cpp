// The band-pass filter (FILTER 3) from the built program, against
// golva/band_pass_reference.txt, written by golva/band_pass_reference.py
// (python3 with numpy, scipy and mpmath, from the definitions only): the
// filter as the minimum-phase factor of its squared gain
// sin^2N / (sin^2N + lambda (cos - alpha)^2N) (zeros in closed form), the
// order and cut-off from the tolerances; METHOD 2 as the log of R's
// AirPassengers extended by 1500 best linear forecasts and backcasts of the
// model (3000 agree to 1e-12) and K THE/THETA applied both ways by
// scipy.signal.lfilter; METHODS 3 and 4 as the minimiser of
// |y - s|^2 + lambda (D s)' Sigma^-1 (D s) (D the differences by
// (1 - 2 alpha B + B^2)^N, Sigma the covariance of the moving average
// (1 - B^2)^N) in 40-digit arithmetic. Models: the airline model (R's
// arima estimates), (0,1,1)(0,0,1)12, which has no seasonal differences, and
// (0,0,1)(0,1,1)12 and (0,2,1)(0,1,1)12 (seasonal differences without or
// with two regular ones).
// Bands: DD 0.1, 0.1 with XP 0.1, XP2 0.3, XS 0.45 (order 3) and with the
// business-cycle band XP 0.02, XP2 0.1, XS 0.3 (order 2).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::GolvaRun;
using golva_test::kAir;

std::map<std::string, std::vector<double>> reference() {
    std::ifstream f(std::string(std::getenv("TEST_DATA_DIR")) + "/golva/band_pass_reference.txt");
    std::map<std::string, std::vector<double>> out;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        std::string name;
        s >> name;
        double v = 0;
        while (s >> v) out[name].push_back(v);
    }
    return out;
}

// The standard deviation of log AirPassengers (divisor n - 1).
double log_sd() {
    double m = 0, s = 0;
    for (int v : kAir) m += std::log(v) / 144;
    for (int v : kAir) s += (std::log(v) - m) * (std::log(v) - m);
    return std::sqrt(s / 143);
}

TEST(GolvaBandPassRun, ModelsBandsAndMethodsAgainstTheDefinitions) {
    const auto ref = reference();
    const std::string edge = "DD=0.1,0.1, XP=0.1, XP2=0.3, XS=0.45", business = "DD=0.1,0.1, XP=0.02, XP2=0.1, XS=0.3";
    const std::string airline = "METHOD=2, D=1, BD=1, Q=1, BQ=1, MQ=12, TH=-0.4018268, BTH=-0.5569466";
    const std::string regular = "METHOD=2, D=1, BD=0, Q=1, BQ=1, MQ=12, TH=-0.4, BTH=-0.5";
    const std::string seasonal = "METHOD=2, D=0, BD=1, Q=1, BQ=1, MQ=12, TH=-0.4, BTH=-0.6";
    const std::string twice = "METHOD=2, D=2, BD=1, Q=1, BQ=1, MQ=12, TH=-0.4, BTH=-0.6";
    struct Case {
        std::string keys, reference;
    };
    const Case cases[] = {
        {airline + ", " + edge, "method2-airline-edge"},
        {regular + ", " + edge, "method2-regular-edge"},
        {airline + ", " + business, "method2-airline-business"},
        {regular + ", " + business, "method2-regular-business"},
        {seasonal + ", " + edge, "method2-seasonal-edge"},
        {twice + ", " + edge, "method2-double-edge"},
        {seasonal + ", " + business, "method2-seasonal-business"},
        {twice + ", " + business, "method2-double-business"},
        {"METHOD=3, " + edge, "penalised-edge"},
        {"METHOD=4, " + edge, "penalised-edge"},
        {"METHOD=3, " + business, "penalised-business"},
        {"METHOD=4, " + business, "penalised-business"},
    };
    // One run, one block per case (ITER 1), each its own data file.
    std::string serie = "AIRLINE PASSENGERS\n144 1949 1 1\n";
    for (int i = 0; i < 144; ++i) serie += std::to_string(kAir[i]) + (i % 12 == 11 ? "\n" : " ");
    for (std::size_t c = 0; c < std::size(cases); ++c)
        serie += std::string(" $INPUT ") + (c == 0 ? "ITER=1, " : "") + "LAM=0, MFREC=12, FILTER=3, " + cases[c].keys +
                 " $\n";
    GolvaRun g;
    const auto& r = g.run(serie);
    ASSERT_EQ(r.status, 0) << r.output;
    const double tol = 1e-6 * log_sd();
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].keys);
        const auto& want = ref.at(cases[c].reference);
        ASSERT_EQ(want.size(), 144u);
        const auto dat = g.lines("GNUPLOT/FILTER" + std::to_string(c + 1) + ".DAT");
        ASSERT_EQ(dat.size(), 144u);
        for (int t = 0; t < 144; ++t) {
            const double v = std::stod(dat[t].substr(dat[t].find(' ', 1)));  // levels
            EXPECT_NEAR(std::log(v), want[t], tol) << t + 1;                 // the last ones included
        }
    }
}

TEST(GolvaBandPassRun, MethodOneIsRefusedWithTheCheckLines) {
    // The band-pass filter needs a model of the series: METHOD 1 gives up the
    // series with the check's two lines; the run ends normally.
    GolvaRun g;
    const auto& r = g.run("IPI\n24 1990 1 1\n" + golva_test::values(24) +
                          " $INPUT FILTER=3, METHOD=1, XC=0.2, DI=2, XP=0.1, XP2=0.3, LAM=1 $\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const auto glv = g.lines("OUTPUT/IPI.GLV");
    ASSERT_GE(glv.size(), 3u);
    EXPECT_EQ(glv[glv.size() - 3], " BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT ");
    EXPECT_EQ(glv[glv.size() - 2], " A MODEL FOR THE INPUT SERIES.");
    EXPECT_EQ(glv.back(), " THE SERIES IS NOT FILTERED.");
    EXPECT_EQ(g.console().back(), "PROCESSING COMPLETED");
}

}  // namespace
