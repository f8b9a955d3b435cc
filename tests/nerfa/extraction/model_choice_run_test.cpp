// The choice among alternative models and the approximation inside the
// driver's series stages, on the airline passengers in logs
// (tests/data/nerfa/numeric_airline.txt): the models the stages hand to AMI,
// in order, after a real block set-up; and end-to-end runs of the program,
// whose listing keeps only the settled or approximated model.
//
// Admissibility of the given models from tests/data/nerfa/admiss_reference.py
// (numpy): (0,1,1)(0,1,1)12 with TH 0.4, BTH -0.3 (internal signs) has the
// irregular variance -0.0925, with BTH 0 (the fix) 0.1227; (0,2,1)(0,1,1)6
// with TH -0.5, BTH 0.3 has -0.0124, and its fix (floor 0, no bound for
// period 6) leaves it as it is. Record texts are the program's fixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/block_setup.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/model_services.hpp"
#include "nerfa/control/series_input.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/extraction/alternative_models.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/input_unit.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

// What AMI received and answered at one call.
struct AmiCall {
    int state, P, D, Q, BP, BD, BQ, IMEAN;
    double QLB, VA;
    int result, listunit;
};
std::vector<AmiCall> calls;

int spy_ami(double QLB, double VA, int QMAX, int& AMISTATE, int& P, int& D, int& Q, int& BP, int& BD, int& BQ,
            int& IMEAN, int MQ, int& INIT, int& TYPE, VecRef<double> TH, VecRef<double> BTH, VecRef<double> PHI,
            VecRef<double> BPHI, double RMOD, double EPSPHI, int& L, char& STATE, int& NOADMISS, double& W) {
    AmiCall c{AMISTATE, P, D, Q, BP, BD, BQ, IMEAN, QLB, VA, 0, 0};
    c.result = AMI(QLB, VA, QMAX, AMISTATE, P, D, Q, BP, BD, BQ, IMEAN, MQ, INIT, TYPE, TH, BTH, PHI, BPHI, RMOD,
                   EPSPHI, L, STATE, NOADMISS, W);
    c.listunit = OUTCTL.LISTUNIT;
    calls.push_back(c);
    return c.result;
}

// The airline series with a block, read and set up as the driver does.
class SetUpSeries {
public:
    explicit SetUpSeries(const std::string& block) {
        nerfa_test::create_nerfa_folders(dir_);
        reset_blocks();
        CMDLINE.OUTDIR = "output";
        CMDLINE.GRAPHDIR = "graph";
        std::string text = "AIRPASS\n  144  1949   1\n";
        for (double x : nerfa_test::airline_series()) text += " " + std::to_string(x) + "\n";
        nerfa_test::connect_input(dir_, text + " $INPUT " + block + " $\n");
        int status = 0;
        GETSERIENAME(RUNKEYS.TITLE, SERIESINFO.NZ, SERIESINFO.YEAR0, SERIESINFO.PER0, SERIESINFO.NPERROW, status);
        GETSERIE(DRIVER.Z, SERIESINFO.NZ, status);
        NMLST(run_key_cells(), 0, status);
        NMLST(run_key_cells(), 1, status);
        EXPECT_EQ(status, 0);
        Name one;
        block_setup(one);
        calls.clear();
        set_model_services({nullptr, spy_ami});
    }
    ~SetUpSeries() {
        CLOSEINFILE();
        CLOSEDEVICE(unit::trial_scratch);
        CLOSEDEVICE(unit::listing);
        set_model_services({nullptr, nullptr});
    }

private:
    test_support::TempFolder dir_;
};

TEST(NerfaModelChoiceStages, BadFitsWalkRowsFourTwoThreeAndTheBestIsListed) {
    // QMAX 0: no model fits, so every model of the table is tried.
    SetUpSeries s("RSA=1,QMAX=0");
    series_stages();
    ASSERT_GE(calls.size(), 5u);
    const int rows[4][7] = {{0, 1, 1, 0, 1, 1, 1}, {3, 1, 1, 0, 1, 1, 1}, {0, 2, 2, 0, 1, 1, 0}, {3, 2, 2, 0, 1, 1, 0}};
    const int states[4] = {1, 4, 2, 3};
    for (int k = 0; k < 4; ++k) {
        const AmiCall& c = calls[k];
        EXPECT_EQ(c.state, states[k]) << k;
        const int got[7] = {c.P, c.D, c.Q, c.BP, c.BD, c.BQ, c.IMEAN};
        EXPECT_TRUE(std::equal(got, got + 7, rows[k])) << k;
        EXPECT_EQ(c.result, 1) << k;
        EXPECT_EQ(c.listunit, unit::trial_scratch) << k;
    }
    // The last call ends the search; the listing is the series' again.
    EXPECT_EQ(calls.back().listunit, unit::listing);
    EXPECT_EQ(DRIVER.AMISTATE, 0);
    // After the comparison each criterion is relative to the slot of the
    // smallest Ljung-Box statistic: slot 1 (the first model) is the reference
    // and both criteria of every other slot exceed its 1, so it wins for any
    // weight, and its orders are those of the settled model.
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(1), 1.0);
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(2), 1.0);
    for (int k = 3; k <= 8; ++k) EXPECT_GT(MODELSTORE.CRIT(k), 1.0) << k;
    EXPECT_EQ(MODELSPEC.P, 0);
    EXPECT_EQ(MODELSPEC.D, 1);
    EXPECT_EQ(MODELSPEC.Q, 1);
    EXPECT_EQ(MODELSPEC.IMEAN, 1);
}

TEST(NerfaModelChoiceStages, ModelWithoutAdmissibleDecompositionIsApproximatedFirst) {
    SetUpSeries s("RSA=1,INIT=2,TH=-0.4,BTH=0.3");
    series_stages();
    ASSERT_EQ(calls.size(), 3u);
    // The given model is fixed (BTH 0) and evaluated again; the search has
    // not moved.
    EXPECT_EQ(calls[0].state, 1);
    EXPECT_EQ(calls[0].result, 2);
    EXPECT_EQ(calls[0].listunit, unit::trial_scratch);
    // The fixed model is admissible but fits badly (its Ljung-Box statistic
    // is above 50): it is stored and row 4 is tried, which fits and is
    // accepted against the fixed model's variance.
    EXPECT_EQ(calls[1].state, 1);
    EXPECT_GE(calls[1].QLB, 50.0);
    EXPECT_EQ(calls[1].result, 1);
    EXPECT_EQ(calls[2].state, 4);
    EXPECT_LT(calls[2].QLB, 50.0);
    EXPECT_LT(calls[2].VA, 1.2 * calls[1].VA);
    EXPECT_EQ(calls[2].listunit, unit::listing);
    EXPECT_DOUBLE_EQ(MODELSTORE.CRIT(2), calls[1].VA);
    EXPECT_EQ(MODELSPEC.P, 3);
    EXPECT_EQ(MODELSPEC.D, 1);
    EXPECT_EQ(MODELSPEC.IMEAN, 1);
    EXPECT_EQ(RUNKEYS.NOADMISS, 1);
}

// End-to-end runs.
using test_support::TempFolder;

std::vector<std::string> data_values(const std::string& name) {
    std::vector<std::string> v;
    std::istringstream in(nerfa_test::fixture(name));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') v.push_back(line);
    return v;
}

// A series record of the airline values under the given title and block.
std::string airline(const std::string& title, const std::string& block) {
    const auto x = data_values("numeric_airline.txt");
    std::string s = title + "\n  144  1949   1\n";
    for (int i = 1; i <= 144; ++i) s += x[i - 1] + (i % 12 == 0 ? "\n" : " ");
    return s + " $INPUT " + block + " $\n";
}

std::vector<std::string> trimmed_lines(const TempFolder& dir, const std::string& name) {
    std::vector<std::string> out;
    for (std::string l : nerfa_test::file_lines(dir, name)) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out.push_back(l);
    }
    return out;
}

long count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Position of the first record equal to `line` at or after `from`, or -1.
long find(const std::vector<std::string>& lines, const std::string& line, long from = 0) {
    for (long i = from; i < static_cast<long>(lines.size()); ++i)
        if (lines[i] == line) return i;
    return -1;
}

std::vector<std::string> run(TempFolder& dir, const std::string& input, const std::string& listing, int& status) {
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", input);
    status = nerfa_test::run_nerfa({}).status;
    return trimmed_lines(dir, listing);
}

TEST(NerfaModelChoiceRun, SettledModelIsTheOnlyOneListed) {
    TempFolder dir;
    int status = -1;
    const auto l = run(dir, airline("AIRPASS", "RSA=1,QMAX=0"), "OUTPUT/AIRPASS.NRF", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(count(l, " MODEL FITTED"), 1);
    EXPECT_GE(find(l, "      NONSEASONAL     P= 0     D= 1     Q= 1"), 0);
    EXPECT_EQ(count(l, "      NONSEASONAL"), 1);
    EXPECT_EQ(count(l, " SECOND PART:"), 1);
}

TEST(NerfaModelChoiceRun, ApproximatedModelIsDecomposed) {
    TempFolder dir;
    int status = -1;
    const auto l = run(dir, airline("AIRPASS", "INIT=2,TH=-0.4,BTH=0.3,NOADMISS=1"), "OUTPUT/AIRPASS.NRF", status);
    ASSERT_EQ(status, 0);
    const long invalid = find(l, " DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE");
    ASSERT_GE(invalid, 0);
    const long fix = find(l, "    PARAMETER 2 OUTSIDE ADMISSIBLE REGION", invalid);
    ASSERT_GT(fix, invalid);
    const std::vector<std::string> fix_records = {"", "", "    PARAMETER 2 OUTSIDE ADMISSIBLE REGION", "", "",
                                                  "    PARAMETER 2 FIXED", "", ""};
    EXPECT_TRUE(std::equal(fix_records.begin(), fix_records.end(), l.begin() + fix - 2));
    // The decomposition of the changed model follows: its seasonal MA is 1.
    const long second = find(l, " BTHETA PARAMETERS", fix);
    ASSERT_GT(second, fix);
    EXPECT_EQ(l[second + 1].find_first_not_of(" 0.1-"), std::string::npos) << l[second + 1];
    EXPECT_EQ(count(l, " DECOMPOSITION INVALID"), 1);
    EXPECT_GE(find(l, " TREND-CYCLE NUMERATOR", second), 0);
}

TEST(NerfaModelChoiceRun, EndlessApproximationGivesUpTheSeries) {
    // (0,2,1)(0,1,1) of period 6: the fix leaves the model as it was, so the
    // second step would repeat the first. The next series is treated.
    TempFolder dir;
    int status = -1;
    const std::string input = airline("FIRST", "ITER=3,MQ=6,D=2,INIT=2,TH=0.5,BTH=-0.3,NOADMISS=1") +
                              airline("SECOND", "ITER=3");
    const auto first = run(dir, input, "OUTPUT/FIRST.NRF", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(count(first, " PROBLEMS IN THE APPROX. ROUTINE"), 1);
    EXPECT_EQ(count(first, " TREND-CYCLE NUMERATOR"), 0);
    const auto second = trimmed_lines(dir, "OUTPUT/SECOND.NRF");
    EXPECT_EQ(count(second, " PROBLEMS IN THE APPROX. ROUTINE"), 0);
    EXPECT_EQ(count(second, " DECOMPOSITION INVALID"), 0);
    EXPECT_EQ(count(second, " TREND-CYCLE NUMERATOR"), 1);
}

}  // namespace
}  // namespace nerfa
