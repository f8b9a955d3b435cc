// Decimal digits of the real fields and of free-layout reals, checked against
// the C library's printf, an independent exact conversion (glibc rounds the
// exact binary value to nearest, ties to even, as gfortran does by default).
//
// The record writers take two routes to the digits (an exact 128-bit product
// for the usual magnitudes, std::to_chars for the rest); the values below are
// chosen to cross the bounds between the routes, to round at exact halves and
// to carry into a new power of ten.
#include "common/digits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/free_write.hpp"
#include "common/record.hpp"

namespace {

std::string printf_string(const char* fmt, int prec, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, prec, v);
    return buf;
}

std::string right(const std::string& s, int w) { return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s; }

// Fw.d of v from printf, in a field wide enough to keep the leading zero.
std::string expected_F(int w, int d, double v) {
    std::string s = printf_string("%.*f", d, v);
    if (d == 0) s += '.';
    return right(s, w);
}

// Ew.d of v (nonzero) from printf's d.ddde+xx: 0.dddE+(xx+1).
std::string expected_E(int w, int d, double v) {
    const std::string s = printf_string("%.*e", d - 1, std::fabs(v));
    const std::size_t e = s.find('e');
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
        if (s[k] != '.') digits += s[k];
    const int x = std::stoi(s.substr(e + 1)) + 1;
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return right((std::signbit(v) ? "-0." : "0.") + digits + ex, w);
}

// The free-layout item of v (nonzero, finite) from printf's 17 digits:
// fixed form when the exponent x of d.ddd lies in -1 ... 14, else d.dddE+xx.
std::string expected_free(double v) {
    const std::string s = printf_string("%.*e", 16, std::fabs(v));
    const std::size_t e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, 16);
    const int x = std::stoi(s.substr(e + 1));
    std::string r = std::signbit(v) ? "-" : "";
    if (x == -1) return r + "0." + digits;
    if (x >= 0 && x <= 14) return r + digits.substr(0, static_cast<std::size_t>(x + 1)) + "." + digits.substr(static_cast<std::size_t>(x + 1));
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return r + s.substr(0, 18) + ex;
}

// Values over many magnitudes: random bit patterns, exact halves at several
// scales, neighbours of powers of ten and of their halfway points.
std::vector<double> test_values() {
    std::vector<double> v;
    std::mt19937_64 gen(20261226);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-30, 25);
    for (int k = 0; k < 3000; ++k) {
        const double x = mant(gen) * std::pow(10.0, expo(gen));
        v.push_back(k % 2 == 0 ? x : -x);
    }
    for (int k = 0; k < 400; ++k) {
        // n / 2^j: exact halves of the last decimal place for several d.
        const double n = static_cast<double>(gen() % 200001);
        for (int j : {1, 2, 3, 5, 8, 11})
            v.push_back(std::ldexp(n + 0.5, -j));
    }
    for (int p = -25; p <= 22; ++p) {
        const double t = std::pow(10.0, p);
        for (double x : {t, 0.5 * t, 0.95 * t, 9.5 * t, 0.995 * t, 9.9999999995 * t}) {
            v.push_back(x);
            v.push_back(std::nextafter(x, 0.0));
            v.push_back(std::nextafter(x, 1e300));
        }
    }
    for (double x : {0.125, 0.375, 2.5, 0.5, 1.5, 1e-310, 4.9e-324, 1.7976931348623157e308, 9007199254740993.0,
                     18446744073709551615.0, 1.8446744073709552e19, 123456789012345.67})
        v.push_back(x);
    return v;
}

TEST(DecimalDigits, FixedFieldsAgreeWithPrintf) {
    int checked = 0;
    for (double x : test_values()) {
        if (std::fabs(x) >= 1e30) continue;  // keeps every field within 60 characters
        for (int d : {0, 1, 2, 3, 4, 6, 8, 10, 13, 17, 20, 22, 23}) {
            const int w = 58;
            if (std::fabs(x) >= 1e28 && d > 20) continue;
            ASSERT_EQ(common::fmt_F(w, d, x), expected_F(w, d, x)) << "F" << w << "." << d << " of %a " << x;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40000);
}

TEST(DecimalDigits, ExponentFieldsAgreeWithPrintf) {
    for (double x : test_values()) {
        if (x == 0.0 || std::fabs(x) < 1e-98 || std::fabs(x) >= 1e98) continue;  // two exponent digits
        for (int d : {1, 2, 4, 7, 8, 11, 15, 17, 19, 20, 25}) {
            const int w = d + 8;
            ASSERT_EQ(common::fmt_E(w, d, x), expected_E(w, d, x)) << "E" << w << "." << d << " of " << x;
        }
    }
}

TEST(DecimalDigits, FreeLayoutRealsAgreeWithPrintf) {
    for (double x : test_values()) {
        if (x == 0.0 || !std::isfinite(x)) continue;
        ASSERT_EQ(common::list_directed({x}), " " + expected_free(x)) << x;
    }
}

// The digits routines themselves at the bounds of their exact route: the
// first d digits and the exponent, against printf's %.*e.
TEST(DecimalDigits, SignificantDigitsAndExponent) {
    struct Case { double v; int d; const char* digits; int k; };
    // Worked out by hand: 9.995 is 9.99499999999999957... in binary, 0.95 is
    // 0.94999999999999995559..., so neither carries; 9.9996 carries to 10.00.
    const Case cases[] = {
        {9.995, 3, "999", 1}, {9.9996, 4, "1000", 2}, {0.95, 1, "9", 0}, {1.0, 1, "1", 1},
        {0.0, 3, "000", 0},   {1e22, 2, "10", 23},    {1e-5, 17, "10000000000000001", -4},
    };
    for (const Case& c : cases) {
        char digits[32] = {};
        const int k = common::significant_digits(c.v, c.d, digits);
        EXPECT_EQ(std::string(digits, static_cast<std::size_t>(c.d)), c.digits) << c.v;
        EXPECT_EQ(k, c.k) << c.v;
    }
}

}  // namespace
