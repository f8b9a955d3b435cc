// Objective function. Expected values from a dense computation in numpy:
// z the AR-filtered series, Gamma the Toeplitz matrix of the MA
// autocovariances, L = chol(Gamma), F = exp(2 sum log L_ii / n) |L^-1 z|^2
// with n = NW - PF (exact likelihood), and the plain recursion with zero
// pre-sample innovations for the conditional sum of squares.
#include "nerfa/model/objective.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nerfa/blocks/run.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/model/parameter_blocks.hpp"
#include "tests/nerfa/model/model_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using V10 = common::Vec<double, 10>;
using Coefs = std::vector<double>;

// The search vector of a model by TRANS1 (bounds far away, so no window moves it).
V10 search_vector(const Coefs& phi, const Coefs& bphi, const Coefs& th, const Coefs& bth) {
    V10 x, bl, bu;
    bl.fill(-100.0);
    bu.fill(100.0);
    int pos = 1;
    for (const Coefs* c : {&phi, &bphi, &th, &bth}) {
        const int n = static_cast<int>(c->size());
        if (n == 0) continue;
        common::Vec<double, 3> v;
        for (int i = 1; i <= n; ++i) v(i) = (*c)[i - 1];
        TRANS1(v, n, x, bl, bu, pos, pos + n - 1);
        pos += n;
    }
    return x;
}

struct Model {
    Coefs phi, bphi, th, bth;
    double f_exact, f_conditional;
};

double evaluate(const Model& c, int type, common::Vec<double, kMaxResiduals>& a, int& na) {
    nerfa_test::set_model(static_cast<int>(c.phi.size()), static_cast<int>(c.bphi.size()),
                          static_cast<int>(c.th.size()), static_cast<int>(c.bth.size()));
    MODELSPEC.TYPE = type;
    const V10 x = search_vector(c.phi, c.bphi, c.th, c.bth);
    na = MODELSPEC.NW - SERIESINFO.ARDEG + SERIESINFO.MADEG;
    double f = 0.0;
    EXPECT_EQ(CALCFX(MODELSPEC.NPAR, x, f, na, a), 0);
    return f;
}

TEST(NerfaObjective, MatchesTheDenseLikelihoodAndConditionalSums) {
    const Model models[] = {
        {{}, {}, {0.4}, {0.6}, 0.18347293098265893, 0.18230011426996592},
        {{}, {}, {0.4}, {}, 0.23978852478153048, 0.2397346199702006},  // QF 1: no threshold test
        {{}, {}, {0.40182678}, {0.55694664}, 0.182957028712, 0.18208056419},
        {{0.3}, {0.2}, {0.4}, {0.6}, 0.19779457242597268, 0.207209837036},
        {{-0.3, 0.1}, {}, {}, {0.5}, 0.19026162706127372, 0.189592930486},
        {{}, {}, {0.3, -0.2}, {0.5}, 0.19612493557831973, 0.194482955824},
        {{0.2}, {}, {0.3, 0.1, -0.1}, {0.6, 0.1}, 0.20973988590229645, 0.21314630429789597},
    };
    nerfa_test::Capture cap;
    common::Vec<double, kMaxResiduals> a;
    int na = 0;
    for (const Model& m : models) {
        const double f0 = evaluate(m, 0, a, na);
        EXPECT_NEAR(f0, m.f_exact, 1e-9 * m.f_exact) << m.th.size() << " " << m.phi.size();
        double ssq = 0.0;
        for (int t = 1; t <= na; ++t) ssq += a(t) * a(t);
        EXPECT_NEAR(ssq, f0, 1e-15);
        const double f1 = evaluate(m, 1, a, na);
        EXPECT_NEAR(f1, m.f_conditional, 1e-9 * m.f_conditional);
        EXPECT_EQ(MODELSPEC.FACT, 1.0);
        for (int t = 1; t <= SERIESINFO.MADEG; ++t) EXPECT_EQ(a(t), 0.0);
    }
    // The airline model at (0.4, 0.6): the scale factor of the dense
    // determinant, exp(sum log L_ii / n), and the plain sum of squares.
    evaluate(models[0], 0, a, na);
    EXPECT_NEAR(MODELSPEC.FACT, 1.02133023466, 1e-10);
    EXPECT_NEAR(evaluate(models[0], 0, a, na) / (MODELSPEC.FACT * MODELSPEC.FACT), 0.17588938146, 1e-10);
    // ARF and MAF: (1 - 0.4B)(1 - 0.6B^12) in the internal sign.
    EXPECT_EQ(MODELSPEC.MAF(1), 0.4);
    EXPECT_EQ(MODELSPEC.MAF(12), 0.6);
    EXPECT_NEAR(MODELSPEC.MAF(13), -0.24, 1e-16);
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaObjective, PureArAndRepeatedCalls) {
    // QF = 0: F is the sum of squares of the AR-filtered series, by hand.
    nerfa_test::set_model(1, 0, 0, 0);
    const std::vector<double> w = nerfa_test::airline_w();
    V10 x;
    x(1) = -0.3;
    common::Vec<double, kMaxResiduals> a;
    double f = 0.0, f2 = 0.0;
    const int na = 130;
    CALCFX(1, x, f, na, a);
    double s = 0.0;
    for (std::size_t t = 1; t < w.size(); ++t) s += (w[t] + 0.3 * w[t - 1]) * (w[t] + 0.3 * w[t - 1]);
    EXPECT_NEAR(f, s, 1e-15);
    EXPECT_EQ(MODELSPEC.FACT, 1.0);
    EXPECT_EQ(MODELSPEC.PHI(1), -0.3);

    // The same X again (a search counts its calls): the same F, polynomials kept.
    SERIESINFO.NFUNC = 1;
    MODELSPEC.ARF(1) = -0.3;
    CALCFX(1, x, f2, na, a);
    EXPECT_EQ(f2, f);

    // INIT 2: the coefficients as they stand, no map from X.
    nerfa_test::set_model(0, 0, 1, 1);
    MODELSPEC.INIT = 2;
    MODELSPEC.TH(1) = 0.4;
    MODELSPEC.BTH(1) = 0.6;
    V10 ignored;
    common::Vec<double, kMaxResiduals> a2;
    CALCFX(2, ignored, f, 144, a2);
    EXPECT_NEAR(f, 0.18347293098265893, 1e-9 * f);
    EXPECT_EQ(MODELSPEC.TH(1), 0.4);
}

TEST(NerfaObjective, CommonFactorNotedOncePerSearchAfterTheFirstEvaluations) {
    nerfa_test::Capture cap;
    nerfa_test::set_model(1, 0, 1, 1);
    V10 x;
    x(1) = 0.5;   // AR root 0.5
    x(2) = 0.45;  // MA root 0.45: |0.5 - 0.45| < 0.1
    x(3) = 0.6;
    common::Vec<double, kMaxResiduals> a;
    double f = 0.0;
    const int N = 3;
    for (int call = 0; call < 2 * N + 4; ++call) {  // NFUNC 0 .. 2N+3: no test yet
        SERIESINFO.NFUNC = call;
        CALCFX(N, x, f, 131 - 1 + 13, a);
    }
    EXPECT_EQ(SERIESINFO.CFFLAG, 0);
    EXPECT_TRUE(cap.listing().empty());
    for (int call = 2 * N + 4; call < 2 * N + 8; ++call) {
        SERIESINFO.NFUNC = call;
        CALCFX(N, x, f, 143, a);
    }
    EXPECT_EQ(SERIESINFO.CFFLAG, 1);
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{"", "  AR AND MA HAVE COMMON FACTORS"}));

    // Internal OUT 2: the flag without the text; EVALMODE 1: no test at all.
    SERIESINFO.CFFLAG = 0;
    RUNKEYS.OUT = 2;
    CALCFX(N, x, f, 143, a);
    EXPECT_EQ(SERIESINFO.CFFLAG, 1);
    SERIESINFO.CFFLAG = 0;
    RUNKEYS.OUT = 1;
    SERIESINFO.EVALMODE = 1;
    CALCFX(N, x, f, 143, a);
    EXPECT_EQ(SERIESINFO.CFFLAG, 0);
    EXPECT_EQ(cap.listing().size(), 2u);
}

TEST(NerfaObjective, ShortSeasonalPeriodsUseTrueProducts) {
    // MQ 2 with Q 3 and a seasonal MA: the lag 2 of the seasonal factor meets
    // lag 2 of the regular one. numpy's dense value of the true product
    // (1 - 0.3B + 0.2B^2 - 0.1B^3)(1 - 0.5B^2) on the first 60 values of w.
    std::vector<double> w = nerfa_test::airline_w();
    w.resize(60);
    nerfa_test::set_model(0, 0, 3, 1, 2, w);
    const V10 x = search_vector({}, {}, {0.3, -0.2, 0.1}, {0.5});
    common::Vec<double, kMaxResiduals> a;
    double f = 0.0;
    CALCFX(4, x, f, 60 + 5, a);
    EXPECT_NEAR(MODELSPEC.MAF(2), -0.2 + 0.5, 1e-15);
    EXPECT_NEAR(MODELSPEC.MAF(5), -0.1 * 0.5, 1e-15);
    EXPECT_NEAR(f, 0.19546166572100124, 1e-9 * 0.19546166572100124);
}

TEST(NerfaObjective, SingularPreSampleMatrixGivesUpTheSeries) {
    test_support::TempFolder dir;
    nerfa_test::set_model(0, 0, 2, 0);
    RUNKEYS.TITLE = "MA2";
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_file(unit::console, "CONSOLE.TXT", false);
    // A cross-product matrix I + E'E has a determinant of at least 1, so only
    // an undefined one fails: an MA coefficient of 1e200 overflows the
    // pre-sample columns and the elimination turns them into NaN.
    MODELSPEC.INIT = 2;
    MODELSPEC.TH(1) = 0.0;
    MODELSPEC.TH(2) = 1e200;
    V10 x;
    common::Vec<double, kMaxResiduals> a;
    double f = 0.0;
    EXPECT_THROW(CALCFX(2, x, f, 133, a), AbandonSeries);
    common::units().close(unit::listing);
    common::units().close(unit::console);
    EXPECT_EQ(dir.read("LISTING.NRF"), "\n DETB ZERO OR NEGATIVE\n");
    EXPECT_EQ(dir.read("CONSOLE.TXT"), "      DETB ZERO OR NEGATIVE - SERIES GIVEN UP : MA2\n");
}

}  // namespace
}  // namespace nerfa
