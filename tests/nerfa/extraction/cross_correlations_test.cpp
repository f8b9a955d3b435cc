// The cross-correlation stage on hand-set weights and estimates: the
// normalisation by the estimator variances, the sample correlation of a
// stationary estimate with the irregular (hand calculation below), the pairs
// that are skipped, and the records of the table under each listing word.
#include "nerfa/extraction/cross_correlations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;
constexpr int kLag0 = kErrorLags + 1;

// A trend-cycle (1 - B)^2 and an irregular; with_transitory adds a
// transitory AR of two coefficients.
void models(bool with_transitory) {
    reset_blocks();
    CompModels& c = COMPMODELS;
    c.NPHIT = 3;
    c.NPHITNS = 3;
    c.NPHIS = c.NPHISNS = 1;
    c.NPHIC = c.NPHICNS = with_transitory ? 2 : 1;
    SERIESINFO.NZ = 6;
    SigexResults& s = SIGEXRESULTS;
    s.PSIEPS(551) = 3.0;
    s.PSIUE(551) = 4.0;
    c.ACF(1, 2) = 4.0;   // trend-cycle estimator variance
    c.ACF(1, 14) = 9.0;  // irregular estimator variance
    const double trend[] = {1, 2, 3, 5}, irregular[] = {9, 9, 2, 1, 4, 1};
    for (int t = 1; t <= 4; ++t) s.TRENDST(t) = trend[t - 1];
    for (int t = 1; t <= 6; ++t) s.IRREG(t) = irregular[t - 1];
}

TEST(NerfaCrossCorrelations, ModelAndSampleValuesOfTheTrendAndIrregular) {
    nerfa_test::Capture cap;
    models(false);
    SIGEXERRORS.CCFSAMPLE(13, 1) = 9.0;  // left over from an earlier series
    estimator_cross_correlations(4, 0, ListingWord::from_key(0));
    const SigexErrors& e = SIGEXERRORS;
    // 3 x 4 / sqrt(4 x 9).
    EXPECT_DOUBLE_EQ(e.CCFMODEL(kLag0, static_cast<int>(CrossPair::trend_irregular)), 2.0);
    // The trend-cycle loses d = 2 periods: its 4 values meet the last 4 of
    // the irregular, (2, 1, 4, 1): sum dx dy = -1, sum dx^2 = 8.75, sum dy^2 = 6.
    EXPECT_NEAR(e.CCFSAMPLE(13, static_cast<int>(CrossPair::trend_irregular)), -1.0 / std::sqrt(52.5), 1e-12);
    for (int p = 1; p <= 6; ++p)
        if (p != static_cast<int>(CrossPair::trend_irregular)) EXPECT_EQ(e.CCFSAMPLE(13, p), 0.0) << p;

    const Lines want = {"",
                        "",
                        "    For all components it should happen that :",
                        "        - Var(Component) > Var(Estimator)",
                        "        - Var(Estimator) close to Var(Estimate)",
                        "",
                        "",
                        "            CROSSCORRELATION BETWEEN STATIONARY TRANSFORMATION OF ESTIMATORS",
                        "",
                        "                                   ESTIMATOR            ESTIMATE",
                        "",
                        "    TREND/SEASONAL                   0.000               0.000",
                        "    SEASONAL/IRREGULAR               0.000               0.000",
                        "    TREND-CYCLE/IRREGULAR            2.000              -0.138",
                        "",
                        "",
                        ""};
    EXPECT_EQ(cap.listing(), want);
}

TEST(NerfaCrossCorrelations, AModelWithoutSeriesShowsNoSampleValues) {
    nerfa_test::Capture cap;
    models(false);
    estimator_cross_correlations(4, 1, ListingWord::from_key(0));
    EXPECT_EQ(SIGEXERRORS.CCFSAMPLE(13, static_cast<int>(CrossPair::trend_irregular)), 0.0);
    EXPECT_DOUBLE_EQ(SIGEXERRORS.CCFMODEL(kLag0, static_cast<int>(CrossPair::trend_irregular)), 2.0);
}

TEST(NerfaCrossCorrelations, TheTransitoryRowsAndTheOtherListingWords) {
    {
        nerfa_test::Capture cap;
        models(true);
        estimator_cross_correlations(4, 0, ListingWord::from_key(0));
        const Lines l = cap.listing();
        ASSERT_EQ(l.size(), 20u);
        EXPECT_EQ(l[14], "    SEASONAL/TRANS.                  0.000               0.000");
        EXPECT_EQ(l[15], "    TREND-CYCLE/TRANS.               0.000               0.000");
        EXPECT_EQ(l[16], "    TRANS./IRREGULAR                 0.000               0.000");
        EXPECT_EQ(l[17], "");
        EXPECT_EQ(l[19], "");
    }
    // The reduced listing closes the stage with three empty records only when
    // the model has no transitory AR; a listing without banners never does.
    const struct {
        bool transitory;
        int out_key;
        std::size_t records;
    } cases[] = {{false, 1, 3}, {false, 3, 3}, {true, 1, 0}, {false, 2, 0}, {true, 2, 0}};
    for (const auto& c : cases) {
        nerfa_test::Capture cap;
        models(c.transitory);
        estimator_cross_correlations(4, 0, ListingWord::from_key(c.out_key));
        const Lines l = cap.listing();
        EXPECT_EQ(l.size(), c.records) << c.transitory << " " << c.out_key;
        for (const std::string& r : l) EXPECT_EQ(r, "");
    }
}

}  // namespace
}  // namespace nerfa
