// The driver's own records and the abandon-series request. Expected records
// are the fixed texts; F7.4 of 99.9999 and 100.0 checked with gfortran
// (write(*,'(F7.4)') gives "99.9999" and "*******").
#include "nerfa/control/driver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/run_stop.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

TEST(NerfaDriver, ElapsedTimeRecord) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.25, "  ELAPSED TIME :  0.2500 \""},
        {99.9999, "  ELAPSED TIME : 99.9999 \""},
        {100.0, "  ELAPSED TIME : ******* \""},
        {-3.5, "  ELAPSED TIME : -3.5000 \""},  // a run across midnight
    };
    for (const auto& [t, record] : cases) {
        reset_blocks();
        nerfa_test::Capture capture;
        write_elapsed_time(t);
        EXPECT_EQ(capture.listing(), (std::vector<std::string>{"", "", record}));
    }
}

TEST(NerfaDriver, EndBanner) {
    reset_blocks();
    nerfa_test::Capture capture;
    write_end_banner();
    const auto l = capture.listing();
    std::string stars = " ";
    for (int i = 0; i < 66; ++i) stars += "* ";
    std::string middle = " ";
    for (int i = 0; i < 24; ++i) middle += "* ";
    middle += "PROCESSING COMPLETED";
    for (int i = 0; i < 25; ++i) middle += "* ";
    EXPECT_EQ(l, (std::vector<std::string>{"", "", "", "", "", "", stars, "", middle, "", stars}));
}

TEST(NerfaDriver, RunStamp) {
    reset_blocks();
    SETTIME();
    EXPECT_EQ(RUNSTAMP.view(), "2000-06-20 12:24:56" + std::string(61, ' '));
}

// Stage doubles: the first series asks to be abandoned after changing the
// folders and the single-listing flag; what follows the request must not run.
void abandon_first() {
    if (DRIVER.BLOCKNO == 1) {
        CMDLINE.OUTDIR = "elsewhere";
        CMDLINE.ONELIST = 1;
        CMDLINE.SILENT = 1;
        abandon_series();
        common::units().open_file(40, "after_abandon.txt", false);
    }
    write_console("(1X,A,I2)", {"REENTRY", APPROXSAVE.REENTRY});
}

void change_first() {
    if (DRIVER.BLOCKNO == 1) CMDLINE.OUTDIR = "elsewhere";
}

void run_two_series(test_support::TempFolder& dir, SeriesStages stages) {
    dir.write("serie",
              "FIRST\n 4 1990 1\n 1 2 3 4\n $INPUT ITER=3,MQ=4 $\n"
              "SECOND\n 4 1990 1\n 1 2 3 4\n $INPUT MQ=4 $\n");
    reset_blocks();
    CMDLINE.OUTDIR = "output";
    CMDLINE.GRAPHDIR = "graph";
    common::units().open_file(unit::console, "console.txt", false);
    set_series_stages(stages);
    NERFA(Name("serie"), Name());
}

TEST(NerfaDriver, AbandonedSeriesGoesOnWithTheStartSettings) {
    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    EXPECT_EXIT(run_two_series(dir, abandon_first), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/FIRST.NRF"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/SECOND.NRF"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "after_abandon.txt"));
    const auto console = nerfa_test::file_lines(dir, "console.txt");
    // The silent flag came back: the second block has its progress line, and
    // the request was cleared at the loop head.
    EXPECT_NE(std::find(console.begin(), console.end(), "    ITERATION :   2"), console.end());
    EXPECT_NE(std::find(console.begin(), console.end(), " REENTRY 0"), console.end());
}

TEST(NerfaDriver, WithoutARequestTheChangedSettingsStay) {
    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    EXPECT_EXIT(run_two_series(dir, change_first), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "OUTPUT/FIRST.NRF"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "OUTPUT/SECOND.NRF"));
}

}  // namespace
}  // namespace nerfa
