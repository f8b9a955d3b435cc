// End-to-end: no NaN, Infinity or field of asterisks in NERFA's listing and
// files where a statistic cannot be formed. The cases:
// - UKDriverDeaths cut to its first 37 values (R's dataset), default model:
//   the differenced series has NQ = 37 - 13 = 24 values, so the Pierce sum's
//   second seasonal lag 2 x 12 has the weight 1/(NQ - 24), which does not
//   exist (by hand); the search pins the seasonal MA parameter at its bound
//   (parameter 2), which then has no standard error or correlation;
// - the same 37 values followed by three made-up ones (1800, 1750, 1900),
//   with IQM=1: the differenced series has 40 - 13 = 27 values, the autocorrelations
//   are cut to 27 lags, and an IQM below the number of parameters becomes M,
//   so the Ljung-Box sum runs to lag 27 = NQ (by hand);
// - the JohnsonJohnson example set (examples/NERFA_APPROXIMATION), whose
//   regular MA parameter is pinned;
// - a hand-over file that ZEVRO's automatic procedure wrote for a monthly
//   series (ldeaths with 2% multiplicative noise, 72 values), model
//   (3,1,1)(0,1,1): NERFA's estimate gives a transitory spectrum whose lowest
//   value lies behind the peak of its AR factor, where the two searches from
//   pi and pi/2 do not reach; with that minimum the irregular spectrum is
//   negative (numpy on the transitory's partial fraction: -0.0842 at
//   0.839 rad against 0.0917 at pi), so the model is approximated instead of
//   giving a transitory with a negative innovation variance (which gave a
//   whole table of NaN standard errors).
// The records that the program's own texts hold asterisks in (the mean's
// standard error of a model with fixed parameters, the standard errors of
// given parameters, the box of an approximated model) are the only ones
// allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"

namespace {

using Lines = std::vector<std::string>;
using test_support::TempFolder;
namespace fs = std::filesystem;

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string example(const std::string& name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every record of every file of the folder (but the input) that holds a NaN,
// an Infinity or asterisks outside the program's own texts.
Lines stray_fields(const TempFolder& dir) {
    static const std::regex number(R"((^|[^A-Za-z])(-?nan|NaN|-?Infinity|-?inf|-?Inf)([^A-Za-z]|$))");
    static const std::regex own[] = {
        std::regex(R"(SE {7}= \*{7})"),
        std::regex(R"(^ {11}SE    = {4}(\*{5} *)+$)"),
        std::regex(R"(^ *\*{29} *$)"),
    };
    Lines found;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file() || e.path().filename() == "NERFA.ITR") continue;
        const std::string rel = fs::relative(e.path(), dir.path()).string();
        for (const std::string& line : nerfa_test::file_lines(dir, rel)) {
            std::string rest = line;
            for (const auto& r : own) rest = std::regex_replace(rest, r, "");
            if (std::regex_search(line, number) || rest.find("**") != std::string::npos)
                found.push_back(rel + ": " + line);
        }
    }
    return found;
}

long count_of(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST(NerfaListingFields, StatisticsThatCannotBeFormedAreSaidSo) {
    struct Case {
        const char* what;
        std::string input;
        const char* listing;
        std::vector<std::pair<std::string, long>> records;  // record, times it appears (-1: at least once)
    };
    const Case cases[] = {
        {"37 monthly values",
         nerfa_test::fixture("fields/ukdriver37.ITR"),
         "OUTPUT/UKDRIVER.NRF",
         {{" THE PIERCE QS VALUE IS NOT COMPUTED: TOO FEW VALUES FOR LAG 24", 2},
          {" PARAMETERS FIXED", 1},
          {"     2", 1},
          {"      1.000", 1},
          {"      FIXED      FIXED", 1},
          {"            SE    =      FIXED", 1}}},
        {"Ljung-Box lags as many as the values",
         nerfa_test::fixture("fields/ukdriver40_iqm.ITR"),
         "OUTPUT/UKDRIVER.NRF",
         {{" THE LJUNG-BOX Q VALUE IS NOT COMPUTED: TOO FEW VALUES FOR LAG 27", 2}}},
        {"pinned regular MA",
         example("NERFA_APPROXIMATION"),
         "OUTPUT/JOHNSONJ.NRF",
         {{"      FIXED", 1}, {"      FIXED      1.000", 1}, {"            SE    =      FIXED", 1}}},
        {"transitory minimum behind its AR peak",
         nerfa_test::fixture("fields/transitory_minimum.ITR"),
         "OUTPUT/CH000916.NRF",
         {{" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("NERFA.ITR", c.input);
        ASSERT_EQ(nerfa_test::run_nerfa({"-i", "NERFA.ITR", "-t"}).status, 0);
        Lines listing;
        for (const auto& l : nerfa_test::file_lines(dir, c.listing)) listing.push_back(rtrim(l));
        for (const auto& [record, times] : c.records) {
            if (times < 0) EXPECT_GE(count_of(listing, record), 1) << record;
            else EXPECT_EQ(count_of(listing, record), times) << record;
        }
        EXPECT_EQ(stray_fields(dir), Lines{});
    }
}

}  // namespace
