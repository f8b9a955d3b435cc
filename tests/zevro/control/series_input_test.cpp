// Reading series records: title, count line, values, the near-zero rule and
// the missing-value convention.
#include "zevro/control/series_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/units.hpp"
#include "tests/support/input_file.hpp"
#include "tests/support/temp_folder.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {
namespace {

class SeriesInput : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    void TearDown() override { common::units().close_all(); }

    // Connects the input unit to a file holding text.
    void input(const std::string& text) { test_support::connect_input_file(dir, text); }
    std::string next_line() {
        std::string s;
        EXPECT_TRUE(common::units().read_line(5, s));
        return s;
    }

    test_support::TempFolder dir;
    common::Text<72> title;
    int nz = -1, year = -1, period = -1, status = -1;
    common::Vec<double, kMaxObs> x;
};

TEST_F(SeriesInput, CountLineTakesThreeIntegersAndIgnoresTheRestOfItsLine) {
    input("GDP ITALY\n120 1990 1 12\nNEXT\n");
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(title.trimmed(), "GDP ITALY");
    EXPECT_EQ(title.view().size(), 72u);
    EXPECT_EQ(nz, 120);
    EXPECT_EQ(year, 1990);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(next_line(), "NEXT");
}

TEST_F(SeriesInput, CountLineContinuesOnTheNextLines) {
    input("T\n120\n1990, 1\n1 2 3\n");
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nz, 120);
    EXPECT_EQ(year, 1990);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(next_line(), "1 2 3");
}

TEST_F(SeriesInput, TitleIsCutAt72AndABlankLineIsABlankTitle) {
    const std::string long_title(80, 'A');
    input(long_title + "\n3 1990 1\n\n3 1990 1\n");
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(title.view(), std::string(72, 'A'));
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(title.blank());
}

TEST_F(SeriesInput, EndOfFileAtTheTitleOrWithinTheCountLine) {
    input("");
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(status, 1);
    common::units().close_all();
    input("TITLE\n120 1990\n");
    GETSERIENAME(title, nz, year, period, status);
    EXPECT_EQ(status, 1);
}

TEST_F(SeriesInput, UnreadableCountStopsTheRunNamingTheInputFile) {
    ERRTEST.INFILE = "SERIE";
    input("TITLE\n12X 1990 1\n");
    EXPECT_EXIT(
        {
            GETSERIENAME(title, nz, year, period, status);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(SeriesInput, ValuesReadAlikeWhateverTheirLayout) {
    const char* layouts[] = {
        "1 2 3 4 5\n6 7 8 9 10\n",
        "1 2 3 4 5 6 7 8 9 10\n",
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
        "1,2,3,4,5, 6 ,7,8,9,10\n",
    };
    for (const char* text : layouts) {
        SCOPED_TRACE(text);
        input(std::string(text) + "AFTER\n");
        GETSERIE(x, 10, status);
        EXPECT_EQ(status, 0);
        for (int t = 1; t <= 10; ++t) EXPECT_EQ(x(t), t);
        EXPECT_EQ(next_line(), "AFTER");
        common::units().close_all();
    }
}

TEST_F(SeriesInput, FailuresOfTheValues) {
    struct Case { const char* text; int nz; int status; };
    // Near-zero bounds [-1e-9, 1e-8]; too many near zero means more than NZ/2 (integer division).
    const Case cases[] = {
        {"0 0 1 2\n", 4, 0},
        {"0 0 0 2\n", 4, 2},
        {"0 0 0 2 3\n", 5, 2},
        {"1e-8 1e-8 1e-8 2\n", 4, 2},
        {"1.1e-8 1.1e-8 1.1e-8 2\n", 4, 0},
        {"-1e-9 -1e-9 -1e-9 2\n", 4, 2},
        {"-2e-9 -2e-9 -2e-9 2\n", 4, 0},
        {"1 2 3\n", 4, 1},        // the file ends among the values
        {"1 2 X 4\n", 4, 1},      // a value that is not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        input(c.text);
        GETSERIE(x, c.nz, status);
        EXPECT_EQ(status, c.status);
        common::units().close_all();
    }
}

TEST_F(SeriesInput, AValueThatIsNotANumberIsRefusedAloneWhereTheSeriesOwnBlockShowsItsEnd) {
    // From the record after the count line to the first record with an INPUT
    // mark the records must hold exactly NZ items (counted as the list reader
    // counts them: r*v as r, an empty value between two commas as one); then
    // status 3, the reason names the value and its record, and the next read
    // is the block's record. Otherwise status 1, and the record at fault stays
    // the last one read.
    struct Case {
        const char* text;
        int nz;
        int status;
        const char* next;  // the record read next (status 3)
    };
    const Case cases[] = {
        {"1 2 X 4\n $INPUT ITER=3 $\nNEXT\n", 4, 3, " $INPUT ITER=3 $"},
        {"1 2\nX 4 5\n6\n&INPUT $\n", 6, 3, "&INPUT $"},
        {"2*7 X\n $INPUT $\n", 3, 3, " $INPUT $"},
        {"1,,X 4\n $INPUT $\n", 4, 3, " $INPUT $"},
        {"1 2 X 4 5\n $INPUT $\n", 4, 1, nullptr},   // one item too many
        {"1 2 X\n $INPUT $\n", 4, 1, nullptr},       // one too few
        {"1 2 X 4 /\n $INPUT $\n", 4, 1, nullptr},   // a slash: the count is not known
        {"1 2 X 4\nNEXT\n3 1990 1\n", 4, 1, nullptr},  // no block: the next series' records follow
        {"1 2 3\n $INPUT $\n", 5, 1, nullptr},       // the block itself where a value should stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset_blocks();
        input(c.text);
        GETSERIE(x, c.nz, status);
        EXPECT_EQ(status, c.status);
        if (c.next) {
            std::string line;
            ASSERT_TRUE(input_records().next_line(line));
            EXPECT_EQ(line, c.next);
        }
        common::units().close_all();
    }
    input("1687 1508 16O4\n $INPUT $\n");
    GETSERIE(x, 3, status);
    ASSERT_EQ(status, 3);
    EXPECT_EQ(value_fault_reason(), "THE VALUE \"16O4\" OF THE SERIES IS NOT A NUMBER, IN THE RECORD \"1687 1508 16O4\"");
}

TEST_F(SeriesInput, NothingIsReadForACountOfZero) {
    input("LINE\n");
    GETSERIE(x, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next_line(), "LINE");
}

TEST(MissingValue, WithinOneTenMillionthOfTheCodeIsMissing) {
    struct Case { double in; double out; };
    const Case cases[] = {
        {-99999.0, -99999.0},
        {-99999.00000005, -99999.0},
        {-99999.0 + 5e-8, -99999.0},
        {-99998.9, -99998.9},
        {-99999.001, -99999.001},
        {0.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise_missing(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zevro
