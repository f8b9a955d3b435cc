// Methods 1, 3 and 4 at high orders and low cut-offs, where double precision
// alone loses the filtered series, against 80-digit solutions.
//
// References: tests/data/golva/trend_reference.py (mpmath, 80 digits; 140
// digits agree) writes trend_reference.txt, the s that minimises
// |y - s|^2 + lambda (Ds)' Sigma^-1 (Ds) for R's AirPassengers in levels,
// the value all three methods compute. Before the wider arithmetic these
// cases were off by up to 0.81 of the largest value (METHOD 1, sine, XC
// 0.02, order 6), 6.3e-3 (METHOD 3, same) and 1e-2 (METHOD 4, tangent, XC
// 0.02, order 5) without a word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golva/design/butterworth.hpp"
#include "golva/design/designed_filter.hpp"
#include "golva/methods/kalman_smoother.hpp"
#include "golva/methods/penalised_smoother.hpp"
#include "golva/methods/wide_evaluation.hpp"
#include "golva/methods/wiener_kolmogorov.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using common::Vec;
using golva::Poly;

struct Reference {
    std::string design;
    double xc = 0;
    int di = 0, n = 0;
    double top = 0;  // max |s|
    std::vector<double> s;
};

std::vector<Reference> references() {
    std::ifstream f(std::string(std::getenv("TEST_DATA_DIR")) + "/golva/trend_reference.txt");
    std::vector<Reference> v;
    for (Reference r; f >> r.design >> r.xc >> r.di >> r.n >> r.top;) {
        r.s.resize(r.n);
        for (double& x : r.s) f >> x;
        v.push_back(r);
        r = Reference();
    }
    return v;
}

// The Butterworth design of the case, as the filter stage makes it.
struct Design {
    Poly aux, the, theta;
    double q = 0, g = 0;
    int di = 0, nthe = 0, type = 1;
    Design(const std::string& design, double xc, int order) : di(order) {
        common::Vec<double, 2> dd;
        double xp = 0, xs = 3.12;
        if (design == "sine") {
            golva::DESBFSIN(2, dd, xp, xs, xc, di, q, aux, theta, g);
            the(1) = 1.0;
        } else {
            golva::DESBFTAN(2, dd, xp, xs, xc, di, q, the, theta, g, aux);
            nthe = di;
            type = 2;
        }
    }
};

enum Method { wkf = 1, kfsm = 3, opsm = 4 };

// The method on the first n airline passengers: its status and the series.
int filtered(Method m, const Design& d, int n, std::vector<double>& s) {
    Vec<double, 625> x;
    Vec<double, 300> y, scratch;
    for (int i = 1; i <= n; ++i) x(i) = y(i) = golva_test::kAir[i - 1];
    int status = -1;
    if (m == wkf) golva::WKF(d.aux, d.the, d.theta, d.di, d.di, x, n, d.g, d.type, status);
    if (m == kfsm) golva::KFSM(d.aux, d.the, d.nthe, d.di, d.q * d.q, x, n, status);
    if (m == opsm) {
        golva::OPSM(d.aux, d.the, d.nthe, d.di, d.q, scratch, y, n, d.type, status);
        for (int i = 1; i <= n; ++i) x(i) = y(i);
    }
    s.assign(x.data(), x.data() + n);
    return status;
}

TEST(GolvaTrendPrecision, EachMethodGivesThePenalisedSolution) {
    const auto refs = references();
    ASSERT_EQ(refs.size(), 11u);
    for (const Reference& r : refs) {
        const Design d(r.design, r.xc, r.di);
        for (Method m : {wkf, kfsm, opsm}) {
            SCOPED_TRACE(r.design + " XC " + std::to_string(r.xc) + " DI " + std::to_string(r.di) + " n " +
                         std::to_string(r.n) + " METHOD " + std::to_string(int(m)));
            std::vector<double> s;
            ASSERT_EQ(filtered(m, d, r.n, s), 0);
            double off = 0;
            for (int t = 0; t < r.n; ++t) off = std::max(off, std::fabs(s[t] - r.s[t]));
            // METHOD 1 takes the design's coefficients as double rounds them:
            // at order 6 and cut-off 0.02 pi that moves its gain at frequency
            // zero by about 4e-8.
            EXPECT_LT(off / r.top, 2e-9);
        }
    }
}

TEST(GolvaTrendPrecision, WhatCannotBeComputedToThePrintedDigitsIsRefused) {
    // Order 12 at cut-off 0.02 pi: the 113-bit result and the same rounded
    // to 96 bits disagree (the differences of order 12 of the trend cancel
    // about 1e31 of its size). METHOD 1 of order 25 at cut-off 0.5 pi: its
    // recursions lose every digit even in 113 bits (in double it was off by
    // 1e15 of the values). Each leaves the series as it was.
    struct Case {
        const char* design;
        double xc;
        int di;
        Method m;
    } cases[] = {{"sine", 0.02, 12, kfsm}, {"tangent", 0.02, 12, opsm}, {"sine", 0.5, 25, wkf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.design) + " DI " + std::to_string(c.di) + " METHOD " + std::to_string(int(c.m)));
        const Design d(c.design, c.xc, c.di);
        std::vector<double> s;
        EXPECT_EQ(filtered(c.m, d, 144, s), golva::kBeyondPrecision);
        for (int t = 0; t < 144; ++t) EXPECT_EQ(s[t], golva_test::kAir[t]);
    }
}

}  // namespace
