// NERFA's file layer: opening and closing units, trimming and lower-casing of
// names, the listing and console channels. Expected values are by hand.
#include "nerfa/files/file_units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/clock.hpp"
#include "nerfa/files/result_hook.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa {
namespace {

// With the third argument 1, OPENDEVICE only looks for the file: a missing one gives status 2 and
// leaves the unit closed. With 0 the same name is created and opened with status 0, so the order
// of the two calls matters.
TEST(NerfaFileUnits, ExistenceTestLeavesAMissingFileUncreated) {
    test_support::TempFolder dir;
    reset_blocks();
    // Starts at a value that none of the checks accept, so a call that leaves status unset fails
    // the test.
    int status = -1;
    OPENDEVICE(Name("MISSING.TXT"), unit::plot, 1, status);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(std::filesystem::exists("MISSING.TXT"));
    EXPECT_FALSE(common::units().is_open(unit::plot));

    OPENDEVICE(Name("MISSING.TXT"), unit::plot, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists("MISSING.TXT"));
    CLOSEDEVICE(unit::plot);
}

TEST(NerfaFileUnits, OpeningReplacesAnExistingFile) {
    test_support::TempFolder dir;
    dir.write("OLD.TXT", "first\nsecond\nthird\n");
    int status = -1;
    OPENDEVICE(Name("OLD.TXT"), unit::plot, 0, status);
    ASSERT_EQ(status, 0);
    common::units().write_line(unit::plot, "new");
    // Closed before the file is read back, so that the written line has reached the disk.
    // Comparing the whole content shows that no tail of the three old lines remains.
    CLOSEDEVICE(unit::plot);
    EXPECT_EQ(dir.read("OLD.TXT"), "new\n");
}

TEST(NerfaFileUnits, FailedOpenAndBlankName) {
    test_support::TempFolder dir;
    int status = -1;
    // A folder that does not exist is never created.
    OPENDEVICE(Name("NOFOLDER\\X.T"), unit::plot, 0, status);
    // A failed open gives 1, distinct from the 2 of the existence test.
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(std::filesystem::exists("NOFOLDER"));
    // The blank input name that a trailing -i leaves.
    OPENINFILE(Name(), status);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(common::units().is_open(unit::input));
}

TEST(NerfaFileUnits, InputFileIsReadOnUnit5) {
    test_support::TempFolder dir;
    dir.write("serie", "TITLE\n");
    int status = -1;
    OPENINFILE(Name("SERIE"), status);  // names match without regard to case
    ASSERT_EQ(status, 0);
    std::string line;
    EXPECT_TRUE(common::units().read_line(unit::input, line));
    EXPECT_EQ(line, "TITLE");
    CLOSEINFILE();
    EXPECT_FALSE(common::units().is_open(unit::input));
}

TEST(NerfaFileUnits, ScratchFileVanishesOnClose) {
    OPENDEVSCRATCH(unit::trial_scratch);
    // The kind is checked while the unit is open, since closing it ends the scratch file.
    EXPECT_EQ(common::units().unit(unit::trial_scratch).kind(), common::Unit::Kind::scratch);
    CLOSEDEVICE(unit::trial_scratch);
    EXPECT_FALSE(common::units().is_open(unit::trial_scratch));
}

TEST(NerfaFileUnits, IstrlenAndStrtolow) {
    EXPECT_EQ(ISTRLEN(Name().view()), 0);
    EXPECT_EQ(ISTRLEN(Name("AB").view()), 2);
    // The length runs to the last nonblank character, so leading and inner blanks count: two
    // blanks, A, blank, B make 5. A second argument limits the count to that many characters.
    EXPECT_EQ(ISTRLEN("  A B  "), 5);
    EXPECT_EQ(ISTRLEN("ABCDEF", 3), 3);
    EXPECT_EQ(ISTRLEN("AB    ", 4), 2);

    common::Text<12> name("SERIE.T");
    STRTOLOW(name);
    EXPECT_EQ(name.trimmed(), "serie.t");
    common::Text<20> mixed("AbZ-09_[\\]x Q");
    STRTOLOW(mixed);
    EXPECT_EQ(mixed.trimmed(), "abz-09_[\\]x q");
}

TEST(NerfaFileUnits, PrintingGoesToTheCurrentListingUnit) {
    reset_blocks();
    nerfa_test::Capture capture;
    OPENDEVSCRATCH(unit::trial_scratch);
    OUTCTL.LISTUNIT = unit::trial_scratch;
    write_listing("(1X,A)", {"SWALLOWED"});
    // Switched back before the next print; the line sent to the scratch unit must be absent from
    // the captured listing.
    OUTCTL.LISTUNIT = unit::listing;
    write_listing("(1X,A,I3)", {"KEPT", 7});
    const common::FmtArg values[] = {1, 2, 3};
    write_listing("(1X,2I2)", values);  // the format is taken up again for the third value
    write_console("(4X,A)", {"CONSOLE"});
    CLOSEDEVICE(unit::trial_scratch);
    // I3 sets 7 right-aligned in three columns, hence two blanks after KEPT.
    EXPECT_EQ(capture.listing(), (std::vector<std::string>{" KEPT  7", "  1 2", "  3"}));
    EXPECT_EQ(capture.console(), (std::vector<std::string>{"    CONSOLE"}));
}

TEST(NerfaFileUnits, ResultHookChangesNothing) {
    common::Vec<double, 3> v;
    v(1) = 1.5;
    v(2) = -2.0;
    v(3) = 3.25;
    // A copy taken before both calls, compared exactly and without tolerance.
    const auto before = v;
    USRENTRY(v.ref(), 1, 3, 1000);
    USRENTRY(v.ref(), 3, 2, 1299);
    EXPECT_EQ(v, before);
}

TEST(NerfaFileUnits, ClockIsATimeOfDay) {
    const double t = DAYSECONDS();
    EXPECT_GE(t, 0.0);
    // A day has 24 x 3600 = 86400 seconds, and midnight counts as 0, so the upper bound is
    // excluded.
    EXPECT_LT(t, 86400.0);
    // Hundredths of a second at most.
    EXPECT_NEAR(t * 100.0, std::round(t * 100.0), 1e-6);
}

}  // namespace
}  // namespace nerfa
