// Year tables of the listing and of SERIE.KUV, the OPTIONCARD and the
// SERIE.YOX record. Expected records are built by hand from the field
// layouts; the G15.6 strings come from a gfortran program
// (write(*,'(G15.6)') of each value).
#include "golva/control/year_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/listing_capture.hpp"

namespace {

using common::Vec;

std::vector<std::string> kuv_records() {
    auto& u = common::units();
    u.rewind(9);
    std::vector<std::string> out;
    std::string line;
    while (u.read_line(9, line)) out.push_back(line);
    return out;
}

struct Capture {
    test_support::ListingCapture listing;
    Capture() {
        golva::reset_blocks();
        common::units().open_scratch(9);
        common::units().open_scratch(10);
    }
    ~Capture() {
        common::units().close(9);
        common::units().close(10);
    }
};

TEST(GolvaTabla, MonthlyRowsFromAStartPeriod) {
    Capture c;
    Vec<double, 625> x;
    for (int i = 1; i <= 15; ++i) x(i) = i + 0.25;
    golva::TABLA(x, 15, 3, 1990, 11, 12);
    auto l = c.listing.listing();
    ASSERT_EQ(l.size(), 5u);  // ceiling((15 + 11 - 1) / 12) = 3 rows
    EXPECT_EQ(l[0], " YEAR            JAN       FEB       MAR       APR       MAY       JUN       JUL       AUG"
                    "       SEP       OCT       NOV       DEC");
    EXPECT_EQ(l[1], "");
    // Period 11: one blank, the year, 10*11-4 blanks, then November and December.
    EXPECT_EQ(l[2], " 1990" + std::string(106, ' ') + "     1.250     2.250");
    std::string row = " 1991      ";
    for (int i = 3; i <= 14; ++i) row += (i < 10 ? "     " : "    ") + std::to_string(i) + ".250";
    EXPECT_EQ(l[3], row);
    EXPECT_EQ(l[4], " 1992          15.250");
}

TEST(GolvaTabla, QuarterlyHeaderAndScaling) {
    Capture c;
    Vec<double, 625> x;
    // All values between 0.001 and 0.009: shown times 100 under "X  10.0D-2".
    for (int i = 1; i <= 4; ++i) x(i) = 0.001 * (i + 1);
    golva::TABLA(x, 4, 3, 2000, 1, 4);
    auto l = c.listing.listing();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "    X  10.0D-2");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], " YEAR             1         2         3         4  ");
    EXPECT_EQ(l[4], " 2000           0.200     0.300     0.400     0.500");

    // First values of 2.5e7: divided by 10^5 (log10 2.5e7 = 7.4, 7 - 2 = 5).
    x(1) = 2.5e7; x(2) = 2.6e7; x(3) = 1; x(4) = 2;
    golva::TABLA(x, 4, 3, 2000, 1, 6);
    l = c.listing.listing();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "    X  10.0D5");
    EXPECT_EQ(l[2], " 2000         250.000   260.000     0.000     0.000");

    // One value above 1 after small ones: no scaling.
    x(1) = 0.002; x(2) = 0.003; x(3) = 5; x(4) = 0.004;
    golva::TABLA(x, 4, 3, 2000, 1, 4);
    l = c.listing.listing();
    EXPECT_EQ(l[0].substr(0, 5), " YEAR");
}

TEST(GolvaTablan, RecordsAndScaling) {
    Capture c;
    Vec<double, 625> x;
    x(1) = 1234.5678; x(2) = 98.432; x(3) = 0.5; x(4) = -0.3; x(5) = 2500.0;
    golva::TABLAN(x, 5, 7, 1990, 3, 4);
    auto r = kuv_records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], " 1990     1234.57        98.4320    ");
    EXPECT_EQ(r[1], " 1991    0.500000      -0.300000        2500.00    ");

    // Small values: times 100, in both writers (min |log10| = 2.05..).
    common::units().open_scratch(9);
    for (int i = 1; i <= 4; ++i) x(i) = 0.001 * (i + 1);
    golva::TABLAN(x, 4, 7, 1990, 1, 4);
    r = kuv_records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], " 1990    0.200000       0.300000       0.400000       0.500000    ");

    // First values of 2.5e7: divided by 10^4 (7 - 3); no year: three blanks.
    common::units().open_scratch(9);
    x(1) = 2.5e7; x(2) = 2.6e7; x(3) = 123.4567; x(4) = 0.012345678;
    golva::TABLAN(x, 4, 7, 0, 3, 4);
    r = kuv_records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], "       2500.00        2600.00       0.123457E-01   0.123457E-05");
}

TEST(GolvaKuvBlock, CardTitleYoxAndYears) {
    struct Case {
        int nz, period, mfrec;
        std::string card;         // empty: no card and no title record
        std::vector<int> counts;  // values per year record
        int first_year;
    };
    const Case cases[] = {
        {30, 4, 12, "IPI INDU      1 1 1 1 1  2", {12, 9}, 1991},  // leading partial year left out
        {40, 1, 4, "IPI INDU      2 1 1 1 1 10", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 1990},
        {25, 1, 12, "IPI INDU      1 1 1 1 1  3", {12, 12, 1}, 1990},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.card);
        Capture c;
        Vec<double, 625> x;
        for (int i = 1; i <= cs.nz; ++i) x(i) = 100 + i;
        golva::write_kuv_block(x, cs.nz, 1990, cs.period, cs.mfrec, "IPI INDUSTRIAL PRODUCTION");
        auto r = kuv_records();
        std::size_t at = 0;
        if (!cs.card.empty()) {
            ASSERT_GE(r.size(), 2u);
            EXPECT_EQ(r[0], cs.card);
            EXPECT_EQ(r[1], "STRIAL PRODUCTION" + std::string(47, ' '));
            at = 2;
        }
        ASSERT_EQ(r.size() - at, cs.counts.size());
        // Read back as MIKUV reads: the year in columns 2-5, F15 fields from column 7.
        int next = cs.nz - (cs.period > 1 ? cs.mfrec - cs.period + 1 : 0);
        double expect = 100 + (cs.nz - next) + 1;
        for (std::size_t j = 0; j < cs.counts.size(); ++j) {
            const std::string& rec = r[at + j];
            EXPECT_EQ(std::stoi(rec.substr(1, 4)), cs.first_year + static_cast<int>(j));
            ASSERT_EQ(rec.size(), 6 + 15 * static_cast<std::size_t>(cs.counts[j]));
            for (int v = 0; v < cs.counts[j]; ++v) EXPECT_DOUBLE_EQ(std::stod(rec.substr(6 + 15 * v, 15)), expect++);
        }
        std::string yox;
        common::units().rewind(10);
        ASSERT_TRUE(common::units().read_line(10, yox));
        EXPECT_EQ(yox, "GNUPLOT\\IPI INDU.DAT");
        next = 0;
    }
}

TEST(GolvaKuvBlock, NoBlockWhenMikuvCannotReadIt) {
    // MFREC 0 and 6 (MIKUV reads monthly and quarterly series only), 53
    // monthly years (more than 49), 157 quarterly years (more than 99).
    const int cases[][2] = {{24, 0}, {24, 6}, {625, 12}, {625, 4}};
    for (const auto& cs : cases) {
        Capture c;
        Vec<double, 625> x;
        for (int i = 1; i <= cs[0]; ++i) x(i) = i;
        golva::write_kuv_block(x, cs[0], 1950, 1, cs[1], "SHORT");
        EXPECT_TRUE(kuv_records().empty());
        auto l = c.listing.listing();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_NE(l[1].find("NO BLOCK IS WRITTEN TO SERIE.KUV"), std::string::npos) << l[1];
    }
}

TEST(GolvaYox, FirstEightTitleCharacters) {
    EXPECT_EQ(golva::yox_record("IPI INDUSTRIAL"), "GNUPLOT\\IPI INDU.DAT");
    EXPECT_EQ(golva::yox_record("IPI"), "GNUPLOT\\IPI.DAT");
    EXPECT_EQ(golva::yox_record("EXPORTS-TOTAL"), "GNUPLOT\\EXPORTS-.DAT");
    EXPECT_EQ(golva::option_card("Q", 4, 120), "Q             2 1 1 1 1 **");
}

}  // namespace
