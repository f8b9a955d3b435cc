// Allocation of AR roots to the components. Expected allocations from the
// band and modulus rules worked by hand; the factors are products of
// (1 - r B) and 1 - 2a B + (a^2 + b^2) B^2 written out by hand.
#include "nerfa/decomposition/root_allocation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"

namespace nerfa {
namespace {

// The six factors FIRST updates, each starting as (1).
struct Factors {
    common::Vec<double, 8> cns, sns, cs, tns, ts, ss;
    int ncns = 1, nsns = 1, ncs = 1, ntns = 1, nts = 1, nss = 1;
    Factors() { cns(1) = sns(1) = cs(1) = tns(1) = ts(1) = ss(1) = 1.0; }
    // The one factor that changed, by name.
    std::string changed() const {
        std::string s;
        if (ncns > 1) s += "transitory-ns ";
        if (nsns > 1) s += "seasonal-ns ";
        if (ncs > 1) s += "transitory-s ";
        if (ntns > 1) s += "trend-ns ";
        if (nts > 1) s += "trend-s ";
        if (nss > 1) s += "seasonal-s ";
        return s;
    }
};

struct Root {
    double re, im, mod, arg;
};

Root real_root(double x) { return {x, 0.0, std::abs(x), x < 0 ? 180.0 : 0.0}; }
// A root of modulus m at arg degrees (the argument passed exactly as given).
Root polar(double m, double deg) {
    const double a = deg * std::numbers::pi / 180.0;
    return {m * std::cos(a), m * std::sin(a), m, deg};
}

Factors allocate(const std::vector<Root>& roots, int mq, double epsphi = 2.0, double rmod = 0.5) {
    common::Vec<double, 64> re, im, mod, arg;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        re(k) = roots[i].re, im(k) = roots[i].im, mod(k) = roots[i].mod, arg(k) = roots[i].arg;
    }
    Factors f;
    FIRST(static_cast<int>(roots.size()), im, re, arg, epsphi, mq, f.cns, f.ncns, f.sns, f.nsns, f.cs, f.ncs, f.tns,
          f.ntns, f.ts, f.nts, mod, f.ss, f.nss, rmod);
    return f;
}

std::vector<Root> pair(Root r) { return {r, {r.re, -r.im, r.mod, -r.arg}}; }

TEST(NerfaRootAllocation, RealRootsByValueModulusAndFrequency) {
    reset_blocks();
    struct Case {
        double x;
        int mq;
        const char* to;
    };
    const Case cases[] = {
        {0.9999995, 12, "trend-ns "},  // within 1e-6 of 1
        {0.999998, 12, "trend-s "},
        {0.5, 12, "trend-s "},         // modulus exactly RMOD
        {0.3, 12, "transitory-s "},
        {-0.5, 12, "seasonal-s "},     // modulus exactly RMOD, MQ not 1
        {-0.3, 12, "transitory-s "},
        {0.0, 12, ""},                 // zero: the factor 1 - 0 B = 1, no factor at all
        {-1.0, 12, "seasonal-ns "},
        {-1.0, 1, "transitory-ns "},
        {-0.7, 1, "transitory-s "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(allocate({real_root(c.x)}, c.mq).changed(), c.to);
    }
    // The zero root (an AR coefficient fixed at 0) leaves every factor (1): a
    // trailing 0 coefficient in the transitory's AR made its model impossible
    // to factorise, and a zero root next to a real one changes nothing.
    Factors f = allocate({real_root(0.0)}, 12);
    EXPECT_EQ(f.ncs, 1);
    EXPECT_EQ(f.cs(1), 1.0);
    f = allocate({real_root(0.3), real_root(0.0)}, 12);
    EXPECT_EQ(f.changed(), "transitory-s ");
    EXPECT_EQ(f.ncs, 2);
    EXPECT_EQ(f.cs(2), -0.3);
}

TEST(NerfaRootAllocation, ComplexPairsByBand) {
    reset_blocks();
    struct Case {
        double mod, deg;
        int mq;
        const char* to;
    };
    const Case cases[] = {
        {0.8, 2.0, 12, "trend-s "},          // argument exactly EPSPHI
        {0.8, 2.5, 12, "transitory-s "},
        {0.8, 155.0, 12, "seasonal-s "},     // band 144..156 around 150
        {0.8, 156.0, 12, "transitory-s "},   // open band: the edge is outside
        {0.8, 157.0, 12, "transitory-s "},
        {1.0, 30.0, 12, "seasonal-ns "},
        {1.0, 1.0, 12, "trend-ns "},
        {0.8, 100.0, 4, "seasonal-s "},      // 90 +- 12
        {0.8, 102.0, 4, "transitory-s "},
        {0.8, 165.0, 2, "seasonal-s "},      // 180 +- 20
        {0.8, 119.0, 3, "seasonal-s "},      // other MQ: above 120 - 2
        {0.8, 10.0, 3, "transitory-s "},     // no trend-cycle band for MQ 3
        {1.0, 90.0, 1, "transitory-ns "},
        {0.8, 1.0, 1, "transitory-s "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        EXPECT_EQ(allocate(pair(polar(c.mod, c.deg)), c.mq).changed(), c.to);
    }
}

TEST(NerfaRootAllocation, FactorsMultiplyInPlaceAndTheThirdRootIsReal) {
    reset_blocks();
    // Pair 0.3 +- 0.4i (modulus 0.5, 53.13 degrees) and the real root 0.9:
    // transitory stationary 1 - 0.6B + 0.25B^2, trend-cycle stationary 1 - 0.9B.
    std::vector<Root> roots = pair({0.3, 0.4, 0.5, std::atan2(0.4, 0.3) * 180.0 / std::numbers::pi});
    roots.push_back(real_root(0.9));
    const Factors f = allocate(roots, 12);
    ASSERT_EQ(f.ncs, 3);
    EXPECT_DOUBLE_EQ(f.cs(2), -0.6);
    EXPECT_DOUBLE_EQ(f.cs(3), 0.25);
    ASSERT_EQ(f.nts, 2);
    EXPECT_DOUBLE_EQ(f.ts(2), -0.9);

    // Two real roots to one factor: (1 - 0.8B)(1 - 0.6B) = 1 - 1.4B + 0.48B^2.
    const Factors g = allocate({real_root(0.8), real_root(0.6)}, 12);
    ASSERT_EQ(g.nts, 3);
    EXPECT_DOUBLE_EQ(g.ts(2), -1.4);
    EXPECT_DOUBLE_EQ(g.ts(3), 0.48);
}

TEST(NerfaRootAllocation, AnImaginaryPartOf1e13MakesAPair) {
    reset_blocks();
    // 0.3 +- 1e-13 i: a pair at argument 0, so trend-cycle; with 0.9e-13 two
    // real roots of modulus below RMOD, so transitory.
    EXPECT_EQ(allocate(pair(Root{0.3, 1e-13, 0.3, 0.0}), 12).changed(), "trend-s ");
    const Factors f = allocate(pair(Root{0.3, 0.9e-13, 0.3, 0.0}), 12);
    EXPECT_EQ(f.changed(), "transitory-s ");
    EXPECT_EQ(f.ncs, 3);
    EXPECT_NEAR(f.cs(3), 0.09, 1e-15);
}

TEST(NerfaRootAllocation, NoRootsNothingChanges) {
    reset_blocks();
    EXPECT_EQ(allocate({}, 12).changed(), "");
}

}  // namespace
}  // namespace nerfa
