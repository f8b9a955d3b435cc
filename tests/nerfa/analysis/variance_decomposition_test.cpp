// Decomposition of variance and the theoretical ARMA variance. The tables
// were laid out and computed by tests/data/nerfa/analysis_reference.py
// (numpy: sample variances with divisor n, theoretical variances from 4000
// psi weights, the estimator variances as sums of squared products) on
// seeded random series, effects and weights and the airline component
// models; the variances of GETTHVARIANCE are closed forms.
#include "nerfa/analysis/variance_decomposition.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"
#include "tests/nerfa/analysis/component_models.hpp"
#include "tests/nerfa/analysis/reference_data.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using nerfa_test::AnalysisReference;
using Lines = std::vector<std::string>;

const AnalysisReference& ref() { return AnalysisReference::get(); }

template <int N>
common::Vec<double, N> vec(const std::vector<double>& v) {
    common::Vec<double, N> out;
    for (std::size_t i = 0; i < v.size(); ++i) out(static_cast<int>(i) + 1) = v[i];
    return out;
}

double thvar(const std::vector<double>& ar, const std::vector<double>& ma, double v) {
    double var = -1.0;
    GETTHVARIANCE(vec<60>(ar), static_cast<int>(ar.size()), vec<60>(ma), static_cast<int>(ma.size()), v, var);
    return var;
}

TEST(NerfaTheoreticalVariance, ClosedForms) {
    // x(t) = 0.5 x(t-1) + 0.3 x(t-2) + a(t): (1 - phi2) / ((1 + phi2)((1 - phi2)^2 - phi1^2)) = 0.7 / 0.312.
    EXPECT_NEAR(thvar({1.0, -0.5, -0.3}, {1.0}, 1.0), 0.7 / 0.312, 1e-14);
    EXPECT_NEAR(thvar({1.0, -0.5, -0.3}, {1.0}, 1.0), ref().value("GTV_AR2"), 1e-12);
    // A pure moving average: V times the sum of the squared coefficients.
    EXPECT_NEAR(thvar({1.0}, {1.0, 0.4, -0.2, 0.1}, 2.0), 2.0 * (1.0 + 0.16 + 0.04 + 0.01), 1e-15);
    // ARMA(1, 2) against numpy's psi weights.
    EXPECT_NEAR(thvar({1.0, -0.7}, {1.0, 0.4, -0.2}, 2.5), ref().value("GTV_ARMA"), 1e-12);
    // The stationary airline: (1 + 0.4^2)(1 + 0.6^2) = 1.5776.
    EXPECT_NEAR(thvar({1.0}, {1.0, -0.4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.6, 0.24}, 1.0), 1.5776, 1e-14);
}

class NerfaVarianceDecomposition : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        nerfa_test::ComponentModels m;
        m.theta = ref().values("THETA");
        m.trend_ns = {1.0, -2.0, 1.0};
        m.trend_ma = ref().values("THT");
        m.seas_ns.assign(12, 1.0);
        m.seas_ma = ref().values("THS");
        m.trans_s = {1.0, -0.5};
        m.trans_ma = ref().values("VM_THP");
        models = m;
        for (auto [key, v] : {std::pair{"T", &t}, {"A", &a}, {"S", &s}, {"P", &p}, {"I", &i}, {"Y1", &y1},
                              {"Y2", &y2}})
            ref().fill(std::string("VC_") + key, *v);
        for (auto [key, v] : {std::pair{"T", &wt}, {"S", &ws}, {"P", &wp}, {"I", &wi}})
            ref().fill(std::string("VW_") + key, *v);
    }
    // The effect rows: amounts (additive) or factors.
    void effects(const char* prefix) {
        ZevroEffects& z = ZEVROEFFECTS;
        ref().fill("VE_O", z.UNCORR);
        const std::string pre(prefix);
        ref().fill(pre + "LS", z.LSEFF);
        ref().fill(pre + "TO", z.TOEFF);
        ref().fill(pre + "EE", z.EASTEFF);
        ref().fill(pre + "TD", z.TDEFF);
        const std::pair<const char*, int> cols[] = {{"RX", 1}, {"RT", 2}, {"RS", 3}, {"RI", 4}, {"RP", 6}};
        for (const auto& [key, col] : cols) {
            const auto& v = ref().values(pre + key);
            for (std::size_t r = 0; r < v.size(); ++r) z.REGEFF(static_cast<int>(r) + 1, col) = v[r];
        }
        // The column of other SA effects is not read.
        for (int r = 1; r <= 48; ++r) z.REGEFF(r, 5) = 1e6;
    }
    Lines run(int iadd, int iprint) {
        nerfa_test::Capture cap;
        models.store();
        const common::Vec<double, 40>& th = COMPMODELS.THTOT;
        VARIANCES(y1, y2, t, a, s, p, i, 48, iadd, iprint, ref().value("VARU"), ref().value("VART"),
                  ref().value("VARS"), -1.0, 0.07, -1.0, -1.0, th, COMPMODELS.NTHTOT, wt, ws, wp, wi, 7);
        return cap.listing();
    }

    nerfa_test::ComponentModels models;
    common::Vec<double, 650> y1, y2;
    common::Vec<double, 650> t, a, s, p, i;
    common::Vec<double, 1200> wt, ws, wp, wi;
};

TEST_F(NerfaVarianceDecomposition, AdditiveSeriesFromZevroPrintsBothParts) {
    SERIESINFO.ZEVRO = 1;
    effects("VE_");
    EXPECT_EQ(run(1, 1), ref().lines("VAR_ADD"));
}

TEST_F(NerfaVarianceDecomposition, MultiplicativeSeriesUsesFactorsAndExponentials) {
    SERIESINFO.ZEVRO = 1;
    effects("VF_");
    EXPECT_EQ(run(0, 1), ref().lines("VAR_MULT"));
}

TEST_F(NerfaVarianceDecomposition, WithoutZevroEffectsOnlyPartBWithTheTitle) {
    for (int zevro : {0, 2, -1}) {
        SERIESINFO.ZEVRO = zevro;
        EXPECT_EQ(run(1, 1), ref().lines("VAR_B_ONLY")) << zevro;
    }
}

TEST_F(NerfaVarianceDecomposition, WithoutTransitoryArTheTotalsStillAddItsTerms) {
    models.trans_s = {1.0};
    EXPECT_EQ(run(1, 1), ref().lines("VAR_NO_TRANSITORY"));
}

TEST_F(NerfaVarianceDecomposition, PrintSwitchOtherThanOnePrintsNothing) {
    SERIESINFO.ZEVRO = 1;
    effects("VE_");
    for (int iprint : {0, 2}) EXPECT_TRUE(run(1, iprint).empty()) << iprint;
}

}  // namespace
}  // namespace nerfa
