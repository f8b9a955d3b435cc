// Zero finder and its error exit. Reference zeros from numpy.roots (as sets);
// slot order and closed forms by hand.
#include "nerfa/numeric/zero_finder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/run_stop.hpp"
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

// A table of polynomials (highest power first) and their zeros as sets.
struct ZeroCase {
    const char* what;
    std::vector<double> coef;
    std::vector<Z> zeros;
    double tol;
};

void expect_cases(const std::vector<ZeroCase>& cases) {
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.what);
        Found f = zeros_of(c.coef);
        expect_same_set(f.zeros, c.zeros, c.tol);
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

// Roots on the unit circle, as the polynomials of models with an AR factor on
// the bound or an MA on the circle have them, are found: numpy.roots of the
// same coefficients (highest power first) as the reference.
TEST(NerfaZeroFinder, ZerosOnTheUnitCircleMatchNumpy) {
    const double c15 = 0.965925826289068, s15 = 0.258819045102521, h = 0.7071067811865476;
    const std::vector<ZeroCase> cases = {
        {"1 + z^2", {1.0, 0.0, 1.0}, {{0, -1}, {0, 1}}, 1e-15},
        {"z^4 - 1", {1.0, 0.0, 0.0, 0.0, -1.0}, {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}, 1e-12},
        {"1 + z^12",
         {1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0},
         {{-c15, -s15}, {-c15, s15}, {-h, -h}, {-h, h}, {-s15, -c15}, {-s15, c15},
          {s15, -c15}, {s15, c15}, {h, -h}, {h, h}, {c15, -s15}, {c15, s15}},
         1e-12},
        // A double zero on the circle and two zero roots: (z - 1)^2 z^2.
        {"(z - 1)^2 z^2", {1.0, -2.0, 1.0, 0.0, 0.0}, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 1e-7},
        // An MA factor at 0.98 twice, inside the circle and near it: z (z^2 - 1.96 z + 0.9604).
        {"z (z - 0.98)^2", {1.0, -1.96, 0.9604, 0.0}, {{0, 0}, {0.98, 0}, {0.98, 0}}, 1e-7},
    };
    expect_cases(cases);
}

// A zero of small modulus found first makes the backward quotient divide by
// it and grow past the clamp, while the forward quotient is the stable one:
// the deflated polynomial must not take the clamped values, or every later
// zero is wrong. The first two polynomials are numpy.poly of the listed zeros
// (numpy.roots gives them back to 1e-15); the third is the polynomial in
// x = z + 1/z of a seasonal component's spectrum, its zeros from numpy.roots
// (their residuals there 1e-19 to 6e-13).
TEST(NerfaZeroFinder, ClampedBackwardQuotientStaysOutOfTheDeflation) {
    const std::vector<ZeroCase> cases = {
        {"real zeros 0.001, 1, 2, 3, 4",
         {1.0, -10.001, 35.01, -50.035, 24.049999999999994, -0.024},
         {{0.001, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         1e-9},
        {"pair +-0.01i, then 1.5, -2, 3, 0.5 +- i",
         {1.0, -3.5, -0.7499000000000002, 10.374649999999999, -14.625074999999999, 11.251037499999999, -0.0014625,
          0.0011250000000000001},
         {{0, 0.01}, {0, -0.01}, {1.5, 0}, {-2, 0}, {3, 0}, {0.5, 1}, {0.5, -1}},
         1e-9},
        {"seasonal spectrum in z + 1/z, zeros clustered at 2 cos(k pi / 6)",
         {-0.19182461843674095, -8.174067445831934e-05, 2.30173840117412, 0.00067971106309550056,
          -10.357221306542836, -0.0018987497269042919, 21.480701141422951, 0.0021063874480889977,
          -20.137549725499955, -0.00076084327384873252, 6.9043977778666026, 0.00053556912320573691,
          0.00054424665773339376},
         {{2.00000000e+00, 0}, {1.73193942e+00, 0.01210605}, {1.73193942e+00, -0.01210605},
          {9.99957754e-01, 0.01218028}, {9.99957754e-01, -0.01218028}, {-2.00000319e+00, 0},
          {-1.73205582e+00, 0.00198461}, {-1.73205582e+00, -0.00198461}, {-1.00001406e+00, 0.00472528},
          {-1.00001406e+00, -0.00472528}, {-3.87711549e-05, 0.0088773}, {-3.87711549e-05, -0.0088773}},
         1e-7},
    };
    expect_cases(cases);
}

// A failure of the search writes the two abnormal-exit lines on the listing
// and gives the series up (control goes to the series loop of the driver):
// the console names the series and the failure in one line.
void expect_failure(const std::vector<double>& coef, const std::string& code) {
    test_support::TempFolder dir;
    reset_blocks();
    RUNKEYS.TITLE = "SERIES TITLE";
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_file(unit::console, "CONSOLE.TXT", false);
    EXPECT_THROW(zeros_of(coef), AbandonSeries);
    EXPECT_EQ(APPROXSAVE.REENTRY, 1);
    common::units().close(unit::listing);
    common::units().close(unit::console);
    const std::string line1 = " ** ABNORMAL EXIT from RPQ" + std::string(17, ' ') + "RPQ: IFAIL =" + code;
    EXPECT_EQ(line1.size(), 61u);
    EXPECT_EQ(dir.read("LISTING.NRF"), line1 + "\n ** RPQ hard failure - series given up\n");
    EXPECT_EQ(dir.read("CONSOLE.TXT"), "      THE ZERO FINDER FAILED (RPQ IFAIL =" + code.substr(4) +
                                           ") - SERIES GIVEN UP : SERIES TITLE\n");
}

TEST(NerfaZeroFinder, FailuresGiveUpTheSeriesAfterTheTwoLines) {
    std::vector<double> many(101, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // (z^2 - 0.002 z + 0.010001)^2 + 1e-6: p' vanishes at the starting point.
    const double c = 0.010001;
    const struct {
        const char* what;
        std::vector<double> coef;
        const char* code;
    } cases[] = {
        {"101 coefficients", many, "     1"},
        {"leading coefficient 1e-9", {1e-9, 1.0, 1.0}, "     1"},
        // Not a number: the rescaling of the stability test went on for ever.
        {"a NaN coefficient", {1.0, 0.5, nan, 0.2, 0.1}, "     1"},
        {"an infinite coefficient", {1.0, inf, 0.3, 0.2}, "     1"},
        {"vanishing derivative", {1.0, -0.004, 2 * c + 4e-6, -0.004 * c, c * c + 1e-6}, "     2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        expect_failure(k.coef, k.code);
    }
}

TEST(NerfaZeroFinder, HardFailureDuringATrialReachesTheSeriesListing) {
    test_support::TempFolder dir;
    reset_blocks();
    RUNKEYS.TITLE = "TRIED";
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_file(unit::console, "CONSOLE.TXT", false);
    common::units().open_scratch(unit::trial_scratch);
    OUTCTL.LISTUNIT = unit::trial_scratch;
    EXPECT_THROW(ERREXIT(0, 2, "RPQ", 0, nullptr), AbandonSeries);
    EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
    EXPECT_FALSE(common::units().is_open(unit::trial_scratch));
    common::units().close(unit::listing);
    common::units().close(unit::console);
    EXPECT_EQ(dir.read("LISTING.NRF"), " ** ABNORMAL EXIT from RPQ" + std::string(17, ' ') +
                                           "RPQ: IFAIL =     2\n ** RPQ hard failure - series given up\n");
    // One line on the console, not the lines of the listing.
    EXPECT_EQ(dir.read("CONSOLE.TXT"), "      THE ZERO FINDER FAILED (RPQ IFAIL = 2) - SERIES GIVEN UP : TRIED\n");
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

// The lines of a fatal condition end every trial's diversion and go to the
// listing of the series, also when a trial had the listing unit.
TEST(NerfaZeroFinder, FatalLinesEndTheTrialsAndReachTheSeriesListing) {
    test_support::TempFolder dir;
    reset_blocks();
    common::units().open_file(unit::listing, "LISTING.NRF", false);
    common::units().open_file(unit::console, "CONSOLE.TXT", false);
    write_fatal_line(" ON THE LISTING");
    for (int trial : {unit::trial_scratch, unit::approx_scratch, unit::seasonal_scratch}) {
        common::units().open_scratch(trial);
        OUTCTL.LISTUNIT = trial;
        DRIVER.SEASTRIAL = trial == unit::seasonal_scratch ? 1 : 0;
        write_fatal_line(" ALSO ON THE LISTING");
        EXPECT_EQ(OUTCTL.LISTUNIT, unit::listing);
        EXPECT_FALSE(common::units().is_open(trial));
        EXPECT_EQ(DRIVER.SEASTRIAL, 0);
    }
    common::units().close(unit::listing);
    common::units().close(unit::console);
    EXPECT_EQ(dir.read("LISTING.NRF"),
              " ON THE LISTING\n ALSO ON THE LISTING\n ALSO ON THE LISTING\n ALSO ON THE LISTING\n");
    EXPECT_EQ(dir.read("CONSOLE.TXT"), "");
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
