// Free-layout output: record shape, the form of reals, and reading back.
#include "common/free_write.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/lines.hpp"
#include "common/text.hpp"

namespace common {
namespace {

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct RealCase {
    double x;
    const char* want;
};

// Expected texts from Python: '%#.17g' for the fixed range (rounded exponent
// -1 ... 14), '%.16E' otherwise, with the sign in front.
const RealCase kReals[] = {
    {0.0, "0.0000000000000000"},
    {-0.0, "-0.0000000000000000"},
    {0.1, "0.10000000000000001"},
    {std::nextafter(0.1, 0.0), "9.9999999999999992E-02"},  // just below the fixed range
    {-0.1, "-0.10000000000000001"},
    {1.0, "1.0000000000000000"},
    {-1.0, "-1.0000000000000000"},
    {1.0 / 3.0, "0.33333333333333331"},
    {3.141592653589793, "3.1415926535897931"},
    {-2.5, "-2.5000000000000000"},
    {12345.678, "12345.678000000000"},
    {1e14, "100000000000000.00"},
    {123456789012345.67, "123456789012345.67"},
    {std::nextafter(1e15, 0.0), "999999999999999.88"},  // largest in the fixed range
    {1e15, "1.0000000000000000E+15"},
    {-1e15, "-1.0000000000000000E+15"},
    {9.999999999999999e22, "9.9999999999999992E+22"},
    {1e-5, "1.0000000000000001E-05"},
    {1e100, "1.0000000000000000E+100"},
    {1e-100, "1.0000000000000000E-100"},
    {5e-324, "4.9406564584124654E-324"},                 // smallest subnormal
    {2.225073858507201e-308, "2.2250738585072009E-308"},  // largest subnormal
    {2.2250738585072014e-308, "2.2250738585072014E-308"}, // smallest normal
    {1.7976931348623157e308, "1.7976931348623157E+308"},
    {-1.7976931348623157e308, "-1.7976931348623157E+308"},
};

TEST(FreeWrite, RealsHaveSeventeenDigitsOnePointAndReadBackExactly) {
    for (const RealCase& c : kReals) {
        SCOPED_TRACE(c.want);
        std::string rec = list_directed({c.x});
        ASSERT_EQ(rec, std::string(" ") + c.want);
        std::string num = rec.substr(1);
        EXPECT_EQ(std::count(num.begin(), num.end(), '.'), 1);
        char* end = nullptr;
        double back = std::strtod(num.c_str(), &end);
        EXPECT_EQ(*end, '\0');
        EXPECT_EQ(bits(back), bits(c.x));
    }
}

// A sweep over magnitudes and mantissas that the table does not reach: every
// value reads back bit for bit with one decimal point.
TEST(FreeWrite, SweepReadsBack) {
    for (int e = -320; e <= 308; e += 7) {
        for (double m : {1.0, 1.2345678901234567, 9.999999999999998, 5.5}) {
            double x = m * std::pow(10.0, e);
            if (!std::isfinite(x)) continue;
            for (double v : {x, -x, std::nextafter(x, 0.0)}) {
                std::string num = list_directed({v}).substr(1);
                SCOPED_TRACE(num);
                EXPECT_EQ(std::count(num.begin(), num.end(), '.'), 1);
                EXPECT_EQ(bits(std::strtod(num.c_str(), nullptr)), bits(v));
            }
        }
    }
}

TEST(FreeWrite, RecordShape) {
    // One blank begins the record and stands before each number; texts as
    // they stand, integers plainly.
    EXPECT_EQ(list_directed({"ITERATIONS: ", 12}), " ITERATIONS:  12");
    EXPECT_EQ(list_directed({-5, "A", 2.5}), " -5 A 2.5000000000000000");
    // Texts that follow one another are joined (gfortran: WRITE(*,*) 'AB',
    // 'CD', 7 gives " ABCD           7"; 'OBS', ' INTERPOLATED VALUE' gives
    // " OBS INTERPOLATED VALUE").
    EXPECT_EQ(list_directed({"AB", "CD", 7}), " ABCD 7");
    EXPECT_EQ(list_directed({"OBS", " INTERPOLATED VALUE"}), " OBS INTERPOLATED VALUE");
    EXPECT_EQ(list_directed({7, "AB", "CD"}), " 7 ABCD");
    Text<6> t = "AB";
    EXPECT_EQ(list_directed({t, 7LL, 0.5f}), " AB     7 0.50000000000000000");
    // An empty list is an empty record, as gfortran's write(*,*) with no items.
    EXPECT_EQ(list_directed({}), "");
    // Infinity and NaN as words (they read back with strtod).
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(list_directed({inf, -inf, std::numeric_limits<double>::quiet_NaN()}), " Infinity -Infinity NaN");

    LineBuffer out;
    write_list(out, {"MEAN", 1.0});
    write_list(out, {});
    EXPECT_EQ(out.lines(), (std::vector<std::string>{" MEAN 1.0000000000000000", ""}));

    // One record after another through the same writer, and a writer that
    // writes a list of its own while it receives one (expected by hand from
    // the shape above): no record keeps characters of another.
    struct Echo : LineWriter {
        LineBuffer copy;
        std::vector<std::string> got;
        void write_line(std::string_view line) override {
            got.emplace_back(line);
            write_list(copy, {"LEN", static_cast<int>(line.size())});
        }
    } echo;
    write_list(echo, {"FIRST RECORD", 12345});
    write_list(echo, {2});
    EXPECT_EQ(echo.got, (std::vector<std::string>{" FIRST RECORD 12345", " 2"}));
    EXPECT_EQ(echo.copy.lines(), (std::vector<std::string>{" LEN 19", " LEN 2"}));
}

}  // namespace
}  // namespace common
