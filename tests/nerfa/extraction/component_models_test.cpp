// The component AR polynomials of a model. Expected values by hand: the
// differences (1 - B)^k and U(B) = 1 + ... + B^(s-1), the seasonal factor
// 1 + c B^s = (1 - rB)(1 + rB + ... + r^(s-1) B^(s-1)) with r = (-c)^(1/s)
// (0.5^(1/4) = 0.8408964152537145).
#include "nerfa/extraction/component_models.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

struct Model {
    int P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, MQ = 12;
    std::vector<double> phip{1.0}, bphip{1.0}, thetap{1.0, -0.5}, bthetap;
    // The roots of the regular AR are not computed from phip: a test with P above 0 has to set
    // them itself, in agreement with phip.
    common::Vec<double, 64> im, re, mod, arg;
    common::Vec<double, 40> a, b, c, d;

    DecomposedModel get() {
        // The length depends on BQ and MQ, so the seasonal MA is built only here, after a test has
        // set them: MQ = 12 gives 13 coefficients with -0.7 last, BQ = 0 gives the single 1. Once
        // built it is kept, so changing BQ or MQ after the first get() has no effect on it.
        if (bthetap.empty()) {
            bthetap.assign(static_cast<std::size_t>(BQ * MQ + 1), 0.0);
            bthetap[0] = 1.0;
            if (BQ == 1) bthetap.back() = -0.7;
        }
        fill(a, phip), fill(b, bphip), fill(c, thetap), fill(d, bthetap);
        return DecomposedModel{P, D, Q, BP, BD, BQ, MQ, a, b, c, d, im, re, mod, arg};
    }
    // Moves 0-based coefficients to 1-based places and clears the rest. The length of x is not
    // checked: it must not exceed 40.
    static void fill(common::Vec<double, 40>& v, const std::vector<double>& x) {
        v.fill(0.0);
        for (std::size_t i = 0; i < x.size(); ++i) v(static_cast<int>(i) + 1) = x[i];
    }
};

template <class V>
void expect_poly(const V& v, int n, const std::vector<double>& want, const char* what) {
    // A wrong length ends only this helper, before want is read past its end; the calling test
    // carries on.
    ASSERT_EQ(n, static_cast<int>(want.size())) << what;
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(v(k), want[static_cast<std::size_t>(k) - 1], 1e-12) << what << " " << k;
}

// The results land in the global COMPMODELS, so each derivation starts from reset blocks. RMOD =
// 0.5 is the modulus that the root 0.6 of a later test has to reach.
void set_keys() {
    reset_blocks();
    RUNKEYS.EPSPHI = 2.0;
    RUNKEYS.RMOD = 0.5;
}

TEST(NerfaComponentModels, AirlineModelOfPeriodTwelve) {
    set_keys();
    nerfa_test::Capture cap;
    Model m;
    EXPECT_EQ(derive_component_models(m.get(), ListingWord::from_key(1)), 14);
    const CompModels& c = COMPMODELS;
    expect_poly(c.PHITNS, c.NPHITNS, {1.0, -2.0, 1.0}, "trend-cycle non-stationary");
    expect_poly(c.PHISNS, c.NPHISNS, std::vector<double>(12, 1.0), "seasonal non-stationary");
    for (int n : {c.NPHITS, c.NPHISS, c.NPHICS, c.NPHICNS, c.NPHIC, c.NPHISAS}) EXPECT_EQ(n, 1);
    // (1 - B)(1 - B^12) = 1 - B - B^12 + B^13: 14 coefficients, the non-zero ones at places 1, 2,
    // 13 and 14.
    EXPECT_EQ(c.NPHTOT, 14);
    EXPECT_NEAR(c.PHTOT(2), -1.0, 1e-15);
    EXPECT_NEAR(c.PHTOT(13), -1.0, 1e-15);
    EXPECT_NEAR(c.PHTOT(14), 1.0, 1e-15);
    EXPECT_EQ(c.NTHTOT, 14);
    // The coefficient of B^13 in the MA product: -0.5 x -0.7 = 0.35.
    EXPECT_NEAR(c.THTOT(14), 0.35, 1e-15);
    expect_poly(c.PHISA, c.NPHISA, {1.0, -2.0, 1.0}, "SA AR");
    // The reduced listing shows nothing of this stage.
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaComponentModels, TheSeasonalARFactorIsSharedByItsRealRoot) {
    const double r = 0.8408964152537145;
    struct Case {
        double c;
        std::vector<double> trend_s, trend_ns, seas_s, seas_ns;
    };
    const std::vector<Case> cases = {
        // 1 - 0.5 B^4: r = 0.5^(1/4), both factors stationary.
        {-0.5, {1.0, -r}, {1.0, -1.0}, {1.0, r, r * r, r * r * r}, {1.0}},
        // 1 - B^4: r = 1, both factors non-stationary.
        {-1.0, {1.0}, {1.0, -2.0, 1.0}, {1.0}, {1.0, 1.0, 1.0, 1.0}},
        // 1 + 0.3 B^4 has no real fourth root of -c: the whole factor is
        // seasonal and stationary (no NaN anywhere).
        {0.3, {1.0}, {1.0, -1.0}, {1.0, 0.0, 0.0, 0.0, 0.3}, {1.0}},
    };
    for (const Case& k : cases) {
        set_keys();
        Model m;
        m.MQ = 4, m.BP = 1, m.BD = 0, m.BQ = 0;
        m.bphip = {1.0, 0.0, 0.0, 0.0, k.c};
        const int n = derive_component_models(m.get(), ListingWord::from_key(3));
        const CompModels& c = COMPMODELS;
        expect_poly(c.PHITS, c.NPHITS, k.trend_s, "trend-cycle stationary");
        expect_poly(c.PHITNS, c.NPHITNS, k.trend_ns, "trend-cycle non-stationary");
        expect_poly(c.PHISS, c.NPHISS, k.seas_s, "seasonal stationary");
        expect_poly(c.PHISNS, c.NPHISNS, k.seas_ns, "seasonal non-stationary");
        // Degree 4 from the seasonal AR and 1 from the regular difference, plus the constant term.
        EXPECT_EQ(n, 4 + 1 + 1);
        EXPECT_EQ(c.NPHTOT, n) << k.c;
        for (int i = 1; i <= c.NPHTOT; ++i) EXPECT_TRUE(std::isfinite(c.PHTOT(i)));
    }
}

TEST(NerfaComponentModels, RegularARRootsGoThroughTheAllocation) {
    // 1 - 0.6 B: a positive real root of modulus at least RMOD is trend-cycle stationary.
    set_keys();
    Model m;
    m.P = 1;
    m.phip = {1.0, -0.6};
    m.re(1) = 0.6, m.mod(1) = 0.6;
    derive_component_models(m.get(), ListingWord::from_key(1));
    expect_poly(COMPMODELS.PHITS, COMPMODELS.NPHITS, {1.0, -0.6}, "trend-cycle stationary");
    expect_poly(COMPMODELS.PHISAS, COMPMODELS.NPHISAS, {1.0, -0.6}, "SA stationary");
    // Degrees 1 + 1 + 12 from the AR root and the two differences, plus the constant term.
    EXPECT_EQ(COMPMODELS.NPHTOT, 15);
}

TEST(NerfaComponentModels, TwoSeasonalDifferencesWithASeasonalARWarnAndPassTheExpectedLength) {
    set_keys();
    nerfa_test::Capture cap;
    Model m;
    m.MQ = 4, m.BP = 1, m.BD = 2, m.BQ = 0;
    m.bphip = {1.0, 0.0, 0.0, 0.0, -0.5};
    // The returned length, 14, is the one the orders imply; the product really built has only 11
    // coefficients, short by the degree 3 of V.
    EXPECT_EQ(derive_component_models(m.get(), ListingWord::from_key(1)), 3 * 4 + 1 + 1);
    EXPECT_EQ(COMPMODELS.NPHISNS, 7);  // U(B) twice
    EXPECT_EQ(COMPMODELS.NPHISS, 1);   // V is left out
    EXPECT_EQ(COMPMODELS.NPHTOT, 11);
    EXPECT_EQ(cap.listing(), std::vector<std::string>{" WARNING: DIMENSION PROBLEM"});
}

TEST(NerfaComponentModels, AModelBeyondThePolynomialCapacitiesIsRefused) {
    set_keys();
    nerfa_test::Capture cap;
    Model m;
    m.MQ = 52;  // weekly: U(B) alone has 52 coefficients
    // Without this, get() would build 53 seasonal MA coefficients for arrays of 40.
    m.BQ = 0;
    EXPECT_FALSE(components_fit(m.get()));
    EXPECT_EQ(cap.listing().back(), " THE MODEL IS TOO LARGE FOR THE DECOMPOSITION: CHECK MEMORY CONSTRAINTS");
    Model ok;
    EXPECT_TRUE(components_fit(ok.get()));
}

}  // namespace
}  // namespace nerfa
