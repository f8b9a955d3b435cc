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

TEST(NerfaRun, TooManyObservationsEndTheRun) {
    TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", series("FIRST", 12, "ITER=3") + series("LONGSERIES IS LONG", 601, "") +
                           series("THIRD", 12, ""));
    const auto r = run_nerfa({});
    EXPECT_EQ(r.status, 1);
    const auto out = trimmed(lines_of(r.output));
    const std::vector<std::string> expected = {"    WARNING : POSSIBLE ERROR IN INPUT FILE",
                                               "              PLEASE CHECK SERIES LENGTH",
                                               "              FOR THE SERIES :",
                                               "              LONGSERIES IS LONG", "PROCESSING COMPLETED"};
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(out.end() - 5, out.end()), expected);
    EXPECT_EQ(count(out, "    ITERATION :"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "OUTPUT/THIRD.NRF"));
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
        {"a value that is not a number", "BADVALUE\n 3 1990 1\n 1 2 x\n $INPUT $\n",
         {"      UNCORRECT NUMBER OF OBSERVATIONS", "      FOR THE SERIES : BADVALUE", "", "",
          "PROCESSING COMPLETED"}},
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
        {"an unreadable effect value", series("EFFECTS", 4, "ZEVRO=1,MQ=4") + " 1 1 1 1 1\n 2 1 1 1 one\n",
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

}  // namespace
