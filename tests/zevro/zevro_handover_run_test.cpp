// End to end: the hand-over file that a run of the automatic procedure leaves
// for NERFA reads back the way NERFA reads its input, one series after the
// other, and carries the model that each listing reports as finally chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/lines.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/control/nerfa_reader.hpp"
#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using test_support::lines_of;
using Lines = std::vector<std::string>;

std::string series_record(const std::string& title, const std::vector<int>& y, int year,
                          const std::string& keys) {
    std::string s = title + "\n" + std::to_string(y.size()) + " " + std::to_string(year) + " 1\n";
    for (std::size_t t = 0; t < y.size(); ++t) s += std::to_string(y[t]) + (t % 12 == 11 ? "\n" : " ");
    return s + "\n $INPUT " + keys + " $\n";
}

int find_from(const Lines& lines, const std::string& prefix, int from) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

class ZevroHandoverRun : public ::testing::Test {
protected:
    ZevroHandoverRun() {
        dir.create_zevro_folders();
    }
    test_support::TempFolder dir;
};

TEST_F(ZevroHandoverRun, EverySeriesOfARunReadsBackWithTheChosenModel) {
    // The airline passengers twice under ITER 3 and the automatic procedure
    // (RSA 4 hands the coefficients over, NERFA 2): first as they are (a
    // model with trading day and outliers), then the first eight years alone.
    std::vector<int> y;
    for (double v : estimation_test::kAirline) y.push_back(static_cast<int>(v));
    const std::vector<int> first96(y.begin(), y.begin() + 96);
    dir.write("SERIE", series_record("AIRFULL PASSENGERS", y, 1949, "ITER=3, RSA=4, NPRED=12") +
                           series_record("AIRSHORT PASSENGERS", first96, 1949, "RSA=4, NPRED=12"));
    const auto r = test_support::run_program(ZEVRO_EXE, {});
    ASSERT_EQ(r.status, 0) << r.output;

    common::LineBuffer in = common::LineBuffer::from_text(dir.read("NERFA.ITR"));
    struct Case {
        const char* listing;
        int nz;
    };
    for (const Case& c : {Case{"OUTPUT/AIRFULL.ZVR", 144}, Case{"OUTPUT/AIRSHORT.ZVR", 96}}) {
        SCOPED_TRACE(c.nz);
        const auto s = zevro::nerfa_reader::read_as_nerfa(in);
        ASSERT_EQ(s.block, common::BlockResult::read);
        EXPECT_EQ(s.count[0], c.nz);
        EXPECT_EQ(s.count[1], 1949);
        EXPECT_EQ(s.count[2], 1);
        EXPECT_EQ(s.keys.MQ, 12);
        EXPECT_EQ(s.keys.INIT, 2);
        // Model and coefficients (F12.6) as the listing of the series gives
        // them after " MODEL FINALLY CHOSEN": the orders "(P,D,Q)(BP,BD,BQ)"
        // and the estimate of each MA parameter (columns 17-27, five decimals).
        const Lines lst = lines_of(dir.read(c.listing));
        const int chosen = find_from(lst, " MODEL FINALLY CHOSEN", 0);
        ASSERT_GE(chosen, 0);
        int o[6] = {-1, -1, -1, -1, -1, -1};
        ASSERT_EQ(std::sscanf(lst[chosen + 2].c_str(), " (%d,%d,%d)(%d,%d,%d)", &o[0], &o[1], &o[2], &o[3], &o[4],
                              &o[5]),
                  6)
            << lst[chosen + 2];
        EXPECT_EQ(s.keys.P, o[0]);
        EXPECT_EQ(s.keys.D, o[1]);
        EXPECT_EQ(s.keys.Q, o[2]);
        EXPECT_EQ(s.keys.BP, o[3]);
        EXPECT_EQ(s.keys.BD, o[4]);
        EXPECT_EQ(s.keys.BQ, o[5]);
        EXPECT_EQ(s.keys.IMEAN, find_from(lst, " WITH MEAN", chosen) == chosen + 4 ? 1 : 0);
        const int method = find_from(lst, " METHOD OF ESTIMATION", chosen);
        ASSERT_GE(method, 0);
        int row = method;
        for (int j = 1; j <= o[2]; ++j) {
            row = find_from(lst, " MA", row + 1);
            ASSERT_GE(row, 0);
            EXPECT_NEAR(s.keys.TH(j), std::stod(lst[row].substr(16, 11)), 6e-6) << lst[row];
        }
        for (int j = 1; j <= o[5]; ++j) {
            row = find_from(lst, " MA", row + 1);
            ASSERT_GE(row, 0);
            EXPECT_NEAR(s.keys.BTH(j), std::stod(lst[row].substr(16, 11)), 6e-6) << lst[row];
        }
        // The linearised series; the effect rows (NZ + 2 MQ rows of five)
        // follow only for a model with effects beyond a mean (ZEVRO -1 says
        // there are none).
        EXPECT_EQ(s.values.size(), static_cast<std::size_t>(c.nz));
        const int end = find_from(lst, " METHOD OF ESTIMATION", chosen);
        bool effects = false;
        for (int i = chosen; i < end; ++i)
            effects = effects || lst[i] == " OUTLIERS " || lst[i] == " WITH TRADING DAY CORRECTION" ||
                      lst[i] == " WITH EASTER CORRECTION";
        if (effects) {
            EXPECT_GE(s.keys.ZEVRO, 1);
            EXPECT_EQ(s.rows.size(), static_cast<std::size_t>(5 * (c.nz + 24)));
        } else {
            EXPECT_EQ(s.keys.ZEVRO, -1);
            EXPECT_TRUE(s.rows.empty());
        }
    }
    std::string rest;
    EXPECT_FALSE(in.next_line(rest));
}

}  // namespace
