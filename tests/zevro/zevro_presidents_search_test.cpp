// End to end on R's presidents (quarterly approval ratings 1945-1974, 120
// values, missing at 1, 15, 16, 31, 111 and 112), logs, (2,1,0)(1,1,0)4 with
// mean and one trading-day regressor, the missing values as regressors.
// The indicators of interior missing values are orthogonal to the mean
// column (the differencing annihilates a constant), which leaves pivots of
// the concentrated regression's triangularisation that are zero in exact
// arithmetic; the search must not see the round-off of their sign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

// R: as.numeric(presidents), NA written as -99999.
const int kPresidents[] = {
    -99999, 87, 82, 75, 63, 50, 43, 32, 35, 60, 54, 55, 36, 39, -99999, -99999, 69, 57, 57, 51,
    45, 37, 46, 39, 36, 24, 32, 23, 25, 32, -99999, 32, 59, 74, 75, 60, 71, 61, 71, 57,
    71, 68, 79, 73, 76, 71, 67, 75, 79, 62, 63, 57, 60, 49, 48, 52, 57, 62, 61, 66,
    71, 62, 61, 57, 72, 83, 71, 78, 79, 71, 62, 74, 76, 64, 62, 57, 80, 73, 69, 69,
    71, 64, 69, 62, 63, 46, 56, 44, 44, 52, 38, 46, 36, 49, 35, 44, 59, 65, 65, 56,
    66, 53, 61, 52, 51, 48, 54, 49, 49, 61, -99999, -99999, 68, 44, 40, 27, 28, 25, 24, 24};

struct Search {
    int status = 0;
    Lines estimates;     // the three rows AR1 1, AR1 2, AR2 1 of the estimates
    std::string fvalue;  // the final value of the objective function
    std::string iterations;
};

Search run_with(int ifilt) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string input = "PRESIDENTS APPROVAL RATINGS QUARTERLY\n120 1945 1\n";
    for (int v : kPresidents) input += std::to_string(v) + " ";
    input += "\n $INPUT MQ=4, NPRED=8, INIT=1, P=2, Q=0, BP=1, BQ=0, IMEAN=1, ITRAD=1, IFILT=" +
             std::to_string(ifilt) + " $\n";
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    Search s;
    s.status = r.status;
    const Lines lst = lines_of(dir.read("OUTPUT/PRESIDEN.ZVR"));
    for (std::size_t i = 0; i < lst.size(); ++i) {
        const std::string& l = lst[i];
        if (l.rfind(" AR1  1 ", 0) == 0 || l.rfind(" AR1  2 ", 0) == 0 || l.rfind(" AR2  1 ", 0) == 0)
            s.estimates.push_back(l);
        if (l.find("FINAL VALUE OF OBJECTIVE FUNCTION") != std::string::npos && i + 1 < lst.size())
            s.fvalue = lst[i + 1];
        if (l.rfind(" ITERATIONS:", 0) == 0) s.iterations = l;
    }
    return s;
}

TEST(ZevroPresidentsSearch, KalmanFilterSearchEstimatesWhatTheFastRecursionEstimates) {
    // Both filters evaluate the same objective (8.0938 at the starting values
    // -0.1, -0.1, -0.1, and the same sum of squares at given coefficients),
    // so their searches must end at the same estimates and objective. A
    // search that stops at its first step reports the starting values after
    // one iteration, with standard errors near 1e-5.
    const Search fast = run_with(2);
    const Search kalman = run_with(3);
    ASSERT_EQ(fast.status, 0);
    ASSERT_EQ(kalman.status, 0);
    ASSERT_EQ(kalman.estimates.size(), 3u);
    EXPECT_NE(kalman.iterations, " ITERATIONS:  1");
    EXPECT_EQ(kalman.estimates, fast.estimates);
    EXPECT_EQ(kalman.fvalue, fast.fvalue);
}

}  // namespace
