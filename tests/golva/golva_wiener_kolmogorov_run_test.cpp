// Methods 1 and 2 from the built program.
//
// References: golva/wiener_kolmogorov_reference.py (python3, numpy/scipy):
// the log of R's AirPassengers extended by 300 best linear forecasts and
// backcasts of a model, then H(B)H(F) applied with scipy.signal.lfilter;
// the airline model (R's arima estimates TH -0.4018268, BTH -0.5569466) for
// method 2, the model (1-B)^4 x = THETA(B) a that the tangent filter of
// order 4 and cut-off 0.1 pi implies for method 1. Methods 1 and 4 solve
// the same problem for the sine filter, so they agree to rounding (the
// lambda-1600 smoother of the unemployment rate, statsmodels macrodata);
// the invariants (constants, straight lines) are the filters' gains at 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;
using golva_test::kAir;

std::string air_series(const std::string& blocks) {
    std::string s = "AIRLINE PASSENGERS\n144 1949 1 1\n";
    for (int i = 0; i < 144; ++i) s += std::to_string(kAir[i]) + (i % 12 == 11 ? "\n" : " ");
    return s + blocks;
}

// The filtered values (second column) of a data file.
std::vector<double> filtered(const GolvaRun& g, const std::string& file) {
    std::vector<double> v;
    for (const auto& l : g.lines(file)) v.push_back(std::stod(l.substr(l.find(' ', 1))));
    return v;
}

TEST(GolvaWienerKolmogorovRun, AgainstExtendedSymmetricFilters) {
    GolvaRun g;
    const auto& r = g.run(air_series(
        " $INPUT ITER=1, FILTER=2, XC=0.1, DI=4, LAM=0, MFREC=12, METHOD=2, D=1, BD=1, Q=1, BQ=1, MQ=12,\n"
        "   TH=-0.4018268, BTH=-0.5569466 $\n"
        " $INPUT FILTER=2, XC=0.1, DI=4, MFREC=12, METHOD=1 $\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    const int at[] = {1, 2, 3, 72, 142, 143, 144};
    const double method2[] = {4.80525835619906, 4.81215807524553, 4.81860210761623, 5.53882099789203,
                              6.17968009046219, 6.18508608402492, 6.19100128364792};
    const double method1[] = {4.75240509614417, 4.79952384168908, 4.83263443480573, 5.53885500028107,
                              6.17547900157714, 6.1246684848367, 6.05008974418609};
    const auto s2 = filtered(g, "GNUPLOT/FILTER1.DAT");
    const auto s1 = filtered(g, "GNUPLOT/FILTER2.DAT");
    ASSERT_EQ(s2.size(), 144u);
    ASSERT_EQ(s1.size(), 144u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(at[i]);
        EXPECT_NEAR(std::log(s2[at[i] - 1]), method2[i], 1e-9);  // the data file holds levels
        EXPECT_NEAR(std::log(s1[at[i] - 1]), method1[i], 1e-9);
    }
    EXPECT_GT(find(g.lines("OUTPUT/FILTER1.GLV"), " ( 0, 1, 1)( 0, 1, 1)"), 0);
}

TEST(GolvaWienerKolmogorovRun, Method1AgreesWithMethod4ForTheSineFilter) {
    GolvaRun g;
    const std::string data =
        g.dir.read(std::string(std::getenv("TEST_DATA_DIR")) + "/golva/unemp_quarterly.txt");
    for (const int di : {2, 3}) {
        SCOPED_TRACE(di);
        const std::string keys = "FILTER=1, DI=" + std::to_string(di) + ", LAMBDA=1600, MFREC=4";
        const auto& r = g.run("UNEMP\n203 1959 1 1\n" + data + " $INPUT ITER=1, LAM=1, METHOD=1, " + keys +
                              " $\n $INPUT METHOD=4, " + keys + " $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const auto a = filtered(g, "GNUPLOT/FILTER1.DAT"), b = filtered(g, "GNUPLOT/FILTER2.DAT");
        ASSERT_EQ(a.size(), 203u);
        for (int t = 0; t < 203; ++t) EXPECT_NEAR(a[t], b[t], 1e-9) << t;  // ends and seams included
    }
}

TEST(GolvaWienerKolmogorovRun, ConstantsAndLines) {
    struct Case {
        const char* keys;
        double slope;  // 0: a constant of 50
        double gain;   // H(1)^2
    };
    const Case cases[] = {
        {"FILTER=1, XC=0.1, DI=2, METHOD=1", 0.5, 1},
        {"FILTER=2, XC=0.1, DI=2, METHOD=1", 0.5, 1},
        {"FILTER=4, MS=12, T1=-0.4, TS=-0.6, METHOD=1", 0, 1},
        {"FILTER=5, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6, METHOD=1", 0, 1},
        {"FILTER=5, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6, METHOD=2, MQ=12, D=1, BD=1", 0, 1},
        {"FILTER=8, MQ=12, CNOT=0.9, METHOD=1", 0, 1},
        {"FILTER=9, XC=0.1, DI=2, MQ=12, CNOT=0.9, METHOD=1", 0, 1},
        {"FILTER=2, XC=0.1, DI=2, METHOD=2, MQ=12, D=1, BD=1", 0, 1},
        {"FILTER=3, XC=0.2, DI=2, XP=0.1, XP2=0.3, METHOD=2, MQ=12, D=1, BD=1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        GolvaRun g;
        const auto& r = g.run("LEVEL\n60 1990 1 1\n" + golva_test::values(60, 50, c.slope) + " $INPUT LAM=1, " +
                              c.keys + " $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const auto s = filtered(g, "GNUPLOT/LEVEL.DAT");
        ASSERT_EQ(s.size(), 60u);
        for (int t = 0; t < 60; ++t) EXPECT_NEAR(s[t], c.gain * (50 + c.slope * t), 1e-8) << t;
    }
}

TEST(GolvaWienerKolmogorovRun, ProductInTwoPassesIsTheTwoFiltersInTurn) {
    GolvaRun g;
    const auto& r = g.run(air_series(
        " $INPUT ITER=1, FILTER=5, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6, LAM=1, METHOD=1 $\n"
        " $INPUT FILTER=4, MS=12, T1=-0.4, TS=-0.6, METHOD=1 $\n"));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto product = filtered(g, "GNUPLOT/FILTER1.DAT");
    const auto airline = filtered(g, "GNUPLOT/FILTER2.DAT");
    // The sine filter on the airline filter's output, as a series of its own.
    GolvaRun h;
    std::string s = "SECOND\n144 1949 1 1\n";
    char buf[40];
    for (double v : airline) {
        std::snprintf(buf, sizeof buf, "%.17g\n", v);
        s += buf;
    }
    ASSERT_EQ(h.run(s + " $INPUT FILTER=1, XC=0.1, DI=2, LAM=1, METHOD=1 $\n").status, 0);
    const auto twice = filtered(h, "GNUPLOT/SECOND.DAT");
    for (int t = 0; t < 144; ++t) EXPECT_NEAR(product[t], twice[t], 1e-9) << t;
    EXPECT_GT(find(g.lines("OUTPUT/FILTER1.GLV"), "IS: FIRST, AIRLINE FILTER. THEN, SYMMETRIZED "), 0);
}

TEST(GolvaWienerKolmogorovRun, IllConditionedAndRefusedSeries) {
    {
        // phi = 1 + 2B shares a root with the reversed comb denominator: the start system is singular but for rounding.
        GolvaRun g;
        const auto& r = g.run("ILL\n48 1990 1 1\n" + golva_test::values(48, 100, 0.7) +
                              " $INPUT FILTER=8, METHOD=2, MQ=4, CNOT=0.5, P=1, PHI=2, D=1, BD=0, Q=1, BQ=0, LAM=1,"
                              " MFREC=4 $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const auto dat = g.lines("GNUPLOT/ILL.DAT");
        ASSERT_EQ(dat.size(), 4u + 48);
        EXPECT_EQ(std::vector<std::string>(dat.begin(), dat.begin() + 4),
                  (std::vector<std::string>{" ", "SYSTEM MATRIX IS ILL-CONDITIONED", "RESULTS MAY BE INACCURATE ", " "}));
        EXPECT_GT(find(g.lines("OUTPUT/ILL.GLV"), "SYSTEM MATRIX IS ILL-CONDITIONED"), 0);
    }
    {
        // The shortest series cannot carry the airline model's 13 differences.
        GolvaRun g;
        const auto& r = g.run("SHORT\n12 1990 1 1\n" + golva_test::values(12) +
                              " $INPUT ITER=3, FILTER=2, XC=0.1, DI=2, METHOD=2, MQ=12, LAM=1, MFREC=12 $\n"
                              "WIDE\n60 1990 1 1\n" + golva_test::values(60) +
                              " $INPUT FILTER=2, XC=0.1, DI=20, METHOD=2, MQ=12, BQ=3, LAM=1, MFREC=12 $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        for (const char* f : {"OUTPUT/SHORT.GLV", "OUTPUT/WIDE.GLV"}) {
            SCOPED_TRACE(f);
            EXPECT_GT(find(g.lines(f), " THE SERIES, ITS MODEL AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 2."), 0);
        }
        EXPECT_TRUE(g.lines("SERIE.KUV").empty());
    }
}

}  // namespace
