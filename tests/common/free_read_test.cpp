// Free-layout number lists and the number forms.
//
// Expected integer lists were checked against gfortran's list-directed READ
// of the same records into an INTEGER(3) array preset to 7 (a ten-line
// program reading from a scratch file, then reading the next record with (A)
// to see where the read left the file). Expected reals are C++ literals, which
// the compiler converts with correct rounding, independently of the reader.
#include "common/free_read.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using common::FreeStatus;
using common::LineBuffer;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

std::string next_record(LineBuffer& in) {
    std::string s;
    return in.next_line(s) ? s : std::string("<end>");
}

struct IntCase {
    const char* what;
    std::vector<std::string> records;
    FreeStatus status;
    std::vector<int> items;  // three items, preset to 7
    const char* next;        // the record that the following read gets
};

TEST(FreeReadInts, CountLineForms) {
    const IntCase cases[] = {
        {"fourth value on the record ignored", {"120 1990 1 12", "NEXT"}, FreeStatus::ok, {120, 1990, 1}, "NEXT"},
        {"continued on the next record", {"120", "1990,1", "NEXT"}, FreeStatus::ok, {120, 1990, 1}, "NEXT"},
        {"blank record separates", {"", "  120", "1990 1 99", "NEXT"}, FreeStatus::ok, {120, 1990, 1}, "NEXT"},
        {"signs", {"-5 +6 0", "NEXT"}, FreeStatus::ok, {-5, 6, 0}, "NEXT"},
        {"commas and blanks alike", {"1 , 2,3", "NEXT"}, FreeStatus::ok, {1, 2, 3}, "NEXT"},
        {"repetition", {"2*4 9", "NEXT"}, FreeStatus::ok, {4, 4, 9}, "NEXT"},
        {"repetition longer than the list", {"4*1", "NEXT"}, FreeStatus::ok, {1, 1, 1}, "NEXT"},
        {"r* stands for empty values", {"2* 9", "NEXT"}, FreeStatus::ok, {7, 7, 9}, "NEXT"},
        {"r* then a comma separator", {"3*,9", "NEXT"}, FreeStatus::ok, {7, 7, 7}, "NEXT"},
        {"leading comma and double comma", {",5,,", "NEXT"}, FreeStatus::ok, {7, 5, 7}, "NEXT"},
        {"blanks between two commas", {"1 , , 3", "NEXT"}, FreeStatus::ok, {1, 7, 3}, "NEXT"},
        {"comma at the record end only separates", {"1, 2,", "3", "NEXT"}, FreeStatus::ok, {1, 2, 3}, "NEXT"},
        {"commas on both sides of a record end", {"1,", ",3", "NEXT"}, FreeStatus::ok, {1, 7, 3}, "NEXT"},
        {"slash ends the list", {"1 / 5 6", "NEXT"}, FreeStatus::ok, {1, 7, 7}, "NEXT"},
        {"slash right after a value", {"1,2/", "NEXT"}, FreeStatus::ok, {1, 2, 7}, "NEXT"},
        {"end of file", {"1 2"}, FreeStatus::end_of_file, {1, 2, 7}, "<end>"},
        {"no records", {}, FreeStatus::end_of_file, {7, 7, 7}, "<end>"},
        {"real form for an integer", {"1 1.5 3", "NEXT"}, FreeStatus::bad_value, {1, 7, 7}, "NEXT"},
        {"exponent form for an integer", {"1 1E2 3", "NEXT"}, FreeStatus::bad_value, {1, 7, 7}, "NEXT"},
        {"text", {"1 x 3", "NEXT"}, FreeStatus::bad_value, {1, 7, 7}, "NEXT"},
        {"beyond 32 bits", {"3000000000 1 1", "NEXT"}, FreeStatus::bad_value, {7, 7, 7}, "NEXT"},
        {"zero repetition count", {"0*3 1 2", "NEXT"}, FreeStatus::bad_value, {7, 7, 7}, "NEXT"},
        {"negative repetition count", {"-2*3 1 2", "NEXT"}, FreeStatus::bad_value, {7, 7, 7}, "NEXT"},
        {"bad value after the last item is not seen", {"1 2 3 x", "NEXT"}, FreeStatus::ok, {1, 2, 3}, "NEXT"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.what);
        LineBuffer in(c.records);
        int k[3] = {7, 7, 7};
        EXPECT_EQ(common::read_free_ints(in, k, 3), c.status);
        EXPECT_EQ(std::vector<int>(k, k + 3), c.items);
        if (c.status != FreeStatus::bad_value) {
            EXPECT_EQ(next_record(in), c.next);
        }
    }
}

TEST(FreeReadInts, NoItemsReadsNoRecord) {
    LineBuffer in({"x", "NEXT"});
    int k = 7;
    EXPECT_EQ(common::read_free_ints(in, &k, 0), FreeStatus::ok);
    EXPECT_EQ(next_record(in), "x");
}

TEST(FreeReadReals, ExponentLettersGiveTheSameDouble) {
    // 1.5D-3, 1.5Q-3, 1.5e-3 and 0.0015 denote one decimal; all must give the
    // double nearest to 0.0015.
    LineBuffer in({"1.5D-3 1.5q-3", "1.5e-3,0.0015"});
    double x[4] = {};
    ASSERT_EQ(common::read_free_reals(in, x, 4), FreeStatus::ok);
    for (double v : x) EXPECT_EQ(bits(v), bits(0.0015));
}

TEST(FreeReadReals, LayoutDoesNotMatter) {
    // The same ten values five to a record, on one record, and one to a record.
    const std::vector<double> want = {1, 2.5, -3, 4e2, 5, 6, 7, 8, 9, -99999};
    const std::vector<std::vector<std::string>> layouts = {
        {"1 2.5 -3 4E2 5", "6,7,8,9,-99999."},
        {"1, 2.5, -3, 4E2, 5, 6, 7, 8, 9, -99999"},
        {"1", "2.5", "-3", "4E2", "5", "6", "7", "8", "9", "-99999.0"},
    };
    for (const auto& records : layouts) {
        SCOPED_TRACE(records.front());
        LineBuffer in(records);
        double x[10] = {};
        ASSERT_EQ(common::read_free_reals(in, x, 10), FreeStatus::ok);
        EXPECT_EQ(std::vector<double>(x, x + 10), want);
    }
}

TEST(FreeReadReals, EmptySlashAndBadValues) {
    {
        LineBuffer in({"1.5,,2*0.25 /", "NEXT"});
        double x[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(common::read_free_reals(in, x, 6), FreeStatus::ok);
        EXPECT_EQ(std::vector<double>(x, x + 6), (std::vector<double>{1.5, 9, 0.25, 0.25, 9, 9}));
        EXPECT_EQ(next_record(in), "NEXT");
    }
    for (const char* bad : {"1.5.2", "1e", "nan", "inf", "0x1p3", "1e400", "'1'", "1.5)"}) {
        SCOPED_TRACE(bad);
        LineBuffer in({std::string("0 ") + bad});
        double x[2] = {};
        EXPECT_EQ(common::read_free_reals(in, x, 2), FreeStatus::bad_value);
    }
}

// What a read reports at a value that is not a number, and that a read of
// the remaining items from its rest goes on as the list would (the items and
// the rest worked out by hand from the records).
TEST(FreeReadReals, FaultNamesTheValueAndLeavesTheRestOfItsRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        int item, items;
        const char* token;
        const char* rest;
    };
    const std::vector<Case> cases = {
        {"first value", {"ABC 2 3"}, 0, 1, "ABC", "2 3"},
        {"on a later record", {"1 2", "  3 1.2.3  4,5"}, 3, 1, "1.2.3", "4,5"},
        {"comma after it", {"1 NaN , 4"}, 1, 1, "NaN", " 4"},
        {"empty value after it", {"1 Infinity,,4"}, 1, 1, "Infinity", ",4"},
        {"repeated value", {"1 3*x 9"}, 1, 3, "3*x", "9"},
        {"repetition beyond the items", {"1 2 5*x 9"}, 2, 2, "5*x", "9"},
        {"repetition count unreadable", {"1 *2 9"}, 1, 1, "*2", "9"},
        {"slash after it", {"1 x/ 9"}, 1, 1, "x", "/ 9"},
        {"last on its record", {"1 2 x   "}, 2, 1, "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineBuffer in(c.records);
        double x[4] = {7, 7, 7, 7};
        common::FreeFault f;
        ASSERT_EQ(common::read_free_reals(in, x, 4, &f), FreeStatus::bad_value);
        EXPECT_EQ(f.item, c.item);
        EXPECT_EQ(f.items, c.items);
        EXPECT_EQ(f.token, c.token);
        EXPECT_EQ(f.rest, c.rest);
    }
    // Going on from the rest: "1 x , 3,,5" holds 1, x, 3, an empty value and 5.
    LineBuffer in({"1 x , 3,,5", "NEXT"});
    double x[5] = {7, 7, 7, 7, 7};
    common::FreeFault f;
    ASSERT_EQ(common::read_free_reals(in, x, 5, &f), FreeStatus::bad_value);
    LineBuffer rest({f.rest, "NEXT"});
    const int k = f.item + f.items;
    ASSERT_EQ(common::read_free_reals(rest, x + k, 5 - k), FreeStatus::ok);
    EXPECT_EQ(std::vector<double>(x, x + 5), (std::vector<double>{1, 7, 3, 7, 5}));
    EXPECT_EQ(next_record(rest), "NEXT");
    // A slash that ends the list early is reported with the items done and
    // the record after it; a list that ends without one is not marked.
    {
        LineBuffer in({"1 2 / 4 5"});
        common::FreeFault slash;
        ASSERT_EQ(common::read_free_reals(in, x, 5, &slash), FreeStatus::ok);
        EXPECT_TRUE(slash.slash);
        EXPECT_EQ(slash.item, 2);
        EXPECT_EQ(slash.rest, " 4 5");
        LineBuffer full({"1 2 3 4 5 / 6"});
        common::FreeFault none;
        ASSERT_EQ(common::read_free_reals(full, x, 5, &none), FreeStatus::ok);
        EXPECT_FALSE(none.slash);
    }
    // The integer reader reports the same way.
    LineBuffer ints({"1 1.5 3"});
    int n[3] = {7, 7, 7};
    ASSERT_EQ(common::read_free_ints(ints, n, 3, &f), FreeStatus::bad_value);
    EXPECT_EQ(f.item, 1);
    EXPECT_EQ(f.token, "1.5");
    EXPECT_EQ(f.rest, "3");
}

TEST(NumberForms, Reals) {
    // Expected values are C++ literals of the same decimals (correctly rounded
    // by the compiler), or the limits that the decimals name.
    struct Case { const char* text; double want; };
    const double denorm = std::numeric_limits<double>::denorm_min();
    const Case ok[] = {
        {"0.1", 0.1},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"-7", -7.0},
        {"1.0126582278481011", 1.0126582278481011},
        {"0.33333333333333331", 1.0 / 3.0},
        {"+2.5d+2", 250.0},
        {"2.5Q2", 250.0},
        {"-0", -0.0},
        {"1.7976931348623157E308", std::numeric_limits<double>::max()},
        {"4.9406564584124654E-324", denorm},
        {"2.2250738585072009D-308", std::nextafter(std::numeric_limits<double>::min(), 0.0)},  // largest subnormal
        {"1e-400", 0.0},    // below every subnormal: rounds to zero
        {"-1Q-400", -0.0},  // ... of its sign
        {"0.000000000000000000000000000000000000000000000000001e50", 0.1},
    };
    for (const Case& c : ok) {
        SCOPED_TRACE(c.text);
        double v = 12345;
        ASSERT_TRUE(common::parse_real(c.text, v));
        EXPECT_EQ(bits(v), bits(c.want));
    }
    for (const char* bad : {"", "+", ".", "-.", "E5", "1e", "1e+", "1.5.2", "1,5", "1 5", "1.5f", "1d2.0",
                            "infinity", "nan", "1E309", "-1e400", "0x10", "1.5E2D"}) {
        SCOPED_TRACE(bad);
        double v = 12345;
        EXPECT_FALSE(common::parse_real(bad, v));
        EXPECT_EQ(v, 12345);
    }
}

TEST(NumberForms, IntegersAndRepetitions) {
    long long v = 0;
    EXPECT_TRUE(common::parse_int("-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<long long>::min());
    EXPECT_TRUE(common::parse_int("+9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<long long>::max());
    for (const char* bad : {"", "-", "9223372036854775808", "1.0", "1e2", "12a", " 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(common::parse_int(bad, v));
    }

    long long r = 0;
    std::string_view value;
    ASSERT_TRUE(common::split_repeat("3*-0.1", r, value));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(value, "-0.1");
    ASSERT_TRUE(common::split_repeat("12*", r, value));
    EXPECT_EQ(r, 12);
    EXPECT_EQ(value, "");
    ASSERT_TRUE(common::split_repeat("-0.1", r, value));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(value, "-0.1");
    for (const char* bad : {"0*1", "-2*1", "+2*1", "*1", "1.5*2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(common::split_repeat(bad, r, value));
    }
}

}  // namespace
