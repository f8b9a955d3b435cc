// The canonical decomposition of models whose transitory holds a small AR
// root (1 + aB with |a| well below 0.12), where a quotient of the spectrum by
// the whole AR cancels. Expected variances from
// tests/data/nerfa/small_ar_root_reference.py (mpmath, 60 digits: partial
// fractions in cos w, canonical minima over the whole band, MA factors from
// the roots of the Laurent polynomial), rounded to ten digits; the program
// lists them with five decimals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/decomposition/canonical_decomposition.hpp"
#include "tests/nerfa/decomposition/decomposition_model.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using nerfa_test::Decomposition;
using Poly = std::vector<double>;

using nerfa_test::seasonal_ma;
using nerfa_test::times;

constexpr double kAbsent = -1.0;  // the component is not in the model

struct Case {
    const char* label;
    Poly theta, phit, phis, phic;
    int d, bd;
    double irregular, trend, seasonal, transitory;  // the reference
};

Decomposition model_of(const Case& k, int noadmiss) {
    Decomposition m = Decomposition::of_factors(k.theta, k.phit, k.phis, k.phic, k.d, k.bd);
    m.noadmiss = noadmiss;
    return m;
}

std::vector<Case> admissible_cases() {
    const Poly air = times({1.0, -0.4}, seasonal_ma(-0.6));
    const Poly q2 = times({1.0, -0.4, 0.04}, seasonal_ma(-0.6));
    const double r = 0.94387431268169349;  // 0.5^(1/12), the root of 1 - 0.5 B^12 at frequency 0
    Poly sar_rest(12);                      // (1 - 0.5 B^12) / (1 - r B)
    for (int k = 0; k < 12; ++k) sar_rest[static_cast<std::size_t>(k)] = std::pow(r, k);
    return {
        {"(1,0,0)(0,0,1) a=0.02", seasonal_ma(-0.6), {1.0}, {1.0}, {1.0, 0.02}, 0, 0,  //
         0.1537870050, kAbsent, kAbsent, 0.6568906867},
        {"(1,0,2)(0,0,1) a=-0.03", q2, {1.0}, {1.0}, {1.0, -0.03}, 0, 0,  //
         0.0696524604, kAbsent, kAbsent, 0.8401163886},
        {"(1,1,1)(0,0,1) a=0.01", air, {1.0, -1.0}, {1.0}, {1.0, 0.01}, 1, 0,  //
         0.0775754222, 0.0141162631, kAbsent, 0.6300668328},
        {"(1,1,1)(0,0,1) a=0.1", air, {1.0, -1.0}, {1.0}, {1.0, 0.1}, 1, 0,  //
         0.0700143992, 0.0119008264, kAbsent, 0.6954939735},
        {"(1,1,2)(0,0,1) a=0.04", q2, {1.0, -1.0}, {1.0}, {1.0, 0.04}, 1, 0,  //
         0.0572612868, 0.0151479290, kAbsent, 0.7144815771},
        // Two small real roots, 0.06 and -0.03, and 0.08 and 0.02.
        {"(2,0,1)(0,0,1)", air, {1.0}, {1.0}, {1.0, -0.03, -0.0018}, 0, 0,  //
         0.0614458175, kAbsent, kAbsent, 0.8586380204},
        {"(2,1,2)(0,0,1)", q2, {1.0, -1.0}, {1.0}, {1.0, -0.1, 0.0016}, 1, 0,  //
         0.0620124390, 0.0201554330, kAbsent, 0.6564087064},
        // A seasonal difference: the trend-cycle (1 - B)^2, the seasonal
        // 1 + B + ... + B^11.
        {"(1,1,1)(0,1,1) a=0.03", air, {1.0, -2.0, 1.0}, Poly(12, 1.0), {1.0, 0.03}, 1, 1,  //
         0.3037105652, 0.0544192504, 0.0403304369, 0.0069594124},
        // A seasonal AR 1 - 0.5 B^12: its root at frequency 0 to the
        // trend-cycle, the other eleven to the seasonal.
        {"(1,1,1)(1,0,1) a=0.03", times({1.0, -0.4}, seasonal_ma(-0.2)), {1.0, -1.0 - r, r}, sar_rest,
         {1.0, 0.03}, 1, 0,  //
         0.3135625995, 0.0449035274, 0.1306749045, 0.0046396083},
    };
}

TEST(NerfaSmallArRootSplit, ModelsWithASmallTransitoryRootAreDecomposedToTheReference) {
    // With NOADMISS 0 and 1 alike: decomposed, not approximated. Before, the
    // models without seasonal AR or difference and |a| <= 0.1 were refused
    // as a spectrum that cannot be divided accurately.
    for (const Case& k : admissible_cases()) {
        for (const int noadmiss : {0, 1}) {
            SCOPED_TRACE(testing::Message() << k.label << " NOADMISS " << noadmiss);
            reset_blocks();
            nerfa_test::Capture cap;
            Decomposition m = model_of(k, noadmiss);
            ASSERT_EQ(m.run(), 0);
            EXPECT_EQ(m.noadmiss, noadmiss);
            const auto lines = cap.listing();
            for (const std::string& l : lines) {
                EXPECT_EQ(l.find("APPROXIMATED"), std::string::npos) << l;
                EXPECT_EQ(l.find("DIVIDED ACCURATELY"), std::string::npos) << l;
            }
            EXPECT_NEAR(ESTSPECTRA.VIRR, k.irregular, 2e-6);
            // An absent component keeps the variance 0.
            EXPECT_NEAR(m.vart, k.trend == kAbsent ? 0.0 : k.trend, 2e-6);
            EXPECT_NEAR(m.vars, k.seasonal == kAbsent ? 0.0 : k.seasonal, 2e-6);
            EXPECT_NEAR(m.varc, k.transitory, 2e-6);
            EXPECT_EQ(m.dmsg.trimmed(), "OK");
        }
    }
}

TEST(NerfaSmallArRootSplit, AModelWithoutAdmissibleDecompositionIsRefusedForItsNegativeIrregular) {
    // The reference irregular variances are far below 0: -85.274433 for
    // (1 - B)(1 + 0.0102 B) x = (1 + 0.609 B^12) a (numpy on 2e6 frequencies
    // agrees: -85.27444) and -0.331570 for (1 + 0.03 B)(1 - B)(1 - 0.5 B^12)
    // x = (1 - 0.4 B)(1 - 0.6 B^12) a. The listing says why; NOADMISS 1
    // approximates the model for that reason.
    const double r = 0.94387431268169349;
    Poly sar_rest(12);
    for (int k = 0; k < 12; ++k) sar_rest[static_cast<std::size_t>(k)] = std::pow(r, k);
    const Case cases[] = {
        {"(1,1,0)(0,0,1) a=0.0102", seasonal_ma(0.609), {1.0, -1.0}, {1.0}, {1.0, 0.0102}, 1, 0,  //
         -85.2744333347, 0, 0, 0},
        {"(1,1,1)(1,0,1) a=0.03", times({1.0, -0.4}, seasonal_ma(-0.6)), {1.0, -1.0 - r, r}, sar_rest,
         {1.0, 0.03}, 1, 0, -0.3315700233, 0, 0, 0},
    };
    struct Outcome {
        int noadmiss, result, noadmiss_after;
    };
    for (const Case& k : cases) {
        for (const Outcome o : {Outcome{0, 1, 0}, Outcome{1, 0, 3}}) {
            SCOPED_TRACE(testing::Message() << k.label << " NOADMISS " << o.noadmiss);
            reset_blocks();
            nerfa_test::Capture cap;
            Decomposition m = model_of(k, o.noadmiss);
            m.out = 0;  // the reduced listing: the banners of the refusal and of the approximation
            EXPECT_EQ(m.run(), o.result);
            EXPECT_EQ(m.noadmiss, o.noadmiss_after);
            const auto lines = cap.listing();
            auto has = [&](const char* text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
            EXPECT_TRUE(has(" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"));
            EXPECT_EQ(has("            THE MODEL IS APPROXIMATED"), o.noadmiss == 1);
            EXPECT_FALSE(
                has(" THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY: AN AR ROOT OF THE MODEL IS NEAR 0"));
            EXPECT_NEAR(ESTSPECTRA.VIRR, k.irregular, 1e-4);
        }
    }
}

}  // namespace
}  // namespace nerfa

namespace nerfa {
namespace {

TEST(NerfaSmallArRootSplit, TheHarmonicListingShowsTheSplitAroundTheTransitory) {
    // (1 + 0.01B)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) a on the full listing
    // with HAR 1: the division by the trend-cycle denominator alone and the
    // partial fractions over it and the transitory's. The first numerator is
    // the trend-cycle's: the spectrum's value at frequency 0 over that of
    // |1 + 0.01B|^2, theta(1)^2 / (1 + a)^2 = 0.0576 / 1.0201 = 0.05646 (by
    // hand), F11.4.
    reset_blocks();
    nerfa_test::Capture cap;
    Decomposition m;
    m.thtot = {1.0, -0.4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.6, 0.24};
    m.phit = {1.0, -1.0};
    m.phis = {1.0};
    m.phic = {1.0, 0.01};
    m.phisa = {1.0, -0.99, -0.01};
    m.nphtot = 3;
    m.mq = 12;
    m.bd = 0;
    m.d = 1;
    m.out = 1;
    m.har = 1;
    ASSERT_EQ(m.run(), 0);
    const auto lines = cap.listing();
    const auto at = std::find(lines.begin(), lines.end(), " PARTIAL FRACTIONS: R/(O C) = U/O + V/C, O = T S");
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(*(at + 1), " FIRST NUMERATOR");
    EXPECT_EQ(*(at + 2), "     0.0565");
    EXPECT_NE(std::find(lines.begin(), lines.end(), " QT(X) QUOTIENT"), lines.end());
}

}  // namespace
}  // namespace nerfa
