// Text keys of the block notation: quoted values, padding and cutting, form
// errors, and the writer's round trip. Expected texts are worked out by hand
// from the quoting rule (a doubled quote stands for one).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/paramblock.hpp"
#include "common/text.hpp"

namespace {

using common::BlockResult;
using common::LineBuffer;

// The entries from table() refer to the members of this object, so a read through them changes it
// in place and it must outlive the table.
struct Keys {
    std::int32_t METHOD = 0;
    common::Text<1> READ;
    common::Text<10> COMP;
    common::Text<20> PATH;
    std::array<common::KeyEntry, 4> table() {
        return {common::int32_key("METHOD", METHOD), common::text_key("READ", READ), common::text_key("COMP", COMP),
                common::text_key("PATH", PATH)};
    }
};

// Reads all or nothing: on a fault k keeps what it held before the call, which the form error test
// relies on.
BlockResult read(const std::string& text, Keys& k) {
    LineBuffer in = LineBuffer::from_text(text);
    auto t = k.table();
    return common::read_block(in, "INPUT", t, true);
}

TEST(ParamBlockText, QuotedValuesArePaddedCutAndUnquoted) {
    Keys k;
    // The '/' and '$' inside the quotes of PATH do not close the block, as METHOD after them is
    // still read. The text is 12 characters once '' becomes one quote, so 8 blanks fill it to 20.
    ASSERT_EQ(read(" $INPUT READ='y', COMP=\"transitory\" PATH='C:\\A B/C$D''E' METHOD=2 $\n", k), BlockResult::read);
    EXPECT_EQ(k.READ.view(), "y");
    EXPECT_EQ(k.COMP.view(), "transitory");
    EXPECT_EQ(k.PATH.view(), "C:\\A B/C$D'E        ");
    EXPECT_EQ(k.METHOD, 2);

    Keys c;
    ASSERT_EQ(read("$INPUT COMP='trend', READ='YES' $\n", c), BlockResult::read);
    EXPECT_EQ(c.COMP.view(), "trend     ");
    EXPECT_EQ(c.READ.view(), "Y");  // cut to the key's length
    // COMP still holds "trend" from the read before, so a blank result shows that '' stores an
    // empty text instead of leaving the key as it was.
    ASSERT_EQ(read("$INPUT COMP='' $\n", c), BlockResult::read);
    EXPECT_TRUE(c.COMP.blank());
}

TEST(ParamBlockText, FormErrorsMakeTheBlockUnreadable) {
    // In order: a text without quotes, a quote left open, a quoted value for an integer key, a
    // single quote that ends the text early, and a repetition count before a text.
    for (const char* text : {"$INPUT COMP=trend $\n", "$INPUT COMP='trend $\n", "$INPUT METHOD='2' $\n",
                             "$INPUT COMP='a'b' $\n", "$INPUT COMP=2*'a' $\n"}) {
        SCOPED_TRACE(text);
        Keys k;
        k.COMP = "KEEP";
        EXPECT_EQ(read(text, k), BlockResult::unreadable);
        EXPECT_EQ(k.COMP.trimmed(), "KEEP");
    }
}

TEST(ParamBlockText, WrittenBlockReadsBackUnchanged) {
    Keys k;
    k.READ = "Y";
    // The apostrophe has to be doubled by the writer for the text to read back whole.
    k.COMP = "it's";
    k.PATH = "OUT\\IPI.NRF";
    k.METHOD = -3;
    LineBuffer out;
    auto t = k.table();
    common::write_block(out, "INPUT", t);
    Keys back;
    auto tb = back.table();
    out.rewind();
    ASSERT_EQ(common::read_block(out, "INPUT", tb, true), BlockResult::read);
    EXPECT_EQ(back.READ, k.READ);
    EXPECT_EQ(back.COMP, k.COMP);
    EXPECT_EQ(back.PATH, k.PATH);
    EXPECT_EQ(back.METHOD, -3);
}

}  // namespace
