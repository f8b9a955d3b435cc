// End to end on a series whose first observation is missing: the calendar
// and mean pretests of the automatic procedure with the missing observations
// as regression variables (one inside the initial span of the differencing)
// under each exact filter, and the outlier search of the skipping path.
//
// Data: the first 60 quarters of R's presidents (approval ratings,
// 1945 Q1 - 1959 Q4), whose missing values fall at 1, 15, 16 and 31.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

const int kPresidents[] = {-99999, 87, 82, 75, 63, 50, 43, 32, 35, 60, 54, 55, 36, 39, -99999,
                           -99999, 69, 57, 57, 51, 45, 37, 46, 39, 36, 24, 32, 23, 25, 32,
                           -99999, 32, 59, 74, 75, 60, 71, 61, 71, 57, 71, 68, 79, 73, 76,
                           71,     67, 75, 79, 62, 63, 57, 60, 49, 48, 52, 57, 62, 61, 66};

struct Outcome {
    int status = 0;
    Lines listing;
};

Outcome run_keys(const std::string& keys) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string input = "PRESIDENTS APPROVAL\n60 1945 1\n";
    for (int v : kPresidents) input += std::to_string(v) + " ";
    input += "\n $INPUT " + keys + " $\n";
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    return {r.status, lines_of(dir.read("OUTPUT/PRESIDEN.ZVR"))};
}

Outcome run_with(int ifilt) { return run_keys("MQ=4, NPRED=8, RSA=4, INTERP=2, IFILT=" + std::to_string(ifilt)); }

// The records of the pretest decisions and of the model finally chosen.
Lines decisions(const Lines& lst) {
    Lines out;
    for (const std::string& l : lst)
        if (l.find("CHANGED TO") != std::string::npos || l.find("SIGNIFICANT") != std::string::npos ||
            l.rfind(" WITH", 0) == 0 || l.rfind("  (", 0) == 0)
            out.push_back(l);
    return out;
}

TEST(ZevroPretestRun, FiltersInLevelsPretestAsTheFastRecursionDoes) {
    // The fast recursion (IFILT 2) is the reference: its likelihood and
    // estimates are checked against R and a dense Gaussian computation in
    // the engine's tests. The Kalman filter (3) and the square-root filter
    // (1) must reach the same decisions instead of stopping the run on a
    // singular system.
    const Outcome reference = run_with(2);
    ASSERT_EQ(reference.status, 0);
    const Lines expected = decisions(reference.listing);
    ASSERT_FALSE(expected.empty());
    for (int ifilt : {3, 1}) {
        SCOPED_TRACE(ifilt);
        const Outcome r = run_with(ifilt);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(decisions(r.listing), expected);
    }
}

TEST(ZevroPretestRun, NoLevelShiftIsSoughtBeforeTheFirstObservationPresent) {
    // The skipping path with the outlier search: the first observation is an
    // initial missing value of the model (2,1,0) with a mean, so a level
    // shift at 2 cannot be told from it; were it chosen, the concentrated
    // system would be singular and the run would stop.
    const Outcome r =
        run_keys("MQ=4, NPRED=8, INTERP=1, IMEAN=1, IATIP=1, LAM=0, D=1, BD=0, BQ=0, P=2, Q=1, IFILT=3");
    ASSERT_EQ(r.status, 0);
    bool interpolated = false;
    for (const std::string& l : r.listing) {
        EXPECT_EQ(l.rfind("   2 LS", 0), std::string::npos) << l;
        interpolated = interpolated || l == "INTERPOLATED VALUES ";
    }
    EXPECT_TRUE(interpolated);
}

}  // namespace
