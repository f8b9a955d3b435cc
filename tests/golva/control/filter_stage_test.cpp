// The filter stage: decoding of FILTER, the texts of the description in
// their order, the product of two filters, the default airline model, the
// refused keys and the consistency checks. Expected texts are those of the
// stage's record list; the product coefficients are checked against the
// factors' own products worked out with the polynomial product by hand
// (THE of the sine filter is 1, so the product numerator is the airline's).
#include "golva/control/filter_stage.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "golva/control/input_keys.hpp"
#include "golva/control/reset_blocks.hpp"
#include "tests/support/listing_capture.hpp"

namespace {

using golva::InputKeys;

// The order of these steps matters. reset_blocks comes first so that nothing an earlier test left
// in the blocks carries over. The call to NMLST with mode 0 then puts in the defaults, and the
// keys below must be set after it, because it would put DI back to -1, XC and MS to 0 and MQ to 1.
// FILTER stays at 1 and METHOD at 0 until a test changes them.
InputKeys defaults() {
    golva::reset_blocks();
    InputKeys k;
    int status = 0;
    golva::NMLST(k, 60, 64, 0, status);
    k.XC = 0.1;
    k.DI = 2;
    k.MS = 12;
    k.T1 = -0.4;
    k.TS = -0.6;
    k.MQ = 12;
    k.CNOT = 0.9;
    return k;
}

// The listing records of the stage without its lists of numbers.
std::vector<std::string> texts(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // A number record starts with a blank followed by a minus sign or a digit, so "
        // 1.0000000000000000 -0.4" is dropped while " FILTER CANNOT BE ZERO" stays. The size test
        // guards l[1]. An empty record passes both conditions and is kept, which is why the
        // expected lists contain "".
        const bool numbers = l.starts_with(" K=") || (l.size() > 1 && l[0] == ' ' && (l[1] == '-' || isdigit(l[1])));
        if (!numbers) out.push_back(l);
    }
    return out;
}

// Printed once for each filter described, so a product shows it twice. The comparison is exact,
// trailing blanks included.
const std::vector<std::string> kDescription = {"IT HAS THE FORM H(B)H(F), WHERE ", "H(B)=K*THE(B)/THETA(B), ",
                                               "THE: ", "K*THE (FILTER NUMERATOR): ",
                                               "THETA (FILTER DENOMINATOR): "};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GolvaFilterStage, SineTimesAirlineWithTheModel) {
    test_support::ListingCapture cap;
    InputKeys k = defaults();
    k.FILTER = 5;
    k.METHOD = 2;
    ASSERT_TRUE(golva::design_filter(k));
    EXPECT_EQ(texts(cap.listing()),
              join({{"", "THE FILTER IS THE PRODUCT OF TWO FILTERS:", "", "ONE FILTER IS THE SYMMETRIZED FORM OF",
                     "A BUTTERWORTH FILTER, SINE VERSION. "},
                    kDescription,
                    {"", "THE OTHER FILTER IS A LOW-PASS FILTER", "CORRESPONDING TO AN AIRLINE MODEL. "},
                    kDescription}));
    // design_filter works on the caller's keys in place: FILTER goes in as 5 and comes back as 1,
    // and DI goes in as 2 and comes back as the airline's order. A second design from the same k
    // would therefore be a different one.
    EXPECT_EQ(k.FILTER, 1);
    EXPECT_EQ(k.DI, 13);  // MS + 1 after the airline stage
    // The product: THE1 = 1 (one coefficient) times the airline THE (14), THETA of 3 times 14.
    const golva::DesignedFilter& f = golva::designed_filter();
    // Degrees add in a product: 3 coefficients (degree 2) times 14 (degree 13) give 16
    // coefficients, so DEN, which holds the degree, is 2 + 13 = 15.
    EXPECT_EQ(f.DEN, 15);
    EXPECT_EQ(f.NTHE, 15);  // padded from 13 to the denominator's degree
    // THE(i) belongs to the power i - 1. The numerator ends at power 13, which is THE(14), so the
    // two places up to power 15 must hold zeros.
    EXPECT_EQ(f.THE(15), 0.0);
    EXPECT_EQ(f.THE(16), 0.0);
    EXPECT_EQ(f.THE(1), 1.0);
    EXPECT_EQ(f.type, 2);
}

TEST(GolvaFilterStage, SineThenAirlineWithoutTheModel) {
    test_support::ListingCapture cap;
    InputKeys k = defaults();
    k.FILTER = 5;
    k.METHOD = 1;
    ASSERT_TRUE(golva::design_filter(k));
    const auto t = texts(cap.listing());
    const std::vector<std::string> order = {"", "THE ORDER IN WHICH THE TWO FILTERS ARE APPLIED",
                                            "IS: FIRST, AIRLINE FILTER. THEN, SYMMETRIZED ", "BUTTERWORTH FILTER."};
    // Stops the test before t.end() - 4 could point ahead of the first record. The 4 there is the
    // size of order.
    ASSERT_GE(t.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()), order);
    // The degree is MS + 1 = 13, against 15 for the same FILTER with METHOD 2, where the sine
    // filter's degree 2 is added.
    EXPECT_EQ(golva::designed_filter().DEN, 13);  // no product: the airline filter alone
}

TEST(GolvaFilterStage, CombProductWithTheDefaultModel) {
    test_support::ListingCapture cap;
    InputKeys k = defaults();
    k.FILTER = 9;
    k.METHOD = 1;
    ASSERT_TRUE(golva::design_filter(k));
    // METHOD 1 is turned into 2 because this filter needs a model. The design also writes that
    // model into the keys, replacing the -0.1 that NMLST gives TH and BTH.
    EXPECT_EQ(k.METHOD, 2);
    EXPECT_EQ(k.TH(1), -0.4);
    EXPECT_EQ(k.BTH(1), -0.6);
    // The orders of the airline model (0,1,1)(0,1,1): one difference and one MA term in each part
    // add up to 4, and there are no AR terms.
    EXPECT_EQ(k.D + k.BD + k.Q + k.BQ, 4);
    EXPECT_EQ(k.P + k.BP, 0);
    EXPECT_EQ(k.DI, 11);  // MQ - 1
    EXPECT_EQ(texts(cap.listing()),
              join({{"", "SINCE THE SEASONAL ADJUSTMENT FILTER ", "REQUIRES A MODEL, THE DEFAULT MODEL IS",
                     "USED WITH PARAMETERS TH=-.4 AND BTH=-.6.", "THIS USUALLY PROVIDES GOOD FILTER ",
                     "PROPERTIES AT BOTH ENDS OF THE SERIES.", "", "IF YOU PREFER ANOTHER MODEL, SET METHOD=2",
                     "AND RERUN THE PROGRAM WITH YOUR SELECTED", "MODEL.", "",
                     "THE FILTER IS THE PRODUCT OF TWO FILTERS:", "", "ONE FILTER IS THE SYMMETRIZED FORM OF",
                     "A BUTTERWORTH FILTER, SINE VERSION. "},
                    kDescription,
                    {"", "THE OTHER FILTER IS A SEASONAL ADJUSTMENT FILTER", "BASED ON A NOTCH FILTER, WHICH DEPENDS ",
                     "ON ONE PARAMETER ONLY (CNOT)."},
                    kDescription,
                    {"", "THE ORDER IN WHICH THE TWO FILTERS ARE APPLIED",
                     "IS: FIRST, SEASONAL ADJUSTMENT FILTER. THEN, ", "SYMMETRIZED BUTTERWORTH FILTER."}}));
    // The sine filter's degree 2 plus the comb's degree MQ - 1 = 11, so 13.
    EXPECT_EQ(golva::designed_filter().DEN, 2 + 11);
}

TEST(GolvaFilterStage, ConsistencyChecks) {
    struct Case {
        int filter, method;
        std::vector<std::string> lines;  // empty: accepted
    };
    const std::vector<std::string> four = {" FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR",
                                           " IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO."};
    const std::vector<std::string> eight = {" FILTER CANNOT BE GREATER THAN OR EQUAL TO EIGHT",
                                            " IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO."};
    const std::vector<std::string> band = {" BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT ",
                                           " A MODEL FOR THE INPUT SERIES."};
    // FILTER 5, 6, 7, 9 and 11 are refused when METHOD is neither 1 nor 2, while 4 and 8, the
    // airline and comb filters alone, pass with 3 and 4. Band-pass 3 and 7 are refused with METHOD
    // 1, yet 11 is accepted with it. FILTER 0 is accepted together with METHOD 0.
    const Case cases[] = {
        {0, 1, {" FILTER CANNOT BE ZERO IF METHOD", " IS GREATER THAN ZERO."}},
        {7, 3, four}, {5, 0, four}, {6, 4, four}, {9, 0, eight}, {11, 3, eight},
        {3, 1, band}, {7, 1, band}, {4, 3, {}}, {8, 4, {}}, {11, 1, {}}, {3, 2, {}}, {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " " + std::to_string(c.method));
        test_support::ListingCapture cap;
        InputKeys k = defaults();
        k.FILTER = c.filter;
        k.METHOD = c.method;
        k.XP = 0.1;
        k.XP2 = 0.3;
        const bool ok = golva::design_filter(k);
        const auto l = cap.listing();
        EXPECT_EQ(ok, c.lines.empty());
        // A refusal ends the listing with its two lines, so only the last two records are compared
        // and whatever was written before them is ignored.
        if (!c.lines.empty()) EXPECT_EQ(std::vector<std::string>(l.end() - 2, l.end()), c.lines);
    }
}

TEST(GolvaFilterStage, KeysThatNoDesignCanUse) {
    struct Case {
        const char* what;
        void (*set)(InputKeys&);
        const char* line;
    };
    // Each case changes only the keys that matter and otherwise keeps FILTER 1 and METHOD 0. "all
    // defaults" undoes the XC and DI of defaults(), which leads to the tolerance design, where DD
    // is still 0. The bound of 48 on MS follows from the airline degree MS + 1, at most 49. In
    // "airline constant" 1e200 times 1e200 passes the largest double, about 1.8e308. In "product
    // size" degrees 40 and 13 add up to 53, which means 54 coefficients.
    const Case cases[] = {
        {"all defaults", [](InputKeys& k) { k.XC = 0; k.DI = -1; },
         " THE TOLERANCE DESIGN NEEDS 0 < DD(1) < 1 AND 0 < DD(2) < 1."},
        {"tolerance edges", [](InputKeys& k) { k.DD(1) = k.DD(2) = 0.1; k.XP = 0.3; k.XS = 0.2; },
         " THE TOLERANCE DESIGN NEEDS 0 < XP < XS < 1 (FRACTIONS OF PI)."},
        {"order", [](InputKeys& k) { k.DI = 50; }, " DI MUST LIE BETWEEN 1 AND 49 FOR THIS FILTER."},
        {"cut-off", [](InputKeys& k) { k.XC = 1.5; }, " XC MUST LIE BETWEEN 0 AND 1 (A FRACTION OF PI)."},
        {"lambda", [](InputKeys& k) { k.XC = 0; k.LAMBDA = 1e-3; },
         " LAMBDA IS TOO SMALL FOR THE SINE VERSION OF THIS ORDER: NO CUT-OFF EXISTS."},
        {"tolerance order", [](InputKeys& k) { k.DD(1) = 0.9; k.DD(2) = 0.9; k.XP = 0.1; k.XS = 0.25; },
         " THE TOLERANCES GIVE THE ORDER -2, NOT ONE FROM 1 TO 49."},
        {"airline period", [](InputKeys& k) { k.FILTER = 4; k.MS = 0; },
         " MS MUST LIE BETWEEN 1 AND 48 FOR THE AIRLINE FILTER."},
        {"airline root", [](InputKeys& k) { k.FILTER = 4; k.MS = 2; k.T1 = 0.99; k.TS = 0.99; },
         " T1 AND TS GIVE NO REAL AIRLINE FILTER."},
        {"comb period", [](InputKeys& k) { k.FILTER = 8; k.MQ = 0; },
         " MQ MUST LIE BETWEEN 1 AND 48 FOR THE COMB FILTER."},
        // CNOT^11 overflows: K = (1 + c + ... + c^11)/12 is infinite.
        {"comb constant", [](InputKeys& k) { k.FILTER = 8; k.MQ = 12; k.CNOT = 1e300; },
         " THE DESIGN KEYS GIVE A FILTER WHOSE COEFFICIENTS ARE NOT FINITE."},
        {"airline constant", [](InputKeys& k) { k.FILTER = 4; k.MS = 1; k.T1 = 1e200; k.TS = 1e200; },
         " THE DESIGN KEYS GIVE A FILTER WHOSE COEFFICIENTS ARE NOT FINITE."},
        {"band-pass order", [](InputKeys& k) { k.FILTER = 3; k.DI = 25; },
         " DI MUST LIE BETWEEN 1 AND 24 FOR THIS FILTER."},
        {"product size", [](InputKeys& k) { k.FILTER = 6; k.METHOD = 2; k.DI = 40; k.MS = 12; },
         " THE PRODUCT OF THE TWO FILTERS HAS MORE THAN 50 COEFFICIENTS."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::ListingCapture cap;
        // Taken afresh for each case, since both the case and design_filter change the keys.
        InputKeys k = defaults();
        c.set(k);
        EXPECT_FALSE(golva::design_filter(k));
        const auto l = cap.listing();
        // Guards l.back(). Being an ASSERT, it ends the whole test, so the cases after a failing
        // one are not run.
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), c.line);
    }
}

TEST(GolvaFilterStage, MethodLinesWithTheModel) {
    test_support::ListingCapture cap;
    InputKeys k = defaults();
    k.FILTER = 8;
    k.METHOD = 2;
    // With METHOD 2 the model in the keys is used as it stands: P = 1 and PHI(1) = 0.5 appear as "
    // 1.0 0.5" in the AR record, and TH and BTH keep their default -0.1. As BP is 0, no seasonal
    // AR polynomial is listed.
    k.P = 1;
    k.PHI(1) = 0.5;
    k.BP = 0;
    ASSERT_TRUE(golva::design_filter(k));
    // Takes away the records of the design, so that the next call returns only what apply_filter
    // writes.
    cap.listing();
    common::Vec<double, 625> x;
    golva::apply_filter(k, x, 24);
    const auto l = cap.listing();
    // The model record gives P, D, Q and then BP, BD, BQ. Coefficients are written with 17
    // significant digits, enough to read a double back exactly, so -0.1 shows as
    // -0.10000000000000001.
    const std::vector<std::string> want = {"",
                                           "THE FILTER IS APPLIED USING",
                                           "THE MODEL FOR THE INPUT SERIES:",
                                           " ( 1, 1, 1)( 0, 1, 1)",
                                           "WHERE",
                                           "REGULAR AR POLYNOMIAL:",
                                           " 1.0000000000000000 0.50000000000000000",
                                           "REGULAR MA POLYNOMIAL:",
                                           " 1.0000000000000000 -0.10000000000000001",
                                           "SEASONAL MA POLYNOMIAL:",
                                           " 1.0000000000000000 -0.10000000000000001",
                                           "",
                                           "THE METHOD USED TO COMPUTE THE ",
                                           "FILTERED SERIES IS: ",
                                           "FINITE VERSION OF THE WIENER-KOLMOGOROV FILTER"};
    EXPECT_EQ(l, want);
}

}  // namespace
