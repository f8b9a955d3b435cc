// A run over three series whose second one GOLVA refuses: the first and the
// third are filtered and handed to SERIE.KUV, the console names the second
// and why, and the run ends normally with a count of the series not
// filtered.
//
// Expected values: the first and third series are straight lines, which the
// sine Butterworth filter of order 2 with METHOD 1 gives back unchanged
// (its differencing polynomial (1-B)^2 annihilates them), so their filtered
// values are the input values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::find;
using golva_test::GolvaRun;
using golva_test::values;

const std::string kGood = " $INPUT ITER=3, LAM=1, MFREC=4, METHOD=1, FILTER=1, XC=0.1, DI=2 $\n";

std::string series(const std::string& title, int n, const std::string& block) {
    return title + "\n" + std::to_string(n) + " 1990 1 1\n" + values(n) + block;
}

TEST(GolvaRefusedSeries, FirstAndThirdAreFilteredTheSecondIsNamed) {
    struct Case {
        const char* what;
        std::string second;  // the second series with its block
        std::string reason;  // its console line
        std::string listed = {};  // its first listing line, when the listing splits the reason over two
    };
    const Case cases[] = {
        {"tolerance design without tolerances (ITER only)", series("SECOND", 24, " $INPUT ITER=3 $\n"),
         "      THE TOLERANCE DESIGN NEEDS 0 < DD(1) < 1 AND 0 < DD(2) < 1."},
        {"order out of range", series("SECOND", 24, " $INPUT ITER=3, LAM=1, METHOD=1, FILTER=2, XC=0.1, DI=60 $\n"),
         "      DI MUST LIE BETWEEN 1 AND 49 FOR THIS FILTER."},
        {"band edges out of range",
         series("SECOND", 24, " $INPUT ITER=3, LAM=1, METHOD=3, FILTER=3, XC=0.1, DI=2, XP=0.3, XP2=0.2 $\n"),
         "      THE BAND-PASS FILTER NEEDS 0 <= XP < XP2 <= 1 (FRACTIONS OF PI)."},
        {"too long for METHOD 4",
         series("SECOND", 310, " $INPUT ITER=3, LAM=1, MFREC=4, METHOD=4, FILTER=1, DI=2, LAMBDA=1600 $\n"),
         "      THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 4 (AT MOST 298 OBSERVATIONS, FEWER "
         "FOR LONG FILTERS)."},
        {"model order past the coefficients",
         series("SECOND", 24, " $INPUT ITER=3, LAM=1, MFREC=4, METHOD=2, FILTER=1, XC=0.1, DI=2, Q=65 $\n"),
         "      Q=65: THE ORDERS OF THE MODEL MUST LIE BETWEEN 0 AND 64."},
        {"product filter with a method that cannot apply it",
         series("SECOND", 24, " $INPUT ITER=3, LAM=1, METHOD=3, FILTER=7, XC=0.1, DI=2, MS=12, XP=0.3, XP2=0.9 $\n"),
         "      FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO.",
         " FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR"},
        {"band-pass filter without a model",
         series("SECOND", 24, " $INPUT ITER=3, LAM=1, METHOD=1, FILTER=3, XC=0.2, DI=2, XP=0.1, XP2=0.3 $\n"),
         "      BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT A MODEL FOR THE INPUT SERIES.",
         " BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT "},
        {"a method without a filter", series("SECOND", 24, " $INPUT ITER=3, LAM=1, METHOD=1, FILTER=0 $\n"),
         "      FILTER CANNOT BE ZERO IF METHOD IS GREATER THAN ZERO.", " FILTER CANNOT BE ZERO IF METHOD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GolvaRun g;
        const auto& r = g.run(series("FIRST", 24, kGood) + c.second + series("THIRD", 28, kGood));
        ASSERT_EQ(r.status, 0) << r.output;
        const std::vector<std::string> want = {" FIRST" + std::string(67, ' '),
                                               " SECOND" + std::string(66, ' '),
                                               c.reason,
                                               "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : SECOND",
                                               " THIRD" + std::string(67, ' '),
                                               "",
                                               "      1 SERIES WAS NOT FILTERED (SEE ABOVE).",
                                               "PROCESSING COMPLETED"};
        EXPECT_EQ(g.console(), want);
        // The listing of the second series gives the same reason.
        EXPECT_GE(find(g.lines("OUTPUT/SECOND.GLV"), c.listed.empty() ? c.reason.substr(5) : c.listed), 0);
        // SERIE.KUV: the blocks of the first (6 years) and the third (7 years) only.
        const auto kuv = g.lines("SERIE.KUV");
        ASSERT_EQ(kuv.size(), 2u + 6 + 2 + 7);
        EXPECT_EQ(kuv[0], "FIRST         2 1 1 1 1  6");
        EXPECT_EQ(kuv[8], "THIRD         2 1 1 1 1  7");
        EXPECT_EQ(g.lines("SERIE.YOX"), (std::vector<std::string>{"GNUPLOT\\FIRST.DAT", "GNUPLOT\\THIRD.DAT"}));
        for (const auto& [name, n] : {std::pair<std::string, int>{"FIRST", 24}, {"THIRD", 28}}) {
            const auto dat = g.lines("GNUPLOT/" + name + ".DAT");
            ASSERT_EQ(static_cast<int>(dat.size()), n) << name;
            for (int t = 0; t < n; ++t) EXPECT_NEAR(std::stod(dat[t].substr(dat[t].find(' ', 1))), 100 + t, 1e-8);
        }
        EXPECT_TRUE(g.lines("GNUPLOT/SECOND.DAT").empty());
    }
}

TEST(GolvaRefusedSeries, FilteredLogsBeyondTheExponentialsRange) {
    // A step from 1e-300 to 1.7e308 in logs (-690.8 to 709.7): the tangent
    // low-pass filter overshoots the step, and exp overflows above
    // ln(DBL_MAX) = 709.78. The series is refused, not written as infinity.
    std::string v;
    for (int i = 0; i < 24; ++i) v += i < 12 ? "1e-300 " : "1.7e308 ";
    GolvaRun g;
    const auto& r = g.run(series("FIRST", 24, kGood) + "STEP\n24 1990 1 1\n" + v +
                          "\n $INPUT ITER=3, LAM=0, MFREC=4, METHOD=1, FILTER=2, XC=0.2, DI=4 $\n" +
                          series("THIRD", 28, kGood));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto con = g.console();
    ASSERT_EQ(con.size(), 8u) << r.output;
    const std::string head = "      THE FILTERED SERIES IN LOGS REACHES ", tail = ": ITS EXPONENTIAL IS NOT FINITE.";
    ASSERT_TRUE(con[2].starts_with(head) && con[2].ends_with(tail)) << con[2];
    EXPECT_GT(std::stod(con[2].substr(head.size())), 709.78);
    EXPECT_EQ(con[3], "      THE SERIES IS NOT FILTERED (NO BLOCK IN SERIE.KUV) : STEP");
    EXPECT_TRUE(g.lines("GNUPLOT/STEP.DAT").empty());
    EXPECT_EQ(g.lines("SERIE.KUV").size(), 2u + 6 + 2 + 7);
}

TEST(GolvaRefusedSeries, UnreadableBlockStopsWithTheKeyAndTheValue) {
    // A block that cannot be read keeps the block error stop, and the console
    // names the key and the value at fault.
    struct Case {
        const char* block;
        const char* fault;
    };
    const Case cases[] = {
        {" $INPUT ITER=3, Q=2.5 $\n", "      KEY Q: NOT A VALUE OF THE KEY'S TYPE \"2.5\""},
        {" $INPUT ITER=3, Q=X $\n", "      KEY Q: NAME WHERE A VALUE IS EXPECTED \"X\""},
        {" $INPUT ITER=3, TH(70)=0.5 $\n", "      KEY TH(70): ELEMENT NUMBER OUT OF RANGE"},
        {" $INPUT ITER=3, METHODE=1 $\n", "      KEY METHODE: UNKNOWN KEY"},
        {" $INPUT ITER=3, DD=0.1,0.1,0.2 $\n", "      KEY DD: TOO MANY VALUES FOR KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        GolvaRun g;
        const auto& r = g.run(series("FIRST", 24, kGood) + series("SECOND", 24, c.block));
        EXPECT_EQ(r.status, 1);
        const std::vector<std::string> want = {" FIRST" + std::string(67, ' '),
                                               "",
                                               "",
                                               "      ERROR IN THE NAMELIST \"INPUT\" ",
                                               c.fault,
                                               "      FOR THE SERIES : SECOND" + std::string(66, ' '),
                                               "",
                                               "",
                                               "PROGRAM ABORTED"};
        EXPECT_EQ(g.console(), want);
    }
}

}  // namespace
