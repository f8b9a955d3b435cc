// End to end: the automatic procedure on an annual series that is cumulated
// first (AGGR 1), so that the path reaches its final model without going back
// to the identification of the differencing orders. The residual table must
// still be dated from the start of the differenced series.
//
// Data: R's Nile, annual flow of the river at Aswan, 1871-1970 (100 values).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

const int kNile[] = {
    1120, 1160, 963,  1210, 1160, 1160, 813, 1230, 1370, 1140, 995, 935, 1110, 994,  1020, 960, 1180,
    799,  958,  1140, 1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774, 840, 874,  694,  940, 833,
    701,  916,  692,  1020, 1050, 969,  831, 726,  456,  824,  702,  1120, 1100, 832, 764, 821, 768,
    845,  864,  862,  698,  845,  744,  796, 1040, 759,  781,  865,  845,  944,  984, 897, 822, 1010,
    771,  676,  649,  846,  812,  742,  801, 1040, 860,  874,  848,  890,  744,  749, 838, 1050, 918,
    986,  797,  923,  975,  815,  1020, 906, 901,  1170, 912,  746,  919,  718,  714, 740};

int find(const Lines& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

TEST(ZevroAnnualRun, CumulatedSeriesDatesItsResidualsFromTheDifferencedStart) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string input = "NILE FLOW\n100 1871 1\n";
    for (int v : kNile) input += std::to_string(v) + " ";
    input += "\n $INPUT MQ=1, NPRED=8, AGGR=1, RSA=3 $\n";
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines_of(r.output).back(), "PROCESSING COMPLETED");

    const Lines lst = lines_of(dir.read("OUTPUT/NILE.ZVR"));
    const int chosen = find(lst, " MODEL FINALLY CHOSEN");
    ASSERT_GE(chosen, 0);
    // The cumulated series takes one more regular difference: with D = 2
    // (the model's (0,2,1)) the differenced series starts two years after
    // 1871, and the table of the white-noise residuals begins with 1873.
    ASSERT_EQ(lst[chosen + 1], "  (0,2,1)");
    const int head = find(lst, "  WHITE NOISE RESIDUALS", chosen);
    ASSERT_GE(head, 0);
    const int first = find(lst, " 1873 ", head);
    ASSERT_GE(first, 0);
    EXPECT_EQ(find(lst, " YEAR ", head) + 2, first);
}

}  // namespace
