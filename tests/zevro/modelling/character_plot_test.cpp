// Character plot of correlations and of series.
#include "zevro/modelling/character_plot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/record.hpp"
#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/modelling/model_statistics.hpp"

namespace {

using namespace zevro;

// Expected records, built from the record layout: label in columns 1-16
// (9 blanks, the index in I3, 4 blanks, or 16 blanks), margin in column 17,
// positions 1-101 in columns 18-118, the value in F13.5.
struct PlotRow {
    bool labelled;
    int index;
    char margin;
    std::vector<std::pair<int, int>> bars;  // spans of "X", positions first .. last
    std::vector<int> dots;                  // positions holding "."
    double value;
};

std::string row(const PlotRow& r) {
    std::string pos(101, ' ');
    for (int p : r.dots) pos[p - 1] = '.';
    for (auto [a, b] : r.bars)
        for (int p = a; p <= b; ++p) pos[p - 1] = 'X';
    const std::string label = r.labelled ? std::string(9, ' ') + common::fmt_I(3, r.index) + "    "
                                         : std::string(16, ' ');
    return label + r.margin + pos + common::fmt_F(13, 5, r.value);
}

std::vector<std::string> head(const char* step, const char* lo, const char* mid, const char* hi) {
    std::string dots = std::string(17, ' ');
    for (int k = 0; k < 10; ++k) dots += ".+++++++++";
    dots += ".";
    return {" ", std::string("                GRAPHIC INTERVAL IS ") + step, "",
            std::string(12, ' ') + lo + std::string(40, ' ') + mid + std::string(40, ' ') + hi + "   VALUES",
            dots};
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CharacterPlotTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    static void values(const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) OUTLWORK.WORK(static_cast<int>(i) + 1) = v[i];
    }
    static void correlations(const std::vector<double>& r, const std::vector<double>& se) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            ARMAPOLY.COV(static_cast<int>(i) + 1, 2) = r[i];
            ARMAPOLY.COV(static_cast<int>(i) + 1, 3) = se[i];
        }
    }
    test_support::ListingCapture listing_;
};

const auto kCorrHead = head("    0.0200", "   -1.0000", "    0.0000", "    1.0000");

TEST_F(CharacterPlotTest, CorrelationBarsWithStandardErrorMarks) {
    // Scale -1 .. 1, step 0.02. r = 0.30: p = 65 + 1 = 66, bar 51 .. 66;
    // r = -0.30: p = 36, bar 36 .. 51; r = 0: position 51 alone. SE 0.1:
    // 1.96 SE = 0.196, (0.196 + 1)/0.02 = 59.8 -> 61, (-0.196 + 1)/0.02 = 40.2 -> 41;
    // a mark inside a bar is overwritten. SE 0.6: 1.176 lies beyond both ends
    // (positions 110 and -8), no marks.
    correlations({0.30, -0.30, 0.0, 0.1}, {0.1, 0.1, 0.1, 0.6});
    AUTGR(4, 1, 2, 3);
    const auto expected = join(kCorrHead, {
        row({true, 1, ' ', {{51, 66}}, {41}, 0.30}),
        row({true, 2, ' ', {{36, 51}}, {61}, -0.30}),
        row({true, 3, ' ', {{51, 51}}, {41, 61}, 0.0}),
        row({true, 4, ' ', {{51, 56}}, {}, 0.1}),
    });
    EXPECT_EQ(listing_.lines(), expected);
    EXPECT_EQ(OUTLWORK.WORK(2), -0.30);  // the column is copied into the work vector
    EXPECT_EQ(listing_.lines()[5].size(), 131u);
}

TEST_F(CharacterPlotTest, BarsOfTheCallersValues) {
    // KIND 0: the values are already in the work vector; no marks.
    correlations({0.9}, {0.1});
    values({0.5});
    AUTGR(1, 0, 2, 3);
    EXPECT_EQ(listing_.lines(), join(kCorrHead, {row({true, 1, ' ', {{51, 76}}, {}, 0.5})}));
}

TEST_F(CharacterPlotTest, SeriesOnSymmetricScale) {
    // Values (i mod 6) - 3: range -3 .. 2, scale -3 .. 3, step 0.06.
    // Positions: -3 -> 1, -2 -> 17 + 1, -1 -> 33 + 1, 0 -> 51, 1 -> 67 + 1, 2 -> 83 + 1.
    // The zero line is "." except where a mark stands on it; only record 10 is
    // labelled.
    std::vector<double> w;
    for (int i = 1; i <= 12; ++i) w.push_back((i % 6) - 3.0);
    values(w);
    AUTGR(12, 2, 1, 2);
    auto position = [](double v) {
        const int p[] = {1, 18, 34, 51, 68, 84};
        return p[static_cast<int>(v) + 3];
    };
    auto expected = head("    0.0600", "   -3.0000", "    0.0000", "    3.0000");
    for (int i = 1; i <= 12; ++i) {
        const int p = position(w[i - 1]);
        expected.push_back(row({i == 10, i, ' ', {{p, p}}, {51}, w[i - 1]}));
    }
    EXPECT_EQ(listing_.lines(), expected);
}

TEST_F(CharacterPlotTest, SeriesOnItsOwnRangeRoundsHalvesAway) {
    // Range 0 .. 100, step exactly 1: 2.5 is a half and goes to 3, position 4.
    for (int kind : {3, 4}) {
        SCOPED_TRACE(kind);
        test_support::ListingCapture cap;
        values({0.0, 2.5, 100.0});
        AUTGR(3, kind, 1, 2);
        const char m = kind == 3 ? '.' : ' ';
        const auto expected = join(head("    1.0000", "    0.0000", "   50.0000", "  100.0000"), {
            row({false, 1, m, {{1, 1}}, {}, 0.0}),
            row({false, 2, m, {{4, 4}}, {}, 2.5}),
            row({false, 3, m, {{101, 101}}, {}, 100.0}),
        });
        EXPECT_EQ(cap.lines(), expected);
    }
}

TEST_F(CharacterPlotTest, DegenerateScale) {
    // A constant positive sequence: step 0, the interval record, then the end.
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        test_support::ListingCapture cap;
        values({2.0, 2.0, 2.0});
        AUTGR(3, kind, 1, 2);
        const std::vector<std::string> expected = {
            " ", "                GRAPHIC INTERVAL IS     0.0000", "",
            "                 ERROR IN GRAPHIC INTERVAL. END OF PLOT"};
        EXPECT_EQ(cap.lines(), expected);
    }
}

TEST_F(CharacterPlotTest, ValueBeyondTheScaleEndsThePlot) {
    // r = 1.02: (1.02 + 1)/0.02 = 101 -> p = 102 > 101. The record of the value
    // before it stays; the one after is not written.
    correlations({0.5, 1.02, 0.1}, {0.0, 0.0, 0.0});
    AUTGR(3, 1, 2, 3);
    const auto expected = join(kCorrHead, {
        row({true, 1, ' ', {{51, 76}}, {}, 0.5}),
        "", "", "", "          ERROR IN MINIMUM OR MAXIMUM. END OF PLOT  ROUTINE", "", "",
    });
    EXPECT_EQ(listing_.lines(), expected);
}

}  // namespace
