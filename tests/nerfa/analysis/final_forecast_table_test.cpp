// The forecast table of the final components. Expected lines are worked by
// hand: heads in A13 fields two blanks apart after two blanks; values in
// G11.4, e.g. 101.0 as "  101.0    " (F7.1 and four blanks) and 50.5 as
// "  50.50    ".
#include "nerfa/analysis/final_forecast_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;

// Titles may have at most 13 characters: the padding count is unsigned, so a longer one would wrap
// round and make the string constructor throw. "(UNCORRECTED)" fills the field exactly and gets no
// blanks.
std::string pad13(const std::string& s) { return s + std::string(13 - s.size(), ' '); }

// An empty title still takes its 13 blanks, so columns without a second or third head keep their
// place and the line keeps its trailing blanks. Field j (from 0) starts after 2 + 15 j characters.
std::string heads(const std::vector<std::string>& h) {
    std::string line = "  ";
    for (std::size_t j = 0; j < h.size(); ++j) line += (j ? "  " : "") + pad13(h[j]);
    return line;
}

// Slot 0 holds 100 and 50, so forecast row i must show 100 + i for the series and 50 + i/2 for the
// trend-cycle; these two columns can be told from the others, which hold 1 throughout.
struct Windows {
    ForecastWindow U, R, T, A, S, C, I;
    Windows() {
        for (int i = -25; i <= 25; ++i) {
            U(i) = 100.0 + i;
            T(i) = 50.0 + 0.5 * i;
            R(i) = A(i) = S(i) = C(i) = I(i) = 1.0;
        }
    }
};

class NerfaFinalForecastTable : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
};

TEST_F(NerfaFinalForecastTable, LevelsWithoutEffectsAndOnlyATrendCycle) {
    Windows w;
    nerfa_test::Capture cap;
    // With all flags and effect counts at zero, NPHIT = 3 is what brings in the trend-cycle; NPHIS
    // and NPHIC at 1 add no column.
    FORTBL(w.U, w.R, w.T, w.A, w.S, w.C, w.I, {0, 0, 0, 0, 0, 0}, 4, 0, 0, 0, 0, 3, 1, 1, 0, 1, 8);
    Lines want = {"", "", "", heads({"ORIGINAL", "TREND-CYCLE"}), heads({"(UNCORRECTED)", ""}),
                  heads({"SERIES", ""}), "", ""};
    const char* trend[] = {"50.50", "51.00", "51.50", "52.00", "52.50", "53.00", "53.50", "54.00"};
    // Row 1 is "    101.0", ten blanks, "50.50" and four blanks: the ten are the four that end the
    // first value, a gap of four and the two that lead the second.
    for (int i = 1; i <= 8; ++i) want.push_back("    " + std::to_string(100 + i) + ".0          " + trend[i - 1] + "    ");
    EXPECT_EQ(cap.listing(), want);
}

TEST_F(NerfaFinalForecastTable, ColumnsAndSecondHeadsByTransformation) {
    // The numbers follow the order of FORTBL's arguments after the windows. LAM 0 expects FACTORS
    // in the second heads, LAM 1 COMPONENT and a blank for the irregular.
    struct Case {
        const char* what;
        std::array<int, 6> flags;
        int MQ, NOUIR, NOUTR, NPATD, NEAST, NPHIT, NPHIS, NPHIC, IQUOT, LAM, rows;
        std::vector<std::string> h1, h2;
    };
    const std::vector<std::string> all1 = {"ORIGINAL",    "SEPARATE", "SEASONALLY", "TREND-CYCLE",
                                           "SEASONAL",    "TRANSITORY", "IRREGULAR"};
    const Case cases[] = {
        {"logs, all seven columns, monthly", {1, 1, 1, 1, 1, 1}, 12, 1, 1, 1, 1, 3, 3, 3, 1, 0, 24, all1,
         {"(UNCORRECTED)", "REGRESSION", "ADJUSTED", "", "FACTORS", "FACTORS", "FACTORS"}},
        {"levels, all seven columns", {1, 1, 1, 1, 1, 1}, 4, 1, 1, 1, 1, 3, 3, 3, 1, 1, 8, all1,
         {"(UNCORRECTED)", "REGRESSION", "ADJUSTED", "", "COMPONENT", "COMPONENT", ""}},
        {"separate effect and trend-cycle only: SA shown, seasonal not", {1, 0, 0, 0, 0, 0}, 2, 0, 0, 0, 0, 3, 1, 1,
         0, 0, 8, {"ORIGINAL", "SEPARATE", "SEASONALLY", "TREND-CYCLE"},
         {"(UNCORRECTED)", "REGRESSION", "ADJUSTED", ""}},
        {"Easter alone shows SA and seasonal; the transitory by its flag", {0, 0, 0, 0, 0, 1}, 4, 0, 0, 0, 1, 1, 1,
         1, 0, 0, 8, {"ORIGINAL", "SEASONALLY", "SEASONAL", "TRANSITORY"},
         {"(UNCORRECTED)", "ADJUSTED", "FACTORS", "FACTORS"}},
        {"fewer rows than the effect horizon", {0, 0, 0, 0, 0, 0}, 12, 1, 0, 0, 0, 3, 1, 1, 0, 0, 5,
         {"ORIGINAL", "TREND-CYCLE", "IRREGULAR"}, {"(UNCORRECTED)", "", "FACTORS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Windows w;
        nerfa_test::Capture cap;
        FORTBL(w.U, w.R, w.T, w.A, w.S, w.C, w.I, c.flags, c.MQ, c.NOUIR, c.NOUTR, c.NPATD, c.NEAST, c.NPHIT,
               c.NPHIS, c.NPHIC, c.IQUOT, c.LAM, c.rows);
        const Lines l = cap.listing();
        // Three blank lines, three of heads and two blank ones precede the rows, so the first row
        // is l[8]. A wrong count must end the test here, before the indexing below.
        ASSERT_EQ(static_cast<int>(l.size()), 3 + 3 + 2 + c.rows);
        EXPECT_EQ(l[3], heads(c.h1));
        EXPECT_EQ(l[4], heads(c.h2));
        if (c.h1.size() == 7) {
            EXPECT_EQ(l[5], heads({"SERIES", "EFFECT", "SERIES", "", "", "", ""}));
            // Row 1: 101.0, 1.000 (five times, the third column the SA
            // series), 50.50 in the trend-cycle's place, in the fixed layout.
            const std::string one = "  1.000    ";
            // The gaps between values are uneven (4, 3, 3, 5, 3, 4), unlike the constant two
            // blanks between heads, so this line can't be built with heads().
            EXPECT_EQ(l[8], "  " + std::string("  101.0    ") + "    " + one + "   " + one + "   " + "  50.50    " +
                                "     " + one + "   " + one + "    " + one);
        }
    }
}

}  // namespace
}  // namespace nerfa
