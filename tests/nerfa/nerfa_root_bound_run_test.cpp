// The root bound XL of the parameter transformation at its limit: XL may
// reach 1 (the bound of the unit circle) and a series with XL 1, or just
// inside at 0.999, is decomposed between two good series like any other.
// Expected: the key echo of the listing shows the value in F8.3 ("   1.000",
// "   0.999"), no series is given up and every listing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;

std::string airline_record(const std::string& title, const std::string& keys) {
    std::string s = title + "\n144 1949 1\n";
    int i = 0;
    for (double x : nerfa_test::airline_values()) s += std::to_string(static_cast<int>(x)) + (++i % 12 == 0 ? "\n" : " ");
    return s + " $INPUT ITER=3" + keys + " $\n";
}

TEST(NerfaRootBoundRun, XlAtTheBoundAndJustInsideIsTaken) {
    const struct { const char* xl; const char* echo; } cases[] = {{"1", "  XL=   1.000"}, {"0.999", "  XL=   0.999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xl);
        test_support::TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", airline_record("BEFORE", "") + airline_record("BOUND", std::string(", XL=") + c.xl) +
                               airline_record("AFTER", ""));
        const auto r = nerfa_test::run_nerfa({});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("GIVEN UP"), std::string::npos) << r.output;
        EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");
        const std::vector<std::string> bound = lines_of(dir.read("OUTPUT/BOUND.NRF"));
        EXPECT_NE(std::find(bound.begin(), bound.end(), c.echo), bound.end());
        for (const char* name : {"BEFORE", "AFTER"}) {
            const std::vector<std::string> l = lines_of(dir.read(std::string("OUTPUT/") + name + ".NRF"));
            EXPECT_NE(std::find(l.begin(), l.end(), "  XL=   0.990"), l.end()) << name;
        }
    }
}

}  // namespace
