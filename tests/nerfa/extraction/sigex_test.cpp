// SIGEX on the airline models of tests/data/nerfa/extraction_reference.py:
// the estimates against the numpy reference (the two-sided filter on the
// series with 3000 exact forecasts and backcasts), the entry rules, a model
// without series, a model without seasonal component, the approximation
// path and the summary of a listing without banners (records from their
// field layout).
#include "nerfa/extraction/sigex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/extraction/approximation_service.hpp"
#include "nerfa/extraction/estimator_filters.hpp"
#include "nerfa/files/run_stop.hpp"
#include "tests/nerfa/extraction/extraction_reference.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Vec = common::Vec<double, 700>;

// What the stand-in of AUTOCOMP saw.
struct AutocompCall {
    int calls = 0;
    double vart = 0, virr = 0, trend1 = 0;
    int noserie = -1, plot = -1, list = -1;
} seen;

void autocomp_spy(VecRef<const double>, VecRef<const double>, VecRef<const double> TREND, VecRef<double>,
                  VecRef<const double>, VecRef<const double>, VecRef<double>, VecRef<const double>, VecRef<double>,
                  VecRef<const double>, double, double VART, double, double, double, VecRef<const double>, int,
                  VecRef<const double>, int, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                  VecRef<const double>, int, double VIRR, int PLOT, int LIST, int, const Title80&, int NOSERIE,
                  double, int, int) {
    ++seen.calls;
    seen.vart = VART;
    seen.virr = VIRR;
    seen.trend1 = TREND(1);
    seen.noserie = NOSERIE;
    seen.plot = PLOT;
    seen.list = LIST;
}

// What the stand-in of APPROXIMATE saw; it changes the regular MA order and
// its own TYPE word.
int approximations = 0;
int approximate_spy(int&, int& Q, int&, int&, int&, int&, VecRef<const double>, VecRef<const double>, int& L, int&,
                    int& NOADMISS, int&, int& TYPE, VecRef<double>, VecRef<double>, VecRef<double>, int, char& STATE) {
    ++approximations;
    Q = 2;
    L = -1;
    NOADMISS = 2;
    TYPE = 1;
    STATE = 'C';
    return 1;
}

struct Call {
    Vec x, y, xorig, res;
    common::Vec<double, 60> fw;
    int lam = 0, P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, MQ = 12;
    common::Vec<double, 40> phip, bphip, thetap, bthetap;
    common::Vec<double, 64> im, re, mod, arg;
    int fh = 2, noserie = 0, init = 2, imean = 0, smtr = 0;
    common::Vec<double, 3> th, bth;
    char state = 'A';

    int run() {
        return SIGEX(x, y, xorig, res, fw, lam, P, D, Q, BP, BD, BQ, MQ, phip, bphip, thetap, bthetap, 0.0, 0.0, 1.5,
                     im, re, mod, arg, fh, noserie, init, imean, th, bth, smtr, state);
    }
};

// The airline model (1 - 0.5B)(1 + bs B^s) on the reference series of period s.
Call airline(const char* label, int s, double bs, int out_key) {
    reset_blocks();
    seen = AutocompCall{};
    approximations = 0;
    set_analysis_services({autocomp_spy, nullptr, nullptr, nullptr, nullptr});
    set_approximate_routine(approximate_spy);
    const nerfa_test::Arrays r = nerfa_test::extraction_reference(label);
    Call c;
    nerfa_test::load(c.x, r.at("x"));
    nerfa_test::load(c.y, r.at("y"));
    nerfa_test::load(c.fw, r.at("o"));
    c.MQ = s;
    c.phip(1) = c.bphip(1) = c.thetap(1) = c.bthetap(1) = 1.0;
    c.thetap(2) = -0.5;
    c.bthetap(s + 1) = bs;
    c.th(1) = 0.5;
    c.bth(1) = -bs;
    SERIESINFO.NZ = static_cast<int>(r.at("x").size()) - 40;
    SERIESINFO.MQ = s;
    RUNKEYS.OUT = ListingWord::from_key(out_key).word();
    RUNKEYS.PG = 1;
    RUNKEYS.EPSPHI = 2.0;
    RUNKEYS.RMOD = 0.5;
    RUNKEYS.SQG = 1;
    RUNKEYS.NOADMISS = 1;
    RUNKEYS.RSE = 0.037;
    RUNKEYS.NRES = 47;
    return c;
}

class NerfaSigex : public ::testing::Test {
protected:
    void TearDown() override {
        set_analysis_services({});
        set_approximate_routine(nullptr);
    }
};

TEST_F(NerfaSigex, AirlineEstimatesAndTheEntryRules) {
    nerfa_test::Capture cap;
    Call c = airline("monthly", 12, -0.7, 3);
    c.fh = 30;
    SIGEXRESULTS.TREND(100) = 9.0;  // left over from an earlier series
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(c.fh, 24);
    EXPECT_EQ(c.state, 'Z');
    const nerfa_test::Arrays r = nerfa_test::extraction_reference("monthly");
    const SigexResults& s = SIGEXRESULTS;
    const std::vector<double>& ts = r.at("t");
    for (std::size_t i = 0; i < ts.size(); ++i) {
        const int t = static_cast<int>(ts[i]);
        EXPECT_NEAR(s.TREND(t), r.at("trend")[i], 1e-7) << t;
        EXPECT_NEAR(s.SEASONAL(t), r.at("seasonal")[i], 1e-7) << t;
    }
    for (int t = 1; t <= 60; ++t) {
        EXPECT_NEAR(s.SA(t), c.x(t) - s.SEASONAL(t), 1e-15);
        EXPECT_NEAR(s.IRREG(t) + s.TREND(t) + s.SEASONAL(t), c.x(t), 1e-12);
    }
    for (int t = 61; t <= 84; ++t) {
        EXPECT_EQ(s.IRREG(t), 0.0);
        EXPECT_NEAR(s.SA(t), c.x(t) - s.SEASONAL(t), 1e-15);
    }
    EXPECT_EQ(s.TREND(100), 0.0);
    EXPECT_NEAR(s.VART, r.at("vart")[0], 1e-7);
    // The weights: the sum rule holds, so the check would not warn.
    EXPECT_NEAR(weight_check_sum(24), 0.0, 1e-8);
    EXPECT_NEAR(s.PSIEA(kWeightLag0), 1.0 - s.PSIES(kWeightLag0), 1e-12);
    // The diagnostics received the estimates; OUT 3 passes the plot switch
    // PG and the listing switch 3.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.trend1, s.TREND(1));
    EXPECT_EQ(seen.virr, ESTSPECTRA.VIRR);
    EXPECT_EQ(seen.plot, 1);
    EXPECT_EQ(seen.list, 3);
    // With OUT 3 neither the second part's polynomials nor the weights are listed.
    for (const auto& l : cap.listing())
        for (const char* own : {"SECOND PART", "NUMERATOR OF THE MODEL", "TOTAL DENOMINATOR", "MOVING AVERAGE",
                                "DERIVATION OF THE FILTERS", "DETERMINISTIC COMPONENT"})
            EXPECT_EQ(l.find(own), std::string::npos) << l;
}

TEST_F(NerfaSigex, AModelWithoutSeriesHasUnitVarianceAndNoEstimates) {
    Call c = airline("quarterly", 4, -0.7, 1);
    c.noserie = 1;
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(RUNKEYS.RSE, 1.0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.noserie, 1);
    EXPECT_EQ(seen.plot, 1);  // OUT 1: no plot files of the diagnostics
    EXPECT_EQ(seen.list, 0);
    for (int t = 1; t <= 60; ++t) EXPECT_EQ(SIGEXRESULTS.TREND(t), 0.0);
    EXPECT_NE(SIGEXRESULTS.PSIEP(kWeightLag0), 0.0);
}

TEST_F(NerfaSigex, WithoutSeasonalAndTransitoryOnlyTrendAndIrregularRemain) {
    // (1 - B) x = (1 - 0.5 B) a of period 12.
    Call c = airline("monthly", 12, 0.0, 3);
    c.BD = 0, c.BQ = 0;
    c.bthetap(13) = 0.0;
    ASSERT_EQ(c.run(), 0);
    const SigexResults& s = SIGEXRESULTS;
    for (int k = 1; k <= 2 * kWeightHalf + 1; ++k) {
        EXPECT_EQ(s.PSIES(k), 0.0);
        EXPECT_EQ(s.PSIEC(k), 0.0);
        EXPECT_EQ(s.PSIEA(k), s.PSIEP(k) + s.PSIUE(k));
    }
    for (int t = 1; t <= 62; ++t) {
        EXPECT_EQ(s.SEASONAL(t), 0.0);
        if (t <= 60) {
            EXPECT_EQ(s.SA(t), c.x(t));
        }
    }
    // One-step weights of (1 - 0.5B)/(1 - B): 1 at lag 0, 0.5 beyond (hand calculation).
    EXPECT_NEAR(s.PSIEP(kWeightLag0) + s.PSIUE(kWeightLag0), 1.0, 1e-10);
    EXPECT_NEAR(s.PSIEP(kWeightLag0 + 3) + s.PSIUE(kWeightLag0 + 3), 0.5, 1e-10);
}

TEST_F(NerfaSigex, AnInadmissibleModelIsApproximatedAndTheFirstModelIsKept) {
    // (1 - 0.4B)(1 + 0.3B^12) has no admissible decomposition.
    nerfa_test::Capture cap;
    Call c = airline("monthly", 12, 0.3, 2);
    c.thetap(2) = -0.4;
    c.fh = 8;
    MODELSPEC.TYPE = 0;
    ASSERT_EQ(c.run(), 1);
    EXPECT_EQ(approximations, 1);
    EXPECT_EQ(c.Q, 2);
    EXPECT_EQ(c.state, 'C');
    EXPECT_EQ(MODELSPEC.TYPE, 0);
    EXPECT_EQ(OUTCTL.APPROXFLAG, 1);
    EXPECT_EQ(OUTCTL.VABEFORE, 0.037);  // sigma, not its square
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(APPROXSAVE.SAVEDFC(i), c.x(60 + i)) << i;
    EXPECT_EQ(APPROXSAVE.SAVEDFC(25), 0.0);
    EXPECT_EQ(seen.calls, 0);
    std::vector<std::string> l = cap.listing();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3], "  THE MODEL HAS NO ADMISSIBLE DECOMPOSITION");
    EXPECT_EQ(l[l.size() - 2], "  MODEL CHANGED TO :");
    EXPECT_EQ(l[l.size() - 1], "  ( 0,  1,  2, )    ( 0,  1,  1 )");

    // A second approximation of the same series keeps what the first saved.
    c.Q = 1, c.state = 'A';
    RUNKEYS.NOADMISS = 1;
    RUNKEYS.RSE = 0.5;
    c.x(61) = 99.0;
    ASSERT_EQ(c.run(), 1);
    EXPECT_EQ(approximations, 2);
    EXPECT_EQ(OUTCTL.VABEFORE, 0.037);
    EXPECT_NE(APPROXSAVE.SAVEDFC(1), 99.0);
}

TEST_F(NerfaSigex, TheApproximationPrintsNothingOnAFullListing) {
    nerfa_test::Capture cap;
    Call c = airline("monthly", 12, 0.3, 0);
    c.thetap(2) = -0.4;
    ASSERT_EQ(c.run(), 1);
    const std::vector<std::string> l = cap.listing();
    EXPECT_EQ(std::count(l.begin(), l.end(), "  MODEL CHANGED TO :"), 0);
    EXPECT_EQ(std::count(l.begin(), l.end(), " SECOND PART:"), 1);
}

TEST_F(NerfaSigex, AListingWithoutBannersSummarisesTheDecomposition) {
    nerfa_test::Capture cap;
    Call c = airline("monthly", 12, -0.7, 2);
    ASSERT_EQ(c.run(), 0);
    std::vector<std::string> l = cap.listing();
    for (auto& s : l)
        while (!s.empty() && s.back() == ' ') s.pop_back();
    const auto at = std::find(l.begin(), l.end(), "  DECOMPOSITION");
    ASSERT_NE(at, l.end());
    const std::vector<std::string> want = {
        "  DECOMPOSITION",
        "  -------------",
        "      THE MODEL HAS AN ADMISSIBLE DECOMPOSITION",
        "      COMPONENTS    STATIONARY    NON-STATIONARY",
        "      ----------    ----------    --------------",
        "      TREND-CYC                        YES",
        "       SEASONAL                        YES",
        "      IRREGULAR       YES",
        "      DERIVATION OF THE COMPONENT MODELS :  OK",
    };
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(*(at + static_cast<long>(i)), want[i]) << i;
    EXPECT_NE(std::find(l.begin(), l.end(), "      DERIVATION OF THE FILTERS :  OK"), l.end());
}

TEST_F(NerfaSigex, AfterAnApproximationTheComponentForecastsAddUpToTheSeriesForecasts) {
    // NOADMISS 2: the trend-cycle and seasonal forecasts are scaled to add up
    // to X(t); a period whose components add up to 0 is left alone.
    Call c = airline("monthly", 12, -0.7, 3);
    c.fh = 6;
    RUNKEYS.NOADMISS = 2;
    c.x(63) = 0.0;  // the forecast of period 63 is 0: the components give its scale
    ASSERT_EQ(c.run(), 0);
    const SigexResults& s = SIGEXRESULTS;
    for (int t = 61; t <= 66; ++t) {
        if (t == 63) continue;
        EXPECT_NEAR(s.TREND(t) + s.SEASONAL(t) + s.TRANS(t), c.x(t), 1e-12) << t;
        EXPECT_NEAR(s.SA(t), c.x(t) - s.SEASONAL(t), 1e-12) << t;
    }
    // Without the approximation the forecasts are the filters' own.
    Call d = airline("monthly", 12, -0.7, 3);
    d.fh = 6;
    d.x(63) = 0.0;
    ASSERT_EQ(d.run(), 0);
    EXPECT_GT(std::abs(SIGEXRESULTS.TREND(61) + SIGEXRESULTS.SEASONAL(61) - d.x(61)), 1e-6);
}

TEST_F(NerfaSigex, TheCheckOfTheWeightsListsTheEffectsFromZevroAndLeavesTheModelsAsStored) {
    nerfa_test::Capture cap;
    Call c = airline("quarterly", 4, -0.7, 1);
    SERIESINFO.NOUTR = 1;
    SERIESINFO.NPAREG = 1;
    ZEVROEFFECTS.REGFLAG[1] = 1;
    ZEVROEFFECTS.REGFLAG[5] = 1;
    ASSERT_EQ(c.run(), 0);
    std::vector<std::string> l = cap.listing();
    const auto at = std::find(l.begin(), l.end(), "  DETERMINISTIC COMPONENT FROM ZEVRO");
    ASSERT_NE(at, l.end());
    const std::vector<std::string> want = {"  DETERMINISTIC COMPONENT FROM ZEVRO",
                                           "  ----------------------------------",
                                           "      LS (TREND-CYCLE)",
                                           "      REGRESSION VARIABLE",
                                           "        TREND-CYCLE REGRESSION EFFECT",
                                           "        TRANSITORY REGRESSION EFFECT"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(*(at + static_cast<long>(i)), want[i]) << i;
    // The weight stage works on copies in the backshift form: every
    // polynomial and count of COMPMODELS is as the component stage left it.
    const CompModels before = COMPMODELS;
    derive_estimator_weights(ListingWord::from_key(3), 4, SIGEXRESULTS.NPHTOTN);
    EXPECT_EQ(std::memcmp(&before, &COMPMODELS, sizeof(CompModels)), 0);
}

// The model (0,2,2)(0,1,1) with the regular MA 1 - 0.0099 B - 0.99 B^2 (a
// short series' approximated model): its root at B = 1.00005 nearly cancels
// the trend-cycle's (1 - B)^3: the partial fractions of the estimators cannot
// separate the two and the weights no longer add up (they must give 1 at
// lag 0 and 0 at every negative lag, whatever the model). The series is given
// up with the reason on the listing and on the console; the same model with
// the MA 1 - 0.5 B - 0.3 B^2 (roots 1.17 and -2.84) is decomposed.
TEST_F(NerfaSigex, AnMARootOnAUnitRootOfTheTrendCycleGivesTheSeriesUp) {
    struct Case {
        double th1, th2;
        bool given_up;
    };
    const std::string reason = "THE ESTIMATOR WEIGHTS ARE DEGENERATE: AN MA ROOT OF THE MODEL CANCELS A UNIT ROOT";
    for (const Case k : {Case{0.0099, 0.99, true}, Case{0.5, 0.3, false}}) {
        SCOPED_TRACE(k.th2);
        nerfa_test::Capture cap;
        Call c = airline("monthly", 12, -0.7, 3);
        RUNKEYS.TITLE = "NEAR UNIT";
        c.D = 2;
        c.Q = 2;
        c.thetap(2) = -k.th1;
        c.thetap(3) = -k.th2;
        c.th(1) = k.th1;
        c.th(2) = k.th2;
        if (k.given_up) {
            EXPECT_THROW(c.run(), AbandonSeries);
            const std::vector<std::string> l = cap.listing();
            EXPECT_NE(std::find(l.begin(), l.end(), " " + reason), l.end());
            EXPECT_EQ(cap.console(), std::vector<std::string>{"      " + reason + " - SERIES GIVEN UP : NEAR UNIT"});
        } else {
            EXPECT_EQ(c.run(), 0);
            EXPECT_NEAR(SIGEXRESULTS.PSIEP(kWeightLag0) + SIGEXRESULTS.PSIES(kWeightLag0) +
                            SIGEXRESULTS.PSIEC(kWeightLag0) + SIGEXRESULTS.PSIUE(kWeightLag0),
                        1.0, 1e-9);
        }
    }
}

TEST_F(NerfaSigex, ATransitoryARRootGivesAFourthEstimatorAndTheWeightsStillAddUp) {
    // (1 + 0.3B)(1 - B)(1 - B^12) x = (1 - 0.5B)(1 - 0.7B^12) a: the root
    // -0.3 is transitory. The four estimators add up to 0 at negative lags,
    // 1 at lag 0 and the model's psi weights beyond (power series of
    // theta/phi summed here).
    Call c = airline("monthly", 12, -0.7, 3);
    c.P = 1;
    c.phip(2) = 0.3;
    c.re(1) = -0.3, c.mod(1) = 0.3, c.arg(1) = 180.0;
    ASSERT_EQ(c.run(), 0);
    const SigexResults& s = SIGEXRESULTS;
    ASSERT_EQ(COMPMODELS.NPHIC, 2);
    EXPECT_NEAR(COMPMODELS.PHIC(2), 0.3, 1e-15);
    std::vector<double> psi(30, 0.0);
    const double ar[] = {1.0, 0.3}, d1[] = {1.0, -1.0};
    std::vector<double> p = {1.0};
    auto times = [](const std::vector<double>& a, const double* b, int nb, int lag) {
        std::vector<double> out(a.size() + static_cast<std::size_t>(lag * (nb - 1)), 0.0);
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int j = 0; j < nb; ++j) out[i + static_cast<std::size_t>(lag * j)] += a[i] * b[j];
        return out;
    };
    p = times(times(times(p, ar, 2, 1), d1, 2, 1), d1, 2, 12);
    const double m1[] = {1.0, -0.5}, m12[] = {1.0, -0.7};
    const std::vector<double> q = times(times({1.0}, m1, 2, 1), m12, 2, 12);
    for (std::size_t k = 0; k < psi.size(); ++k) {
        double v = k < q.size() ? q[k] : 0.0;
        for (std::size_t i = 1; i < p.size() && i <= k; ++i) v -= p[i] * psi[k - i];
        psi[k] = v;
    }
    for (int j = -24; j <= 24; ++j) {
        const int k = kWeightLag0 + j;
        const double sum = s.PSIEP(k) + s.PSIES(k) + s.PSIEC(k) + s.PSIUE(k);
        EXPECT_NEAR(sum, j < 0 ? 0.0 : psi[static_cast<std::size_t>(j)], 1e-8) << j;
        EXPECT_NEAR(s.PSIEA(k), s.PSIEP(k) + s.PSIEC(k) + s.PSIUE(k), 1e-15);
    }
    EXPECT_NE(s.PSIEC(kWeightLag0), 0.0);
    // The transitory estimate is extended over the forecast periods.
    EXPECT_NE(s.TRANS(10), 0.0);
    EXPECT_NE(s.TRANS(61), 0.0);
    for (int t = 1; t <= 60; ++t)
        EXPECT_NEAR(s.TREND(t) + s.SEASONAL(t) + s.TRANS(t) + s.IRREG(t), c.x(t), 1e-12) << t;
}

TEST(NerfaWeightCheck, TheFiltersAreUnstableOnlyWhenTheSumExceedsATenthOfTheLags) {
    struct Case {
        double S;
        int L2;
        bool unstable;
    };
    for (const Case& k : {Case{0.9, 8, false}, Case{0.9000001, 8, true}, Case{-50.0, 8, false},
                          Case{2.5, 24, false}, Case{2.51, 24, true}})
        EXPECT_EQ(filters_unstable(k.S, k.L2), k.unstable) << k.S << " " << k.L2;
}

}  // namespace
}  // namespace nerfa
