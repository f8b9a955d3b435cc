// SERROR against the direct sum over the weights (the innovations after the
// last observation of the estimator of period i are those of lags
// -(N - i + 1) .. -S), for even and odd N, in levels and in logs; and the
// stage that calls it for the four estimates. Expected values: the direct
// sums written out below (hand calculation), 1.96 as a single-precision
// constant.
#include "nerfa/extraction/standard_errors.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa {
namespace {

constexpr int S = 20;
constexpr double V = 0.3, SD = 2.0;

common::Vec<double, 1200> weights() {
    common::Vec<double, 1200> R;
    for (int j = 1; j <= S; ++j) R(j) = 0.05 * j;  // the next innovation, R(S), weighs most
    return R;
}

// SD sqrt(V + sum_{k=N-i+1}^{S} xi(-k)^2) with xi(-k) = R(S + 1 - k) for the
// second half, i > N/2; the first half mirrors it (for an even N observation
// N/2 takes the value of N/2 + 1).
double direct(int i, int N) {
    const common::Vec<double, 1200> R = weights();
    const int m = i > N / 2 ? i : N + 1 - i;
    double w = 0.0;
    for (int k = N - m + 1; k <= S; ++k) w += R(S + 1 - k) * R(S + 1 - k);
    return SD * std::sqrt(V + w);
}

TEST(NerfaStandardErrors, EvenAndOddSeriesAgainstTheDirectSumInLevels) {
    const common::Vec<double, 1200> R = weights();
    common::Vec<double, 600> X, SE;
    for (int N : {10, 11, 2, 1}) {
        SE.fill(-1.0);
        SERROR(SE, N, R, S, V, SD, X, 1);
        for (int i = 1; i <= N; ++i) EXPECT_NEAR(SE(i), direct(i, N), 1e-14) << "N " << N << " i " << i;
        for (int i = 1; i <= N / 2; ++i) EXPECT_EQ(SE(i), SE(N + 1 - i)) << N;
        EXPECT_EQ(SE(N + 1), -1.0);
    }
    // The last observation holds every future weight, also for an odd N:
    // sum_{j=1}^{20} (0.05 j)^2 = 0.0025 x 2870 = 7.175.
    SERROR(SE, 11, R, S, V, SD, X, 1);
    EXPECT_NEAR(SE(11), SD * std::sqrt(V + 7.175), 1e-14);
    // The middle observation 6 of 11 holds the weights R(1 .. 15).
    EXPECT_NEAR(SE(6), SD * std::sqrt(V + 0.0025 * 1240), 1e-14);
}

// A model-only run whose count line gives no observations wrote SE(0).
TEST(NerfaStandardErrors, NoObservationsNoStandardErrors) {
    const common::Vec<double, 1200> R = weights();
    common::Vec<double, 600> X, SE;
    SE.fill(-1.0);
    for (int lam : {0, 1}) {
        SERROR(SE, 0, R, S, V, SD, X, lam);
        EXPECT_EQ(SE(1), -1.0);
    }
}

TEST(NerfaStandardErrors, InLogsAQuarterOfTheWidthOfTheIntervalInLevels) {
    const common::Vec<double, 1200> R = weights();
    common::Vec<double, 600> X, SE;
    const int N = 9;
    for (int i = 1; i <= N; ++i) X(i) = 4.0 + 0.1 * i;
    SERROR(SE, N, R, S, V, SD, X, 0);
    const double c = 1.9600000381469727;
    for (int i = 1; i <= N; ++i) {
        const double se = direct(i, N);
        EXPECT_NEAR(SE(i), (std::exp(X(i) + c * se) - std::exp(X(i) - c * se)) / 4.0, 1e-9 * SE(i)) << i;
    }
    // No error at all stays no error.
    const common::Vec<double, 1200> zero;
    SERROR(SE, N, zero, S, 0.0, SD, X, 0);
    for (int i = 1; i <= N; ++i) EXPECT_EQ(SE(i), 0.0) << i;
}

// The stage on hand-set models: a seasonal and a trend-cycle, no transitory.
void stage_models(int out_key) {
    reset_blocks();
    CompModels& c = COMPMODELS;
    c.NPHIS = 4;
    c.NPHIT = 3;
    c.NPHIC = 1;
    c.NPHISA = 3;
    SigexResults& s = SIGEXRESULTS;
    for (int j = 1; j <= 550; ++j) {
        s.PSIES(j) = 0.001;
        s.PSIEP(j) = 0.002;
        s.PSIEA(j) = 0.003;
        s.PSIEC(j) = 0.004;
    }
    SIGEXERRORS.ERRS(1) = 0.05;
    SIGEXERRORS.ERRT(1) = 0.1;
    SIGEXERRORS.SETRANS(2) = 7.0;  // left over from an earlier series
    SERIESINFO.NZ = 40;
    RUNKEYS.RSE = 0.5;
    RUNKEYS.OUT = ListingWord::from_key(out_key).word();
}

TEST(NerfaStandardErrors, TheStageGivesSeasonalFactorsTheirScaleAndAbsentComponentsNone) {
    stage_models(1);
    standard_error_stage(0, ListingWord::internal(RUNKEYS.OUT));
    const SigexErrors& e = SIGEXERRORS;
    // Last observation: 0.5 sqrt(V + 550 w^2), then in levels around exp(0) = 1.
    const double c = 1.9600000381469727;
    auto level = [&](double v, double w) {
        const double se = 0.5 * std::sqrt(v + 550 * w * w);
        return (std::exp(c * se) - std::exp(-c * se)) / 4.0;
    };
    EXPECT_NEAR(e.SESEAS(40), 100.0 * level(0.05, 0.001), 1e-12);
    EXPECT_NEAR(e.SETREND(40), level(0.1, 0.002), 1e-14);
    EXPECT_NEAR(e.SESA(40), level(0.05, 0.003), 1e-14);
    for (int t = 1; t <= 40; ++t) EXPECT_EQ(e.SETRANS(t), 0.0) << t;

    // Without part banners nothing is computed.
    stage_models(2);
    standard_error_stage(1, ListingWord::internal(RUNKEYS.OUT));
    for (int t = 1; t <= 40; ++t) {
        EXPECT_EQ(e.SESEAS(t), 0.0);
        EXPECT_EQ(e.SETREND(t), 0.0);
        EXPECT_EQ(e.SESA(t), 0.0);
    }
}

}  // namespace
}  // namespace nerfa
