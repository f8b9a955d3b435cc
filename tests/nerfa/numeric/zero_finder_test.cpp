// Zero finder and its error exit. Reference zeros from numpy.roots (as sets);
// slot order and closed forms by hand.
#include "nerfa/numeric/zero_finder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/numeric/error_exit.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

using Z = std::complex<double>;

struct Found {
    std::vector<Z> zeros;  // slot order
    int n = 0;
};

Found zeros_of(const std::vector<double>& coef) {
    common::Vec<double, 101> a, re, im;
    for (std::size_t i = 0; i < coef.size(); ++i) a(static_cast<int>(i) + 1) = coef[i];
    int n = static_cast<int>(coef.size());
    double tol = 2.225073858507201e-14;
    int ifail = 0;
    const int nz = n - 1;
    REALZEROS(a, n, re, im, tol, ifail);
    Found f;
    f.n = n;
    for (int i = 1; i <= nz; ++i) f.zeros.emplace_back(re(i), im(i));
    EXPECT_EQ(ifail, 0);
    return f;
}

// Every expected zero is matched by a distinct found zero.
void expect_same_set(std::vector<Z> found, const std::vector<Z>& expected, double tol) {
    ASSERT_EQ(found.size(), expected.size());
    for (const Z& e : expected) {
        auto it = std::min_element(found.begin(), found.end(),
                                   [&](const Z& a, const Z& b) { return std::abs(a - e) < std::abs(b - e); });
        EXPECT_LT(std::abs(*it - e), tol) << e;
        found.erase(it);
    }
}

TEST(NerfaZeroFinder, SlotOrderOfTheHandCases) {
    Found f = zeros_of({1.0, 0.0, 0.0, -1.0});  // z^3 - 1: the pair first, stored from the back
    EXPECT_EQ(f.n, 1);
    EXPECT_NEAR(f.zeros[0].real(), 1.0, 1e-15);
    EXPECT_EQ(f.zeros[0].imag(), 0.0);
    EXPECT_NEAR(f.zeros[1].real(), -0.5, 1e-15);
    EXPECT_NEAR(f.zeros[1].imag(), -0.8660254037844387, 1e-15);
    EXPECT_NEAR(f.zeros[2].real(), -0.5, 1e-15);
    EXPECT_NEAR(f.zeros[2].imag(), 0.8660254037844387, 1e-15);

    f = zeros_of({1.0, -6.0, 11.0, -6.0});  // the smallest found first, stored last
    EXPECT_NEAR(f.zeros[0].real(), 3.0, 1e-13);
    EXPECT_NEAR(f.zeros[1].real(), 2.0, 1e-13);
    EXPECT_NEAR(f.zeros[2].real(), 1.0, 1e-13);

    f = zeros_of({1.0, 0.0, 0.81});  // closed form
    EXPECT_EQ(f.zeros[0], Z(0.0, -0.9));
    EXPECT_EQ(f.zeros[1], Z(0.0, 0.9));

    f = zeros_of({1.0, -1.5, 0.5});  // no cancellation: 1, then 0.5 from the product
    EXPECT_EQ(f.zeros[0], Z(1.0, 0.0));
    EXPECT_EQ(f.zeros[1], Z(0.5, 0.0));

    f = zeros_of({1.0, -0.5, 0.0, 0.0});  // two trailing zeros: exact zero roots in the last slots
    EXPECT_EQ(f.zeros[0], Z(0.5, 0.0));
    EXPECT_EQ(f.zeros[1], Z(0.0, 0.0));
    EXPECT_EQ(f.zeros[2], Z(0.0, 0.0));
}

TEST(NerfaZeroFinder, ZerosMatchNumpyAsSets) {
    std::vector<double> z12(13, 0.0);
    z12[0] = 1.0;
    z12[12] = -0.5;
    Found f = zeros_of(z12);
    for (const Z& z : f.zeros) EXPECT_NEAR(std::abs(z), 0.9438743126816935, 1e-12);
    for (const Z& z : f.zeros)
        if (std::abs(z.imag()) < 1e-6) {
            EXPECT_EQ(z.imag(), 0.0);  // real ones exactly real
        }
    expect_same_set(f.zeros,
                    {{0.9438743126816931, 0}, {-0.9438743126816916, 0},
                     {-0.8174191327619229, -0.47193715634084643}, {-0.8174191327619229, 0.47193715634084643},
                     {-0.4719371563408473, -0.8174191327619236}, {-0.4719371563408473, 0.8174191327619236},
                     {0, -0.9438743126816954}, {0, 0.9438743126816954},
                     {0.47193715634084626, -0.8174191327619226}, {0.47193715634084626, 0.8174191327619226},
                     {0.8174191327619231, -0.4719371563408469}, {0.8174191327619231, 0.4719371563408469}},
                    1e-12);

    std::vector<double> airline(14, 0.0);  // (1 - 0.4B)(1 - 0.6B^12), highest power first
    airline[0] = 1.0; airline[1] = -0.4; airline[12] = -0.6; airline[13] = 0.24;
    f = zeros_of(airline);
    expect_same_set(f.zeros,
                    {{-0.958324528627149, 0}, {0.9583245286271478, 0}, {0.4, 0},
                     {-0.8299333868608577, -0.4791622643135737}, {-0.8299333868608577, 0.4791622643135737},
                     {-0.4791622643135733, -0.8299333868608572}, {-0.4791622643135733, 0.8299333868608572},
                     {0, -0.9583245286271485}, {0, 0.9583245286271485},
                     {0.4791622643135744, -0.8299333868608577}, {0.4791622643135744, 0.8299333868608577},
                     {0.8299333868608572, -0.47916226431357406}, {0.8299333868608572, 0.47916226431357406}},
                    1e-12);

    f = zeros_of({1.0, -0.5, 0.3, -0.2});
    expect_same_set(f.zeros,
                    {{0.5787466457167585, 0}, {-0.039373322858379835, -0.5865356754001501},
                     {-0.039373322858379835, 0.5865356754001501}},
                    1e-12);

    // A double unit root: numpy and the search agree only to about 3e-7 there.
    f = zeros_of({1.0, -1.9, 0.9, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.0, 1.9, -0.9});
    expect_same_set(f.zeros,
                    {{-1, 0}, {-0.8660254037844387, -0.5}, {-0.8660254037844387, 0.5},
                     {-0.5, -0.8660254037844399}, {-0.5, 0.8660254037844399}, {0, -1}, {0, 1},
                     {0.5, -0.8660254037844385}, {0.5, 0.8660254037844385},
                     {0.8660254037844399, -0.5}, {0.8660254037844399, 0.5}, {0.9, 0},
                     {1.0, -2.6466577474785143e-08}, {1.0, 2.6466577474785143e-08}},
                    1e-6);
}

// A failure of the search writes the two abnormal-exit lines on the listing
// and ends the run with status 1.
void expect_failure(const std::vector<double>& coef, const std::string& code) {
    test_support::TempFolder dir;
    reset_blocks();
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    EXPECT_EXIT(zeros_of(coef), ::testing::ExitedWithCode(1), "");
    common::units().close(unit::listing);
    const std::string line1 = " ** ABNORMAL EXIT from RPQ" + std::string(17, ' ') + "RPQ: IFAIL =" + code;
    EXPECT_EQ(line1.size(), 61u);
    EXPECT_EQ(dir.read("LISTING.NRF"), line1 + "\n ** RPQ hard failure - execution terminated\n");
}

TEST(NerfaZeroFinder, FailuresStopTheRunAfterTheTwoLines) {
    std::vector<double> many(101, 1.0);
    expect_failure(many, "     1");
    expect_failure({1e-9, 1.0, 1.0}, "     1");
    // (z^2 - 0.002 z + 0.010001)^2 + 1e-6: p' vanishes at the starting point.
    const double c = 0.010001;
    expect_failure({1.0, -0.004, 2 * c + 4e-6, -0.004 * c, c * c + 1e-6}, "     2");
}

TEST(NerfaZeroFinder, ErrorExitOnADiscardingListingSpeaksOnTheConsoleToo) {
    reset_blocks();
    nerfa_test::Capture cap;
    OUTCTL.LISTUNIT = unit::trial_scratch;
    common::units().open_scratch(unit::trial_scratch);
    // A soft mode (ifail 1) returns, so the lines can be read here.
    EXPECT_EQ(ERREXIT(11, 2, "RPQ", 0, nullptr), 2);
    const std::vector<std::string> expected = {
        " ** ABNORMAL EXIT from RPQ" + std::string(17, ' ') + "RPQ: IFAIL =     2",
        " ** RPQ soft failure - control returned"};
    EXPECT_EQ(cap.console(), expected);
    int nerr = 0;
    ERRUNIT(0, nerr);
    EXPECT_EQ(nerr, unit::trial_scratch);
    common::units().close(unit::trial_scratch);

    // Silent modes and a zero code write nothing.
    OUTCTL.LISTUNIT = unit::listing;
    EXPECT_EQ(ERREXIT(1, 2, "RPQ", 0, nullptr), 2);
    EXPECT_EQ(ERREXIT(0, 0, "RPQ", 0, nullptr), 0);
    EXPECT_TRUE(cap.listing().empty());
}

TEST(NerfaZeroFinder, FatalLinesReachTheConsoleOnlyWhenTheListingDiscards) {
    test_support::TempFolder dir;
    reset_blocks();
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_scratch(unit::console);
    write_fatal_line(" ON THE LISTING");
    OUTCTL.LISTUNIT = unit::trial_scratch;
    write_fatal_line(" ALSO ON THE CONSOLE");
    common::units().close(unit::listing);
    EXPECT_EQ(dir.read("LISTING.NRF"), " ON THE LISTING\n");
    common::units().rewind(unit::console);
    std::string line;
    ASSERT_TRUE(common::units().read_line(unit::console, line));
    EXPECT_EQ(line, " ALSO ON THE CONSOLE");
    EXPECT_FALSE(common::units().read_line(unit::console, line));
    common::units().close(unit::console);
}

TEST(NerfaZeroFinder, ErrorLineDropsTrailingBlanks) {
    reset_blocks();
    nerfa_test::Capture cap;
    ERRLINE(unit::listing, "  TEXT   ");
    ERRLINE(unit::listing, "     ");
    ERRLINE(-1, "NOTHING");
    EXPECT_EQ(cap.listing(), (std::vector<std::string>{"  TEXT", ""}));
}

}  // namespace
}  // namespace nerfa
