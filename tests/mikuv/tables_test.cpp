// Listing tables, title qualifier and summary measures.
#include "mikuv/tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv::Series;
using mikuv_test::MikuvTest;

class Tables : public MikuvTest {
protected:
    void SetUp() override {
        MikuvTest::SetUp();
        st.TITLE = "A TITLE";
        st.SERNAME = "NAME";
        st.FYEAR = 1970;
        st.PERIOD = 1;
        st.NSTART = 1;
        st.TITLE10 = "OF THE RAW DATA";
    }
};

TEST_F(Tables, MonthlyTableRowsOfTwelve) {
    st.NOBS = 30;
    Series x;
    for (int i = 1; i <= 30; ++i) x(i) = 1.5f * static_cast<float>(i);
    mikuv::TABWR(x, 6);
    const auto lines = capture.listing();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::string("A TITLE") + std::string(71, ' '));
    EXPECT_EQ(lines[1], std::string(26, ' ') + "12 MONTH MOVING AVERAGE " + "OF THE RAW DATA" + std::string(25, ' ') +
                            std::string(22, ' ') + "NAME" + std::string(9, ' '));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "  YEAR         JAN      FEB      MAR      APR      MAY     JUNE     JULY      AUG     SEPT"
                        "      OCT      NOV      DEC");
    EXPECT_EQ(lines[4].substr(0, 27), "  1970        1.50     3.00");
    EXPECT_EQ(lines[6], "  1972       37.50    39.00    40.50    42.00    43.50    45.00");
}

TEST_F(Tables, ShortMovingAverageTableLeavesOutHalfTheSpan) {
    st.NOBS = 120;
    st.SPAN = 5;
    Series x;
    for (int i = 1; i <= 120; ++i) x(i) = static_cast<float>(i);
    mikuv::TABWR(x, 5);
    const auto lines = capture.listing();
    EXPECT_EQ(lines[1].substr(0, 46), std::string(22, ' ') + " 5 MONTH MOVING AVERAGE ");
    // 118 values: ten rows, the last with ten values ending at 118.
    ASSERT_EQ(lines.size(), 4u + 10u);
    EXPECT_EQ(lines.back().size(), 9u + 10u * 9u);
    EXPECT_EQ(lines.back().substr(lines.back().size() - 9), "   118.00");
}

TEST_F(Tables, QuarterlyTableShowsTheFirstMonthOfEachQuarter) {
    st.PERIOD = 2;
    st.NOBS = 24;
    Series x;
    for (int i = 1; i <= 24; ++i) x(i) = static_cast<float>(i) + 0.1234f;
    mikuv::TABWR(x, 3);
    const auto lines = capture.listing();
    EXPECT_EQ(lines[3], "  YEAR        FIRST QUARTER        SECOND QUARTER        THIRD QUARTER         FOURTH QUARTER");
    const std::string gap(9, ' ');
    EXPECT_EQ(lines[4], "  1970               1.123" + gap + "       4.123" + gap + "       7.123" + gap + "      10.123");
    EXPECT_EQ(lines[5].substr(0, 26), "  1971              13.123");
}

TEST_F(Tables, DataTableUnderTheBannerWithoutTitle) {
    st.NOBS = 12;
    Series x;
    mikuv::TABWR(x, 1);
    const auto lines = capture.listing();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(30, ' ') + "MIKUV GROWTH CYCLE DATING PROGRAM");
    EXPECT_EQ(lines[3], std::string(40, ' ') + "TIME SERIES DATA");
}

TEST_F(Tables, TitleQualifierForFirstAndFinalTrend) {
    st.DEVIATION = 1;
    mikuv::TITPR(1);
    EXPECT_EQ(st.TITLE10.trimmed(), "OF THE DIFF. WITH FIRST TREND");
    mikuv::TITPR(2);
    EXPECT_EQ(st.TITLE10.trimmed(), "OF THE DIFF. WITH FINAL TREND");
    st.DEVIATION = 0;
    mikuv::TITPR(1);
    EXPECT_EQ(st.TITLE10.trimmed(), "OF THE RATIO TO FIRST TREND");
    st.DETRENDING = 1;
    mikuv::TITPR(1);
    EXPECT_EQ(st.TITLE10.trimmed(), "OF THE RAW DATA");
}

TEST_F(Tables, PercentChangesLeaveOutPairsFromAZero) {
    st.NOBS = 8;
    Series s;
    mikuv_test::fill(s, {1, 2, 3, 4, 0, 5, 6, 7});
    mikuv::CBAR(s, 1, true);
    const auto lines = capture.listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " ___ *");
    // By hand: over 1 month (100 + 50 + 33.33 + 100 + 20 + 16.67) / 6 = 53.33 (the pair from
    // the zero left out of the divisor); over 2 months (200 + 100 + 100 + 25 + 40) / 5 = 93.00.
    EXPECT_EQ(lines[1].substr(0, 25), " TCI      53.33     93.00");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 10), "      0.00");
}

TEST_F(Tables, PercentChangesBeyondSinglePrecisionAreWrittenInFull) {
    // A value of 2^-120 among values of 128: the change from it over k
    // months is (128 - 2^-120) / 2^-120 * 100, which is 25 * 2^129 (1.7e40)
    // in double precision, beyond the largest float (3.4e38). Every k of
    // 1 .. 11 has the pair from position 5 among its 24 - k pairs, k <= 4
    // also the pair to it (a change of 100, lost beside 1.7e40), the others
    // none: the mean is 25 * 2^129 / (24 - k), here as printed by Python's
    // "%.2f" of that double, each in the width its digits need plus one.
    st.NOBS = 24;
    Series s;
    for (int i = 1; i <= 24; ++i) s(i) = 128.0f;
    s(5) = std::ldexp(1.0f, -120);
    mikuv::CBAR(s, 1, true);
    const auto lines = capture.listing();
    ASSERT_EQ(lines.size(), 2u);
    const char* means[11] = {
        "739744275915083576803233289592023023616.00",  "773369015729405667469363858630676316160.00",
        "810196111716520143907285853321893511168.00",  "850705917302346158658436518579420528640.00",
        "895479912949838125373397367695662383104.00",  "945228797002606809372545586904101289984.00",
        "1000830490943936728358502940365740310528.00", "1063382396627932698323045648224275660800.00",
        "1134274556403128261916491175382109650944.00", "1215294167574780291418792505897163685888.00",
        "1308778334311301817424300979005719314432.00",
    };
    std::string expected = " TCI ";
    for (const char* m : means) expected += std::string(" ") + m;
    EXPECT_EQ(lines[1], expected);
}

TEST_F(Tables, PercentChangesTooWideForTheirFieldKeepABlankBeforeThem) {
    // Values of 100 with 0.0001 at position 5 (by hand): the change from
    // it is (100 - 0.0001) / 0.0001 * 100 = 99999900 percent, to it 99.9999.
    // Over 1 month the 23 pairs give (99999900 + 99.9999) / 23 = 4347826.09,
    // ten places that would fill F10.2; over 11 months the 13 pairs give
    // 99999900 / 13 = 7692300.00. Single precision keeps about 7 digits, so
    // the values are compared to within 1, the layout exactly: every field
    // has a blank before its digits.
    st.NOBS = 24;
    Series s;
    for (int i = 1; i <= 24; ++i) s(i) = 100.0f;
    s(5) = 0.0001f;
    mikuv::CBAR(s, 5, true);
    const auto lines = capture.listing();
    ASSERT_EQ(lines.size(), 2u);
    // "   I" then eleven fields, each with a blank before its digits.
    ASSERT_EQ(lines[1].substr(0, 5), "   I ");
    std::vector<std::string> fields;
    for (std::size_t at = 5; at < lines[1].size();) {
        const std::size_t start = lines[1].find_first_not_of(' ', at);
        ASSERT_NE(start, std::string::npos);
        ASSERT_EQ(lines[1][start - 1], ' ');
        const std::size_t end = lines[1].find(' ', start);
        fields.push_back(lines[1].substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? lines[1].size() : end;
    }
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(lines[1].substr(5, 11), " " + fields[0]);
    EXPECT_NEAR(std::stod(fields[0]), 4347826.09, 1.0);
    EXPECT_NEAR(std::stod(fields[10]), 99999900.0 / 13.0, 1.0);
}

TEST_F(Tables, SummaryOfADetrendedSeriesHasNoTrendLinesNorMarks) {
    st.DETRENDING = 1;
    st.NOBS = 36;
    for (int i = 1; i <= 36; ++i) st.XDEV(i) = st.XDATA(i) = 100.0f + static_cast<float>(i % 5);
    Series trend;
    mikuv::BAR(trend, 1);
    const auto lines = capture.listing();
    EXPECT_FALSE(mikuv_test::contains(lines, "TCI"));
    EXPECT_FALSE(mikuv_test::contains(lines, "   T  "));
    EXPECT_FALSE(mikuv_test::contains(lines, "TREND-ADJUSTED"));
    EXPECT_TRUE(mikuv_test::contains(lines, "FOR : " + std::string(17, ' ') + std::string(6, ' ') + "NAME"));
    EXPECT_EQ(mikuv_test::count_containing(lines, "*"), 0);
    EXPECT_TRUE(mikuv_test::contains(lines, "  CI "));
    EXPECT_TRUE(mikuv_test::contains(lines, "   C "));
    EXPECT_TRUE(mikuv_test::contains(lines, "   I "));
    for (int i = 1; i <= 36 + 14; ++i) EXPECT_EQ(st.XSPENB(i), 0.0f);

    st.DETRENDING = 0;
    mikuv::BAR(trend, 2);
    const auto marked = capture.listing();
    EXPECT_TRUE(mikuv_test::contains(marked, "(T = FINAL TREND)"));
    EXPECT_EQ(mikuv_test::count_containing(marked, "*"), 4);  // TCI, CI, C and the note
    EXPECT_TRUE(mikuv_test::contains(marked, " * C IS TREND-ADJUSTED."));
}

}  // namespace
