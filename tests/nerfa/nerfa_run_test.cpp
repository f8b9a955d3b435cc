// End-to-end runs of NERFA: the loop over series and blocks as ITER directs
// it, the end of the run, and every refused input ending with a clear message
// and the right exit status. Expected records are the program's fixed texts;
// the fixtures of tests/data/nerfa are the hand-over files of ZEVRO's example
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using nerfa_test::file_lines;
using nerfa_test::run_nerfa;
using test_support::lines_of;
using test_support::TempFolder;

// A series record of n values 100, 101, ... with the given block items.
std::string series(const std::string& title, int n, const std::string& block, int per_line = 10) {
    std::string s = title + "\n  " + std::to_string(n) + "  1990   1\n";
    for (int i = 1; i <= n; ++i) {
        s += " " + std::to_string(100 + i);
        if (i % per_line == 0 || i == n) s += "\n";
    }
    if (!block.empty()) s += " $INPUT " + block + " $\n";
    return s;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> trimmed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(rtrim(l));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

bool ends_with_banner(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.back().rfind(" * * * * *", 0) == 0 &&
           count(lines, " * * * * * * * * * * * * * * * * * * * * * * * * PROCESSING COMPLETED") == 1;
}

TEST(NerfaRun, HandOverFileOfTwoSeries) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("series_NERFA.ITR"));
    const auto r = run_nerfa({"-i", "NERFA.ITR"});
    EXPECT_EQ(r.status, 0);
    const auto out = trimmed(lines_of(r.output));
    EXPECT_TRUE(has(out, "    ITERATION :   1"));
    EXPECT_TRUE(has(out, "    ITERATION :   2"));
    EXPECT_EQ(count(out, "    ITERATION :"), 2);
    EXPECT_TRUE(has(out, "                         NERFA :  2000-06-20 12:24:56"));
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    // The default output folder "output" is the folder OUTPUT.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/AIRLINE.NRF"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/UKDRIVER.NRF"));
    // With ITER 3 the listings get neither elapsed time nor end banner.
    EXPECT_EQ(count(file_lines(dir, "OUTPUT/AIRLINE.NRF"), "  ELAPSED TIME"), 0);
}

TEST(NerfaRun, SingleSeriesListingEndsWithTimeAndBanner) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("NERFA.ITR", nerfa_test::fixture("single_NERFA.ITR"));
    const auto r = run_nerfa({"-i", "NERFA.ITR", "-s"});
    EXPECT_EQ(r.status, 0);
    // Silent: the notice line and the stop text only.
    const auto out = lines_of(r.output);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].substr(0, 16), "           NERFA");
    EXPECT_EQ(out[1], "PROCESSING COMPLETED");

    const auto listing = file_lines(dir, "OUTPUT/AIRLINE.NRF");
    EXPECT_TRUE(ends_with_banner(listing));
    ASSERT_EQ(count(listing, "  ELAPSED TIME : "), 1);
    const auto t = std::find_if(listing.begin(), listing.end(),
                                [](const std::string& l) { return l.rfind("  ELAPSED TIME : ", 0) == 0; });
    EXPECT_EQ(t->size(), 17u + 7u + 2u);
    EXPECT_EQ(t->substr(24), " \"");
    // Six empty records before the first line of the banner.
    const auto b = std::find_if(listing.begin(), listing.end(),
                                [](const std::string& l) { return l.rfind(" * *", 0) == 0; });
    ASSERT_GE(b - listing.begin(), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(*(b - i), "");
    EXPECT_EQ(b->size(), 133u);
}

TEST(NerfaRun, IterSteersTheLoop) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> listings;  // in OUTPUT
        std::vector<std::string> absent;
        long iterations;
    };
    const std::vector<Case> cases = {
        {"3 is inherited by a block that does not give it",
         series("FIRST", 12, "ITER=3") + series("SECOND", 12, "LAM=1") + series("THIRD", 12, "ITER=0"),
         {"FIRST.NRF", "SECOND.NRF", "THIRD.NRF"}, {}, 2},  // the third block, ITER 0, has no progress line
        {"2: later series carry no block",
         series("FIRST", 12, "ITER=2,MQ=4") + series("SECOND", 12, "") + series("THIRD", 8, ""),
         {"FIRST.NRF", "SECOND.NRF", "THIRD.NRF"}, {}, 3},
        {"5 ends the run after the first series",
         series("FIRST", 12, "ITER=5") + series("SECOND", 12, "ITER=5"), {"FIRST.NRF"}, {"SECOND.NRF"}, 1},
        {"0 treats the first series only",
         series("FIRST", 12, "LAM=1") + series("SECOND", 12, "LAM=1"), {"FIRST.NRF"}, {"SECOND.NRF"}, 0},
        {"1: blocks after one series, the end of the file after the last is the normal end",
         series("FIRST", 12, "ITER=1") + " $INPUT P=1 $\n $INPUT Q=0 $\n",
         {"MODEL1.NRF", "MODEL2.NRF", "MODEL3.NRF"}, {"FIRST.NRF", "MODEL4.NRF"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", c.input);
        const auto r = run_nerfa({});
        EXPECT_EQ(r.status, 0);
        const auto out = trimmed(lines_of(r.output));
        EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
        EXPECT_EQ(count(out, "    ITERATION :"), c.iterations);
        for (const auto& l : c.listings) EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT" / l)) << l;
        for (const auto& l : c.absent) EXPECT_FALSE(std::filesystem::exists(dir.path() / "OUTPUT" / l)) << l;
    }
}

TEST(NerfaRun, CompactListingHasNoTimeAndNoBanner) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("ONE", 12, "OUT=2"));
    const auto r = run_nerfa({});
    EXPECT_EQ(r.status, 0);
    const auto listing = file_lines(dir, "OUTPUT/ONE.NRF");
    EXPECT_EQ(count(listing, "  ELAPSED TIME"), 0);
    EXPECT_EQ(count(listing, " * *"), 0);
}

// A series longer than the arrays is given up, not the run: its values and
// block are read past, the console keeps its warning and names the series
// with the reason, and the next series is read where it stands.
TEST(NerfaRun, TooManyObservationsGiveUpTheSeriesOnly) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("FIRST", 12, "ITER=3") + series("LONGSERIES IS LONG", 601, "LAM=1") +
                           series("THIRD", 12, "LAM=1"));
    const auto r = run_nerfa({});
    EXPECT_EQ(r.status, 0);
    const auto out = trimmed(lines_of(r.output));
    const std::vector<std::string> expected = {
        "    WARNING : POSSIBLE ERROR IN INPUT FILE", "              PLEASE CHECK SERIES LENGTH",
        "              FOR THE SERIES :", "              LONGSERIES IS LONG",
        "      THE VARIABLE HAS TOO MANY OBSERVATIONS - SERIES GIVEN UP : LONGSERIES IS LONG",
        "    ITERATION :   3"};
    const auto at = std::search(out.begin(), out.end(), expected.begin(), expected.end());
    EXPECT_NE(at, out.end()) << r.output;
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
    EXPECT_EQ(count(out, "    ITERATION :"), 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/THIRD.NRF"));
    // The listing of the first series was closed at the loop head: the message
    // went to no file.
    const auto first = file_lines(dir, "OUTPUT/FIRST.NRF");
    EXPECT_EQ(count(first, "  THE VARIABLE HAS TOO MANY"), 0);
}

TEST(NerfaRun, RefusedInputs) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> tail;  // the last console records, trailing blanks cut
    };
    const std::string bad_block = "      ERROR IN THE NAMELIST \"INPUT\"";
    const std::vector<Case> cases = {
        {"too few values", series("SHORT ONE", 12, "").substr(0, 40),
         {"      UNCORRECT NUMBER OF OBSERVATIONS", "      FOR THE SERIES : SHORT ONE", "", "",
          "PROCESSING COMPLETED"}},
        // Without the block of the series after its values the count cannot
        // be trusted and the next series not found (with the block, the
        // series alone is given up: see NerfaAfterGiveUp). Record 3 by hand.
        {"a value that is not a number, no block after the values", "BADVALUE\n 3 1990 1\n 1 2 x\nNEXT\n 3 1990 1\n",
         {"      OBSERVATION 3 IS NOT A NUMBER: x (RECORD 3 OF THE INPUT FILE)", "      FOR THE SERIES : BADVALUE",
          "", "", "PROCESSING COMPLETED"}},
        {"a negative count", "NEGATIVE\n -3 1990 1\n $INPUT $\n",
         {"      UNCORRECT NUMBER OF OBSERVATIONS", "      FOR THE SERIES : NEGATIVE", "", "",
          "PROCESSING COMPLETED"}},
        // The console names the key and the reason (the reader's own words),
        // or the reason alone.
        {"a fourth coefficient", series("ORDERS", 12, "P=4,INIT=2,PHI(4)=0.1"),
         {bad_block, "      KEY PHI(4): ELEMENT NUMBER OUT OF RANGE", "      FOR THE SERIES : ORDERS", "", "",
          "PROCESSING COMPLETED"}},
        {"a value of another type", series("TYPED", 12, "P=1.5"),
         {bad_block, "      KEY P: NOT A VALUE OF THE KEY'S TYPE \"1.5\"", "      FOR THE SERIES : TYPED", "", "",
          "PROCESSING COMPLETED"}},
        {"no block at all", series("NOBLOCK", 12, ""),
         {bad_block, "      END OF FILE BEFORE THE BLOCK INPUT", "      FOR THE SERIES : NOBLOCK", "", "",
          "PROCESSING COMPLETED"}},
        {"the end of the file inside the effect rows",
         series("CUT", 4, "ZEVRO=1,MQ=4") + " 1 1 1 1 1\n 2 1 1 1 1\n",
         {bad_block, "      FOR THE SERIES : CUT", "", "", "PROCESSING COMPLETED"}},
        {"more effect rows than the arrays hold (MQ 40 with 600 observations)",
         series("WIDE", 600, "ZEVRO=1,MQ=40"),
         {bad_block, "      FOR THE SERIES : WIDE", "", "", "PROCESSING COMPLETED"}},
        {"an unreadable count line", "COUNTS\n 12 1990.5 1\n",
         {"      READ ERROR IN THE NUMBER OF OBSERVATIONS OR THE STARTING DATE", "      FOR THE SERIES : COUNTS",
          "", "", "PROGRAM ABORTED"}},
        // Effect rows that end early at the records of the next series: a
        // value that is not a number in a record without any number.
        {"effect rows ending at the next series",
         series("EFFECTS", 4, "ZEVRO=1,MQ=4") + " 1 1 1 1 1\n 2 1 1 1 1\nNEXT SERIES\n 4 1990 1\n",
         {"      READ ERROR IN THE EFFECTS OF ZEVRO", "      FOR THE SERIES : EFFECTS", "", "",
          "PROGRAM ABORTED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", c.input);
        const auto r = run_nerfa({"-s"});
        EXPECT_EQ(r.status, 1);
        const auto out = trimmed(lines_of(r.output));
        ASSERT_GE(out.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<long>(c.tail.size()), out.end()), c.tail);
    }
}

TEST(NerfaRun, MissingInputFile) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-i"}}) {
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        const auto r = run_nerfa(args);
        EXPECT_EQ(r.status, 1);
        const auto out = trimmed(lines_of(r.output));
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
        EXPECT_EQ(out[out.size() - 2], args.empty() ? " CANNOT OPEN THE INPUT FILE: serie"
                                                    : " CANNOT OPEN THE INPUT FILE:");
    }
}

// Every series that a check of the driver refuses is named on the console
// with the check's reason, in the line that a series given up by its
// numerics gets; the listing keeps the check's own record. Each case is one
// series of a run over three (ITER=3) between two that are decomposed, so
// that the run is seen to go on. The given models: the moduli of the
// inverse roots come from numpy.roots of x^n - c1 x^(n-1) - ... - cn with c
// the negated input values (TH(1) = -1.2: 1.2; PHI = (-0.6, -0.5): 1.068 and
// 0.468; BTH(1) = -1.5: 1.5; BPHI(1) = 1.5: 1.5); TH(1) = 1.0 is 1 + B,
// TH(1) = -1.0 is 1 - B and TH = (0, 1) is 1 + B^2, each with its roots on
// the unit circle (hand calculation).
// The first 72 values of the airline passenger series (examples/SINGLE),
// monthly from 1949, with the given block.
std::string airline_series(const std::string& title, const std::string& block) {
    static const int v[72] = {112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149,
                              170, 170, 158, 133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166,
                              171, 180, 193, 181, 183, 218, 230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243,
                              264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229};
    std::string s = title + "\n  72  1949   1\n";
    for (int i = 0; i < 72; ++i) s += " " + std::to_string(v[i]) + (i % 12 == 11 ? "\n" : "");
    return s + " $INPUT " + block + " $\n";
}

TEST(NerfaRun, RefusedSeriesAreNamedOnTheConsole) {
    struct Case {
        const char* block;
        const char* record;   // the record of the listing of the refused series
        const char* console;  // the reason in the console line
    };
    const std::vector<Case> cases = {
        {"P=4", "   P GREATER THAN  3", "P GREATER THAN  3"},
        {"Q=4", "   Q GREATER THAN  3", "Q GREATER THAN  3"},
        {"BP=3", "   BP GREATER THAN 2", "BP GREATER THAN 2"},
        {"BQ=3", "   BQ GREATER THAN 2", "BQ GREATER THAN 2"},
        {"INIT=1, P=1, Q=1, PHI=0.5, TH=0.5", "  THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ; THE MODEL IS DEGENERATE",
         "THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ; THE MODEL IS DEGENERATE"},
        {"INIT=1, BP=1, BQ=1, BPHI=0.5, BTH=0.5",
         "  THE INITIAL VALUES OF BTHETA AND BPHI ARE EQUAL ; THE MODEL IS DEGENERATE",
         "THE INITIAL VALUES OF BTHETA AND BPHI ARE EQUAL ; THE MODEL IS DEGENERATE"},
        {"MQ=20, BP=2, BD=0, BQ=0", "   MODEL TOO LARGE FOR MQ= 20", "MODEL TOO LARGE FOR MQ= 20"},
        {"D=0, BD=0, Q=0, BQ=0, P=0", "     NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL",
         "NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL"},
        {"INIT=2, NOADMISS=0, BP=1, BD=0, BQ=1, BPHI=0.5, BTH=-0.3",
         "  **** BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED ****", "BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED"},
        // Fewer autocorrelations than the period: the console names M and MQ.
        {"M=6", "    NOT ENOUGHT OBSERVATIONS",
         "NOT ENOUGHT OBSERVATIONS: M=6 IS SMALLER THAN MQ=12: TOO FEW AUTOCORRELATIONS"},
        {"BP=2, BD=0", " BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED", "BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED"},
        // L = -2 asks for the decomposition as L = -1 does: the same refusals.
        {"BP=2, BD=0, L=-2", " BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED",
         "BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED"},
        {"D=0, BD=0, Q=0, BQ=0, P=0, L=-2",
         "     NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL",
         "NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL"},
        {"XL=-0.5", "  STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER",
         "STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER"},
        // MA 1 + 0.9 B^2 with the regular difference and no approximation allowed.
        {"INIT=2, P=0, BD=0, Q=2, TH=0,0.9", " DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE",
         "DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"},
        {"INIT=2, Q=1, TH=-1.2", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH",
         "THE GIVEN MODEL IS NOT INVERTIBLE: TH"},
        {"INIT=2, P=2, PHI=-0.6,-0.5", "  THE GIVEN MODEL IS EXPLOSIVE: THE AR POLYNOMIAL OF PHI",
         "THE GIVEN MODEL IS EXPLOSIVE: PHI"},
        {"INIT=2, BQ=1, BTH=-1.5", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF BTH",
         "THE GIVEN MODEL IS NOT INVERTIBLE: BTH"},
        {"INIT=2, BP=1, BD=0, BPHI=1.5", "  THE GIVEN MODEL IS EXPLOSIVE: THE AR POLYNOMIAL OF BPHI",
         "THE GIVEN MODEL IS EXPLOSIVE: BPHI"},
        {"INIT=2, Q=1, TH=1.0", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH",
         "THE GIVEN MODEL IS NOT INVERTIBLE: TH"},
        {"INIT=2, D=1, BD=0, Q=1, TH=-1.0", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH",
         "THE GIVEN MODEL IS NOT INVERTIBLE: TH"},
        {"INIT=2, P=0, BD=0, Q=2, TH=0,1", "  THE GIVEN MODEL IS NOT INVERTIBLE: THE MA POLYNOMIAL OF TH",
         "THE GIVEN MODEL IS NOT INVERTIBLE: TH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", airline_series("BEFORE", "ITER=3, MQ=12") + airline_series("REFUSED", c.block) +
                               airline_series("AFTER", "MQ=12"));
        const auto r = run_nerfa({});
        EXPECT_EQ(r.status, 0);
        const auto out = trimmed(lines_of(r.output));
        EXPECT_EQ(count(out, std::string("      ") + c.console + " - SERIES GIVEN UP : REFUSED"), 1) << r.output;
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [](const std::string& l) { return l.find("SERIES GIVEN UP") != std::string::npos; }),
                  1);
        EXPECT_EQ(out.back(), "PROCESSING COMPLETED");
        EXPECT_EQ(count(file_lines(dir, "OUTPUT/REFUSED.NRF"), c.record), 1);
        for (const char* decomposed : {"OUTPUT/BEFORE.NRF", "OUTPUT/AFTER.NRF"})
            EXPECT_EQ(count(file_lines(dir, decomposed), " THIRD PART:"), 1) << decomposed;
    }
}

}  // namespace
