// The step control of the Gauss-Marquardt search, iteration by iteration, on
// a small least-squares problem whose Jacobian is known in closed form.
//
// Problem: conditional least squares (IFILT 4) of the quarterly model
// (1 + f B)(1 + F B^4) y_t = a_t on eight or nine values, whose residuals
//     r_t = y_t + f y_(t-1) + F y_(t-4) + f F y_(t-5),  t = 6 .. n,
// are linear in each parameter separately, so that the forward differences
// of the search give the closed-form Jacobian (y_(t-1) + F y_(t-5),
// y_(t-4) + f y_(t-5)) up to rounding. The values are small (a few hundredths)
// so that J'J is of the order of lambda and the damping term lambda d'd of the
// predicted reduction weighs in every damped step.
//
// Expected values: tests/data/gauss_marquardt_steps.py (numpy, the search
// written from the rules: damped normal equations, Spred = -g'd + lambda d'd,
// gain = (F0 - FP) / Spred, lambda raised below 0.25, halved above 0.75, kept
// in between, the step taken when the gain is above 0), with its output in
// gauss_marquardt_steps.txt. The records print five significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/engine/gauss_marquardt.hpp"

namespace {

using namespace estimation_test;

struct Step {
    double lambda, f0, fp, spred, gain;
};

struct Case {
    const char* name;
    std::vector<double> y;
    double f, F;                // starting values
    std::vector<Step> steps;    // the iterations that do not stop the search
    double lambda_last;         // lambda of the iteration that stops
    double f_hat, F_hat, F_min; // the trial vector that stops the search
};

// What each iteration shows: the first case rejects its Gauss-Newton step
// (gain < 0: the point stays, lambda 0 -> 0.001), takes a poor step (gain
// 0.222 < 0.25: lambda times 4), keeps lambda (0.612) and halves it twice
// (0.832, 1.185). The second takes a good Gauss-Newton step (0.837 > 0.75:
// halving lambda 0 leaves it 0 and the lambda-zero flag set), rejects the next
// (first raise to 0.001), raises it by 4 just below 0.25 (0.236) and keeps it
// just below 0.75 (0.742). The third takes a poor step after two Gauss-Newton
// steps (0.122: first raise), then halves lambda just above 0.75 (0.805 and
// 0.765) with a kept lambda between (0.714). The fourth never leaves lambda 0:
// its first gain, 0.267, is just above 0.25, and the later ones keep or halve
// a lambda of 0.
const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"first step rejected",
         {-0.048, 0.007, 0.01, 0.096, 0.05, 0.061, 0.021, -0.007, -0.034},
         -0.7,
         0.1,
         {{0.0, 0.0024663320999999995, 0.0024820955737631517, 8.286014986417644e-05, -0.19024191712169894},
          {0.001, 0.0024663320999999995, 0.0024487359667581567, 7.928208529923768e-05, 0.2219433706294306},
          {0.004, 0.0024487359667581567, 0.002428377072356792, 3.3260141114847065e-05, 0.6121108846491581},
          {0.004, 0.002428377072356792, 0.0024281435604163256, 2.8065243992003456e-07, 0.832032461690952},
          {0.002, 0.0024281435604163256, 0.0024281080650541864, 2.9961221241761514e-08, 1.1847101242203524}},
         0.001,
         -0.65534344670866,
         0.05129868554769051,
         0.002428099793063143},
        {"first step taken",
         {0.048, -0.015, 0.015, 0.046, 0.012, 0.023, -0.091, 0.006},
         -0.7,
         -0.5,
         {{0.0, 0.018576035, 0.006659455614842377, 0.014245008889625854, 0.8365441873354011},
          {0.0, 0.006659455614842377, 0.006660305934607426, 6.64845199125944e-07, -1.2789740621827341},
          {0.001, 0.006659455614842377, 0.006659338224918789, 4.970568652720165e-07, 0.23617000747784914},
          {0.004, 0.006659338224918789, 0.006659241046765799, 1.309640149891022e-07, 0.7420217912375434}},
         0.004,
         0.41415339904398585,
         0.7904125506178216,
         0.0066592374978363756},
        {"lambda halved twice",
         {-0.003, -0.082, -0.065, 0.063, -0.033, 0.042, 0.057, 0.002, 0.043},
         0.3,
         -0.8,
         {{0.0, 0.0329048392, 0.0027582911284328377, 0.030388383696046975, 0.9920418398392387},
          {0.0, 0.0027582911284328377, 0.0025266641260646996, 0.0018996125172937434, 0.12193381558578184},
          {0.001, 0.0025266641260646996, 0.0014189861354651175, 0.0013761609687677713, 0.804904379457447},
          {0.0005, 0.0014189861354651175, 0.0014164922987394146, 3.49082573505551e-06, 0.7143973704156524},
          {0.0005, 0.0014164922987394146, 0.001416127721938646, 4.767522695407367e-07, 0.7647091037865485},
          {0.00025, 0.001416127721938646, 0.0014160807558412718, 7.688317619356666e-08, 0.6108761331062016}},
         0.00025,
         -0.5799003709035756,
         0.5298732740665053,
         0.0014160720742457402},
        {"Gauss-Newton throughout",
         {0.026, 0.058, 0.056, -0.001, -0.074, 0.034, 0.009, 0.036},
         -0.6,
         -0.6,
         {{0.0, 0.0060243856, 0.004430355286800226, 0.005971760559214616, 0.2669280352743103},
          {0.0, 0.004430355286800226, 0.0012939210883102968, 0.003514183096224285, 0.8925073374406083},
          {0.0, 0.0012939210883102968, 0.0012109727446866273, 7.967066059552972e-05, 1.0411404022966473},
          {0.0, 0.0012109727446866273, 0.0012078880389976374, 3.9867705489690235e-06, 0.7737354460460665},
          {0.0, 0.0012078880389976374, 0.0012076084386478084, 4.6216715129666885e-07, 0.6049766822340958},
          {0.0, 0.0012076084386478084, 0.0012075611956070798, 8.053804747862596e-08, 0.5865928242315591}},
         0.0,
         0.25513214955539254,
         -0.2920048306189745,
         0.0012075531370596634},
    };
    return c;
}

// The numbers after the text of a record.
std::vector<double> numbers_after(const std::string& line, const std::string& text) {
    std::istringstream in(line.substr(line.find(text) + text.size()));
    std::vector<double> v;
    for (std::string w; in >> w;) v.push_back(std::stod(w));
    return v;
}

// Five significant digits as the G11.5 fields print them.
void expect_printed(double printed, double exact, const char* what) {
    EXPECT_NEAR(printed, exact, 6e-5 * std::fabs(exact)) << what;
}

TEST(GaussMarquardtSteps, LambdaAndGainRatiosOfEachIteration) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        zevro::reset_blocks();
        test_support::ListingCapture cap;
        prepare(Orders{4, 1, 1, 0, 0, 0, 0}, c.y, 4, 1);
        common::Vec<double, 64> x;
        common::Vec<double, 625> E;
        x(1) = c.f;
        x(2) = c.F;
        int it = 0, code = 0, count = 0;
        double F = 0, SSQ = 0, var = 0, dev = 0, s = 0;
        zevro::MARQMN(x, E, it, F, 1e-8, code, count, SSQ, var, dev, s);

        EXPECT_EQ(code, zevro::kSearchConverged);
        const int n_steps = static_cast<int>(c.steps.size());
        EXPECT_EQ(it, n_steps + 1);
        EXPECT_NEAR(x(1), c.f_hat, 1e-9);
        EXPECT_NEAR(x(2), c.F_hat, 1e-9);
        EXPECT_NEAR(F, c.F_min, 1e-14);

        const auto lines = cap.listing();
        std::vector<int> at;
        for (int k = find_record(lines, "  ITERATION, LAMBDA "); k >= 0;
             k = find_record(lines, "  ITERATION, LAMBDA ", k + 1))
            at.push_back(k);
        ASSERT_EQ(static_cast<int>(at.size()), n_steps + 1);
        for (int k = 0; k < n_steps; ++k) {
            SCOPED_TRACE(::testing::Message() << "iteration " << k + 1);
            const Step& st = c.steps[k];
            const auto head = numbers_after(lines[at[k]], "ITERATION, LAMBDA ");
            ASSERT_EQ(head.size(), 2u);
            EXPECT_EQ(head[0], k + 1);
            expect_printed(head[1], st.lambda, "lambda");
            const auto f = numbers_after(lines[at[k] + 1], "F0 FP ");
            ASSERT_EQ(f.size(), 2u);
            expect_printed(f[0], st.f0, "F0");
            expect_printed(f[1], st.fp, "FP");
            const auto g = numbers_after(lines[at[k] + 2], "F0-FP SUM S");
            ASSERT_EQ(g.size(), 3u);
            expect_printed(g[0], st.f0 - st.fp, "F0 - FP");
            expect_printed(g[1], st.spred, "Spred");
            expect_printed(g[2], st.gain, "gain");
        }
        // The iteration that stops shows its lambda and no trial records.
        const auto last = numbers_after(lines[at[n_steps]], "ITERATION, LAMBDA ");
        ASSERT_EQ(last.size(), 2u);
        expect_printed(last[1], c.lambda_last, "lambda");
        EXPECT_NE(lines[at[n_steps] + 1].substr(0, 8), "  F0 FP ");
    }
}

}  // namespace
