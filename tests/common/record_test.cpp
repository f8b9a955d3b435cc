// Fixed-width fields, records and the FORMAT interpreter.
//
// Every expected string in the field tables and in the record tests was
// produced by gfortran 12 (real*8 items, default rounding mode, a WRITE with
// the same format), unless its comment says otherwise.
#include "common/record.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "common/lines.hpp"
#include "common/text.hpp"

namespace common {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// Integer fields

struct IntCase {
    int w, m;  // m < 0: Iw
    long long v;
    const char* want;
};

const IntCase kIntCases[] = {
    {1, -1, 0, "0"},
    {3, -1, -7, " -7"},
    {1, -1, -7, "*"},  // the sign needs a position
    {3, -1, -123, "***"},
    {4, -1, -123, "-123"},
    {4, 0, 0, "    "},  // Iw.0 of zero is blank
    {3, 0, 7, "  7"},
    {5, 3, 0, "  000"},
    {4, 2, -7, " -07"},
    {4, 4, 7, "0007"},
    {4, 4, -7, "****"},
    {20, -1, LLONG_MIN, "-9223372036854775808"},
    {19, -1, LLONG_MIN, "*******************"},
    {19, -1, LLONG_MAX, "9223372036854775807"},
};

std::string int_desc(const IntCase& c) {
    char b[32];
    if (c.m < 0) std::snprintf(b, sizeof b, "I%d", c.w);
    else std::snprintf(b, sizeof b, "I%d.%d", c.w, c.m);
    return b;
}

// The field functions, Record and the interpreter all give the gfortran text.
TEST(RecordFields, IntegerFieldsMatchGfortran) {
    for (const IntCase& c : kIntCases) {
        std::string d = int_desc(c);
        SCOPED_TRACE(d + " of " + std::to_string(c.v));
        std::string f = c.m < 0 ? fmt_I(c.w, c.v) : fmt_I(c.w, c.m, c.v);
        EXPECT_EQ(f, c.want);
        Record r;
        if (c.m < 0) r.I(c.w, c.v); else r.I(c.w, c.m, c.v);
        EXPECT_EQ(r.str(), c.want);
        EXPECT_EQ(format_records("(" + d + ")", {c.v}), std::vector<std::string>{c.want});
    }
}

// ---------------------------------------------------------------------------
// Real fields

struct RealCase {
    char kind;  // 'F', 'E', 'D', 'G'
    int w, d, e;  // e > 0: Ew.dEe
    double x;
    const char* want;
};

const RealCase kRealCases[] = {
    // Fw.d: exact binary ties round to even.
    {'F', 5, 2, 0, 0.125, " 0.12"},
    {'F', 5, 2, 0, 0.375, " 0.38"},
    {'F', 3, 0, 0, 2.5, " 2."},
    {'F', 3, 0, 0, 3.5, " 4."},
    {'F', 6, 3, 0, 0.0625, " 0.062"},
    {'F', 10, 3, 0, -123.456, "  -123.456"},
    // Fw.d: the leading zero goes only when the field is too narrow, never when d is 0.
    {'F', 4, 2, 0, 0.125, "0.12"},
    {'F', 3, 2, 0, 0.125, ".12"},
    {'F', 4, 2, 0, -0.125, "-.12"},
    {'F', 3, 2, 0, -0.125, "***"},
    {'F', 2, 0, 0, 0.5, "0."},
    {'F', 1, 0, 0, 0.0, "*"},
    {'F', 2, 1, 0, 0.0, ".0"},
    // Negative zero and negative values that round to zero keep the sign.
    {'F', 5, 2, 0, -0.001, "-0.00"},
    {'F', 5, 2, 0, -0.0, "-0.00"},
    {'F', 3, 1, 0, -0.0, "-.0"},
    {'F', 3, 0, 0, -0.5, "-0."},
    {'F', 2, 0, 0, -0.5, "**"},
    // Too large.
    {'F', 5, 2, 0, 123.456, "*****"},
    {'F', 4, 0, 0, 1e10, "****"},
    // Ew.d and its optional leading zero.
    {'E', 10, 3, 0, 0.125, " 0.125E+00"},
    {'E', 9, 3, 0, 0.125, "0.125E+00"},
    {'E', 8, 3, 0, 0.125, ".125E+00"},
    {'E', 9, 3, 0, -0.125, "-.125E+00"},
    {'E', 8, 3, 0, -0.125, "********"},
    {'E', 7, 1, 0, -0.5, "-.5E+00"},
    {'E', 6, 1, 0, 1.0, ".1E+01"},
    {'E', 5, 1, 0, 1.0, "*****"},
    {'E', 10, 3, 0, 0.0, " 0.000E+00"},
    {'E', 10, 3, 0, -0.0, "-0.000E+00"},
    {'E', 10, 3, 0, 999.5, " 0.100E+04"},  // tie 999|5 rounds to even, up
    {'E', 10, 3, 0, 0.09999, " 0.100E+00"},
    // Three-digit exponents drop the letter; Ee fixes the exponent digits.
    {'E', 10, 3, 0, 1e-100, " 0.100E-99"},
    {'E', 10, 3, 0, 1e100, " 0.100+101"},
    {'E', 10, 3, 0, 1e-300, " 0.100-299"},
    {'E', 10, 3, 0, 5e-324, " 0.494-323"},  // the smallest subnormal
    {'E', 12, 4, 3, 1e100, " 0.1000E+101"},
    {'E', 12, 4, 3, -0.001, "-0.1000E-002"},
    {'E', 12, 4, 1, 1.0, "   0.1000E+1"},
    {'E', 12, 4, 1, 1e10, "************"},  // exponent 11 needs two digits
    // Dw.d.
    {'D', 10, 3, 0, -0.001, "-0.100D-02"},
    {'D', 10, 3, 0, 0.0, " 0.000D+00"},
    {'D', 10, 3, 0, 1e100, " 0.100+101"},
    // Gw.d: F(w-4).(d-k) and four blanks inside [0.1, 10^d) after rounding, else E.
    {'G', 10, 3, 0, 0.0, "  0.00    "},
    {'G', 10, 3, 0, -0.0, " -0.00    "},
    {'G', 10, 3, 0, 0.5, " 0.500    "},
    {'G', 10, 3, 0, -0.5, "-0.500    "},
    {'G', 10, 3, 0, 1.0, "  1.00    "},
    {'G', 10, 3, 0, 999.4, "  999.    "},
    {'G', 10, 3, 0, 999.5, " 0.100E+04"},
    {'G', 10, 3, 0, 9.9996, "  10.0    "},
    {'G', 10, 3, 0, 0.9995, "  1.00    "},
    {'G', 11, 4, 0, 0.9995, " 0.9995    "},
    {'G', 10, 3, 0, 0.09999, " 0.100    "},  // rounds up to 0.100: F form
    {'G', 11, 4, 0, 0.09999, " 0.9999E-01"},
    {'G', 10, 3, 0, -0.001, "-0.100E-02"},
    {'G', 10, 3, 0, 99999.0, " 0.100E+06"},
    {'G', 10, 3, 0, 1e100, " 0.100+101"},
    {'G', 16, 6, 0, -1234.5678, "    -1234.57    "},
    // Gw.d where gfortran's double-precision bounds decide against exact
    // rounding (0.95 is 0.94999999999999995559...).
    {'G', 17, 1, 0, -0.95, "          -1.    "},
    {'G', 14, 4, 0, -9.9995, "    -10.00    "},
    {'G', 25, 5, 0, 9999.949999999999, "               10000.    "},
    // Gw.d: a narrow F part gives asterisks over the whole field.
    {'G', 6, 1, 0, 1.0, "1.    "},
    {'G', 6, 1, 0, 0.5, ".5    "},
    {'G', 6, 1, 0, -0.5, "******"},
    {'G', 5, 1, 0, 1.0, "*****"},
    {'G', 3, 1, 0, 0.0, "***"},
    // Infinity and NaN.
    {'F', 10, 3, 0, kInf, "  Infinity"},
    {'F', 4, 0, 0, -kInf, "-Inf"},
    {'F', 3, 0, 0, -kInf, "***"},
    {'F', 2, 1, 0, kInf, "**"},
    {'E', 8, 1, 0, -kInf, "    -Inf"},
    {'G', 10, 3, 0, -kInf, " -Infinity"},
    {'G', 3, 1, 0, kInf, "Inf"},
    {'E', 10, 3, 0, kNaN, "       NaN"},
    {'F', 2, 0, 0, kNaN, "**"},
};

std::string real_desc(const RealCase& c) {
    char b[32];
    if (c.e > 0) std::snprintf(b, sizeof b, "%c%d.%dE%d", c.kind, c.w, c.d, c.e);
    else std::snprintf(b, sizeof b, "%c%d.%d", c.kind, c.w, c.d);
    return b;
}

std::string field_of(const RealCase& c) {
    switch (c.kind) {
    case 'F': return fmt_F(c.w, c.d, c.x);
    case 'E': return c.e > 0 ? fmt_E(c.w, c.d, c.e, c.x) : fmt_E(c.w, c.d, c.x);
    case 'D': return fmt_D(c.w, c.d, c.x);
    default: return fmt_G(c.w, c.d, c.x);
    }
}

std::string record_of(const RealCase& c) {
    Record r;
    switch (c.kind) {
    case 'F': r.F(c.w, c.d, c.x); break;
    case 'E': if (c.e > 0) r.E(c.w, c.d, c.e, c.x); else r.E(c.w, c.d, c.x); break;
    case 'D': r.D(c.w, c.d, c.x); break;
    default: r.G(c.w, c.d, c.x); break;
    }
    return r.str();
}

TEST(RecordFields, RealFieldsMatchGfortran) {
    for (const RealCase& c : kRealCases) {
        std::string d = real_desc(c);
        char v[40];
        std::snprintf(v, sizeof v, "%.17g", c.x);
        SCOPED_TRACE(d + " of " + v);
        EXPECT_EQ(field_of(c), c.want);
        EXPECT_EQ(record_of(c), c.want);
        EXPECT_EQ(format_records("(" + d + ")", {c.x}), std::vector<std::string>{c.want});
    }
}

TEST(RecordFields, TextFields) {
    // Aw: the leftmost w characters of a longer text, a shorter one right-justified.
    EXPECT_EQ(fmt_A(5, "abcdefg"), "abcde");
    EXPECT_EQ(fmt_A(5, "abc"), "  abc");
    EXPECT_EQ(fmt_A("abc  "), "abc  ");
    EXPECT_EQ(fmt_A(""), "");
    EXPECT_EQ(format_records("('[',A5,']')", {"abcdefg"}), std::vector<std::string>{"[abcde]"});
    EXPECT_EQ(format_records("('[',A5,']')", {"abc"}), std::vector<std::string>{"[  abc]"});
    EXPECT_EQ(format_records("('[',A,']')", {"abc  "}), std::vector<std::string>{"[abc  ]"});
}

// A value too large for its Fw.d column: the descriptor that keeps it
// readable. The fields are gfortran's for the chosen descriptor.
TEST(RecordFields, FittingFixedKeepsLargeValuesReadable) {
    struct Case {
        double v;
        int w, d;
        const char* desc;
        const char* field;
    };
    const Case cases[] = {
        {0.5, 7, 4, "F7.4", " 0.5000"},
        {99.99994, 7, 4, "F7.4", "99.9999"},
        {99.99996, 7, 4, "F7.3", "100.000"},  // rounds up past the column
        {-34.12345, 7, 4, "F7.3", "-34.123"},
        {12345.678, 7, 4, "F7.1", "12345.7"},
        {-123456.7, 7, 4, "F8.0", "-123457."},
        {1234567.8, 7, 4, "F8.0", "1234568."},
        {-11.23, 5, 2, "F5.1", "-11.2"},
        {9.9e19, 7, 4, "F21.0", "99000000000000000000."},
        {3.4e25, 7, 4, "E12.6", "0.340000E+26"},
        {-3.4e300, 7, 4, "E13.6", "-0.340000+301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(fitting_fixed(c.v, c.w, c.d), c.desc);
        EXPECT_EQ(format_records("(" + fitting_fixed(c.v, c.w, c.d) + ")", {c.v}),
                  std::vector<std::string>{c.field});
    }
    // NaN and Infinity keep the column's descriptor.
    EXPECT_EQ(fitting_fixed(kNaN, 7, 4), "F7.4");
    EXPECT_EQ(fitting_fixed(-kInf, 8, 4), "F8.4");
}

// ---------------------------------------------------------------------------
// Records built field by field

TEST(RecordBuilder, FieldsFollowEachOtherAndTrailingXAddsNothing) {
    // Same characters as gfortran's (1X,A,I2,9X,G11.5,18X) with 'AB', 3, 1.5.
    Record r;
    r.X(1).A("AB").I(2, 3).X(9).G(11, 5, 1.5).X(18);
    EXPECT_EQ(r.str(), " AB 3          1.5000    ");
    // X moves the position; blanks appear once something follows, as in
    // gfortran's (1X,A,I2,9X,G11.5,18X,A) with 'AB', 3, 1.5, '|'.
    r.A("|");
    EXPECT_EQ(r.str(), " AB 3          1.5000" + std::string(4 + 18, ' ') + "|");
    r.clear();
    EXPECT_EQ(r.str(), "");
    r.X(2).F(7, 4, 0.5);  // (2X,F7.4)
    EXPECT_EQ(r.str(), "   0.5000");
}

// ---------------------------------------------------------------------------
// The FORMAT interpreter

using Lines = std::vector<std::string>;

TEST(FormatRecords, SlashesAndTerminationAtTheFirstUnusedDescriptor) {
    // write(*,'(I4/)') 1: the slash ends the record, the final ')' writes the empty one.
    EXPECT_EQ(format_records("(I4/)", {1}), (Lines{"   1", ""}));
    // (I4/I4) with one item: output stops at the second I4, after an empty record began.
    EXPECT_EQ(format_records("(I4/I4)", {1}), (Lines{"   1", ""}));
    // No items: one empty record; (/) gives two.
    EXPECT_EQ(format_records("(I4)", {}), (Lines{""}));
    EXPECT_EQ(format_records("(/)", {}), (Lines{"", ""}));
    // A count before a slash; slashes and commas mixed.
    EXPECT_EQ(format_records("(I4,3/,I4)", {1, 2}), (Lines{"   1", "", "", "   2"}));
    EXPECT_EQ(format_records("(/,/,A,/)", {"X"}), (Lines{"", "", "X", ""}));
    EXPECT_EQ(format_records("(A,I3,/)", {"N=", 5}), (Lines{"N=  5", ""}));
    // Literals before the unused descriptor are written, those after it are not.
    EXPECT_EQ(format_records("(I4,' END',I3,' X')", {1}), (Lines{"   1 END"}));
    EXPECT_EQ(format_records("(' TITLE',I3)", {}), (Lines{" TITLE"}));
    // X without a following character adds nothing.
    EXPECT_EQ(format_records("('A',2X,'B',3X)", {}), (Lines{"A  B"}));
    EXPECT_EQ(format_records("(15(F8.4,2X))", {1.0, 2.0}), (Lines{"  1.0000    2.0000"}));
    // A closing group of texts only, reached after the last item, is written
    // (gfortran: write(*,'(F8.3,2(''*****'',6X))') 1.0 and
    // write(*,'(A,I3,2(''*'',2X))') 'AB', 7).
    EXPECT_EQ(format_records("(F8.3,2('*****',6X))", {1.0}), (Lines{"   1.000*****      *****"}));
    EXPECT_EQ(format_records("(A,I3,2('*',2X))", {"AB", 7}), (Lines{"AB  7*  *"}));
}

TEST(FormatRecords, ColonStopsWhenTheItemsAreExhausted) {
    EXPECT_EQ(format_records("(3(I2,:,','))", {1, 2}), (Lines{" 1, 2"}));
    EXPECT_EQ(format_records("(3(I2,','))", {1, 2}), (Lines{" 1, 2,"}));
    EXPECT_EQ(format_records("(I4,' END',:,I3,' X')", {1}), (Lines{"   1 END"}));
}

TEST(FormatRecords, ReversionReusesTheLastOuterGroupWithItsCount) {
    // No group: the whole format again, one record per pass.
    EXPECT_EQ(format_records("('A',I2,2X)", {1, 2, 3}), (Lines{"A 1", "A 2", "A 3"}));
    EXPECT_EQ(format_records("(I2,2X,'Z')", {1, 2}), (Lines{" 1  Z", " 2  Z"}));
    // The group 2(I3,F5.1) is taken up again, twice per record.
    EXPECT_EQ(format_records("(1X,2(I3,F5.1))", {1, 1.0, 2, 2.0, 3, 3.0, 4, 4.0, 5, 5.0}),
              (Lines{"   1  1.0  2  2.0", "  3  3.0  4  4.0", "  5  5.0"}));
    // The last group closed at the outer level is (I4,'|'), not 2(I3,2X).
    EXPECT_EQ(format_records("(1X,I2,2(I3,2X),(I4,'|'))", {1, 2, 3, 4, 5, 6, 7}),
              (Lines{"  1  2    3     4|", "   5|", "   6|", "   7|"}));
    // Nested groups: reversion to 2(I3,2(I1,'-')), inner groups repeat in full.
    EXPECT_EQ(format_records("(1X,I2,2(I3,2(I1,'-')),'E')", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              (Lines{"  1  23-4-  56-7-E", "  89-*-"}));
    // Reversion to the middle group, then the trailing I2 of each pass.
    EXPECT_EQ(format_records("(I3,2(1X,F4.1),I2)", {1, 1.0, 2.0, 3, 4.0, 5.0, 6, 7.0}),
              (Lines{"  1  1.0  2.0 3", "  4.0  5.0 6", "  7.0"}));
    // A slash inside the format and a reversion after it.
    EXPECT_EQ(format_records("(2(A2,':'),/)", {"ab", "cd", "ef"}), (Lines{"ab:cd:", "", "ef:"}));
    // (32G18.8) with 33 values continues on a second record.
    std::vector<FmtArg> many(33, FmtArg(1.0));
    auto recs = format_records("(32G18.8)", many);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].size(), 32u * 18u);
    EXPECT_EQ(recs[1], "     1.0000000    ");
}

TEST(FormatRecords, LiteralsCaseAndBlanks) {
    EXPECT_EQ(format_records("('it''s',\"q\"\"d\")", {}), (Lines{"it'sq\"d"}));
    EXPECT_EQ(format_records("(1X,A,2X,\"say \"\"hi\"\"\")", {"x"}), (Lines{" x  say \"hi\""}));
    // Lower-case descriptors and Ew.dEe, Dw.d in one record.
    EXPECT_EQ(format_records("(1x,i3,f6.2,e10.2e1,d10.3)", {5, 1.25, 3e5, -2.5e-3}),
              (Lines{"   5  1.25   0.30E+6-0.250D-02"}));
    // Blanks outside literals carry no meaning (hand-derived from the rule).
    EXPECT_EQ(format_records(" ( 1 X , I 3 , ' a b ' ) ", {7}), (Lines{"   7 a b "}));
}

TEST(FormatRecords, WriteFormatSendsEachRecordToTheWriter) {
    LineBuffer out;
    write_format(out, "(2X,3(1X,A,I4))", {"a", 1, "b", 2, "c", 3, "d", 4});
    EXPECT_EQ(out.lines(), (Lines{"   a   1 b   2 c   3", " d   4"}));
    const FmtArg row[] = {1.5, -2.25};
    write_format(out, "(' ',8(F11.4,2X))", std::span<const FmtArg>(row));
    EXPECT_EQ(out.lines().back(), "      1.5000      -2.2500");
}

// Formats are compiled once and kept by their text. A format rebuilt in the
// same buffer with other characters (same address, same length) must give its
// own records, and equal texts in different buffers the same records.
// Expected records follow by hand from the field rules tested above.
TEST(FormatRecords, FormatsBuiltAtRunTimeAreNotConfused) {
    std::string f = "(1X,I4)";
    EXPECT_EQ(format_records(f, {12}), (Lines{"   12"}));
    f[5] = '6';  // "(1X,I6)"
    EXPECT_EQ(format_records(f, {12}), (Lines{"     12"}));
    f = "(1X,'ab',I2)";
    EXPECT_EQ(format_records(f, {7}), (Lines{" ab 7"}));
    f[6] = 'c';  // a literal of another text at the same place: "(1X,'ac',I2)"
    EXPECT_EQ(format_records(f, {7}), (Lines{" ac 7"}));

    char buf[16];
    for (int d = 1; d <= 3; ++d) {
        std::snprintf(buf, sizeof buf, "(F7.%d)", d);
        const char* want[] = {"    2.5", "   2.50", "  2.500"};
        EXPECT_EQ(format_records(buf, {2.5}), (Lines{want[d - 1]})) << buf;
    }
    const std::string copy = "(F7.1)";
    EXPECT_EQ(format_records(copy, {2.5}), (Lines{"    2.5"}));
}

// A writer that writes a record of its own while it receives one (a copy to
// a second listing, say): neither record takes characters of the other.
TEST(FormatRecords, AWriterMayWriteAFormatWhileReceivingARecord) {
    struct Echo : LineWriter {
        LineBuffer copy;
        std::vector<std::string> got;
        void write_line(std::string_view line) override {
            got.emplace_back(line);
            write_format(copy, "(' echo',I3)", {static_cast<int>(line.size())});
        }
    } echo;
    write_format(echo, "(1X,A,I3/1X,A)", {"first", 1, "second"});
    EXPECT_EQ(echo.got, (Lines{" first  1", " second"}));
    EXPECT_EQ(echo.copy.lines(), (Lines{" echo  9", " echo  7"}));
}

// Items convert from the types the programs hold, without casts.
TEST(FormatRecords, ItemsConvertFromIntegersRealsAndTexts) {
    short s = -3;
    unsigned u = 4;
    std::size_t z = 5;
    float f = 0.5f;
    std::string str = "ab";
    Text<4> t = "xy";
    std::string_view sv = "cd";
    EXPECT_EQ(format_records("(3I3,F5.2,4A)", {s, u, z, f, str, t, sv, "e"}),
              (Lines{" -3  4  5 0.50abxy  cde"}));
    static_assert(!std::is_convertible_v<bool, FmtArg>);
    static_assert(!std::is_convertible_v<char, FmtArg>);
}

// ---------------------------------------------------------------------------
// Programming errors abort with a message.

TEST(FormatRecordsDeathTest, MalformedFormatsAbort) {
    const char* bad[] = {
        "I4",          // no parentheses
        "(I4",         // unclosed
        "(I4))",       // text after the end
        "(I4,)",       // comma before ')'
        "(,I4)",       // comma after '('
        "(I4 I4)",     // missing comma
        "('a'I4)",     // missing comma after a literal
        "(F10)",       // F without .d
        "(E10.0)",     // E needs d >= 1
        "(G10.0)",     // likewise G
        "(I0)",        // zero width
        "(I4.5)",      // m above w
        "(0I4)",       // zero repeat count
        "(X)",         // X without a count
        "(2'ab')",     // count before a literal
        "(Q4)",        // unknown descriptor
        "('abc)",      // unterminated literal
    };
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        EXPECT_DEATH(format_records(f, {1}), "format error");
    }
}

TEST(FormatRecordsDeathTest, ItemsOfTheWrongKindAbort) {
    EXPECT_DEATH(format_records("(I4)", {1.0}), "item 1 is a real.*wants an integer");
    EXPECT_DEATH(format_records("(I4,F8.3)", {1, 2}), "item 2 is an integer.*wants a real");
    EXPECT_DEATH(format_records("(A)", {3}), "wants a text");
    // Items left over with no data descriptor to take them (gfortran stops
    // with "Insufficient data descriptors in format after reversion").
    EXPECT_DEATH(format_records("(I3,(' x'))", {1, 2}), "no data descriptor");
    EXPECT_DEATH(format_records("(' x')", {1}), "no data descriptor");
}

TEST(RecordFieldsDeathTest, BadWidthsAbort) {
    EXPECT_DEATH(fmt_F(0, 1, 1.0), "bad Fw.d");
    EXPECT_DEATH(fmt_E(10, 0, 1.0), "bad Ew.d");
    EXPECT_DEATH(fmt_I(3, 4, 1), "m above w");
    EXPECT_DEATH(Record().X(0), "bad nX");
}

}  // namespace
}  // namespace common
