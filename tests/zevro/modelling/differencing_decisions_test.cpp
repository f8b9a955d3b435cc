// The decisions of the identification of the differencing orders, case by
// case at each bound of its rules, with the estimates of every trial model
// given (a scripted search in place of the Gauss-Marquardt search, IMVX 2 so
// that every pass asks for it). Each bound decides one case each way.
//
// Expected orders: worked out by hand from the rules, with the keys UB1 0.97,
// UB2 0.88 (L = 1.005 - UB2 = 0.125 for an estimated model), CANCEL 0.1
// (C = 0.1 - 0.002 = 0.098); the comment of each case gives the reasoning.
// The orders that each search saw show how many passes ran: a rule that adds
// a difference raises the count of added differences and so asks for one more
// pass, R5 adds without counting, an explosive root asks for a pass without
// adding.
// Expected mean decisions: tests/data/differencing_identification_mean.py
// (numpy; exact innovations of the last trial model over its first 13 values,
// conditional recursion after them), output in
// differencing_identification_mean.txt.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/modelling/differencing_identification.hpp"

namespace {

using namespace zevro;
using Estimates = std::array<double, 4>;
using Orders = std::pair<int, int>;

// The estimates of the first pass's (2,0,0)(1,0,0) model whose regular
// factor has the real inverse roots r1, r2 (z^2 + x1 z + x2 = (z - r1)(z - r2))
// and whose seasonal factor has the inverse root rs.
Estimates first_pass(double r1, double r2, double rs) { return {-(r1 + r2), r1 * r2, -rs, 0.0}; }

// A first pass that finds nothing: no root at UB1, S = R = 0.5, too small for
// R3 and R4.
const Estimates kSmall = first_pass(0.5, 0.3, 0.5);

struct Case {
    const char* name;
    std::vector<Estimates> searches;  // what the search returns, in turn; zeros after the last
    int D, BD;                        // the orders chosen
    std::vector<Orders> seen;         // (D, BD) of the trial model of each search
    bool mean;                        // mean significant (numpy)
    double ub2 = 0.88;
    int caller_D = 0, caller_BD = 0;
};

// u, v the regular and seasonal AR coefficients of the (1,d,1)(1,bd,1) model,
// m and s its MA coefficients: {u, v, m, s}.
const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        // First pass, root count at UB1 = 0.97.
        {"regular root at UB1 counts", {first_pass(0.975, 0.3, 0.5)}, 1, 0, {{0, 0}, {1, 0}}, false},
        // 0.965 is the regular measure S; the second model does not cancel.
        {"regular root below UB1", {first_pass(0.965, 0.3, 0.5), {0.3, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        {"seasonal root at UB1 counts", {first_pass(0.5, 0.3, 0.975)}, 0, 1, {{0, 0}, {0, 1}}, true},
        {"seasonal root below UB1", {first_pass(0.5, 0.3, 0.965), {0.3, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        // Two regular roots and a seasonal one: (2,1); R1 then adds a third
        // regular difference, capped at 2, and the cap ends the passes.
        {"cap on the regular order",
         {first_pass(0.99, 0.98, 0.98), {-0.95, 0.3, 0, 0}},
         2,
         1,
         {{0, 0}, {2, 1}},
         false},

        // R1: |u + 1| <= L adds a regular difference.
        {"R1: u + 1 = 0.12 within L 0.125", {kSmall, {-0.88, 0, 0, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        // 0.13 misses L but lies in the R5 window (0.15): R5 adds without
        // counting, so no further pass.
        {"R1: u + 1 = 0.13 outside L, R5 adds", {kSmall, {-0.87, 0, 0, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        {"R1: UB2 0.8 gives L 0.205, u + 1 = 0.2",
         {kSmall, {-0.8, 0, 0, 0}},
         1,
         0,
         {{0, 0}, {0, 0}, {1, 0}},
         false,
         0.8},
        {"R1: UB2 0.8, u + 1 = 0.21", {kSmall, {-0.79, 0, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true, 0.8},
        // Closer to L: 0.123 below 0.125 (R5 would add without another pass),
        // 0.203 below 0.205 (nothing else would add).
        {"R1: u + 1 = 0.123 within L 0.125", {kSmall, {-0.877, 0, 0, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        {"R1: UB2 0.8, u + 1 = 0.203",
         {kSmall, {-0.797, 0, 0, 0}},
         1,
         0,
         {{0, 0}, {0, 0}, {1, 0}},
         false,
         0.8},
        // -u = 1.03 > 1.02 is explosive instead of a difference: R2's
        // seasonal difference then clears the flag and stands alone.
        {"R1: -u = 1.03 explosive, R2 seasonal", {kSmall, {-1.03, -0.9, 0, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        // -u = 1.01 is a difference; with R2's, two: R6 keeps the regular one
        // (|u| 1.01 > |v| 0.9).
        {"R1: -u = 1.01 a difference, R6 keeps it",
         {kSmall, {-1.01, -0.9, 0, 0}},
         1,
         0,
         {{0, 0}, {0, 0}, {1, 0}},
         false},
        // |u - m| > C: no cancellation, a difference; at 0.097 the MA factor
        // cancels and R5 adds instead (no further pass).
        {"R1: |u - m| = 0.099 above C", {kSmall, {-0.95, 0, -0.851, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        {"R1: |u - m| = 0.097 cancels, R5 adds", {kSmall, {-0.95, 0, -0.853, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        // Outside L, |u| > 1.12 is explosive: one more pass, nothing added.
        {"R1: u = 1.13 explosive", {kSmall, {1.13, 0, 0, 0}}, 0, 0, {{0, 0}, {0, 0}, {0, 0}}, true},
        {"R1: u = 1.11 not explosive", {kSmall, {1.11, 0, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},

        // R2: the seasonal window 0.19.
        {"R2: v + 1 = 0.185 within 0.19", {kSmall, {0.3, -0.815, 0, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        {"R2: v + 1 = 0.195 outside, R5 adds", {kSmall, {0.3, -0.805, 0, 0}}, 0, 1, {{0, 0}, {0, 0}}, true},
        // -v = 1.03 is explosive; R1's regular difference stands alone.
        {"R2: -v = 1.03 explosive, R1 regular", {kSmall, {-0.95, -1.03, 0, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        // -v = 1.01 is a difference; with R1's two, and R6 keeps the seasonal
        // one (|u| 0.95 < |v| 1.01).
        {"R2: -v = 1.01 a difference, R6 keeps it",
         {kSmall, {-0.95, -1.01, 0, 0}},
         0,
         1,
         {{0, 0}, {0, 0}, {0, 1}},
         true},
        {"R2: |v - s| = 0.099 above C", {kSmall, {0.3, -0.9, 0, -0.801}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        {"R2: |v - s| = 0.097 cancels, R5 adds", {kSmall, {0.3, -0.9, 0, -0.803}}, 0, 1, {{0, 0}, {0, 0}}, true},
        {"R2: v = 1.13 explosive", {kSmall, {0.3, 1.13, 0, 0}}, 0, 0, {{0, 0}, {0, 0}, {0, 0}}, true},
        {"R2: v = 1.11 not explosive", {kSmall, {0.3, 1.11, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},

        // R6 with estimated models: the larger of |u| and |v| decides.
        {"R6: |u| 0.95 > |v| 0.9", {kSmall, {-0.95, -0.9, 0, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        {"R6: |u| 0.9 < |v| 0.95", {kSmall, {-0.9, -0.95, 0, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},

        // R3: a cancelling pair (u = m) with S or R of the first pass at 0.9
        // or more adds one, regular when S > R.
        {"R3: S = 0.905", {first_pass(0.905, 0.3, 0.5), {0.3, 0.3, 0.3, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        {"R3: S = 0.895", {first_pass(0.895, 0.3, 0.5), {0.3, 0.3, 0.3, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        {"R3: R = 0.905, seasonal", {first_pass(0.5, 0.3, 0.905), {0.3, 0.3, 0.3, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        {"R3: R = 0.895", {first_pass(0.5, 0.3, 0.895), {0.3, 0.3, 0.3, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        {"R3: seasonal pair cancels (v = s)",
         {first_pass(0.905, 0.3, 0.5), {0.3, 0.3, 0, 0.3}},
         1,
         0,
         {{0, 0}, {0, 0}, {1, 0}},
         false},

        // R4, first branch: |u + 1| <= 0.15 with R >= 0.88 or S >= 0.9; the
        // difference is seasonal when S <= R. Missing it, R5 adds a regular
        // one (S = -u 0.86 > R = -v -0.3) without another pass.
        {"R4: R = 0.885", {first_pass(0.5, 0.3, 0.885), {-0.86, 0.3, 0, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        {"R4: R = 0.875, R5 adds", {first_pass(0.5, 0.3, 0.875), {-0.86, 0.3, 0, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        {"R4: S = 0.905", {first_pass(0.905, 0.3, 0.5), {-0.86, 0.3, 0, 0}}, 1, 0, {{0, 0}, {0, 0}, {1, 0}}, false},
        {"R4: S = 0.895, R5 adds", {first_pass(0.895, 0.3, 0.5), {-0.86, 0.3, 0, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        {"R4: u + 1 = 0.145", {first_pass(0.5, 0.3, 0.885), {-0.855, 0.3, 0, 0}}, 0, 1, {{0, 0}, {0, 0}, {0, 1}}, true},
        // 0.155: outside the first window and outside R5's; R 0.885 is below
        // the second branch's 0.89.
        {"R4: u + 1 = 0.155", {first_pass(0.5, 0.3, 0.885), {-0.845, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        // Second branch: |u + 1| <= 0.16 with R >= 0.89 or S >= 0.91.
        {"R4: second branch, R = 0.895",
         {first_pass(0.5, 0.3, 0.895), {-0.845, 0.3, 0, 0}},
         0,
         1,
         {{0, 0}, {0, 0}, {0, 1}},
         true},
        {"R4: second branch, u + 1 = 0.165", {first_pass(0.5, 0.3, 0.895), {-0.835, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        {"R4: second branch, S = 0.915",
         {first_pass(0.915, 0.3, 0.5), {-0.845, 0.3, 0, 0}},
         1,
         0,
         {{0, 0}, {0, 0}, {1, 0}},
         false},
        {"R4: second branch, S = 0.905", {first_pass(0.905, 0.3, 0.5), {-0.845, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        // The seasonal windows 0.16 and 0.17, reached when the MA factor
        // cancels v so that R2 adds nothing; missing them R5 adds (0.25).
        {"R4: v + 1 = 0.155 (0.16)",
         {first_pass(0.5, 0.3, 0.885), {0.3, -0.845, 0, -0.845}},
         0,
         1,
         {{0, 0}, {0, 0}, {0, 1}},
         true},
        {"R4: v + 1 = 0.165 (0.16), R5 adds",
         {first_pass(0.5, 0.3, 0.885), {0.3, -0.835, 0, -0.835}},
         0,
         1,
         {{0, 0}, {0, 0}},
         true},
        {"R4: v + 1 = 0.165 (0.17)",
         {first_pass(0.5, 0.3, 0.895), {0.3, -0.835, 0, -0.835}},
         0,
         1,
         {{0, 0}, {0, 0}, {0, 1}},
         true},
        {"R4: v + 1 = 0.175 (0.17), R5 adds",
         {first_pass(0.5, 0.3, 0.895), {0.3, -0.825, 0, -0.825}},
         0,
         1,
         {{0, 0}, {0, 0}},
         true},

        // R5 alone (S and R small): |u + 1| <= 0.15, |v + 1| <= 0.25.
        {"R5: u + 1 = 0.14", {kSmall, {-0.86, 0.3, 0, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        {"R5: u + 1 = 0.145", {kSmall, {-0.855, 0.3, 0, 0}}, 1, 0, {{0, 0}, {0, 0}}, false},
        {"R5: u + 1 = 0.16", {kSmall, {-0.84, 0.3, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},
        {"R5: v + 1 = 0.24", {kSmall, {0.3, -0.76, 0, 0}}, 0, 1, {{0, 0}, {0, 0}}, true},
        {"R5: v + 1 = 0.26", {kSmall, {0.3, -0.74, 0, 0}}, 0, 0, {{0, 0}, {0, 0}}, true},

        // The caller's orders (1,1): the first pass estimates (1,1,1)(1,1,1)
        // and is judged by the rules (R2 needs BD 0), so it is the last.
        {"caller's (1,1) judged by the rules", {{-0.3, -0.95, 0, 0}}, 1, 1, {{1, 1}}, false, 0.88, 1, 1},
        // The caller's (1,0): R2 adds the seasonal difference and asks for one
        // more pass.
        {"caller's (1,0), R2 adds", {{-0.3, -0.9, 0, 0}}, 1, 1, {{1, 0}, {1, 1}}, false, 0.88, 1, 0},
    };
    return c;
}

class DifferencingDecisionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        saved_ = MODEL_SEARCH;
    }
    void TearDown() override { MODEL_SEARCH = saved_; }

    // The series y (MQ 12) as a modelling path hands it over: no regressor,
    // the caller's model (0,1,1)(0,1,1) and its differencing, reduced listing.
    void series(const std::vector<double>& y, int D, int BD, double ub2) {
        ModelDims& md = MODELDIMS;
        md.NZ = md.NZEFF = static_cast<int>(y.size());
        md.IOUT = 0;
        md.P = 0, md.BP = 0, md.Q = 1, md.BQ = 1;
        md.NPBP = 0, md.NQBQ = 2, md.NARDEG = 0, md.NMADEG = 13;
        md.IREG = 0, md.NREGCOL = 0, md.ICONCE = 0, md.IMEAN = 0, md.IROOT = 1;
        DIFFSPEC.MQ = 12;
        DIFFSPEC.D = D;
        DIFFSPEC.BD = BD;
        DIFFSPEC.NDEG = D + 12 * BD;
        ESTSWITCH.IFILT = 3;
        ESTSWITCH.INCON = 0;
        AUTOSET.UB1 = 0.97, AUTOSET.UB2 = ub2, AUTOSET.CANCEL = 0.1, AUTOSET.UBP = 1.0;
        for (int t = 1; t <= md.NZ; ++t) REGMAT(t, 1) = SERIESBLK.XWORK(t) = y[t - 1];
    }

    // The search returns the estimates of the script in turn (zeros after
    // its end) and notes the differencing of each trial model.
    void script(const std::vector<Estimates>& estimates) {
        seen_.clear();
        MODEL_SEARCH = [this, estimates](common::VecRef<double> x, common::VecRef<double>, int&, double&, double&,
                                         int& code, int&, double&, double&, double&, double&) {
            const std::size_t k = seen_.size();
            seen_.emplace_back(DIFFSPEC.D, DIFFSPEC.BD);
            for (int i = 1; i <= ESTSWITCH.NPARM; ++i) x(i) = k < estimates.size() ? estimates[k][i - 1] : 0.0;
            code = kSearchConverged;
        };
    }

    SearchFunction saved_;
    std::vector<Orders> seen_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> res_;
};

TEST_F(DifferencingDecisionsTest, EachBoundOfTheRulesDecidesOneCaseEachWay) {
    const auto y = estimation_test::logs(estimation_test::kAirline);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        reset_blocks();
        series(y, c.caller_D, c.caller_BD, c.ub2);
        script(c.searches);
        int idif = 3;
        ESPDIF(x_, 64, res_, 625, 0, idif, 2);
        EXPECT_EQ(DIFFSPEC.D, c.D);
        EXPECT_EQ(DIFFSPEC.BD, c.BD);
        EXPECT_EQ(DIFFSPEC.NDEG, c.D + 12 * c.BD);
        EXPECT_EQ(seen_, c.seen);
        EXPECT_EQ(MODELDIMS.IMEAN, c.mean ? 1 : 0);
        EXPECT_EQ(MODELDIMS.NREGCOL, c.mean ? 1 : 0);
        EXPECT_EQ(UNITROOT.IPAIR, 0);
    }
}

// The mean test of the last model's innovations, at each bound of its
// threshold table (1.96 up to NZ 80, 1.98 up to 155, 2.1 up to 230, 2.3 up to
// 350, 2.5 above), on constructed series whose first differences have the
// t-value t0 exactly (closed form, confirmed by the numpy script): a first
// pass with one regular root at UB1, then white-noise estimates, so that the
// innovations are the differences themselves. Without differencing the mean
// of the series is tested with the bounds of the plain mean test instead
// (2.0 for NZ 144 where the innovations' bound would be 1.98).
TEST_F(DifferencingDecisionsTest, MeanOfTheInnovationsAtEachThreshold) {
    struct MeanCase {
        int nz, D;
        double t0;
        bool significant;
    };
    const MeanCase cases[] = {{80, 1, 1.955, false},  {80, 1, 1.965, true},   {81, 1, 1.975, false},
                              {155, 1, 1.985, true},  {156, 1, 2.095, false}, {230, 1, 2.105, true},
                              {231, 1, 2.295, false}, {350, 1, 2.305, true},  {351, 1, 2.495, false},
                              {351, 1, 2.505, true},  {144, 0, 1.99, false}};
    for (const MeanCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "NZ " << c.nz << " D " << c.D << " t " << c.t0);
        const int n = c.nz - c.D;
        std::vector<double> e(n);
        double mean = 0.0;
        for (int t = 1; t <= n; ++t) mean += e[t - 1] = std::sin(1.7 * t) + 0.5 * std::sin(0.37 * t + 1.0);
        mean /= n;
        double var = 0.0;
        for (double& v : e) {
            v -= mean;
            var += v * v;
        }
        var /= n;
        const double shift = c.t0 * std::sqrt(var / n);
        std::vector<double> y;
        if (c.D == 0) {
            for (double v : e) y.push_back(v + shift);
        } else {
            y.push_back(0.0);
            for (double v : e) y.push_back(y.back() + v + shift);
        }
        reset_blocks();
        series(y, 0, 0, 0.88);
        script({c.D == 1 ? first_pass(0.975, 0.3, 0.5) : kSmall});
        int idif = 3;
        ESPDIF(x_, 64, res_, 625, 0, idif, 2);
        EXPECT_EQ(DIFFSPEC.D, c.D);
        EXPECT_EQ(DIFFSPEC.BD, 0);
        EXPECT_EQ(MODELDIMS.IMEAN, c.significant ? 1 : 0);
    }
}

}  // namespace
