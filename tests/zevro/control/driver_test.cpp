// Pieces of the driver that can be checked without running the program.
#include "zevro/control/driver.hpp"

#include <gtest/gtest.h>

namespace zevro {
namespace {

TEST(ElapsedTime, AddsADayWhenTheRunPassesMidnight) {
    EXPECT_DOUBLE_EQ(elapsed_seconds(100.0, 160.5), 60.5);
    EXPECT_DOUBLE_EQ(elapsed_seconds(86390.0, 10.0), 20.0);   // 23:59:50 to 00:00:10
    EXPECT_DOUBLE_EQ(elapsed_seconds(5.0, 5.0), 0.0);
}

}  // namespace
}  // namespace zevro
