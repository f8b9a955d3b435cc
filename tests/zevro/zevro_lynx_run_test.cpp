// End to end on R's lynx (annual Canadian lynx trappings, 1821-1934, 114
// values), where each filter must give what the others give:
// - the outlier search of the skipping path (observations 23, 46, 60 and 109
//   given as missing) evaluates the model with its regression concentrated
//   out after searches that held more outlier columns;
// - a search that turns an AR root into a second difference rebuilds the
//   mean column, and the forecasts carry the uncertainty of its estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

const int kLynx[] = {
    269,  321,  585,  871,  1475, 2821, 3928, 5943, 4950, 2577, 523,  98,   184,  279,  409,  2285, 2685, 3409, 1824,
    409,  151,  45,   68,   213,  546,  1033, 2129, 2536, 957,  361,  377,  225,  360,  731,  1638, 2725, 2871, 2119,
    684,  299,  236,  245,  552,  1623, 3311, 6721, 4254, 687,  255,  473,  358,  784,  1594, 1676, 2251, 1426, 756,
    299,  201,  229,  469,  736,  2042, 2811, 4431, 2511, 389,  73,   39,   49,   59,   188,  377,  1292, 4031, 3495,
    587,  105,  153,  387,  758,  1307, 3465, 6991, 6313, 3794, 1836, 345,  382,  808,  1388, 2713, 3800, 3091, 2985,
    3790, 674,  81,   80,   108,  229,  399,  1132, 2432, 3574, 2935, 1537, 529,  485,  662,  1000, 1590, 2657, 3396};

struct Outcome {
    int status = 0;
    Lines interpolated;  // the header and the rows of the interpolated values
};

Outcome run_with(int ifilt) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string input = "LYNX TRAPPINGS\n114 1821 1\n";
    for (int t = 1; t <= 114; ++t)
        input += (t == 23 || t == 46 || t == 60 || t == 109 ? std::string("-99999") : std::to_string(kLynx[t - 1])) + " ";
    input += "\n $INPUT MQ=1, NPRED=8, INTERP=1, IATIP=1, LAM=1, IFILT=" + std::to_string(ifilt) + " $\n";
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    Outcome o{r.status, {}};
    const Lines lst = lines_of(dir.read("OUTPUT/LYNX.ZVR"));
    for (std::size_t i = 0; i < lst.size(); ++i)
        if (lst[i] == "INTERPOLATED VALUES ")
            o.interpolated.assign(lst.begin() + static_cast<long>(i), lst.begin() + static_cast<long>(std::min(i + 7, lst.size())));
    return o;
}

TEST(ZevroLynxRun, BothFiltersInLevelsEvaluateTheCurrentRegression) {
    // The Kalman filter (3) and the square-root filter (1) are each checked
    // against a dense Gaussian computation in the engine's tests; here they
    // must agree with each other and end the run normally.
    const Outcome kalman = run_with(3);
    ASSERT_EQ(kalman.status, 0);
    ASSERT_EQ(kalman.interpolated.size(), 7u);
    for (int k = 0; k < 4; ++k) {
        const int t[] = {23, 46, 60, 109};
        EXPECT_EQ(std::stoi(kalman.interpolated[static_cast<std::size_t>(3 + k)].substr(1, 4)), t[k]);
    }
    const Outcome root = run_with(1);
    ASSERT_EQ(root.status, 0);
    EXPECT_EQ(root.interpolated, kalman.interpolated);
}

TEST(ZevroLynxRun, ForecastsAfterAUnitRootFixAreTheSameWithEveryFilter) {
    // (1,1,1) with a mean from the given starting values: the search turns
    // the AR root into a second difference, (0,2,1). The forecasts and their
    // standard errors of the fast recursion's run (IFILT 2, whose forecast
    // pass has been checked against R's predict) are the reference; by hand
    // the second standard error is about sigma sqrt(1 + (2 + theta)^2).
    auto forecasts = [](int ifilt) {
        test_support::TempFolder dir;
        dir.create_zevro_folders();
        std::string input = "LYNX TRAPPINGS\n114 1821 1\n";
        for (int v : kLynx) input += std::to_string(v) + " ";
        input += "\n $INPUT MQ=1, NPRED=8, INIT=1, P=1, IMEAN=1, IFILT=" + std::to_string(ifilt) + " $\n";
        dir.write("SERIE", input);
        const auto r = test_support::run_program(ZEVRO_EXE, {});
        EXPECT_EQ(r.status, 0);
        const Lines lst = lines_of(dir.read("OUTPUT/LYNX.ZVR"));
        Lines rows;
        for (std::size_t i = 0; i < lst.size(); ++i)
            if (lst[i] == " FORECASTS: ")
                rows.assign(lst.begin() + static_cast<long>(i) + 6, lst.begin() + static_cast<long>(std::min(i + 14, lst.size())));
        return rows;
    };
    const Lines reference = forecasts(2);
    ASSERT_EQ(reference.size(), 8u);
    EXPECT_EQ(std::stoi(reference[0].substr(1, 4)), 115);
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        EXPECT_EQ(forecasts(ifilt), reference);
    }
}

}  // namespace
