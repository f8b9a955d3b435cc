// One step of the approximation of a model without admissible decomposition.
// Expected orders and parameters worked by hand from the rules of each state;
// POLYVAL(0.4, 12, 1) = -0.21 is the numpy sum of its coefficient table.
#include "nerfa/extraction/approximation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/run_stop.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

// A model as APPROXIMATE sees it, with the words it writes.
struct Model {
    // The default orders are the airline model (0,1,1)(0,1,1)12, so a test sets only what differs
    // from it.
    int P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, MQ = 12;
    double th1 = 0.0, th2 = 0.0, bth1 = 0.0, phi1 = 0.0;
    std::vector<double> roots;  // real roots of the regular AR
    // INIT, L and NOADMISS start at values that a step replaces: INIT 1 becomes 0 or 2, L 5
    // becomes -1 and NOADMISS 1 becomes 2. An assignment that is lost therefore shows up in the
    // tests.
    int IMEAN = 1, TYPE = 0, INIT = 1, L = 5, NOADMISS = 1;
    char STATE = 'Z';

    // Runs APPROXIMATE once and returns its code: 1 when the orders were changed, 2 when only
    // parameters were fixed. The orders and control words are the members themselves, so calling
    // step() again continues the chain from where the last call left the model.
    int step() {
        common::Vec<double, 64> re, im;
        // The blocks count from 1, so root i goes to re(i + 1). The imaginary parts are not set,
        // since the tests use real roots only.
        for (std::size_t i = 0; i < roots.size(); ++i) re(static_cast<int>(i) + 1) = roots[i];
        common::Vec<double, 3> th, bth, phi;
        th(1) = th1;
        th(2) = th2;
        bth(1) = bth1;
        phi(1) = phi1;
        const int r = APPROXIMATE(P, Q, D, BD, BP, BQ, re, im, L, INIT, NOADMISS, IMEAN, TYPE, th, bth, phi, MQ, STATE);
        // Only TH(1) and BTH(1) come back. th2 and phi1 keep their input values, and if
        // APPROXIMATE throws, th1 and bth1 do too.
        th1 = th(1);
        bth1 = bth(1);
        return r;
    }
    std::string orders() const {
        return "(" + std::to_string(P) + "," + std::to_string(D) + "," + std::to_string(Q) + ")(" + std::to_string(BP) +
               "," + std::to_string(BD) + "," + std::to_string(BQ) + ")";
    }
};

// Sets the six orders and leaves the rest at the defaults: MQ 12, all parameters 0, no AR roots,
// idle state Z.
Model model(int P, int D, int Q, int BP, int BD, int BQ) {
    Model m;
    m.P = P, m.D = D, m.Q = Q, m.BP = BP, m.BD = BD, m.BQ = BQ;
    return m;
}

class Approximation : public ::testing::Test {
protected:
    // Steps are counted per series, and BLOCKNO tells the series apart, so it is set after the
    // blocks have been cleared.
    void SetUp() override {
        reset_blocks();
        DRIVER.BLOCKNO = 1;
    }
    nerfa_test::Capture capture;
};

// Compared with the whole listing, so the blank lines count as well.
const std::vector<std::string> kFixLines = {"", "", "    PARAMETER 2 OUTSIDE ADMISSIBLE REGION", "", "",
                                            "    PARAMETER 2 FIXED", "", ""};

TEST_F(Approximation, IdleFixOfTheAirlineModel) {
    // (0,1,1)(0,1,1) MQ 12: BTH := POLYVAL(0.4, 12, 1) = -0.21, floored to 0.
    Model m = model(0, 1, 1, 0, 1, 1);
    m.th1 = 0.4;
    m.bth1 = -0.3;
    // The mean is switched off on entry so that the expected IMEAN 1 can only come from the fix.
    m.IMEAN = 0;
    EXPECT_EQ(m.step(), 2);
    EXPECT_DOUBLE_EQ(m.bth1, 0.0);
    EXPECT_DOUBLE_EQ(m.th1, 0.4);
    EXPECT_EQ(m.INIT, 2);
    EXPECT_EQ(m.IMEAN, 1);
    EXPECT_EQ(m.L, -1);
    EXPECT_EQ(m.NOADMISS, 2);
    EXPECT_EQ(m.STATE, 'Z');
    EXPECT_EQ(m.orders(), "(0,1,1)(0,1,1)");
    EXPECT_EQ(capture.listing(), kFixLines);
}

TEST_F(Approximation, FixWithTwoRegularDifferences) {
    struct Case {
        int MQ;
        double th, bth, th_out, bth_out;
    };
    // BTH is raised to its floor of 0.1 first, and the bound of TH is taken from the raised value.
    // In the first row BTH 0.05 becomes 0.1 and TH 0.2 rises to 0.5; with the original 0.05 the
    // bound would be (5/9)(0.95) = 0.528.
    const Case cases[] = {
        {12, 0.2, 0.05, 0.5, 0.1},                  // (5/9)(1 - 0.1) = 0.5
        {4, 0.5, 0.3, 0.6 - 0.6 / 11.0, 0.3},       // 0.6 + (3/11)(0.1 - 0.3)
        {4, 0.7, 0.02, 0.7, 0.1},                   // TH above its bound 0.6 + (3/11)(0) stays
        {6, 0.2, 0.05, 0.2, 0.05},                  // other periods: no bound, floor 0
    };
    for (const Case& k : cases) {
        Model m = model(0, 2, 1, 0, 1, 1);
        m.MQ = k.MQ;
        m.th1 = k.th;
        m.bth1 = k.bth;
        EXPECT_EQ(m.step(), 2);
        EXPECT_NEAR(m.th1, k.th_out, 1e-15) << k.MQ << " " << k.th;
        EXPECT_NEAR(m.bth1, k.bth_out, 1e-15) << k.MQ << " " << k.th;
        EXPECT_EQ(m.INIT, 2);
    }
}

// Each row starts in state Z and takes one step, so it shows a single rule. The seasonal cut stops
// at (0,2,3)(1,1,1), although other rules would still apply to that model. A letter other than Z
// in the last column is the state from which the next call would go on.
TEST_F(Approximation, IdleRulesChangeTheOrders) {
    struct Case {
        const char* in;
        Model m;
        const char* out;
        int imean, type;
        char state;
    };
    // Adds AR roots and MA parameters to a model inside a table row; whatever is left out is 0.
    auto with = [](Model m, std::vector<double> roots, double th1 = 0.0, double th2 = 0.0, double bth1 = 0.0) {
        m.roots = std::move(roots);
        m.th1 = th1;
        m.th2 = th2;
        m.bth1 = bth1;
        return m;
    };
    // IMEAN 1 and TYPE 0 on entry.
    const Case cases[] = {
        {"cut", model(4, 1, 1, 0, 1, 1), "(3,1,1)(0,1,1)", 1, 0, 'Z'},
        {"cut seasonal", model(0, 3, 4, 2, 2, 2), "(0,2,3)(1,1,1)", 1, 0, 'Z'},
        {"AR root 0.8 > 0.5", with(model(2, 1, 1, 0, 1, 1), {0.8, 0.3}), "(1,2,2)(0,1,1)", 0, 0, 'Z'},
        {"AR root -0.4", with(model(1, 1, 1, 0, 1, 1), {-0.4}), "(0,1,1)(0,1,1)", 1, 0, 'Z'},
        {"seasonal AR", model(0, 1, 3, 1, 1, 1), "(0,1,3)(0,1,1)", 1, 1, 'Z'},
        {"seasonal AR, no seasonal MA", model(0, 1, 1, 1, 0, 0), "(0,1,1)(0,1,1)", 1, 1, 'Z'},
        {"D 0, Q 3", model(0, 0, 3, 0, 1, 1), "(0,0,2)(0,1,1)", 1, 1, 'I'},
        {"D 0, Q 2", model(0, 0, 2, 0, 1, 1), "(0,0,1)(0,1,1)", 1, 1, 'H'},
        {"D 0, Q 1", model(0, 0, 1, 0, 1, 1), "(0,1,1)(0,1,1)", 0, 1, 'F'},
        {"D 1, Q 3", model(0, 1, 3, 0, 1, 1), "(0,1,2)(0,1,1)", 1, 1, 'G'},
        {"D 1, Q 2", model(0, 1, 2, 0, 1, 1), "(0,1,1)(0,1,1)", 1, 0, 'Z'},
        {"D 2, Q 3", model(0, 2, 3, 0, 1, 1), "(0,2,2)(0,1,1)", 0, 1, 'D'},
        {"seasonal MA, BTH > 0", with(model(0, 1, 1, 0, 0, 1), {}, 0.0, 0.0, 0.3), "(0,1,1)(0,1,1)", 1, 1, 'Z'},
        {"seasonal MA, BTH <= 0", with(model(0, 1, 1, 0, 0, 1), {}, 0.0, 0.0, -0.2), "(0,1,1)(0,0,0)", 1, 1, 'Z'},
        // MA (1 - 0.8B)(1 - 0.1B): TH = (0.9, -0.08), largest root 0.8.
        {"D 2, MA root 0.8", with(model(0, 2, 2, 0, 0, 0), {}, 0.9, -0.08), "(0,1,1)(0,0,0)", 1, 0, 'C'},
        // MA (1 - 0.3B)(1 + 0.5B): TH = (-0.2, 0.15), largest positive root 0.3.
        {"D 2, MA root 0.3", with(model(0, 2, 2, 0, 0, 0), {}, -0.2, 0.15), "(0,2,1)(0,0,0)", 1, 0, 'Z'},
        {"D 1, Q 2, no seasonal", model(0, 1, 2, 0, 0, 0), "(0,1,1)(0,0,0)", 1, 0, 'Z'},
        {"white noise", model(0, 0, 0, 0, 0, 0), "(1,0,2)(0,0,0)", 1, 0, 'A'},
    };
    for (const Case& k : cases) {
        // A fresh start for each row, so that steps of earlier rows do not count towards the limit
        // of a series.
        reset_blocks();
        DRIVER.BLOCKNO = 1;
        Model m = k.m;
        EXPECT_EQ(m.step(), 1) << k.in;
        EXPECT_EQ(m.orders(), k.out) << k.in;
        EXPECT_EQ(m.IMEAN, k.imean) << k.in;
        EXPECT_EQ(m.TYPE, k.type) << k.in;
        EXPECT_EQ(m.STATE, k.state) << k.in;
        // INIT 0 goes with changed orders, whereas a fix of parameters sets 2.
        EXPECT_EQ(m.INIT, 0) << k.in;
        EXPECT_EQ(m.L, -1) << k.in;
        EXPECT_EQ(m.NOADMISS, 2) << k.in;
    }
    // Only a fix writes to the listing; none of the order changes above prints a line.
    EXPECT_TRUE(capture.listing().empty());
}

// Steps that start in a state left by an earlier one. With the idle table they form whole chains:
// (0,0,3) goes to (0,0,2) in state I, then to (0,0,1) in H, then to (0,1,1) in F, where the
// parameters are fixed. State A depends on PHI(1): 0.7 raises D and keeps the AR term, 0.3 drops
// the term.
TEST_F(Approximation, ChainedStates) {
    struct Case {
        char state;
        Model m;
        double phi1;
        const char* out;
        int imean, type;
        char next;
    };
    const Case cases[] = {
        {'A', model(1, 0, 2, 0, 0, 0), 0.7, "(1,1,2)(0,0,0)", 1, 0, 'C'},
        {'A', model(1, 0, 2, 0, 0, 0), 0.3, "(0,0,2)(0,0,0)", 1, 0, 'C'},
        {'C', model(0, 1, 2, 0, 0, 0), 0.0, "(0,1,1)(0,0,0)", 1, 0, 'C'},
        {'D', model(0, 2, 2, 0, 1, 1), 0.0, "(0,2,1)(0,1,1)", 0, 1, 'E'},
        {'G', model(0, 1, 2, 0, 1, 1), 0.0, "(0,1,1)(0,1,1)", 1, 1, 'F'},
        {'H', model(0, 0, 1, 0, 1, 1), 0.0, "(0,1,1)(0,1,1)", 0, 1, 'F'},
        {'I', model(0, 0, 2, 0, 1, 1), 0.0, "(0,0,1)(0,1,1)", 1, 1, 'H'},
    };
    for (const Case& k : cases) {
        reset_blocks();
        DRIVER.BLOCKNO = 1;
        Model m = k.m;
        m.STATE = k.state;
        m.phi1 = k.phi1;
        EXPECT_EQ(m.step(), 1) << k.state;
        EXPECT_EQ(m.orders(), k.out) << k.state;
        EXPECT_EQ(m.IMEAN, k.imean) << k.state;
        EXPECT_EQ(m.TYPE, k.type) << k.state;
        EXPECT_EQ(m.STATE, k.next) << k.state;
    }
}

TEST_F(Approximation, FixesOfStatesEAndFDifferInTheirFloor) {
    // MQ 6 with D 2 leaves BTH as it is; E floors 0.05 to 0, F keeps it.
    for (char state : {'E', 'F'}) {
        reset_blocks();
        DRIVER.BLOCKNO = 1;
        Model m = model(0, 2, 1, 0, 1, 1);
        m.MQ = 6;
        m.th1 = 0.3;
        m.bth1 = 0.05;
        m.STATE = state;
        EXPECT_EQ(m.step(), 2);
        EXPECT_DOUBLE_EQ(m.bth1, state == 'E' ? 0.0 : 0.05);
        // A fix keeps its state, so nothing in the model moves the chain on by itself.
        EXPECT_EQ(m.STATE, state);
        EXPECT_EQ(m.INIT, 2);
        EXPECT_EQ(m.IMEAN, 1);
    }
}

TEST_F(Approximation, RepeatedStepGivesUpTheSeries) {
    // The fix of state E does not change a fixed model: the second call
    // would repeat it for ever.
    common::units().open_scratch(unit::trial_scratch);
    // Sends the listing to the scratch channel, as during a search among alternative models.
    // Giving up has to close that channel and restore the main listing, or later output would be
    // lost.
    OUTCTL.LISTUNIT = unit::trial_scratch;
    RUNKEYS.TITLE = "REPEATED";
    Model m = model(0, 2, 1, 0, 1, 1);
    m.MQ = 6;
    // BTH is 0 already and MQ 6 puts no bound on TH, so the first fix returns the parameters it
    // was given.
    m.th1 = 0.3;
    m.STATE = 'E';
    EXPECT_EQ(m.step(), 2);
    EXPECT_THROW(m.step(), AbandonSeries);
    EXPECT_EQ(APPROXSAVE.REENTRY, 1);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    EXPECT_FALSE(common::units().is_open(unit::trial_scratch));
    // The state word is back at idle even though the call ended in an exception.
    EXPECT_EQ(m.STATE, 'Z');
    const auto l = capture.listing();
    // An assertion, because l[1] is read next.
    ASSERT_EQ(l.size(), 2u);  // the first fix went to the scratch channel
    EXPECT_EQ(l[1], " PROBLEMS IN THE APPROX. ROUTINE");
    // The console says it in one line with the series title.
    EXPECT_EQ(capture.console(),
              std::vector<std::string>{"      PROBLEMS IN THE APPROX. ROUTINE - SERIES GIVEN UP : REPEATED"});

    // The same step after an admissible model starts a new chain.
    reset_blocks();
    DRIVER.BLOCKNO = 1;
    m.STATE = 'E';
    EXPECT_EQ(m.step(), 2);
    // Without this call the next step would throw, as it did above.
    forget_approximation_step();
    EXPECT_EQ(m.step(), 2);
}

TEST_F(Approximation, TenStepsPerSeries) {
    // State C lowers Q: each step leaves another model.
    Model m = model(0, 1, 1, 0, 0, 0);
    m.STATE = 'C';
    for (int k = 1; k <= kMaxApproximationSteps; ++k) {
        // Q enters as 19, 18 and so on, so no model comes twice and the repetition check stays
        // quiet.
        m.Q = 20 - k;
        EXPECT_EQ(m.step(), 1) << k;
    }
    // Q 5 is a new model too, so it is the number of steps that ends the series here.
    m.Q = 5;
    EXPECT_THROW(m.step(), AbandonSeries);
    // The next series counts its own steps.
    DRIVER.BLOCKNO = 2;
    // Set again because giving up can leave the state at Z, and the step below needs the rule of
    // state C, which takes Q from 5 to 4.
    m.STATE = 'C';
    m.Q = 5;
    EXPECT_EQ(m.step(), 1);
    EXPECT_EQ(m.Q, 4);
}

}  // namespace
}  // namespace nerfa
