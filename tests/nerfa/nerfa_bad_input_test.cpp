// End-to-end runs of NERFA on damaged inputs that the mutation campaign
// (bench/nerfa_mutation.py) found to crash the program or to overflow an
// integer. Each fixture of tests/data/nerfa/bad_input is one such input,
// cut down to a short series (the airline values of examples/SINGLE); each
// run must end with its exit status, "PROCESSING COMPLETED" as the last
// console record, the reason and the series named when the run is refused,
// and no report of the sanitizers or of the index checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using test_support::lines_of;
using test_support::TempFolder;

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct Case {
    const char* fixture;
    int status;
    std::vector<std::string> tail;  // the last non-empty console records
    const char* listing = nullptr;  // a listing of OUTPUT and a record it holds, for a series passed over
    const char* record = nullptr;
};

TEST(NerfaBadInput, EveryDamagedInputEndsWithItsMessage) {
    const std::vector<Case> cases = {
        // A start period above MQ reached the bias of the levels with a negative index.
        {"start_period.ITR", 1,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ", "      FOR THE SERIES : STARTPER",
          "PROCESSING COMPLETED"}},
        // The same with ZEVRO's effects that need no centring.
        {"start_period_effects.ITR", 1,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ", "      FOR THE SERIES : STARTPERZV",
          "PROCESSING COMPLETED"}},
        // A start year at the largest integer overflowed in the year tables.
        {"start_year.ITR", 1,
         {"      THE STARTING YEAR IS NOT BETWEEN 0 AND 9999", "      FOR THE SERIES : STARTYEAR",
          "PROCESSING COMPLETED"}},
        // A negative MQ overflowed in the size of the effect rows and the model checks.
        {"period_negative.ITR", 1,
         {"      MQ OUT OF RANGE", "      FOR THE SERIES : NEGMQ", "PROCESSING COMPLETED"}},
        // A negative seasonal order overflowed in the model size check.
        {"order_negative.ITR", 1,
         {"      NEGATIVE ORDER IN THE MODEL", "      FOR THE SERIES : NEGORDER", "PROCESSING COMPLETED"}},
        // A seasonal difference order at the largest integer overflowed in the model size check.
        {"order_large.ITR", 0, {"PROCESSING COMPLETED"}, "OUTPUT/LARGEBD.NRF", "   MODEL TOO LARGE FOR MQ= 12"},
        // A mean flag at the largest integer overflowed in the length tests.
        {"mean_flag.ITR", 1,
         {"      IMEAN SHOULD BE 0 OR 1", "      FOR THE SERIES : MEANFLAG", "PROCESSING COMPLETED"}},
        // The evaluation budget 10 MAXIT overflowed; the run goes on with the largest budget.
        {"iteration_limit.ITR", 0, {"PROCESSING COMPLETED"}},
        // A negative search tolerance: the halving of the steps never ended.
        {"tolerance_negative.ITR", 0, {"PROCESSING COMPLETED"}},
        // A series no longer than the forecast horizon: the recent estimates
        // reached before the first observation.
        {"horizon_longer.ITR", 0, {"PROCESSING COMPLETED"}},
        // The same with ZEVRO's effects: the plot of the forecast
        // preadjustment factors started before the first observation.
        {"horizon_effects.ITR", 0, {"PROCESSING COMPLETED"}},
        // 25 regular differences with the search for another model: the
        // admissibility check built the trend-cycle's differences past its array.
        {"differences_large.ITR", 0, {"PROCESSING COMPLETED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("NERFA.ITR", nerfa_test::fixture(std::string("bad_input/") + c.fixture));
        const auto r = nerfa_test::run_nerfa({"-i", "NERFA.ITR"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("fixed array"), std::string::npos) << r.output;
        std::vector<std::string> out;
        for (const auto& l : lines_of(r.output))
            if (!rtrim(l).empty()) out.push_back(rtrim(l));
        ASSERT_GE(out.size(), c.tail.size()) << r.output;
        EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<long>(c.tail.size()), out.end()), c.tail);
        if (c.listing) {
            std::vector<std::string> listing;
            for (const auto& l : nerfa_test::file_lines(dir, c.listing)) listing.push_back(rtrim(l));
            EXPECT_NE(std::find(listing.begin(), listing.end(), c.record), listing.end()) << c.record;
        }
    }
}

}  // namespace
