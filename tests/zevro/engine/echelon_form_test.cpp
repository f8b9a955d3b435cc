// Echelon form, rank and free regression variables.
#include "zevro/engine/echelon_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"

namespace {

using zevro::WORKMAT;

std::vector<double> numbers(const std::string& record) {
    std::istringstream in(record);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

class EchelonFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        zevro::reset_blocks();
        zevro::MODELDIMS.IOUT = 1;
    }
    static void load(const std::vector<std::vector<double>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                WORKMAT(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = rows[i][j];
    }
    test_support::ListingCapture cap_;
};

TEST_F(EchelonFormTest, DependentColumnIsAFreeParameter) {
    // Columns (1, 0, 1), (2, 0, 2) = 2 x column 1, (0, 1, 1). By hand: column 1
    // reflects to (-sqrt 2, 0, 0), column 2 to (-2 sqrt 2, 0, 0), which leaves
    // nothing below row 1, and column 3 to (-1/sqrt 2, 1, 1/sqrt 2); its rows
    // 2 and 3 reflect to -sqrt(1.5) in row 2. Rank 2; the echelon rows satisfy
    // R'R = A'A.
    load({{1, 2, 0}, {0, 0, 1}, {1, 2, 1}});
    int rank = -1;
    zevro::ESCAL(3, 3, rank, 1);
    EXPECT_EQ(rank, 2);
    const double r2 = std::sqrt(2.0);
    const double want[3][3] = {{-r2, -2 * r2, -1 / r2}, {0, 0, -std::sqrt(1.5)}, {0, 0, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(WORKMAT(i, j), want[i - 1][j - 1], 1e-15) << i << "," << j;

    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " REGRESSION VARIABLE NUMBER  2  IS A FREE PARAMETER ");
    EXPECT_EQ(lines[1], " MATRIX IN ECHELON FORM IS ");
    const auto console = cap_.console();
    ASSERT_EQ(console.size(), 2u);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(console[i - 1], lines[i + 1]);
        const auto v = numbers(lines[i + 1]);
        ASSERT_EQ(v.size(), 3u);
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(v[j - 1], want[i - 1][j - 1], 1e-15);
    }
}

TEST_F(EchelonFormTest, DependentLastColumnKeepsItsElementInTheLastPivotRow) {
    // Column 3 = column 1 + column 2: free, its element stays in row 2 and
    // everything below is zero; the reduced matrix still has R'R = A'A.
    const std::vector<std::vector<double>> a = {{1, 0, 1}, {2, 1, 3}, {0, 3, 3}, {1, 1, 2}};
    load(a);
    int rank = 0;
    zevro::ESCAL(4, 3, rank, 1);
    EXPECT_EQ(rank, 2);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(WORKMAT(3, j), 0.0);
        EXPECT_EQ(WORKMAT(4, j), 0.0);
    }
    EXPECT_NE(WORKMAT(2, 3), 0.0);
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 3; ++k) {
            double ata = 0.0, rtr = 0.0;
            for (int i = 1; i <= 4; ++i) {
                ata += a[i - 1][j - 1] * a[i - 1][k - 1];
                rtr += WORKMAT(i, j) * WORKMAT(i, k);
            }
            EXPECT_NEAR(rtr, ata, 1e-13) << j << "," << k;
        }
    EXPECT_EQ(cap_.listing()[0], " REGRESSION VARIABLE NUMBER  3  IS A FREE PARAMETER ");
}

TEST_F(EchelonFormTest, ZeroMatrix) {
    int rank = -1;
    zevro::ESCAL(3, 2, rank, 1);
    EXPECT_EQ(rank, 0);
    const auto lines = cap_.listing();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], " REGRESSION VARIABLE NUMBER  1  IS A FREE PARAMETER ");
    EXPECT_EQ(lines[1], " REGRESSION VARIABLE NUMBER  2  IS A FREE PARAMETER ");
    EXPECT_EQ(lines[2], " MATRIX IN ECHELON FORM IS ");
    EXPECT_TRUE(cap_.console().empty());
}

TEST_F(EchelonFormTest, ThresholdIsOnTheSumOfSquares) {
    // 1e-13^2 = 1e-26 <= 1e-25: free (its element becomes 0); 1e-12^2 = 1e-24: pivot.
    WORKMAT(1, 1) = 1e-13;
    int rank = -1;
    zevro::ESCAL(2, 1, rank, 0);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(WORKMAT(1, 1), 0.0);
    WORKMAT(1, 1) = 1e-12;
    zevro::ESCAL(2, 1, rank, 0);
    EXPECT_EQ(rank, 1);
    EXPECT_DOUBLE_EQ(WORKMAT(1, 1), -1e-12);
}

TEST_F(EchelonFormTest, PrintingNeedsTheSwitchAndTheFullListing) {
    for (int print : {0, 2}) {
        load({{1, 2}, {1, 2}});
        int rank = 0;
        zevro::ESCAL(2, 2, rank, print);
        EXPECT_EQ(rank, 1);
    }
    zevro::MODELDIMS.IOUT = 0;
    load({{1, 2}, {1, 2}});
    int rank = 0;
    zevro::ESCAL(2, 2, rank, 1);
    EXPECT_EQ(rank, 1);
    EXPECT_TRUE(cap_.listing().empty());
    EXPECT_TRUE(cap_.console().empty());
}

TEST_F(EchelonFormTest, FreeColumnAfterTheLastRowWritesNothingBelowTheMatrix) {
    // One row, three columns: column 1 takes the only pivot row; column 2 is
    // free with its element row below the matrix, where nothing is written;
    // column 3, free and last, keeps its value in row 1.
    load({{3, 4, 5}, {0, 77, 0}});
    int rank = 0;
    zevro::ESCAL(1, 3, rank, 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(WORKMAT(1, 1), -3.0);
    EXPECT_EQ(WORKMAT(2, 2), 77.0);
    EXPECT_EQ(WORKMAT(1, 3), -5.0);
}

}  // namespace
