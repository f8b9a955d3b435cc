// The identity of the estimator weights: the weights of the components add
// up to 1 at lag 0 and to 0 at every negative lag (the components add up to
// the series). Weights that break it give the series up; the reason names a
// cancelled unit root when the model's MA vanishes at one of the frequencies
// 2 pi k / MQ, frequency pi included.
//
// The cases are built by hand on the random walk (1 - B) x = theta(B) a with
// a trend-cycle (1 - B) p = (1 + B) b of variance Vp and a white irregular of
// variance Vu (variances in units of the innovation variance). With theta 1
// the weights, expanded by hand (F = 1/B):
//   trend-cycle  Vp (1 + B)(1 + F) / (1 - B) = Vp F + Vp (3 + B) / (1 - B):
//                lag -1: Vp, lag 0: 3 Vp, every lag j >= 1: 4 Vp;
//   irregular    Vu (1 - F): lag 0: Vu, lag -1: -Vu.
// Their sums: lag -1 Vp - Vu, lag 0 3 Vp + Vu, lags below -1: 0. The
// canonical decomposition Vp = Vu = 1/4 keeps the identity (sums 0, 1, and 1
// at positive lags, the weights of 1 / (1 - B)). Vp = 0.26, Vu = 0.22 keeps
// the sum 1 at lag 0 and breaks the identity only at lag -1 (sum 0.04).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/extraction/estimator_filters.hpp"
#include "nerfa/files/run_stop.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

const std::string kNotAddingUp = "THE ESTIMATOR WEIGHTS ARE DEGENERATE: THEY DO NOT ADD UP TO THE SERIES";
const std::string kCancelled = "THE ESTIMATOR WEIGHTS ARE DEGENERATE: AN MA ROOT OF THE MODEL CANCELS A UNIT ROOT";

// The component models of the random walk with MA 1 + theta1 B, in the form
// 1 + c1 B + ... of COMPMODELS.
void random_walk_components(double vp, double vu, double theta1) {
    reset_blocks();
    CompModels& c = COMPMODELS;
    c.PHIT(1) = 1.0, c.PHIT(2) = -1.0, c.NPHIT = 2;  // 1 - B
    c.PHITS(1) = 1.0, c.NPHITS = 1;                  // no stationary AR
    c.THT(1) = 1.0, c.THT(2) = 1.0, c.NTHT = 2;      // 1 + B
    c.PHIS(1) = 1.0, c.NPHIS = 1;                    // no seasonal component
    c.PHISS(1) = 1.0, c.NPHISS = 1;
    c.THS(1) = 1.0, c.NTHS = 1;
    c.PHIC(1) = 1.0, c.NPHIC = 1;                    // no transitory component
    c.PHICS(1) = 1.0, c.NPHICS = 1;
    c.THC(1) = 1.0, c.NTHC = 1;
    c.THTOT(1) = 1.0, c.NTHTOT = 1;
    if (theta1 != 0.0) c.THTOT(2) = theta1, c.NTHTOT = 2;
    c.PHTOT(1) = 1.0, c.PHTOT(2) = -1.0, c.NPHTOT = 2;
    SIGEXRESULTS.VART = vp;
    SIGEXRESULTS.IQUOT = 0;
    ESTSPECTRA.VIRR = vu;
    RUNKEYS.PG = 1;
    RUNKEYS.TITLE = "WEIGHTS";
}

double lag_sum(int lag) {
    const SigexResults& s = SIGEXRESULTS;
    const int k = kWeightLag0 + lag;
    return s.PSIEP(k) + s.PSIES(k) + s.PSIEC(k) + s.PSIUE(k);
}

// Derives the weights (listing to the scratch word, no plot files): the
// reason of the give-up on the console, or "" when the series goes on.
std::string derive(int MQ) {
    nerfa_test::Capture cap;
    try {
        derive_estimator_weights(ListingWord::from_key(3), MQ, 2);
    } catch (const AbandonSeries&) {
        const std::vector<std::string> con = cap.console();
        EXPECT_EQ(con.size(), 1u);
        const std::string tail = " - SERIES GIVEN UP : WEIGHTS";
        if (con.empty() || !con[0].ends_with(tail) || con[0].size() < 6 + tail.size()) return "?";
        const std::vector<std::string> l = cap.listing();
        const std::string reason = con[0].substr(6, con[0].size() - 6 - tail.size());
        EXPECT_NE(std::find(l.begin(), l.end(), " " + reason), l.end()) << "the listing names the reason";
        return reason;
    }
    return "";
}

TEST(NerfaWeightsIdentity, TheCanonicalRandomWalkDecompositionKeepsTheIdentity) {
    random_walk_components(0.25, 0.25, 0.0);
    ASSERT_EQ(derive(12), "");
    const SigexResults& s = SIGEXRESULTS;
    EXPECT_NEAR(s.PSIEP(kWeightLag0 - 1), 0.25, 1e-12);
    EXPECT_NEAR(s.PSIEP(kWeightLag0), 0.75, 1e-12);
    EXPECT_NEAR(s.PSIEP(kWeightLag0 + 5), 1.0, 1e-12);
    EXPECT_NEAR(s.PSIUE(kWeightLag0), 0.25, 1e-12);
    EXPECT_NEAR(s.PSIUE(kWeightLag0 - 1), -0.25, 1e-12);
    for (int lag = -550; lag <= -1; ++lag) EXPECT_NEAR(lag_sum(lag), 0.0, 1e-12) << lag;
    EXPECT_NEAR(lag_sum(0), 1.0, 1e-12);
}

TEST(NerfaWeightsIdentity, WeightsThatFailOnlyAtANegativeLagGiveTheSeriesUp) {
    random_walk_components(0.26, 0.22, 0.0);
    EXPECT_EQ(derive(12), kNotAddingUp);
    // The weights are those of the hand expansion: right at lag 0, wrong at lag -1 only.
    EXPECT_NEAR(lag_sum(0), 1.0, 1e-12);
    EXPECT_NEAR(lag_sum(-1), 0.04, 1e-12);
    for (int lag = -550; lag <= -2; ++lag) EXPECT_NEAR(lag_sum(lag), 0.0, 1e-12) << lag;
}

// Weights that do not add up (the variances of the case above) in a model
// whose MA is 1 + theta1 B: the MA 1 + 0.9999 B is 1e-4 at B = -1, frequency
// pi, a seasonal unit root of every even MQ (monthly: k = 6 of 2 pi k / 12;
// quarterly: k = 2 of 2 pi k / 4); at every other of those frequencies its
// modulus 2 |cos(w / 2)| is at least 2 cos(75 degrees) = 0.52. The MA
// 1 + 0.5 B vanishes at none of them.
TEST(NerfaWeightsIdentity, AnMAThatVanishesAtFrequencyPiNamesTheCancelledUnitRoot) {
    const struct { double theta1; int MQ; const std::string& reason; } cases[] = {
        {0.9999, 12, kCancelled},
        {0.9999, 4, kCancelled},
        {0.5, 12, kNotAddingUp},
        {0.5, 4, kNotAddingUp},
    };
    for (const auto& c : cases) {
        random_walk_components(0.26, 0.22, c.theta1);
        EXPECT_EQ(derive(c.MQ), c.reason) << c.theta1 << " " << c.MQ;
    }
}

}  // namespace
}  // namespace nerfa
