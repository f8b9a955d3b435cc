// End-to-end runs of NERFA on damaged inputs that the mutation campaign
// (bench/nerfa_mutation.py) and the batch runs found to crash the program,
// to overflow an integer, to loop for ever or to stop the run. Each fixture of tests/data/nerfa/bad_input is one such input,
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

struct Record {
    const char* listing;  // a listing of OUTPUT
    const char* record;   // a record it holds
};

struct Case {
    const char* fixture;
    int status;
    std::vector<std::string> tail;  // the last non-empty console records
    std::vector<Record> records = {};
    const char* absent = nullptr;  // a text that no listing of OUTPUT may hold
};

TEST(NerfaBadInput, EveryDamagedInputEndsWithItsMessage) {
    const std::vector<Case> cases = {
        // A start period above MQ reached the bias of the levels with a
        // negative index. The series is given up; the run goes on.
        {"start_period.ITR", 0,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ - SERIES GIVEN UP : STARTPER", "PROCESSING COMPLETED"}},
        // The same with ZEVRO's effects that need no centring.
        {"start_period_effects.ITR", 0,
         {"      THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ - SERIES GIVEN UP : STARTPERZV",
          "PROCESSING COMPLETED"}},
        // A start year at the largest integer overflowed in the year tables.
        {"start_year.ITR", 0,
         {"      THE STARTING YEAR IS NOT BETWEEN 0 AND 9999 - SERIES GIVEN UP : STARTYEAR",
          "PROCESSING COMPLETED"}},
        // A start year out of range on a series with ZEVRO's effect rows,
        // flags and regression rows, between two series: its rows are read
        // past and the other two are decomposed.
        {"start_year_between.ITR", 0,
         {"    ITERATION :   1", "      THE STARTING YEAR IS NOT BETWEEN 0 AND 9999 - SERIES GIVEN UP : BADYEAR",
          "    ITERATION :   3",
          "PROCESSING COMPLETED"},
         {{"OUTPUT/FIRST.NRF", " THIRD PART:"}, {"OUTPUT/THIRD.NRF", " THIRD PART:"}}},
        // A negative MQ overflowed in the size of the effect rows and the model checks.
        {"period_negative.ITR", 1,
         {"      MQ OUT OF RANGE", "      FOR THE SERIES : NEGMQ", "PROCESSING COMPLETED"}},
        // A negative seasonal order overflowed in the model size check.
        {"order_negative.ITR", 0,
         {"      NEGATIVE ORDER IN THE MODEL - SERIES GIVEN UP : NEGORDER", "PROCESSING COMPLETED"}},
        // A seasonal difference order at the largest integer overflowed in the model size check.
        {"order_large.ITR", 0, {"      MODEL TOO LARGE FOR MQ= 12 - SERIES GIVEN UP : LARGEBD", "PROCESSING COMPLETED"},
         {{"OUTPUT/LARGEBD.NRF", "   MODEL TOO LARGE FOR MQ= 12"}}},
        // A mean flag at the largest integer overflowed in the length tests.
        {"mean_flag.ITR", 0, {"      IMEAN SHOULD BE 0 OR 1 - SERIES GIVEN UP : MEANFLAG", "PROCESSING COMPLETED"}},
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
        // The inputs below are those of ../shared/bad-inputs/nerfa, each one
        // file as NERFA reads it.
        // annual-rsa: a series read as annual with the automatic model
        // choice, which brought back a seasonal MA that the block set-up had
        // removed; the starting values read lag MQ - 1 = 0. The model that
        // reaches the decomposition has no seasonal part.
        {"annual_rsa.ITR", 0, {"PROCESSING COMPLETED"}, {{"OUTPUT/CO2.NRF", " (2,1,2)(0,0,0)"}}},
        // model-only-zero-obs: a model without series whose count line gives
        // 0 observations; the standard errors wrote index 0.
        {"model_only_zero_obs.ITR", 0, {"PROCESSING COMPLETED"}},
        // zero-finder-fixed-ma: fixed MA coefficients with their roots on the
        // unit circle (1 + B^2, roots +-i by numpy.roots([1, 0, 1]), modulus
        // 1) and a fixed AR coefficient 0: the root 0 gave the transitory an
        // AR whose top coefficient was 0, its model came out of the
        // factorisation as NaN, and the zero finder rescaled the NaN for
        // ever. A given MA with a root on the unit circle is not invertible:
        // the series is now refused before anything is computed.
        {"fixed_ma_zero_ar.ITR", 0,
         {"      THE GIVEN MODEL IS NOT INVERTIBLE: TH - SERIES GIVEN UP : AIR PLAUS", "PROCESSING COMPLETED"},
         {{"OUTPUT/AIR.NRF", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH"},
          {"OUTPUT/AIR.NRF", "  TH =    0.0000    1.0000"}},
         " ** ABNORMAL EXIT"},
        // The same MA on the unit circle without the AR: refused in the same way.
        {"ma_unit_circle.ITR", 0,
         {"      THE GIVEN MODEL IS NOT INVERTIBLE: TH - SERIES GIVEN UP : AIR PLAUS", "PROCESSING COMPLETED"},
         {{"OUTPUT/AIR.NRF", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH"}}},
        // zero-finder-handover: ZEVRO's hand-over file of a short quarterly
        // series that is constant: every statistic of the differenced series
        // was NaN and the zero finder looped on them. The series is given up.
        {"constant_handover.ITR", 0,
         {"      THE DIFFERENCED SERIES HAS ZERO VARIANCE - SERIES GIVEN UP : P", "PROCESSING COMPLETED"},
         {{"OUTPUT/P.NRF", " THE DIFFERENCED SERIES HAS ZERO VARIANCE: NO MODEL CAN BE ESTIMATED"}}},
        // The same series given up in a run over two series: the run goes on
        // with the next one, which is decomposed.
        {"given_up_then_next.ITR", 0,
         {"    ITERATION :   1", "      THE DIFFERENCED SERIES HAS ZERO VARIANCE - SERIES GIVEN UP : P",
          "    ITERATION :   2", "PROCESSING COMPLETED"},
         {{"OUTPUT/P.NRF", " THE DIFFERENCED SERIES HAS ZERO VARIANCE: NO MODEL CAN BE ESTIMATED"},
          {"OUTPUT/NEXT.NRF", " THIRD PART:"}}},
        // (3,1,1)(1,0,1) with the seasonal AR on the bound (BPHI(1) = -1, the
        // seasonal difference) and both MA at +-0.98, as ZEVRO hands such a
        // model over: the numerator of an error model had highest lags below
        // 1e-8, the zero finder refused it and the run stopped at this series.
        // Now it is decomposed to the end.
        // A hand-over file of three series whose second has 610 values, more
        // than the arrays hold, with ZEVRO's effect rows, flags and regression
        // rows after its block: the run stopped there and the third series was
        // lost. Now that series alone is given up, its records are read past
        // and the other two are decomposed.
        {"too_long_between.ITR", 0,
         {"    ITERATION :   1", "    WARNING : POSSIBLE ERROR IN INPUT FILE", "              PLEASE CHECK SERIES LENGTH",
          "              FOR THE SERIES :", "              TOOLONG",
          "      THE VARIABLE HAS TOO MANY OBSERVATIONS - SERIES GIVEN UP : TOOLONG", "    ITERATION :   3",
          "PROCESSING COMPLETED"},
         {{"OUTPUT/FIRST.NRF", " THIRD PART:"}, {"OUTPUT/THIRD.NRF", " THIRD PART:"}}},
        {"seasonal_ar_bound.ITR", 0, {"PROCESSING COMPLETED"}, {{"OUTPUT/SARBOUND.NRF", " THIRD PART:"}},
         " ** ABNORMAL EXIT"},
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
        for (const Record& k : c.records) {
            std::vector<std::string> listing;
            for (const auto& l : nerfa_test::file_lines(dir, k.listing)) listing.push_back(rtrim(l));
            EXPECT_NE(std::find(listing.begin(), listing.end(), k.record), listing.end()) << k.record;
            if (c.absent)
                for (const auto& l : listing) EXPECT_EQ(l.find(c.absent), std::string::npos) << l;
        }
    }
}

}  // namespace
