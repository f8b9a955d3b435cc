// The magnitudes that ZEVRO and NERFA take from their input, and the text of
// a refusal. Expected texts: C's %.6G of each value, written out by hand;
// 4.9e-324 reads as the smallest subnormal double, 4.94066e-324 (IEEE 754).
#include "common/value_limits.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ValueLimits, MagnitudesAtTheirBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        bool allowed;
    } cases[] = {{0.0, true},    {-0.0, true},   {1e-70, true},  {-1e70, true},   {1.0, true},
                 {9.9e-71, false}, {1.01e70, false}, {4.9e-324, false}, {inf, false}, {-inf, false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) EXPECT_EQ(common::magnitude_allowed(c.x), c.allowed) << c.x;
}

TEST(ValueLimits, RefusalText) {
    EXPECT_EQ(common::magnitude_refusal("OBSERVATION 70", 1e300),
              "OBSERVATION 70 = 1E+300 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)");
    EXPECT_EQ(common::magnitude_refusal("EFFECT ROW 3 VALUE 2", 4.9e-324),
              "EFFECT ROW 3 VALUE 2 = 4.94066E-324 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)");
    EXPECT_EQ(common::short_real(-0.5), "-0.5");
}

// A value just past a bound is written with the digits that tell it from the
// bound (C's %.nG with the smallest such n >= 6, by hand); one far from it, or
// the bound itself, as short_real writes it.
TEST(ValueLimits, ValuesJustPastABoundAreNotShownAsTheBound) {
    EXPECT_EQ(common::magnitude_refusal("EPSIV", 1.0000001e70),
              "EPSIV = 1.0000001E+70 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)");
    EXPECT_EQ(common::magnitude_refusal("OBSERVATION 1", -1.0000001e70),
              "OBSERVATION 1 = -1.0000001E+70 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)");
    EXPECT_EQ(common::magnitude_refusal("RMOD", 9.9999999e-71),
              "RMOD = 9.9999999E-71 OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)");
    // float(1.000001) = 1.00000095367431640625
    EXPECT_EQ(common::short_real_beside(double(1.000001f), 1.0), "1.000001");
    EXPECT_EQ(common::short_real_beside(1.5, 1.0), "1.5");
    EXPECT_EQ(common::short_real_beside(1.0, 1.0), "1");
}

}  // namespace
