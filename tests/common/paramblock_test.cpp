// The block notation: search, items, form errors, all-or-nothing reading and
// the writer's round trip.
//
// Expected key values are worked out by hand from the rules of the notation
// (which records are passed over, which elements an item reaches); expected
// reals are C++ literals of the decimals in the block, converted with correct
// rounding by the compiler.
#include "common/paramblock.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/fixed.hpp"

namespace {

using common::BlockResult;
using common::LineBuffer;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// A small key set with every type of ZEVRO's INPUT block, arrays of 64.
struct Keys {
    std::int32_t LAM = 1;
    std::int32_t IMEAN = 1;
    double VA = 3.5;
    common::Vec<double, 64> PHI;
    common::Vec<double, 64> TH;
    common::Vec<std::int16_t, 64> JPR;
    std::int32_t SMTR = 0;

    Keys() {
        PHI.fill(-0.1);
        TH.fill(-0.1);
    }
    bool operator==(const Keys&) const = default;

    std::array<common::KeyEntry, 7> table() {
        return {common::int32_key("LAM", LAM),        common::int32_key("IMEAN", IMEAN),
                common::real64_key("VA", VA),         common::real64_array_key("PHI", PHI),
                common::real64_array_key("TH", TH),   common::int16_array_key("JPR", JPR),
                common::real_as_int32_key("SMTR", SMTR)};
    }
};

struct Outcome {
    BlockResult result;
    Keys keys;
    std::string next;  // the record that a read after the block gets
    std::string why;
};

Outcome read(const std::string& text, bool all_or_nothing = true, const char* name = "INPUT") {
    LineBuffer in = LineBuffer::from_text(text);
    Outcome o;
    auto table = o.keys.table();
    o.result = common::read_block(in, name, table, all_or_nothing, &o.why);
    if (!in.next_line(o.next)) o.next = "<end>";
    return o;
}

struct Case {
    const char* text;
    void (*change)(Keys&);  // what the block does to the defaults
    const char* next;
};

TEST(ParamBlockRead, FormsThatRead) {
    const Case cases[] = {
        // Marks, names and closes.
        {"$input lam=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"&INPUT LAM=0 &END\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUT LAM=0 /\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$ INPUT LAM=0 $END\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUT LAM=0$\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUT LAM=0,$\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUT, LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUT\n LAM=0\n$END\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        // Text after the close is ignored; the next read takes the next record.
        {"$INPUT LAM=0 $ LAM=7 &INPUT IMEAN=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        // Empty blocks leave everything as it was.
        {"$INPUT $\nNEXT", [](Keys&) {}, "NEXT"},
        {"$INPUT/\nNEXT", [](Keys&) {}, "NEXT"},
        {"$INPUT$\nNEXT", [](Keys&) {}, "NEXT"},
        {"$INPUT\n\n$END\nNEXT", [](Keys&) {}, "NEXT"},
        // The search: records before the mark, mid-record marks, other blocks.
        {"TITLE OF THE SERIES\n$INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"SOME WORDS, X=Y $INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"AB12 $INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},  // digits inside a name
        {"$\nINPUT LAM=5 $\n$INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$INPUTX LAM=5 $\n$INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$REG IREG=1 $END\n$INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$REG\n NAMES=GDP\n$END\n$INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        {"$REG $INPUT LAM=0 $\nNEXT", [](Keys& k) { k.LAM = 0; }, "NEXT"},
        // Array items.
        {"$INPUT PHI=0.5,-0.3 $", [](Keys& k) { k.PHI(1) = 0.5; k.PHI(2) = -0.3; }, "<end>"},
        {"$INPUT PHI(3)=0.2 $", [](Keys& k) { k.PHI(3) = 0.2; }, "<end>"},
        {"$INPUT PHI=3*0.1 $", [](Keys& k) { k.PHI(1) = k.PHI(2) = k.PHI(3) = 0.1; }, "<end>"},
        {"$INPUT TH=,-0.2 $", [](Keys& k) { k.TH(2) = -0.2; }, "<end>"},
        {"$INPUT TH=2*,0.3 $", [](Keys& k) { k.TH(3) = 0.3; }, "<end>"},
        {"$INPUT TH=0.3,,0.4 $", [](Keys& k) { k.TH(1) = 0.3; k.TH(3) = 0.4; }, "<end>"},
        {"$INPUT PHI(63)=1,2 $", [](Keys& k) { k.PHI(63) = 1; k.PHI(64) = 2; }, "<end>"},
        {"$INPUT PHI=64*0 $", [](Keys& k) { k.PHI.fill(0.0); }, "<end>"},
        {"$INPUT JPR=2*1,0,-1 $", [](Keys& k) { k.JPR(1) = k.JPR(2) = 1; k.JPR(4) = -1; }, "<end>"},
        // Values across records, keys after values with or without a comma, blanks.
        {"$INPUT PHI=\n 0.5\n 0.25, TH(2)=\n1 $", [](Keys& k) { k.PHI(1) = 0.5; k.PHI(2) = 0.25; k.TH(2) = 1; }, "<end>"},
        {"$INPUT PHI=1 2 LAM=0 TH=3,IMEAN=0 $",
         [](Keys& k) { k.PHI(1) = 1; k.PHI(2) = 2; k.LAM = 0; k.TH(1) = 3; k.IMEAN = 0; }, "<end>"},
        {"$INPUT LAM = 0 , PHI( 2 ) = 5 $", [](Keys& k) { k.LAM = 0; k.PHI(2) = 5; }, "<end>"},
        // The later value counts.
        {"$INPUT LAM=1 IMEAN=0\n LAM=0 $", [](Keys& k) { k.LAM = 0; k.IMEAN = 0; }, "<end>"},
        {"$INPUT PHI=1,2,3 PHI(2)=5 $", [](Keys& k) { k.PHI(1) = 1; k.PHI(2) = 5; k.PHI(3) = 3; }, "<end>"},
        // Empty values of scalars.
        {"$INPUT LAM=, IMEAN=0 $", [](Keys& k) { k.IMEAN = 0; }, "<end>"},
        {"$INPUT LAM= $", [](Keys&) {}, "<end>"},
        // Comments.
        {"$INPUT IMEAN=0 ! no mean, LAM=5 $\n $END\nNEXT", [](Keys& k) { k.IMEAN = 0; }, "NEXT"},
        {"$INPUT ! the block\n LAM=0 !, IMEAN=0\n/", [](Keys& k) { k.LAM = 0; }, "<end>"},
        // Number forms; a real kept as an integer is truncated toward zero.
        {"$INPUT VA=1.5D-3 $", [](Keys& k) { k.VA = 0.0015; }, "<end>"},
        {"$INPUT VA=1.5q-3 $", [](Keys& k) { k.VA = 0.0015; }, "<end>"},
        {"$INPUT VA=1.5E-3 $", [](Keys& k) { k.VA = 0.0015; }, "<end>"},
        {"$INPUT VA=0.0015 $", [](Keys& k) { k.VA = 0.0015; }, "<end>"},
        {"$INPUT VA=4 LAM=+2 $", [](Keys& k) { k.VA = 4; k.LAM = 2; }, "<end>"},
        {"$INPUT SMTR=1.7 $", [](Keys& k) { k.SMTR = 1; }, "<end>"},
        {"$INPUT SMTR=-1.9 $", [](Keys& k) { k.SMTR = -1; }, "<end>"},
        {"$INPUT SMTR=-0.5 $", [](Keys& k) { k.SMTR = 0; }, "<end>"},
        {"$INPUT SMTR=3 $", [](Keys& k) { k.SMTR = 3; }, "<end>"},
        {"$INPUT SMTR=2.5D1 $", [](Keys& k) { k.SMTR = 25; }, "<end>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = read(c.text);
        Keys want;
        c.change(want);
        EXPECT_EQ(o.result, BlockResult::read) << o.why;
        EXPECT_TRUE(o.keys == want);
        EXPECT_EQ(bits(o.keys.VA), bits(want.VA));
        EXPECT_EQ(o.next, c.next);
        EXPECT_EQ(o.why, "");
    }
}

TEST(ParamBlockRead, MarkAfterAHidingCharacterIsNotSeen) {
    // Each of these characters passes over the rest of its record while the
    // block is sought, so the first $INPUT is not seen and the second one is read.
    for (const char* c : {"'", "\"", "7", "+", "-", ".", "(", "/", "%", "!"}) {
        SCOPED_TRACE(c);
        Outcome o = read(std::string("X ") + c + " $INPUT LAM=5 $\n$INPUT LAM=0 $");
        EXPECT_EQ(o.result, BlockResult::read);
        EXPECT_EQ(o.keys.LAM, 0);
    }
    // Only a mark later on the record is hidden: one before the number is seen.
    Outcome o = read("$INPUT LAM=5 $ 1990 $INPUT LAM=0 $");
    EXPECT_EQ(o.keys.LAM, 5);
}

// record_opens_block applies the search rule of read_block to one record:
// each case below was checked by reading the record with read_block.
TEST(ParamBlockRead, RecordOpensBlockAsTheSearchFindsIt) {
    const struct {
        const char* record;
        bool opens;
    } cases[] = {
        {" $INPUT LAM=0 $", true},
        {" &INPUT LAM=0 /", true},
        {"&input", true},
        {"$ INPUT LAM=0", true},
        {"TITLE $INPUT", true},          // a name before the mark does not hide it
        {"R&D SPENDING", false},         // '&' followed by another name
        {" $REG LAM=0 $", false},        // a block of another name
        {"$INPUTS X=1 $", false},        // a longer name
        {"'A' $INPUT $", false},         // a quote passes over the rest of the record
        {"AIRLINE PASSENGERS", false},
        {"1 2 $INPUT LAM=0 $", false},  // a digit passes over the rest of the record
        {"ABC 2148 1752", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(common::record_opens_block(c.record, "INPUT"), c.opens);
        // A block that the record leaves open is closed by the "/" record, so
        // that the later block is read only where the record opens none.
        Outcome o = read(std::string(c.record) + "\n/\n$INPUT LAM=3 $");
        EXPECT_EQ(o.result, BlockResult::read);
        if (c.opens) EXPECT_NE(o.keys.LAM, 3);
        else EXPECT_EQ(o.keys.LAM, 3);
    }
    EXPECT_TRUE(common::record_opens_block(" $REG IUSER=1 $", "REG"));
}

TEST(ParamBlockRead, OtherBlockNamePassedOver) {
    // Seeking REG: the INPUT block before it is passed over, items and all.
    Outcome o = read("$INPUT LAM=5\n IMEAN=0 $\n$REG LAM=0 $", true, "reg");
    EXPECT_EQ(o.result, BlockResult::read);
    EXPECT_EQ(o.keys.LAM, 0);
    EXPECT_EQ(o.keys.IMEAN, 1);
}

// The records passed over before the mark, counted by hand: those holding
// anything but blanks, the mark's own record not among them.
TEST(ParamBlockRead, RecordsPassedOverBeforeTheBlockAreCounted) {
    const struct {
        const char* text;
        int records;
        const char* first;
    } cases[] = {
        {"$INPUT LAM=5 $", 0, ""},
        {"\n   \n\t\n $INPUT LAM=5 $", 0, ""},            // blank records only
        {"TITLE $INPUT LAM=5 $", 0, ""},                    // text before the mark on its record
        {" $INP\nNEXT SERIES\n2 1990 1\n1 2\n $INPUT LAM=5 $", 4, " $INP"},
        {"\n$REG LAM=0 $\n\n$INPUT LAM=5 $", 1, "$REG LAM=0 $"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LineBuffer in = LineBuffer::from_text(c.text);
        Keys keys;
        auto table = keys.table();
        common::PassedOver passed{7, "stale"};
        EXPECT_EQ(common::read_block(in, "INPUT", table, true, nullptr, &passed), BlockResult::read);
        EXPECT_EQ(keys.LAM, 5);
        EXPECT_EQ(passed.records, c.records);
        EXPECT_EQ(passed.first, c.first);
    }
}

TEST(ParamBlockRead, FormErrorsAreUnreadable) {
    const char* cases[] = {
        "$INPUT NOSERIE=1 $",      // key not in the table
        "$INPUT PHI(65)=0.1 $",    // element beyond the array
        "$INPUT PHI(0)=0.1 $",
        "$INPUT PHI(-1)=0.1 $",
        "$INPUT PHI(1.5)=0.1 $",   // malformed element numbers
        "$INPUT PHI()=0.1 $",
        "$INPUT PHI(1,2)=0.1 $",
        "$INPUT PHI(2=0.1 $",
        "$INPUT LAM(1)=0 $",       // element number of a scalar
        "$INPUT =1 $",             // equals sign directly after the block name
        "$INPUT 5 $",              // value where a key is expected
        "$INPUT (2)=1 $",
        "$INPUT LAM 0 $",          // key followed by neither '(' nor '='
        "$INPUT LAM $",
        "$INPUT LAM=IMEAN=0 $",    // key directly after '='
        "$INPUT LAM=abc $",
        "$INPUT PHI=-2*0.1 $",     // negative repetition count
        "$INPUT PHI=0*0.1 $",
        "$INPUT LAM='0' $",        // not a number
        "$INPUT LAM=? $",
        "$INPUT VA=1.5.2 $",
        "$INPUT VA=1E400 $",
        "$INPUT LAM=1.5 $",        // real form for an integer key
        "$INPUT JPR(3)=1E0 $",
        "$INPUT LAM=3000000000 $", // integer beyond the key's range
        "$INPUT JPR=40000 $",
        "$INPUT SMTR=3E9 $",
        "$INPUT LAM=1 2 $",        // too many values
        "$INPUT LAM=1,, $",
        "$INPUT LAM=2*1 $",
        "$INPUT PHI=65*0 $",
        "$INPUT PHI(64)=1,2 $",
        "$INPUT PHI(64)=1,, $",
        "$INPUT PHI(63)=3* $",
        "$INPUT LAM=1 = 2 $",      // equals sign where a value may stand
        "$INPUT PHI=1 (2)=3 $",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Outcome o = read(text);
        EXPECT_EQ(o.result, BlockResult::unreadable);
        EXPECT_TRUE(o.keys == Keys());
        EXPECT_NE(o.why, "");
    }
}

TEST(ParamBlockRead, OpeningMarkInsideABlockIsUnreadable) {
    // A block left open meets the mark of the next block: a '$' or '&' right
    // before a name other than END opens a block, so the open block cannot
    // be parsed (it neither closes there nor takes in the block after it).
    // The close forms beside them ("$END", "&end", a '$' before a blank) still
    // close. The records at fault are read off each text by hand.
    struct Case {
        const char* text;
        const char* record;  // the record named by the description
        const char* mark;
    };
    const Case cases[] = {
        {"$INPUT LAM=0,\n\n $INPUT IMEAN=0 $\nNEXT", " $INPUT IMEAN=0 $", "$INPUT"},
        {"$INPUT LAM=0 &INPUT IMEAN=0 $", "$INPUT LAM=0 &INPUT IMEAN=0 $", "&INPUT"},
        {"$INPUT PHI=1,\n $REG IREG=1 $", " $REG IREG=1 $", "$REG"},
        {"$INPUT LAM=\n$input IMEAN=0 $", "$input IMEAN=0 $", "$input"},
        {"$INPUT PHI(2)=0.5 $ENDX", "$INPUT PHI(2)=0.5 $ENDX", "$ENDX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = read(c.text);
        EXPECT_EQ(o.result, BlockResult::unreadable);
        EXPECT_TRUE(o.keys == Keys());
        EXPECT_EQ(o.why, std::string("OPENING MARK OF A BLOCK BEFORE THE CLOSE \"") + c.mark +
                             "\" IN THE BLOCK INPUT, RECORD: " + c.record);
        // No key is named: the mark is no key's value.
        EXPECT_EQ(common::block_fault_key(o.why, "INPUT"),
                  std::string("OPENING MARK OF A BLOCK BEFORE THE CLOSE \"") + c.mark + "\"");
    }
    for (const char* text : {"$INPUT LAM=0 &end\nNEXT", "$INPUT LAM=0 $End\nNEXT", "$INPUT LAM=0 $ INPUT\nNEXT"}) {
        SCOPED_TRACE(text);
        Outcome o = read(text);
        EXPECT_EQ(o.result, BlockResult::read);
        EXPECT_EQ(o.keys.LAM, 0);
        EXPECT_EQ(o.next, "NEXT");
    }
}

TEST(ParamBlockRead, EndOfFile) {
    for (const char* text : {"", "NO BLOCK HERE\n", "$REG LAM=0 $\n", "1990 $INPUT LAM=0 $\n", "$INPUT LAM=0\n",
                             "$INPUT PHI=1,\n2\n", "$INPUT LAM\n", "$INPUT PHI(2)\n", "$INPUT LAM=\n"}) {
        SCOPED_TRACE(text);
        Outcome o = read(text);
        EXPECT_EQ(o.result, BlockResult::end_of_file);
        EXPECT_TRUE(o.keys == Keys());
    }
}

TEST(ParamBlockRead, AllOrNothingVersusPartial) {
    const char* unreadable = "$INPUT LAM=0 PHI=1,2 NOSERIE=1 IMEAN=0 $";
    const char* cut_off = "$INPUT LAM=0\n PHI(2)=2,\n";

    Keys partial;
    partial.LAM = 0;
    partial.PHI(1) = 1;
    partial.PHI(2) = 2;

    Outcome o = read(unreadable, true);
    EXPECT_EQ(o.result, BlockResult::unreadable);
    EXPECT_TRUE(o.keys == Keys());
    o = read(unreadable, false);
    EXPECT_EQ(o.result, BlockResult::unreadable);
    EXPECT_TRUE(o.keys == partial);  // the items before the unknown key are kept

    partial.PHI(1) = -0.1;
    o = read(cut_off, true);
    EXPECT_EQ(o.result, BlockResult::end_of_file);
    EXPECT_TRUE(o.keys == Keys());
    o = read(cut_off, false);
    EXPECT_EQ(o.result, BlockResult::end_of_file);
    EXPECT_TRUE(o.keys == partial);
}

TEST(ParamBlockRead, FaultDescriptionNamesTheTextAndTheRecord) {
    // The wording is the reader's own; what matters is that the fault, the
    // offending text as written and the record holding it all appear.
    Outcome o = read("$INPUT LAM=0,\n  noserie=1 $");
    EXPECT_EQ(o.why, "UNKNOWN KEY \"noserie\" IN THE BLOCK INPUT, RECORD:   noserie=1 $");
    o = read("$INPUT PHI(65)=0.1 $");
    EXPECT_EQ(o.why, "ELEMENT NUMBER OUT OF RANGE \"PHI(65)\" IN THE BLOCK INPUT, RECORD: $INPUT PHI(65)=0.1 $");
    o = read("$INPUT LAM=0");
    EXPECT_EQ(o.why, "END OF FILE IN THE BLOCK INPUT");
    o = read("$REG LAM=0 $", true, "input");
    EXPECT_EQ(o.why, "END OF FILE BEFORE THE BLOCK INPUT");
}

TEST(ParamBlockRead, FaultKeyFromTheDescription) {
    // The key and value a description names (worked out by hand from each
    // record): a fault at a key names that key; a fault at a value names the
    // key before the nearest equals sign, element number included; where no
    // key can be told, the fault and the text alone; the end of the file as
    // it stands.
    struct Case {
        const char* block;
        const char* want;
    };
    const Case cases[] = {
        {"$INPUT LAM=0,\n  noserie=1 $", "KEY NOSERIE: UNKNOWN KEY"},
        {"$INPUT PHI(65)=0.1 $", "KEY PHI(65): ELEMENT NUMBER OUT OF RANGE"},
        {"$INPUT LAM=0, imean=1.5 $", "KEY IMEAN: NOT A VALUE OF THE KEY'S TYPE \"1.5\""},
        {"$INPUT PHI(2)= X $", "KEY PHI(2): NAME WHERE A VALUE IS EXPECTED \"X\""},
        {"$INPUT PHI(2)= 0.5, X $", "KEY X: UNKNOWN KEY"},
        {"$INPUT 0.5 $", "VALUE WHERE A KEY IS EXPECTED \"0.5\""},
        {"$INPUT LAM=0", "END OF FILE IN THE BLOCK INPUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(common::block_fault_key(read(c.block).why, "INPUT"), c.want);
    }
}

TEST(ParamBlockWrite, RunsAndLayout) {
    // A small table whose written text is worked out by hand: 0.1 to 17
    // significant digits is 0.10000000000000001; equal neighbours form runs.
    std::int32_t lam = -1, smtr = 2;
    double va = 0.1;
    common::Vec<double, 4> phi;
    phi(1) = phi(2) = phi(3) = 0.5;
    phi(4) = -0.25;
    common::Vec<std::int16_t, 3> jpr;
    jpr(3) = 1;
    const common::KeyEntry table[] = {common::int32_key("LAM", lam), common::real64_key("VA", va),
                                      common::real_as_int32_key("SMTR", smtr),
                                      common::real64_array_key("PHI", phi), common::int16_array_key("JPR", jpr)};
    LineBuffer out;
    common::write_block(out, "input", table);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{" $INPUT", " LAM=-1", " VA=0.10000000000000001", " SMTR=2",
                                                     " PHI=3*0.5, -0.25", " JPR=2*0, 1", " $END"}));
}

TEST(ParamBlockWrite, RoundTripIsExact) {
    const double denorm = std::numeric_limits<double>::denorm_min();
    const double awkward[] = {0.1,
                              1.0 / 3.0,
                              1e-300,
                              -0.0,
                              0.0,
                              1.0126582278481011,
                              denorm,
                              -std::nextafter(std::numeric_limits<double>::min(), 0.0),  // largest subnormal
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              2.0 / 3.0,
                              1e22,
                              123456789012345678.0,
                              std::nextafter(1.0, 2.0),
                              0.14286};
    Keys k;
    k.LAM = INT32_MIN;
    k.IMEAN = INT32_MAX;
    k.VA = 1.0126582278481011;
    k.SMTR = INT32_MIN;
    int n = 0;
    for (double x : awkward) k.PHI(++n) = x;
    for (int i = n + 1; i <= 64; ++i) k.PHI(i) = std::sqrt(static_cast<double>(i)) * 1e-5;  // distinct: long records
    k.TH(1) = 0.0;  // 0.0 and -0.0 are neighbours but not one run
    k.TH(2) = -0.0;
    k.TH(64) = denorm;
    k.JPR.fill(1);
    k.JPR(1) = INT16_MIN;
    k.JPR(64) = INT16_MAX;

    LineBuffer file;
    file.write_line("RECORD BEFORE");
    auto table = k.table();
    common::write_block(file, "INPUT", table);
    file.write_line("NEXT");
    for (const std::string& line : file.lines()) EXPECT_LE(line.size(), 80u) << line;

    Keys back;
    back.PHI.fill(99);
    back.TH.fill(99);
    auto back_table = back.table();
    ASSERT_EQ(common::read_block(file, "INPUT", back_table, true), BlockResult::read);
    std::string next;
    ASSERT_TRUE(file.next_line(next));
    EXPECT_EQ(next, "NEXT");

    EXPECT_EQ(back.LAM, k.LAM);
    EXPECT_EQ(back.IMEAN, k.IMEAN);
    EXPECT_EQ(back.SMTR, k.SMTR);
    EXPECT_EQ(bits(back.VA), bits(k.VA));
    for (int i = 1; i <= 64; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bits(back.PHI(i)), bits(k.PHI(i)));
        EXPECT_EQ(bits(back.TH(i)), bits(k.TH(i)));
        EXPECT_EQ(back.JPR(i), k.JPR(i));
    }
}

}  // namespace
