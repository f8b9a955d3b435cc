#include "common/text.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Assignment cuts or pads as a fixed-length field does; an empty view with a
// null pointer (a default string_view, a short record read as nothing) is a
// blank field, not an invalid copy (the sanitizer build checks the latter).
TEST(FixedText, AssignmentCutsPadsAndTakesAnEmptyView) {
    common::Text<5> t("ABCDEFG");
    EXPECT_EQ(t.view(), "ABCDE");
    t = "AB";
    EXPECT_EQ(t.view(), "AB   ");
    EXPECT_EQ(t.trimmed(), "AB");
    t = std::string_view{};
    EXPECT_EQ(t.view(), "     ");
    EXPECT_TRUE(t.blank());
}

}  // namespace
