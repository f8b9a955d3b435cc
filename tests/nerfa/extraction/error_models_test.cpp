// The error stages of the signal extraction: the models of the final
// estimation errors, the revision sums and standard errors of the last
// observation, and the cross-correlations of the stationary estimators.
// Expected values: tests/data/nerfa/fourth_reference.py (numpy: quadrature
// of the error spectra on 2^16 frequencies, estimator weights from the
// product of the power series), and closed forms for the small hand-made
// models.
#include "nerfa/extraction/error_models.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/cross_correlations.hpp"
#include "tests/nerfa/extraction/fourth_fixture.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

constexpr int kLag0 = kErrorLags + 1;

struct AirlineCase {
    const char* label;
    int s;
};

class NerfaErrorModels : public ::testing::TestWithParam<AirlineCase> {};

TEST_P(NerfaErrorModels, AirlineErrorModelsRevisionsAndLastStandardErrors) {
    const AirlineCase c = GetParam();
    nerfa_test::Capture cap;
    nerfa_test::AirlineSigex call(c.label, c.s, 3);
    const nerfa_test::Arrays ref = nerfa_test::fourth_reference("airline");
    const std::string p = std::string(c.label) + "_";
    nerfa_test::estimator_variances = ref.at(p + "var");
    ASSERT_EQ(call.run(), 0);
    const SigexResults& s = SIGEXRESULTS;
    const SigexErrors& e = SIGEXERRORS;

    // Final errors: variance and autocorrelations of lags 1 .. s.
    const std::vector<double>& errt = ref.at(p + "errt");
    const std::vector<double>& errs = ref.at(p + "errs");
    for (int k = 0; k <= c.s; ++k) {
        EXPECT_NEAR(e.ERRT(k + 1), errt[static_cast<std::size_t>(k)], 1e-6) << "trend lag " << k;
        EXPECT_NEAR(e.ERRS(k + 1), errs[static_cast<std::size_t>(k)], 1e-6) << "seasonal lag " << k;
        EXPECT_EQ(e.ERRC(k + 1), 0.0) << k;
    }
    // Revision sums over the 550 future innovations.
    double revt = 0.0, revs = 0.0;
    for (int j = 1; j <= 550; ++j) {
        revt += s.PSIEP(j) * s.PSIEP(j);
        revs += s.PSIES(j) * s.PSIES(j);
    }
    EXPECT_NEAR(revt, ref.at(p + "revt")[0], 1e-6);
    EXPECT_NEAR(revs, ref.at(p + "revs")[0], 1e-6);
    // Standard errors of the last observation (levels: no transformation).
    const int NZ = SERIESINFO.NZ;
    const double sd = RUNKEYS.RSE;
    EXPECT_NEAR(e.SETREND(NZ) / sd, std::sqrt(errt[0] + ref.at(p + "revt")[0]), 1e-6);
    EXPECT_NEAR(e.SESA(NZ) / sd, std::sqrt(errs[0] + ref.at(p + "revs")[0]), 1e-6);
    EXPECT_NEAR(e.SESEAS(NZ) / sd, std::sqrt(errs[0] + ref.at(p + "revs")[0]), 1e-6);

    // Cross-correlations of the stationary estimators at lags -1, 0, 1.
    const struct {
        const char* key;
        CrossPair pair;
    } pairs[] = {{"ccf_ts", CrossPair::trend_seasonal},
                 {"ccf_su", CrossPair::seasonal_irregular},
                 {"ccf_tu", CrossPair::trend_irregular}};
    for (const auto& q : pairs)
        for (int k = -1; k <= 1; ++k)
            EXPECT_NEAR(e.CCFMODEL(kLag0 + k, static_cast<int>(q.pair)),
                        ref.at(p + q.key)[static_cast<std::size_t>(k + 1)], 1e-6)
                << q.key << " lag " << k;
}

INSTANTIATE_TEST_SUITE_P(Airline, NerfaErrorModels,
                         ::testing::Values(AirlineCase{"monthly", 12}, AirlineCase{"quarterly", 4}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NerfaErrorStages, TheErrorAnalysisReceivesTheErrorModelsAndTheModelPsiWeights) {
    nerfa_test::Capture cap;
    nerfa_test::AirlineSigex call("monthly", 12, 0);
    call.fh = 30;
    ASSERT_EQ(call.run(), 0);
    const nerfa_test::SecondCall& seen = nerfa_test::second_seen;
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.MQ, 12);
    EXPECT_EQ(seen.NLAG, 550);
    EXPECT_EQ(seen.NZ, SERIESINFO.NZ);
    EXPECT_EQ(seen.NFC, 24);
    EXPECT_EQ(seen.LAM, 1);
    EXPECT_EQ(seen.OUT, 1);  // the internal word of a full listing
    EXPECT_DOUBLE_EQ(seen.SIGMA, 0.05);
    EXPECT_DOUBLE_EQ(seen.errt[0], SIGEXERRORS.ERRT(1));
    EXPECT_DOUBLE_EQ(seen.errs[12], SIGEXERRORS.ERRS(13));
    // The four weight arrays add up to the psi-weights of the series model:
    // 0 for the future innovations, 1 at lag 0 (extraction_reference.py "psi").
    const nerfa_test::Arrays ext = nerfa_test::extraction_reference("monthly");
    for (int k = 1; k <= 24; ++k) EXPECT_NEAR(seen.psisum[550 - static_cast<std::size_t>(k)], 0.0, 1e-9) << -k;
    for (int k = 0; k <= 24; ++k)
        EXPECT_NEAR(seen.psisum[550 + static_cast<std::size_t>(k)], ext.at("psi")[static_cast<std::size_t>(k)], 1e-7)
            << k;
    // The series and its forecasts as SIGEX received them.
    EXPECT_DOUBLE_EQ(seen.x[0], call.x(1));
    EXPECT_DOUBLE_EQ(seen.fw[58], call.fw(59));
    // The seasonal and transitory estimates are copied for the fourth part.
    for (int t : {1, SERIESINFO.NZ + 24}) EXPECT_DOUBLE_EQ(SIGEXRESULTS.SEASST(t), SIGEXRESULTS.SEASONAL(t)) << t;
}

TEST(NerfaErrorStages, AModelWithoutSeriesEndsAfterTheErrorAnalysis) {
    nerfa_test::Capture cap;
    nerfa_test::AirlineSigex call("monthly", 12, 0);
    call.noserie = 1;
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(nerfa_test::second_seen.calls, 1);
    EXPECT_EQ(nerfa_test::second_seen.NOSERIE, 1);
    EXPECT_DOUBLE_EQ(nerfa_test::second_seen.SIGMA, 1.0);
    // The model column without AUTOCOMP's variances: the covariance,
    // -0.101271 x sqrt(0.0116073 x 0.0159229) = -0.00138 (fourth_airline.txt);
    // the sample column stays 0; no pseudo-innovations and no fourth part.
    bool covariance = false, fourth = false, pseudo = false;
    for (const std::string& r : cap.listing()) {
        if (r == "    TREND/SEASONAL                  -0.001               0.000") covariance = true;
        if (r == " FOURTH PART:") fourth = true;
        if (r.find("PSEUDO") != std::string::npos) pseudo = true;
    }
    EXPECT_TRUE(covariance);
    EXPECT_FALSE(fourth);
    EXPECT_FALSE(pseudo);
}

// A trend-cycle MA(1) with an irregular in a model whose MA is 1: the error
// of the trend-cycle is the MA(1) 0.2 x 0.5 (1 + 0.5B) b: variance 0.125,
// autocorrelation 0.4 at lag 1 and 0 beyond; 16 observations a year reach
// the decomposition (the driver lets MQ up to 22 through) and fill 16 lags.
void trend_and_irregular_model() {
    reset_blocks();
    CompModels& c = COMPMODELS;
    c.NTHTOT = 1;
    c.THTOT(1) = 1.0;
    c.NPHIT = 3;
    c.PHIT(1) = 1.0;
    c.PHIT(2) = -2.0;
    c.PHIT(3) = 1.0;
    c.NTHT = 2;
    c.THT(1) = 1.0;
    c.THT(2) = 0.5;
    c.NPHIS = c.NPHIC = c.NTHS = c.NTHC = c.NPHISA = 1;
    c.PHIS(1) = c.PHIC(1) = c.THS(1) = c.THC(1) = c.PHISA(1) = 1.0;
    SIGEXRESULTS.VART = 0.2;
    ESTSPECTRA.VIRR = 0.5;
}

TEST(NerfaErrorStages, TrendAndIrregularOnlyWithSixteenPeriodsAYear) {
    trend_and_irregular_model();
    SIGEXERRORS.ERRC(3) = 9.0;  // left over from an earlier series
    final_error_models(16);
    const SigexErrors& e = SIGEXERRORS;
    EXPECT_NEAR(e.ERRT(1), 0.125, 1e-14);
    EXPECT_NEAR(e.ERRT(2), 0.4, 1e-14);
    for (int k = 2; k <= 16; ++k) EXPECT_NEAR(e.ERRT(k + 1), 0.0, 1e-14) << k;
    for (int k = 1; k <= kErrorLags + 1; ++k) {
        EXPECT_EQ(e.ERRC(k), 0.0) << k;
        EXPECT_EQ(e.ERRS(k), 0.0) << k;  // the SA series has no AR: no seasonal error
    }

    // Model cross-covariances at lags +-16 (no estimator variances: left
    // unnormalised): X(600) Y(584) at lag 16, X(600) Y(616) at lag -16.
    nerfa_test::Capture cap;
    SigexResults& s = SIGEXRESULTS;
    s.PSIEPS(600) = 2.0;
    s.PSIUE(584) = 3.0;
    s.PSIUE(616) = 5.0;
    estimator_cross_correlations(16, 0, ListingWord::from_key(0));
    const int col = static_cast<int>(CrossPair::trend_irregular);
    EXPECT_DOUBLE_EQ(e.CCFMODEL(kLag0 + 16, col), 6.0);
    EXPECT_DOUBLE_EQ(e.CCFMODEL(kLag0 - 16, col), 10.0);
    EXPECT_DOUBLE_EQ(e.CCFMODEL(kLag0, col), 0.0);
    EXPECT_DOUBLE_EQ(e.CCFMODEL(kLag0 + 17, col), 0.0);
}

// A transitory that holds the polynomial part of the spectrum (a pure MA of
// two coefficients, quotient flag 1) is longer than its AR: the complement of
// the trend-cycle keeps the lag of |thc U|^2 beyond the length of phis phic.
TEST(NerfaErrorStages, TheComplementKeepsEveryLagOfATransitoryMa) {
    reset_blocks();
    const nerfa_test::Arrays r = nerfa_test::fourth_reference("transitory");
    CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;
    auto set = [](auto& dst, int& n, const std::vector<double>& v) {
        nerfa_test::load(dst, v);
        n = static_cast<int>(v.size());
    };
    set(c.THTOT, c.NTHTOT, r.at("theta"));
    set(c.THT, c.NTHT, r.at("tht"));
    set(c.THS, c.NTHS, r.at("ths"));
    set(c.THC, c.NTHC, r.at("thc"));
    set(c.PHIT, c.NPHIT, {1.0, -2.0, 1.0});
    set(c.PHIS, c.NPHIS, {1.0, 1.0, 1.0, 1.0});
    set(c.PHIC, c.NPHIC, {1.0});
    c.NPHISA = 1;
    s.IQUOT = 1;
    const std::vector<double>& v = r.at("var");
    s.VART = v[0];
    s.VARS = v[1];
    s.VARC = v[2];
    ESTSPECTRA.VIRR = v[3];
    final_error_models(4);
    for (int k = 0; k <= 4; ++k) {
        EXPECT_NEAR(SIGEXERRORS.ERRT(k + 1), r.at("errt")[static_cast<std::size_t>(k)], 1e-7) << "trend " << k;
        EXPECT_NEAR(SIGEXERRORS.ERRC(k + 1), r.at("errc")[static_cast<std::size_t>(k)], 1e-7) << "transitory " << k;
    }
}

}  // namespace
}  // namespace nerfa
