// RecordsGivenAgain: the records of another reader, counted, with the last
// one given once more, whole or from a point on. Expected values by hand
// from the records of each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/free_read.hpp"
#include "common/lines.hpp"

namespace {

TEST(RecordsGivenAgain, GivesTheLastRecordAgainWithoutCountingItTwice) {
    common::LineBuffer in({"one", "two", "three"});
    common::RecordsGivenAgain r;
    std::string line;
    EXPECT_FALSE(r.next_line(line));  // reads from nothing before a restart
    r.restart(in);
    ASSERT_TRUE(r.next_line(line));
    ASSERT_TRUE(r.next_line(line));
    EXPECT_EQ(line, "two");
    r.give_again();
    ASSERT_TRUE(r.next_line(line));
    EXPECT_EQ(line, "two");
    EXPECT_EQ(r.number(), 2);
    r.give_again_from("wo");
    EXPECT_EQ(r.last(), "wo");
    ASSERT_TRUE(r.next_line(line));
    EXPECT_EQ(line, "wo");
    ASSERT_TRUE(r.next_line(line));
    EXPECT_EQ(line, "three");
    EXPECT_EQ(r.number(), 3);
    EXPECT_FALSE(r.next_line(line));
    // A restart forgets what was to be given again and the count.
    r.give_again();
    common::LineBuffer other({"four"});
    r.restart(other);
    ASSERT_TRUE(r.next_line(line));
    EXPECT_EQ(line, "four");
    EXPECT_EQ(r.number(), 1);
}

TEST(RecordsGivenAgain, AFreeReadGoesOnPastAValueGivenFromItsRest) {
    // "1O" is the third item of record 1; the read of the 3 items left takes
    // 4 and 5 from the rest of that record and 6 from record 2.
    common::LineBuffer in({"1 2 1O 4, 5", "6 7"});
    common::RecordsGivenAgain r;
    r.restart(in);
    double x[6] = {};
    common::FreeFault f;
    ASSERT_EQ(common::read_free_reals(r, x, 6, &f), common::FreeStatus::bad_value);
    EXPECT_EQ(f.item, 2);
    EXPECT_EQ(f.token, "1O");
    EXPECT_EQ(r.number(), 1);
    r.give_again_from(f.rest);
    ASSERT_EQ(common::read_free_reals(r, x + 3, 3), common::FreeStatus::ok);
    EXPECT_EQ((std::vector<double>(x, x + 6)), (std::vector<double>{1, 2, 0, 4, 5, 6}));
    EXPECT_EQ(r.number(), 2);
}

}  // namespace
