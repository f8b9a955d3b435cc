// The listing name and the first records of a listing. Expected names and
// records were built by hand from the layouts (the I1, I2, I3 and I4 fields
// as gfortran writes them).
#include "nerfa/control/listing_head.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nerfa/blocks/reset_blocks.hpp"
#include "tests/nerfa/support/nerfa_capture.hpp"
#include "tests/nerfa/support/nerfa_run.hpp"

namespace nerfa {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// OPENFILE may rewrite the title and the one-listing name in place. Both are handed back so that a
// case can check them after the call as well as the file on disk.
struct Opened {
    Title title;
    Name onefile;
};

// OPENFILE with the output folder "output" and whatever else the case gives.
Opened open_listing(int iter, const std::string& title, int onelist = 0, int out = 1, bool banner = false,
                    const std::string& onefile = "", int noserie = 0, int table = 0, int blockno = 1,
                    const std::string& outdir = "output") {
    // The two kept texts are passed as the members of o, so what OPENFILE writes into them
    // survives the call; what it leaves in work is dropped.
    Opened o;
    o.title = title;
    o.onefile = onefile;
    Title work;
    OPENFILE(iter, o.title, work, onelist, out, banner, Name(outdir), o.onefile, noserie, table, blockno);
    return o;
}

// The units are shared by the whole test program, so TearDown closes them all. It runs before dir
// is destroyed, so no unit still has a file of the folder open by then.
class ListingName : public testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        nerfa_test::create_nerfa_folders(dir);
    }
    void TearDown() override { common::units().close_all(); }
    // Proves where the open listing goes by writing through its unit and reading the file back.
    // The exact comparison also fails if OPENFILE wrote a record of its own. The unit is closed
    // afterwards, which the later steps of a test count on.
    bool listing_is(const std::string& path) {
        common::units().write_line(unit::listing, "MARK");
        common::units().close(unit::listing);
        return fs::exists(dir.path() / path) && dir.read(path) == "MARK\n";
    }
    test_support::TempFolder dir;
};

TEST_F(ListingName, ByTheFirstWordOfTheTitle) {
    Opened o = open_listing(0, "  ABC DEF");
    // The folder was given as "output" and the file is looked for under OUTPUT; the leading blanks
    // of the title do not count as a word.
    EXPECT_TRUE(listing_is("OUTPUT/ABC.NRF"));
    EXPECT_EQ(o.title.trimmed(), "  ABC DEF");  // ITER 0 keeps the title

    // The first word has 15 letters and is cut to 8.
    o = open_listing(3, "ABCDEFGHIJKLMNO AND MORE");
    EXPECT_TRUE(listing_is("OUTPUT/ABCDEFGH.NRF"));
    EXPECT_EQ(o.title.trimmed(), "ABCDEFGH");  // ITER 2 and 3 rewrite it

    // With ITER 1 the block number names the listing, here 12, and the words of the title play no
    // part.
    o = open_listing(1, "ANY TITLE", 0, 1, false, "", 0, 0, 12);
    EXPECT_TRUE(listing_is("OUTPUT/MODEL12.NRF"));
    EXPECT_EQ(o.title.trimmed(), "MODEL12");

    // NOSERIE 1 rewrites the title even with ITER 0, which otherwise keeps it.
    o = open_listing(0, "ANY TITLE", 0, 1, false, "", 1);
    EXPECT_TRUE(listing_is("OUTPUT/NOSERIE.NRF"));
    EXPECT_EQ(o.title.trimmed(), "NOSERIE");
}

TEST_F(ListingName, OneListingForTheRun) {
    Opened o = open_listing(3, "FIRST SERIES", 1, 1, false, "ALL");
    EXPECT_EQ(o.title.trimmed(), "FIRST");
    EXPECT_TRUE(listing_is("OUTPUT/ALL.NRF"));
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/FIRST.NRF"));

    // Once it is open nothing more is opened; the title is still rewritten.
    o = open_listing(3, "SECOND SERIES", 1, 1, true, "ALL");
    EXPECT_EQ(o.title.trimmed(), "SECOND");
    // listing_is closed the unit above and banner is now true, so a unit that is still closed
    // shows that OPENFILE opened nothing.
    EXPECT_FALSE(common::units().is_open(unit::listing));

    // The key OUT 2 asked for one listing without a -OF name: the first
    // series' word names it (and its CMPFILE).
    o = open_listing(3, "AIRLINE", 1, 2, false, "");
    EXPECT_EQ(o.onefile.trimmed(), "AIRLINE");
    EXPECT_TRUE(listing_is("OUTPUT/AIRLINE.NRF"));
}

TEST_F(ListingName, ScratchListingAndRunTable) {
    // OUT 3 sends the listing to a scratch unit, so no file appears under its name, but the run
    // table is still opened.
    open_listing(0, "HIDDEN", 0, 3, false, "", 0, 1);
    EXPECT_EQ(common::units().unit(unit::listing).kind(), common::Unit::Kind::scratch);
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/HIDDEN.NRF"));
    EXPECT_TRUE(common::units().is_open(unit::table));
    EXPECT_TRUE(fs::exists(dir.path() / "OUTPUT/TABLE.NRF"));
    // The table is closed and its file removed, so that the last check of this test can only see a
    // file made by the loop.
    common::units().close(unit::table);
    fs::remove(dir.path() / "OUTPUT/TABLE.NRF");
    for (int iter : {1, 3}) {
        open_listing(iter, "SHOWN", 0, 1, false, "", 0, 1);
        EXPECT_FALSE(common::units().is_open(unit::table)) << iter;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/TABLE.NRF"));
}

TEST_F(ListingName, LongFolderIsKeptWhole) {
    // The folder has 7 + 90 = 97 characters; if the path were cut anywhere, the listing would not
    // be found in it.
    const std::string deep = "OUTPUT/" + std::string(90, 'd');
    fs::create_directories(dir.path() / deep);
    open_listing(3, "LONG", 0, 1, false, "", 0, 0, 1, deep);
    EXPECT_TRUE(listing_is(deep + "/LONG.NRF"));
}

TEST_F(ListingName, ListingThatCannotBeOpenedIsReported) {
    nerfa_test::Capture capture;
    // The capture is set up first and the listing unit closed after it, so OPENFILE starts with
    // that unit closed.
    common::units().close(unit::listing);
    open_listing(0, "LOST", 0, 1, false, "", 0, 0, 1, "nofolder");
    EXPECT_EQ(capture.console(), (Lines{" WARNING: CANNOT OPEN FILE nofolder\\LOST.NRF"}));
    EXPECT_FALSE(fs::exists(dir.path() / "nofolder"));
}

TEST_F(ListingName, RejectedCharacterStopsTheRun) {
    for (const std::string title : {"AB/CD", "X\"Y", "A\\B", "Q?", "W=1"}) {
        // The statement runs in a child process, because the run ends there. The console file is
        // opened inside it, and the parent reads the records from disk afterwards.
        EXPECT_EXIT(
            {
                common::units().open_file(unit::console, "console.txt", false);
                open_listing(3, title);
            },
            testing::ExitedWithCode(1), "")
            << title;
        const Lines expected = {"",
                                "",
                                "            ********** ERROR IN THE TITLE **********",
                                "      THE FIRST 8 NON_BLANK CHARCTERS ARE NOT A VALID DOS filename",
                                "      REMEMBER THAT THE CHARACTER: \"\\/[]<>+=;,*?: ARE INVALID",
                                "      FOR THE SERIES : " + title,
                                "",
                                ""};
        EXPECT_EQ(nerfa_test::file_lines(dir, "console.txt"), expected) << title;
        // The name is not simply cut at the rejected character: AB/CD must not become AB.
        EXPECT_FALSE(fs::exists(dir.path() / "OUTPUT/AB.NRF"));
    }
    // A rejected character after the eighth does not count.
    open_listing(3, "ABCDEFGH/IJ");
    // The slash is the ninth character and falls away with the cut to 8.
    EXPECT_TRUE(listing_is("OUTPUT/ABCDEFGH.NRF"));
}

// The defaults give a monthly series with the model (0,1,1)(0,1,1), and each test changes only the
// values it is about.
struct Header {
    int MQ = 12, LAM = 0, TYPE = 0, onelist = 0, NZ = 144;
    std::string title = "AIRLINE";
    int ZEVRO = 1, INTERP = 0, INIT = 2, P = 0, D = 1, Q = 1, BD = 1, BP = 0, BQ = 1, out = 2, per0 = 1,
        year0 = 1949, zvflag = 1;
};

// Resetting the blocks and capturing anew on each call keeps records and values of an earlier case
// out of the result. BD goes before BP in the call; nearly all arguments are plain int, so the
// compiler would not notice a swap.
Lines header(const Header& h) {
    reset_blocks();
    nerfa_test::Capture capture;
    PROUT1(h.MQ, h.LAM, h.TYPE, h.onelist, h.NZ, Title(h.title), h.ZEVRO, h.INTERP, h.INIT, h.P, h.D, h.Q, h.BD,
           h.BP, h.BQ, h.out, h.per0, h.year0, h.zvflag);
    return capture.listing();
}

// s must not be longer than n: the difference is unsigned and would wrap to a huge count.
std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

TEST(NerfaListingHeader, CompactHeader) {
    Header h;
    const Lines expected = {
        "AIRLINE    MONTHLY  144  OBSERVATIONS    STARTS :   1/1949  PREADJUSTED WITH ZEVRO",
        "TYPE OF DECOMPOSITION :  MULTIPLICATIVE  ,TYPE OF ESTIMATION :  MAX. LIKE. FROM ZEVRO",
        "  ARIMA MODEL :  LOGS",
        std::string(17, ' ') + padded("DEFAULT", 80)};
    // OUT 2 selects this compact form. The orders P = BP = 0 and D = Q = BD = BQ = 1 with MQ 12
    // are printed as DEFAULT instead of as numbers.
    EXPECT_EQ(header(h), expected);
}

TEST(NerfaListingHeader, CompactHeaderVariants) {
    Header h;
    // MQ 7 has no name such as MONTHLY, so the number itself is printed, and the orders are
    // written out. They appear as BP, BD, BQ, so BD and BP passed the wrong way round would show
    // as ( 1,  0,  1 ).
    h.MQ = 7, h.LAM = 1, h.TYPE = 1, h.INIT = 0, h.ZEVRO = 1, h.INTERP = 1, h.P = 1, h.Q = 0, h.NZ = 35;
    // onelist 1 puts four empty records before the header.
    h.per0 = 3, h.year0 = 2001, h.onelist = 1, h.title = "WEEKS OF X";
    const Lines expected = {"", "", "", "",
                            "WEEKS OF X     7  OBS. PER YEAR   35  OBSERVATIONS    STARTS :   3/2001  PREADJUSTED WITH"
                            " ZEVRO  MISSING OBSERVATIONS IN ORIGINAL SERIES HAVE BEEN INTERPOLATED",
                            "TYPE OF DECOMPOSITION :  ADDITIVE  ,TYPE OF ESTIMATION :  CONSTRAINED LEAST SQUARES",
                            "  ARIMA MODEL :  LEVELS",
                            std::string(17, ' ') + padded("( 1,  1,  0, )    ( 0,  1,  1 )     7", 80)};
    EXPECT_EQ(header(h), expected);

    struct Est {
        int init, zevro, type;
        const char* text;
    };
    // INIT 2 alone does not mean fixed parameters: that text needs ZEVRO 0, while ZEVRO -1 gives
    // FROM ZEVRO and ZEVRO 2 leaves the choice to TYPE. With INIT 0 the method follows TYPE even
    // when ZEVRO is 1.
    for (const Est& e : {Est{2, 0, 0, "PARAMETERS FIXED"}, Est{2, -1, 1, "FROM ZEVRO"},
                         Est{0, 1, 0, "MAXIMUM LIKELIHOOD"}, Est{2, 2, 1, "CONSTRAINED LEAST SQUARES"}}) {
        Header g;
        // With zvflag 0 the first record loses its PREADJUSTED text, though ZEVRO is not 0 in
        // three of the cases.
        g.INIT = e.init, g.ZEVRO = e.zevro, g.TYPE = e.type, g.zvflag = 0, g.MQ = 4;
        const Lines l = header(g);
        // An assertion that ends the test, since the records are indexed below.
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[0], "AIRLINE    QUARTERLY  144  OBSERVATIONS    STARTS :   1/1949");
        EXPECT_EQ(l[1], std::string("TYPE OF DECOMPOSITION :  MULTIPLICATIVE  ,TYPE OF ESTIMATION :  ") + e.text);
    }
}

TEST(NerfaListingHeader, FullHeader) {
    Header h;
    h.out = 1;
    EXPECT_EQ(header(h), (Lines{" SERIES TITLE: " + padded("AIRLINE", 80), " PREADJUSTED WITH ZEVRO :  " + padded("YES", 80)}));
    // OUT 0 gives the same full form as OUT 1. ZEVRO is still 1 here, so the NO comes from zvflag.
    h.out = 0, h.zvflag = 0, h.onelist = 1;
    EXPECT_EQ(header(h), (Lines{"", "", "", "", " SERIES TITLE: " + padded("AIRLINE", 80),
                                " PREADJUSTED WITH ZEVRO :  " + padded("NO", 80)}));
}

}  // namespace
}  // namespace nerfa
