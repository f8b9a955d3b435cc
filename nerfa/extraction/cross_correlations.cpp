#include "nerfa/extraction/cross_correlations.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/extraction/estimator_filters.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/sample_statistics.hpp"

namespace nerfa {

namespace {

using Weights = common::Vec<double, kWeightCap>;

constexpr int kWeights = 2 * kWeightHalf + 1;  // lags -550 .. 550
constexpr int kModelLag0 = kErrorLags + 1;     // place of lag 0 in CCFMODEL
constexpr int kSampleLag0 = 13;                // place of lag 0 in CCFSAMPLE (CROSS's layout)
constexpr int kSampleLags = 12;                // the most lags CROSS takes

// Columns of the estimator variances in COMPMODELS.ACF: 3(k-1) + 2 for the
// components k = 1 trend-cycle, 3 seasonal, 4 transitory, 5 irregular.
constexpr int kTrendVar = 2, kSeasonalVar = 8, kTransitoryVar = 11, kIrregularVar = 14;

// Estimator variances, in units of Var(a), below which an estimator is taken
// as zero: far below any component that a series shows, far above the
// rounding noise of the weights (1e-20 for a component of variance 0).
constexpr double kNegligibleVariance = 1e-12;

// sum_j x(j) y(j - k) over the places where both weights exist.
double weight_covariance(const Weights& x, const Weights& y, int k) {
    const int lo = k >= 0 ? k + 1 : 1;
    const int hi = k >= 0 ? kWeights : kWeights + k;
    double g = 0.0;
    for (int j = lo; j <= hi; ++j) g += x(j) * y(j - k);
    return g;
}

struct ModelPair {
    const Weights* x;
    const Weights* y;
    int varx, vary;
};

void model_cross_correlations(int K) {
    const SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    const ModelPair pairs[6] = {{&s.PSIEPS, &s.PSIESS, kTrendVar, kSeasonalVar},
                                {&s.PSIEPS, &s.PSIECS, kTrendVar, kTransitoryVar},
                                {&s.PSIEPS, &s.PSIUE, kTrendVar, kIrregularVar},
                                {&s.PSIESS, &s.PSIECS, kSeasonalVar, kTransitoryVar},
                                {&s.PSIESS, &s.PSIUE, kSeasonalVar, kIrregularVar},
                                {&s.PSIECS, &s.PSIUE, kTransitoryVar, kIrregularVar}};
    e.CCFMODEL.fill(0.0);
    for (int p = 1; p <= 6; ++p) {
        const ModelPair& m = pairs[p - 1];
        // An estimator whose variance is below kNegligibleVariance belongs to
        // a component without variance (a canonical component of innovation
        // variance 0): its weights are rounding noise, and their covariance
        // over so small a norm is no correlation (values of 1e10 arose). Its
        // covariances stay unnormalised, as for a variance of exactly 0.
        const double vx = COMPMODELS.ACF(1, m.varx), vy = COMPMODELS.ACF(1, m.vary);
        const double r = vx < kNegligibleVariance || vy < kNegligibleVariance ? 0.0 : std::sqrt(vx * vy);
        for (int k = -K; k <= K; ++k) {
            const double g = weight_covariance(*m.x, *m.y, k);
            e.CCFMODEL(kModelLag0 + k, p) = r > 0.0 ? g / r : g;
        }
    }
}

void sample_cross_correlations(int K) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    const int NZ = SERIESINFO.NZ;
    const bool trend = c.NPHIT > 1, seasonal = c.NPHIS > 1, transitory = c.NPHIC > 1;
    // The stationary estimates lose the first d periods, d the degree of the
    // component's non-stationary AR.
    const int nt = NZ - (c.NPHITNS - 1), ns = NZ - (c.NPHISNS - 1), nc = NZ - (c.NPHICNS - 1);
    const int L = std::min(K, kSampleLags);
    auto cross = [&](CrossPair p, const auto& x, int nx, const auto& y, int ny) {
        CROSS(x, y, nx, ny, L, e.CCFSAMPLE.col(static_cast<int>(p)));
    };
    if (trend && seasonal) cross(CrossPair::trend_seasonal, s.TRENDST, nt, s.SEASST, ns);
    if (trend && transitory) cross(CrossPair::trend_transitory, s.TRENDST, nt, s.TRANSST, nc);
    if (trend) cross(CrossPair::trend_irregular, s.TRENDST, nt, s.IRREG, NZ);
    if (seasonal && transitory) cross(CrossPair::seasonal_transitory, s.SEASST, ns, s.TRANSST, nc);
    if (seasonal) cross(CrossPair::seasonal_irregular, s.SEASST, ns, s.IRREG, NZ);
    if (transitory) cross(CrossPair::transitory_irregular, s.TRANSST, nc, s.IRREG, NZ);
}

void list_pair(const char* label, int gap, CrossPair p) {
    const SigexErrors& e = SIGEXERRORS;
    const int col = static_cast<int>(p);
    const std::string fmt = "(4X,A," + std::to_string(gap) + "X,F10.3,10X,F10.3)";
    write_listing(fmt, {label, e.CCFMODEL(kModelLag0, col), e.CCFSAMPLE(kSampleLag0, col)});
}

}  // namespace

void estimator_cross_correlations(int MQ, int NOSERIE, ListingWord out) {
    const bool transitory = COMPMODELS.NPHIC > 1;
    const int K = std::min(MQ, kErrorLags);

    // 1. Closing note of the moments of components, estimators and estimates.
    if (out.full()) {
        write_listing("(//4X,A)", {"For all components it should happen that :"});
        write_listing("(8X,A)", {"- Var(Component) > Var(Estimator)"});
        write_listing("(8X,A/)", {"- Var(Estimator) close to Var(Estimate)"});
    }

    // 2 - 4. Model and sample cross-correlations; no pair shows the values of
    // an earlier series.
    model_cross_correlations(K);
    SIGEXERRORS.CCFSAMPLE.fill(0.0);
    if (NOSERIE == 0) sample_cross_correlations(K);

    // 5. The table of lag 0.
    if (out.full()) {
        write_listing("(/12X,A,A/)", {"CROSSCORRELATION BETWEEN STATIONARY", " TRANSFORMATION OF ESTIMATORS"});
        write_listing("(35X,A,12X,A/)", {"ESTIMATOR", "ESTIMATE"});
        list_pair("TREND/SEASONAL", 14, CrossPair::trend_seasonal);
        list_pair("SEASONAL/IRREGULAR", 10, CrossPair::seasonal_irregular);
        list_pair("TREND-CYCLE/IRREGULAR", 7, CrossPair::trend_irregular);
        if (transitory) {
            list_pair("SEASONAL/TRANS.", 13, CrossPair::seasonal_transitory);
            list_pair("TREND-CYCLE/TRANS.", 10, CrossPair::trend_transitory);
            list_pair("TRANS./IRREGULAR", 12, CrossPair::transitory_irregular);
            write_listing("(//)", {});
        }
    }
    if (!transitory && !out.no_banners()) write_listing("(//)", {});
}

}  // namespace nerfa
