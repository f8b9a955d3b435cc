// Observation index to calendar, and the fixed-width fields of SERIE.KUV.
#include "mikuv/calendar.hpp"

#include <gtest/gtest.h>

#include "mikuv/series_input.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using mikuv_test::MikuvTest;
using Calendar = MikuvTest;

TEST_F(Calendar, MonthsAndQuartersOfAnIndex) {
    // The index counts months from January of the first year even when period is 2 (quarterly).
    // Index 27 is 26 months on, so two full years and month 3: 1972 period 3 monthly, but quarter
    // (3 - 1) / 3 + 1 = 1 quarterly.
    struct Case { int period, index, year, per; };
    // By hand, first year 1970.
    const Case cases[] = {
        {1, 1, 1970, 1}, {1, 12, 1970, 12}, {1, 13, 1971, 1}, {1, 27, 1972, 3},
        {2, 3, 1970, 1}, {2, 4, 1970, 2}, {2, 10, 1970, 4}, {2, 12, 1970, 4}, {2, 13, 1971, 1}, {2, 27, 1972, 1},
    };
    st.FYEAR = 1970;
    for (const Case& c : cases) {
        // CONVR takes no period or first year as arguments, so both must stand in st before the
        // call.
        st.PERIOD = c.period;
        int year = 0, per = 0;
        mikuv::CONVR(c.index, year, per);
        EXPECT_EQ(year, c.year) << c.period << " " << c.index;
        EXPECT_EQ(per, c.per) << c.period << " " << c.index;
    }
}

TEST_F(Calendar, LengthToTheLastNonBlank) {
    // Blanks inside the text count towards the length; only trailing ones drop off.
    EXPECT_EQ(mikuv::ISTRLEN("ABC  D       ", 13), 6);
    // The second argument limits the search: the first four characters are "ABC ", hence 3.
    EXPECT_EQ(mikuv::ISTRLEN("ABC  D       ", 4), 3);
    EXPECT_EQ(mikuv::ISTRLEN("             ", 13), 0);
}

TEST(FixedFields, IntegersAsAFormattedReadTakesThem) {
    struct Case { const char* text; bool ok; int value; };
    // Blanks are ignored, an all-blank field is 0 (checked with gfortran I-editing).
    const Case cases[] = {{" 3", true, 3}, {"  ", true, 0}, {"", true, 0}, {"1 2", true, 12},
                          {"-4", true, -4}, {"x", false, 0}, {"-", false, 0}, {"1.", false, 0}};
    for (const Case& c : cases) {
        // Starts at 99 so that a blank field passes only if the reader really stores 0.
        int v = 99;
        EXPECT_EQ(mikuv::read_int_field(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(FixedFields, RealsInEveryFormAndNothingBeyondSinglePrecision) {
    struct Case { const char* text; bool ok; float value; };
    // A D exponent reads like E, while 1e50 is refused because a float ends near 3.4e38.
    const Case cases[] = {{"     101.325    ", true, 101.325f}, {"               ", true, 0.0f},
                          {"  0.12345E+07", true, 1234500.0f}, {"  1.5D2", true, 150.0f},
                          {"-3", true, -3.0f}, {"1e50", false, 0.0f}, {"abc", false, 0.0f},
                          {"1.2.3", false, 0.0f}, {"nan", false, 0.0f}, {"inf", false, 0.0f}};
    for (const Case& c : cases) {
        float v = 99.0f;
        EXPECT_EQ(mikuv::read_real_field(c.text, v), c.ok) << c.text;
        // After a refusal the content of v is left open.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
