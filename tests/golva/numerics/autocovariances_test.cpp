// ARMA autocovariances and state covariance. References:
// statsmodels.tsa.arima_process.arma_acovf and
// scipy.linalg.solve_discrete_lyapunov (python3) for V = T V T' + psi psi',
// and the closed forms of the MA(1) and AR(1) cases by hand.
#include "golva/numerics/autocovariances.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using common::Mat;
using common::Vec;

struct Work {
    Mat<double, 625, 64> W;
    Vec<double, 64> e, d;
};

std::vector<double> acov(std::vector<double> phi, std::vector<double> th, int nlag) {
    Work w;
    Vec<double, 50> PHI, TH, g;
    for (std::size_t i = 0; i < phi.size(); ++i) PHI(static_cast<int>(i) + 1) = phi[i];
    for (std::size_t i = 0; i < th.size(); ++i) TH(static_cast<int>(i) + 1) = th[i];
    golva::FUGAUT(w.W, w.e, w.d, TH, static_cast<int>(th.size()) - 1, PHI, static_cast<int>(phi.size()) - 1, g, nlag);
    return std::vector<double>(g.data(), g.data() + nlag + 1);
}

TEST(GolvaFugaut, AgainstArmaAcovf) {
    struct Case {
        std::vector<double> phi, th, want;
    };
    const Case cases[] = {
        {{1, -0.5}, {1}, {4.0 / 3, 2.0 / 3, 1.0 / 3}},
        {{1}, {1, -0.4}, {1.16, -0.4, 0, 0}},
        {{1, -0.5, 0.2}, {1, 0.4},
         {1.8823529411764708, 1.1176470588235294, 0.1823529411764706, -0.1323529411764706, -0.10264705882352942}},
        {{1, 0.7}, {1, -0.3, 0.2, 0.1},
         {3.3607843137254902, -2.7625490196078433, 2.0337843137254903, -1.323649019607843, 0.92655431372549,
          -0.648588019607843}},
    };
    for (const Case& c : cases) {
        const auto g = acov(c.phi, c.th, static_cast<int>(c.want.size()) - 1);
        for (std::size_t k = 0; k < c.want.size(); ++k) EXPECT_NEAR(g[k], c.want[k], 1e-14) << k;
    }
    // A pure moving average writes its NQ + 1 values even beyond nlag.
    const auto g = acov({1}, {1, 0.5, 0.25}, 0);
    EXPECT_DOUBLE_EQ(g[0], 1 + 0.25 + 0.0625);
}

TEST(GolvaMcovin, AgainstTheLyapunovSolution) {
    Work w;
    Vec<double, 50> PHI, TH;
    Mat<double, 50, 50> V;
    PHI(1) = 1; PHI(2) = -0.5; PHI(3) = 0.2;
    TH(1) = 1; TH(2) = 0.4;
    golva::MCOVIN(w.W, w.e, w.d, PHI, TH, V, 3, 2, 1);
    const double want[3][3] = {{1.8823529411764706, 1.1176470588235294, 0.18235294117647055},
                               {1.1176470588235294, 0.8823529411764707, 0.21764705882352942},
                               {0.18235294117647055, 0.21764705882352942, 0.07235294117647059}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(V(i, j), want[i - 1][j - 1], 1e-14) << i << j;

    // MA(1): [[1 + t^2, t], [t, t^2]]; theta = 1 with junk beyond its degree: e1 e1'.
    Vec<double, 50> one;
    one(1) = 1;
    TH(2) = -0.6;
    golva::MCOVIN(w.W, w.e, w.d, one, TH, V, 2, 0, 1);
    EXPECT_NEAR(V(1, 1), 1.36, 1e-15);
    EXPECT_NEAR(V(1, 2), -0.6, 1e-15);
    EXPECT_NEAR(V(2, 1), -0.6, 1e-15);
    EXPECT_NEAR(V(2, 2), 0.36, 1e-15);
    golva::MCOVIN(w.W, w.e, w.d, one, TH, V, 3, 0, 0);
    EXPECT_EQ(V(1, 1), 1.0);
    EXPECT_EQ(V(1, 2), 0.0);
    EXPECT_EQ(V(3, 3), 0.0);
    // AR(1) 1 - 0.5B, N = 2: [[4/3, 2/3], [2/3, 1/3]].
    Vec<double, 50> ar, ma;
    ar(1) = 1; ar(2) = -0.5;
    ma(1) = 1;
    golva::MCOVIN(w.W, w.e, w.d, ar, ma, V, 2, 1, 0);
    EXPECT_NEAR(V(1, 1), 4.0 / 3, 1e-15);
    EXPECT_NEAR(V(1, 2), 2.0 / 3, 1e-15);
    EXPECT_NEAR(V(2, 1), 2.0 / 3, 1e-15);
    EXPECT_NEAR(V(2, 2), 1.0 / 3, 1e-15);
}

}  // namespace

namespace {

TEST(GolvaFugautDeathTest, SingularSystemStopsTheRun) {
    // phi = 1 + B: the system [[1, 1], [2, 2]] has a last pivot of exactly 0.
    EXPECT_EXIT(acov({1, 1}, {1}, 2), testing::ExitedWithCode(1), "");
}

}  // namespace
