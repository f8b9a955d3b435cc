// Root table. Roots by hand and from numpy.roots; the table layout from its
// record description.
#include "nerfa/numeric/root_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

struct Roots {
    common::Vec<double, 65> re, im, mod, arg, per;
};

Roots roots(const std::vector<double>& coef, int ipr) {
    common::Vec<double, 65> a;
    for (std::size_t i = 0; i < coef.size(); ++i) a(static_cast<int>(i) + 1) = coef[i];
    Roots r;
    RPQ(a, static_cast<int>(coef.size()), r.re, r.im, r.mod, r.arg, r.per, ipr);
    return r;
}

const std::string kHead1 = "    REAL PART    IMAGINARY PART     MODULUS        ARGUMENT    PERIOD";
const std::string kHead2 = std::string(50, ' ') + " (DEG.) ";

std::string real_line(double re, double im, double mod, double arg, const char* tag) {
    common::Record r;
    r.X(2).F(11, 4, re).X(4).F(11, 4, im).X(5).F(11, 4, mod).X(4).F(11, 4, arg).X(5).A(4, tag);
    return r.str();
}
std::string complex_line(double re, double im, double mod, double arg, double per) {
    common::Record r;
    r.X(2).F(11, 4, re).X(4).F(11, 4, im).X(5).F(11, 4, mod).X(4).F(11, 4, arg).X(1).F(11, 4, per);
    return r.str();
}

TEST(NerfaRootTable, RealRootsAndTheirTags) {
    reset_blocks();
    nerfa_test::Capture cap;
    Roots r = roots({1.0, -0.5}, 0);
    EXPECT_EQ(r.re(1), 0.5);
    EXPECT_EQ(r.arg(1), 0.0);
    EXPECT_EQ(r.per(1), 999.989990234375);
    r = roots({1.0, 0.5}, 0);
    EXPECT_EQ(r.arg(1), 180.0);
    r = roots({1.0, -1.5, 0.5}, 0);
    r = roots({1.0, -0.5, 0.0}, 0);  // a zero root: argument 90, still real
    EXPECT_EQ(r.re(2), 0.0);
    EXPECT_EQ(r.arg(2), 90.0);
    EXPECT_EQ(r.per(2), 999.989990234375);
    const std::vector<std::string> expected = {
        kHead1, kHead2, real_line(0.5, 0, 0.5, 0, " -  "),
        kHead1, kHead2, real_line(-0.5, 0, 0.5, 180, "2.0 "),
        kHead1, kHead2, real_line(1, 0, 1, 0, " -  "), real_line(0.5, 0, 0.5, 0, " -  "),
        kHead1, kHead2, real_line(0.5, 0, 0.5, 0, " -  "), real_line(0, 0, 0, 90, " -  "),
    };
    EXPECT_EQ(cap.listing(), expected);
}

TEST(NerfaRootTable, ConjugatePairListedOnce) {
    reset_blocks();
    nerfa_test::Capture cap;
    Roots r = roots({1.0, 0.0, 0.81}, 0);
    EXPECT_EQ(r.im(1), -0.9);
    EXPECT_EQ(r.arg(1), -90.0);
    EXPECT_EQ(r.per(1), -4.0);
    EXPECT_EQ(r.im(2), 0.9);
    EXPECT_EQ(r.per(2), 4.0);
    // The closed form gives the real part as -(0 / 2): a negative zero, printed with its sign.
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{kHead1, kHead2, complex_line(-0.0, 0.9, 0.9, 90, 4)}));
}

TEST(NerfaRootTable, AirlineMaComplexFirstAndPeriods) {
    reset_blocks();
    nerfa_test::Capture cap;
    std::vector<double> airline(14, 0.0);  // (1 - 0.4B)(1 - 0.6B^12), numpy: 13 inverse roots
    airline[0] = 1.0; airline[1] = -0.4; airline[12] = -0.6; airline[13] = 0.24;
    Roots r = roots(airline, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_GT(std::abs(r.im(i)), 0.1) << i;
    for (int i = 11; i <= 13; ++i) EXPECT_EQ(r.per(i), 999.989990234375) << i;
    std::vector<double> periods;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(r.mod(i), 0.9583245286271479, 1e-12);
        if (r.arg(i) > 0) periods.push_back(r.per(i));
        EXPECT_NEAR(r.per(i) * r.arg(i), 360.0, 1e-9);
    }
    std::sort(periods.begin(), periods.end());
    const double expect[] = {2.4, 3, 4, 6, 12};
    ASSERT_EQ(periods.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(periods[i], expect[i], 1e-9);
    const auto lines = cap.listing();
    EXPECT_EQ(lines.size(), 2u + 8u);  // five pairs and three real roots

    // ipr 1: the same arrays, no table.
    nerfa_test::Capture quiet;
    Roots q = roots(airline, 1);
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(q.per(i), r.per(i));
    EXPECT_TRUE(quiet.listing().empty());
}

TEST(NerfaRootTable, TinyImaginaryPartCountsAsReal) {
    EXPECT_EQ(IMAGTOL(0.0), 2.225073858507201e-14);
    // (z - 0.5)^2 + 1e-28: the pair has imaginary parts 1e-14 < IMAGTOL.
    reset_blocks();
    Roots r = roots({1.0, -1.0, 0.25 + 1e-28}, 1);
    EXPECT_EQ(r.per(1), 999.989990234375);
    EXPECT_EQ(r.per(2), 999.989990234375);
}

}  // namespace
}  // namespace nerfa
