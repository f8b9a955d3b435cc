// End to end: the models that the automatic procedure (RSA 4) chooses for the
// real series of bench/data/SERIES.
//
// Expected models: tests/data/bench_series_models.R (R 4, output in
// bench_series_models.txt) re-computes the identification decisions
// independently, with R's exact-ML fits in place of the program's estimates
// and without its calendar regressors and outliers: the differencing by the
// unit-root rules on (2,0,0)(1,0,0) and (1,d,1)(1,bd,1) fits, then the
// Bayesian criterion over the grid of ARMA orders. The series pinned here are
// those where that re-computation gives the model:
//   AIRPASSENGERS, UKDRIVERDEATHS, CO2, FRONT: both regular and seasonal
//     AR estimates of the first (1,0,1)(1,0,1) fit near -1 (within 0.136 and
//     0.19) give (1,1) after the reduction of two differences to one and a
//     further pass; (0,1,1)(0,1,1) is the best of the grid.
//   FDEATHS: v = -0.991 gives the seasonal difference, u = -0.114 and then
//     0.259 none; (0,0,0)(0,1,1) is the best of the grid (by 0.040).
//   JOHNSONJOHNSON: inverse roots 0.970 and 0.993 of the first fit give (1,1)
//     at once; (0,1,1)(1,1,0) is best, but (0,1,1)(0,1,1), second by 0.0022,
//     has the same regular and seasonal sizes and V = |BD + BP - BQ| = 0
//     against 2, within T1 = 0.01 (spread 0.052 of the five best): the
//     balance rule prefers it.
// The other seven series are left out: the re-computation does not reach the
// program's model for them (their outliers and calendar effects, and the
// criterion at initial rather than ML estimates, decide there).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;

TEST(ZevroBenchModels, ChosenModelsOfTheRealSeries) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::ifstream f(std::string(EXAMPLES_DIR) + "/../bench/data/SERIES", std::ios::binary);
    const std::string series((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(series.empty());
    dir.write("SERIE", series);
    const auto r = test_support::run_program(ZEVRO_EXE, {"-s"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");

    struct Expected {
        const char* listing;
        const char* model;
    };
    const Expected expected[] = {{"AIRPASSE", "  (0,1,1)(0,1,1)"}, {"UKDRIVER", "  (0,1,1)(0,1,1)"},
                                 {"CO2", "  (0,1,1)(0,1,1)"},      {"FRONT", "  (0,1,1)(0,1,1)"},
                                 {"FDEATHS", "  (0,0,0)(0,1,1)"},  {"JOHNSONJ", "  (0,1,1)(0,1,1)"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.listing);
        const auto lst = lines_of(dir.read(std::string("OUTPUT/") + e.listing + ".ZVR"));
        int chosen = -1;
        for (int i = 0; i < static_cast<int>(lst.size()); ++i)
            if (lst[i] == " MODEL FINALLY CHOSEN:") chosen = i;
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen + 2, static_cast<int>(lst.size()));
        EXPECT_EQ(lst[chosen + 2], e.model);
    }
}

}  // namespace
