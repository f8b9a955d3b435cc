// The tests of a model with given coefficients: the position of the inverse
// roots of a block against a circle, and the block that the check names.
#include "nerfa/control/given_model.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa {
namespace {

common::Vec<double, 3> block(const std::vector<double>& c) {
    common::Vec<double, 3> v;
    v.fill(0.0);
    for (std::size_t i = 0; i < c.size(); ++i) v(static_cast<int>(i) + 1) = c[i];
    return v;
}

// The largest modulus of the roots of x^n - c1 x^(n-1) - ... - cn, from
// numpy.abs(numpy.roots([1, -c1, ..., -cn])).max(), stands beside each case.
TEST(GivenModel, InverseRootsAgainstACircle) {
    struct Case {
        std::vector<double> c;
        double R;
        bool within;
    };
    const double on = 1.0 + 1e-6;  // the unit circle with the program's tolerance
    const std::vector<Case> cases = {
        {{0.5}, on, true},                  // 0.5
        {{1.0}, on, true},                  // 1.0: on the circle
        {{-1.0}, on, true},                 // 1.0
        {{1.2}, on, false},                 // 1.2
        {{1.2}, 1.0 - 1e-6, false},         // 1.2
        {{0.6, 0.5}, on, false},            // 1.0681
        {{0.5, 0.5}, on, true},             // 1.0: (x - 1)(x + 0.5)
        {{0.0, 1.0}, on, true},             // 1.0: x = +-1
        {{1.2, -0.3}, on, true},            // 0.8449
        {{0.0, 0.0, 0.9}, on, true},        // 0.9655
        {{0.3, 0.3, 0.3}, on, true},        // 0.9491
        {{0.3, 0.3, 0.5}, on, false},       // 1.0450
        {{1.5, -0.75, 0.125}, 0.6, true},   // 0.5, a triple root
        {{1.5, -0.75, 0.125}, 0.45, false}, // 0.5
        {{}, on, true},                     // no coefficient
    };
    for (const Case& k : cases) {
        const auto c = block(k.c);
        SCOPED_TRACE(testing::Message() << "n = " << k.c.size() << ", c1 = " << c(1) << ", R = " << k.R);
        EXPECT_EQ(inverse_roots_within(c, static_cast<int>(k.c.size()), k.R), k.within);
    }
}

// The blocks in the order that the check names them; the coefficients are in
// the internal form (the negated input values).
TEST(GivenModel, FirstUnsoundBlockIsNamed) {
    struct Case {
        int P, BP, Q, BQ;
        double phi, bphi, th, bth;
        const char* unsound;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5, ""},
        {1, 1, 1, 1, 2.0, 1.5, 1.2, 1.5, "PHI"},
        {1, 1, 1, 1, 0.5, -1.5, 1.2, 1.5, "BPHI"},
        {1, 1, 1, 1, 0.5, 0.5, 1.2, 1.5, "TH"},
        {1, 1, 1, 1, 0.5, 0.5, 0.98, 1.5, "BTH"},
        {1, 1, 1, 1, 0.5, 0.5, 1.0, 0.5, "TH"},     // an MA root on the unit circle
        {1, 1, 1, 1, 0.5, 0.5, 0.5, -1.0, "BTH"},
        {1, 1, 1, 1, 1.0, -1.0, 0.5, 0.5, ""},      // AR roots on it are allowed
        {0, 0, 1, 0, 2.0, 0.5, 0.5, 0.5, ""},  // a coefficient beyond the order is not read
    };
    for (const Case& k : cases) {
        reset_blocks();
        ModelSpec& m = MODELSPEC;
        m.P = k.P, m.BP = k.BP, m.Q = k.Q, m.BQ = k.BQ;
        m.PHI(1) = k.phi, m.BPHI(1) = k.bphi, m.TH(1) = k.th, m.BTH(1) = k.bth;
        SCOPED_TRACE(k.unsound);
        EXPECT_EQ(unsound_given_block(), k.unsound);
    }
}

}  // namespace
}  // namespace nerfa
