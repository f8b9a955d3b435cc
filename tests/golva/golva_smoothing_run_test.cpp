// Methods 3 and 4 from the built program: the penalised second-difference
// smoother of the US quarterly unemployment rate (statsmodels macrodata,
// 1959Q1-2009Q3, fixture golva/unemp_quarterly.txt) read back from
// SERIE.KUV, against statsmodels.tsa.filters.hp_filter.hpfilter(y, 1600)
// (python3), to the 6 significant digits of the G15.6 fields; and the
// refusals of series the methods cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;

std::string unemployment() {
    return GolvaRun().dir.read(std::string(std::getenv("TEST_DATA_DIR")) + "/golva/unemp_quarterly.txt");
}

// Value i (1-based) of a SERIE.KUV block of quarterly year records after its card and title.
double kuv_value(const std::vector<std::string>& kuv, int first, int i) {
    const std::string& rec = kuv[first + 2 + (i - 1) / 4];
    return std::stod(rec.substr(6 + 15 * ((i - 1) % 4), 15));
}

TEST(GolvaSmoothingRun, Methods4And3GiveThePenalisedSmoother) {
    GolvaRun g;
    const std::string serie = "UNEMP US UNEMPLOYMENT RATE\n203 1959 1 1\n" + unemployment() +
                              " $INPUT ITER=1, FILTER=1, DI=2, LAMBDA=1600, LAM=1, MFREC=4, METHOD=4 $\n"
                              " $INPUT FILTER=1, DI=2, LAMBDA=1600, MFREC=4, METHOD=3 $\n";
    const auto& r = g.run(serie);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto kuv = g.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 2 * (2 + 51u));
    EXPECT_EQ(kuv[0], "UNEMP US      2 1 1 1 1 51");
    const int at[] = {1, 2, 50, 100, 150, 203};
    const double want[] = {5.78866184374047, 5.80254798952722, 5.01085582533926,
                           8.18697052416921, 5.41531358424374, 7.39232624986779};
    for (int block : {0, 53}) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(block) + " " + std::to_string(at[i]));
            EXPECT_NEAR(kuv_value(kuv, block, at[i]), want[i], 5e-6 * want[i]);
        }
    }
    const auto glv = g.lines("OUTPUT/FILTER1.GLV");
    EXPECT_GT(find(glv, "OPTIMAL SMOOTHING (PENALIZED LEAST SQUARES)"), 0);
    EXPECT_GT(find(g.lines("OUTPUT/FILTER2.GLV"), "AUGMENTED KALMAN FILTER PLUS SMOOTHING"), 0);
}

TEST(GolvaSmoothingRun, RefusedSeriesAndTheZeroWeight) {
    GolvaRun g;
    const std::string long_series = golva_test::values(300, 10, 0.5);
    const std::string serie = "LONG\n300 1950 1 1\n" + long_series +
                              " $INPUT ITER=3, FILTER=1, DI=2, LAMBDA=1600, LAM=1, MFREC=12, METHOD=4 $\n"
                              "AIRTC\n48 1950 1 1\n" + golva_test::values(48, 10, 0.5) +
                              " $INPUT FILTER=4, MS=12, T1=-0.4, TS=-0.6, LAM=1, MFREC=12, METHOD=3 $\n";
    const auto& r = g.run(serie);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto glv = g.lines("OUTPUT/LONG.GLV");
    EXPECT_GT(find(glv, " THE SERIES IS NOT FILTERED."), 0);
    EXPECT_TRUE(g.lines("GNUPLOT/LONG.DAT").empty());
    // The airline filter has no weight of its own for method 3: the series comes back.
    const auto air = g.lines("OUTPUT/AIRTC.GLV");
    EXPECT_GT(find(air, " THE SMOOTHING WEIGHT LAMBDA IS 0: THE FILTERED SERIES EQUALS THE INPUT SERIES."), 0);
    const auto kuv = g.lines("SERIE.KUV");
    ASSERT_EQ(kuv.size(), 2u + 4);  // only the second series
    EXPECT_NEAR(std::stod(kuv[2].substr(6, 15)), 10.0, 1e-9);
    EXPECT_NEAR(std::stod(kuv[5].substr(6 + 15 * 11, 15)), 33.5, 1e-9);
}

}  // namespace
