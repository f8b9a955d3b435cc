// The final-trend table, the final turning points and the files of marks and values.
#include "mikuv/result_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mikuv/run_files.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"
#include "tests/support/run_program.hpp"

namespace {

using mikuv::Series;
using mikuv_test::MikuvTest;

class ResultFiles : public MikuvTest {
protected:
    void SetUp() override {
        MikuvTest::SetUp();
        open_result_files("R");
    }
    // The four result files as stem.DAT, .FEK, .CIC, .TAS; a monthly series from 1970.
    void open_result_files(const std::string& stem) {
        auto& u = common::units();
        ASSERT_EQ(u.open_file(mikuv::kDatUnit, stem + ".DAT", false), 0);
        ASSERT_EQ(u.open_file(mikuv::kFekUnit, stem + ".FEK", false), 0);
        ASSERT_EQ(u.open_file(mikuv::kCicUnit, stem + ".CIC", false), 0);
        ASSERT_EQ(u.open_file(mikuv::kTasUnit, stem + ".TAS", false), 0);
        st.FYEAR = 1970;
        st.PERIOD = 1;
        st.DESCALE = 1.0f;
    }
    std::vector<std::string> file(const char* name) {
        common::units().close_all();
        return test_support::lines_of(dir.read(name));
    }
};

TEST_F(ResultFiles, MonthlyTurnWithItsDateAndValueAsRead) {
    st.NOBS = 36;
    for (int i = 1; i <= 36; ++i) st.XREAD(i) = 100.0f + static_cast<float>(i) / 4.0f;
    st.NTURN = 1;
    st.TT2(1) = 27;
    st.FIRSTTYPE = 1;
    st.OTHERTYPE = 2;
    mikuv::FINALTP(st.XDEV);
    const auto dat = file("R.DAT");
    ASSERT_EQ(dat.size(), 1u);
    EXPECT_EQ(dat[0], "  P 1972   3    27      106.75");  // March 1972 is observation 27: 100 + 27/4
    const auto fek = file("R.FEK");
    ASSERT_EQ(fek.size(), 36u);
    EXPECT_EQ(fek[26], " 1.0");
    EXPECT_EQ(fek[0], " 0.0");
}

TEST_F(ResultFiles, KindsFollowTheDeviationAtTheTurns) {
    st.NOBS = 36;
    for (int i = 1; i <= 36; ++i) st.XREAD(i) = 1000.0f + static_cast<float>(i);
    st.NTURN = 4;
    const int turns[4] = {5, 10, 20, 30};
    for (int i = 0; i < 4; ++i) st.TT2(i + 1) = turns[i];
    st.FIRSTTYPE = 1;
    st.OTHERTYPE = 2;
    st.XDEV(5) = 110.0f;
    st.XDEV(10) = 90.0f;
    st.XDEV(20) = 112.0f;
    st.XDEV(30) = 88.0f;
    mikuv::FINALTP(st.XDEV);
    const auto dat = file("R.DAT");
    ASSERT_EQ(dat.size(), 4u);
    EXPECT_EQ(dat[0].substr(0, 3), "  P");
    EXPECT_EQ(dat[1].substr(0, 3), "  T");
    EXPECT_EQ(dat[2].substr(0, 3), "  P");
    EXPECT_EQ(dat[3].substr(0, 3), "  T");
    const auto fek = file("R.FEK");
    EXPECT_EQ(fek[4], " 1.0");
    EXPECT_EQ(fek[9], "-1.0");
    EXPECT_EQ(fek[19], " 1.0");
    EXPECT_EQ(fek[29], "-1.0");
    EXPECT_EQ(fek[10], " 0.0");
    const auto cic = file("R.CIC");
    EXPECT_EQ(cic, file("R.TAS"));
    ASSERT_EQ(cic.size(), 36u);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(std::strtof(cic[i].c_str(), nullptr), st.XREAD(i + 1));
}

TEST_F(ResultFiles, KindsOnEqualDeviations) {
    // By hand from the kind rule: a turn before the last is a trough only when
    // the deviation at the next turn is greater; the last is a peak only when
    // its deviation is greater than at the turn before; a first peak stays one.
    struct Case {
        int first;
        std::vector<float> y;  // deviation at turns 10, 20, 30, ...
        std::string kinds;
    };
    const Case cases[] = {
        {1, {110.0f, 90.0f, 90.0f}, "PPT"},
        {2, {90.0f, 90.0f, 110.0f, 110.0f}, "PTPT"},
        {2, {90.0f, 110.0f, 90.0f, 90.0f}, "TPPT"},
    };
    for (const Case& c : cases) {
        mikuv::reset_blocks();
        open_result_files("K");
        st.NOBS = 48;
        st.NTURN = static_cast<int>(c.y.size());
        st.FIRSTTYPE = c.first;
        st.OTHERTYPE = 3 - c.first;
        for (int i = 1; i <= st.NTURN; ++i) {
            st.TT2(i) = 10 * i;
            st.XDEV(10 * i) = c.y[static_cast<std::size_t>(i - 1)];
        }
        mikuv::FINALTP(st.XDEV);
        std::string kinds;
        for (const auto& l : file("K.DAT")) kinds += l.substr(2, 1);
        EXPECT_EQ(kinds, c.kinds) << c.first << " " << c.y.size();
    }
}

TEST_F(ResultFiles, QuarterlyTurnCountsQuarters) {
    st.PERIOD = 2;
    st.NOBS = 36;  // twelve quarters on the monthly grid
    for (int i = 1; i <= 12; ++i) st.XREAD(i) = static_cast<float>(10 * i);
    st.NTURN = 1;
    st.TT2(1) = 27;  // March of the third year: its first quarter, the ninth
    st.FIRSTTYPE = 2;
    st.OTHERTYPE = 1;
    mikuv::FINALTP(st.XDEV);
    EXPECT_EQ(file("R.DAT")[0], "  T 1972   1     9       90.00");
    const auto fek = file("R.FEK");
    ASSERT_EQ(fek.size(), 12u);
    EXPECT_EQ(fek[8], "-1.0");
}

TEST_F(ResultFiles, FinalTrendInTheUnitsOfTheSeriesAsRead) {
    st.NOBS = 18;
    st.DESCALE = 0.5f;
    st.SHIFT = 100.0f;
    Series t;
    for (int i = 1; i <= 18; ++i) t(i) = 1000.0f + static_cast<float>(i);
    mikuv::FINALTREND(2, t);
    const auto dat = file("R.DAT");
    ASSERT_EQ(dat.size(), 2u);
    // (1001 - 100) / 2 = 450.50, ...
    EXPECT_EQ(dat[0].substr(0, 27), "  1970      450.50   451.00");
    EXPECT_EQ(dat[1], "  1971      456.50   457.00   457.50   458.00   458.50   459.00");
}

TEST_F(ResultFiles, ValuesTooWideForTheirColumnsKeepABlankBeforeThem) {
    // A final trend in the units of the series as read can exceed what F9.2
    // (F12.2 quarterly, and for the value of a turn) shows with a blank in
    // front: such a value gets one column more than its digits need, by hand
    // "946484.06" (9 characters) in 10 columns, "1200000.00" in 11; the
    // others keep their widths. Floats: 946484.0625, 99999.9921875.
    st.NOBS = 4;
    Series t;
    const float values[4] = {99999.99f, 946484.06f, 1200000.0f, -123456.5f};
    for (int i = 1; i <= 4; ++i) t(i) = values[i - 1];
    mikuv::FINALTREND(2, t);
    EXPECT_EQ(file("R.DAT"), std::vector<std::string>{"  1970    99999.99 946484.06 1200000.00 -123456.50"});

    open_result_files("Q");
    st.PERIOD = 2;
    st.NOBS = 6;
    t(1) = 1.5e9f;
    t(4) = 2.5f;
    mikuv::FINALTREND(3, t);
    const std::string gap(9, ' ');
    // "1500000000.00" (13 characters) in 14 columns after the 8 blanks.
    EXPECT_EQ(file("Q.DAT"), std::vector<std::string>{"  1970" + std::string(9, ' ') + "1500000000.00" + gap +
                                                       "        2.50"});

    open_result_files("T");
    st.PERIOD = 1;
    st.NOBS = 12;
    st.XREAD(1) = 123456789.0f;  // the float 123456792
    st.NTURN = 1;
    st.TT2(1) = 1;
    st.FIRSTTYPE = 1;
    st.OTHERTYPE = 2;
    mikuv::FINALTP(st.XDEV);
    EXPECT_EQ(file("T.DAT"), std::vector<std::string>{"  P 1970   1     1 123456792.00"});
}

TEST_F(ResultFiles, QuarterlyFinalTrendRows) {
    st.PERIOD = 2;
    st.NOBS = 12;
    Series t;
    for (int i = 1; i <= 12; ++i) t(i) = static_cast<float>(i);
    mikuv::FINALTREND(3, t);
    const std::string gap(9, ' ');
    EXPECT_EQ(file("R.DAT")[0], "  1970                1.00" + gap + "        4.00" + gap + "        7.00" + gap +
                                    "       10.00");
}

}  // namespace
