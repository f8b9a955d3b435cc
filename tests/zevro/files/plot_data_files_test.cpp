// The fields of the plot-data and hand-over records: a value that fits its
// fixed field takes it; one too wide for it is written with the digits it
// needs, never as asterisks. Expected strings: the F and I edit descriptors
// by hand (as gfortran writes them), the free layout with 17 significant
// digits (Python '%.17g' rounding, printed in fixed form).
#include "zevro/files/plot_data_files.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlotDataFields, AValueTooWideForItsFieldTakesTheDigitsItNeeds) {
    struct Case { int w, d; double v; const char* text; };
    const Case cases[] = {
        {18, 8, 1.5, "        1.50000000"},
        {10, 3, -99999.0, "-99999.000"},         // exactly ten characters: it fits
        {12, 7, 1e8, " 100000000.00000000"},     // "100000000.0000000" is 17 characters
        {9, 2, 12345678.0, " 12345678.000000000"},  // "12345678.00" is 11
        {8, 4, -1234.5, " -1234.5000000000000"},  // "-1234.5000" is 10
    };
    for (const Case& c : cases) EXPECT_EQ(zevro::wide_F(c.w, c.d, c.v), c.text) << c.v;
}

TEST(PlotDataFields, AnIntegerTooWideForItsFieldIsWrittenInFull) {
    struct Case { int w; long long v; const char* text; };
    const Case cases[] = {{2, 1, " 1"}, {2, -1, "-1"}, {2, 600, "600"}, {2, -10, "-10"}, {4, 689, " 689"}};
    for (const Case& c : cases) EXPECT_EQ(zevro::wide_I(c.w, c.v), c.text) << c.v;
}

}  // namespace
