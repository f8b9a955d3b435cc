// ZEVRO's command line, clock and file units.
#include "zevro/files/file_units.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/cmdline.hpp"
#include "common/units.hpp"
#include "zevro/blocks/reset_blocks.hpp"

namespace {

namespace fs = std::filesystem;
using common::Text;
using common::units;

void set_args(const std::vector<std::string>& args) {
    std::vector<std::string> storage = {"zevro"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    common::set_command_args(static_cast<int>(argv.size()), argv.data());
}

// Each test runs in a fresh folder under /tmp with the default command line;
// every unit is closed after it.
class FileUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_args({});
        zevro::GETCOMLI();
    }
    void TearDown() override {
        units().close_all();
        set_args({});
    }
    static std::string get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test_support::TempFolder folder_;
    const std::string dir_ = folder_.path().string();
};

// ---------------------------------------------------------------------------
// GETCOMLI. Expected values from the switch table: defaults SERIE, OUTPUT,
// GRAPH, NERFA.ITR; whole-argument, case-sensitive matching; the later of two
// equal switches wins; lengths up to the first blank.

TEST_F(FileUnitsTest, CommandLineSwitches) {
    struct Case {
        std::vector<std::string> args;
        int silent, table, iof;
        const char* input; int input_len;
        const char* outdir; int noutdir;
        const char* graphdir; int ngraphdir;
        const char* handover; int handover_len;
        const char* of; int of_len;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-t", "-s", "-OF", "RUN1"}, 1, 1, 1, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "RUN1", 4},
        // the previous call's values do not survive
        {{}, 0, 0, 0, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        // no switches: other case, a longer word, and their would-be values
        {{"-T", "-of", "RUN", "-ifile", "X", "-S"}, 0, 0, 0, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-i", "MYDATA.TXT"}, 0, 0, 0, "MYDATA.TXT", 10, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-i"}, 0, 0, 0, "", 0, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-i", "-o"}, 0, 0, 0, "-o", 2, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},  // a value is taken literally
        {{"-o", "A", "-o", "BB"}, 0, 0, 0, "SERIE", 5, "BB", 2, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-o", "OUT DIR"}, 0, 0, 0, "SERIE", 5, "OUT DIR", 3, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-g", "G", "-k", "HAND.ITR", "-t"}, 0, 1, 0, "SERIE", 5, "OUTPUT", 6, "G", 1, "HAND.ITR", 8, "", 0},
        {{"-OF"}, 0, 0, 1, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "", 0},
        {{"-OF", "R1", "-OF", "R22"}, 0, 0, 1, "SERIE", 5, "OUTPUT", 6, "GRAPH", 5, "NERFA.ITR", 9, "R22", 3},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        set_args(c.args);
        zevro::GETCOMLI();
        const auto& cl = zevro::COMLINE;
        const auto& f = zevro::FOLDERS;
        EXPECT_EQ(cl.silent, c.silent) << label;
        EXPECT_EQ(cl.table, c.table) << label;
        EXPECT_EQ(cl.IOF, c.iof) << label;
        EXPECT_EQ(cl.input_name, Text<80>(c.input)) << label;
        EXPECT_EQ(cl.input_len, c.input_len) << label;
        EXPECT_EQ(f.OUTDIR, Text<80>(c.outdir)) << label;
        EXPECT_EQ(f.NOUTDIR, c.noutdir) << label;
        EXPECT_EQ(f.GRAPHDIR, Text<80>(c.graphdir)) << label;
        EXPECT_EQ(f.NGRAPHDIR, c.ngraphdir) << label;
        EXPECT_EQ(cl.handover_name, Text<80>(c.handover)) << label;
        EXPECT_EQ(cl.handover_len, c.handover_len) << label;
        EXPECT_EQ(cl.of_name, Text<80>(c.of)) << label;
        EXPECT_EQ(cl.of_len, c.of_len) << label;
    }
}

TEST_F(FileUnitsTest, InputSwitchWithoutValueFailsTheExistenceTest) {
    std::ofstream("SERIE") << "x\n";
    set_args({"-i"});
    zevro::GETCOMLI();
    int status = -1;
    zevro::OPENINF(zevro::COMLINE.input_name, status);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(units().is_open(5));

    set_args({});
    zevro::GETCOMLI();
    zevro::OPENINF(zevro::COMLINE.input_name, status);
    EXPECT_EQ(status, 0);
    std::string line;
    ASSERT_TRUE(units().read_line(5, line));
    EXPECT_EQ(line, "x");
    zevro::CLOSEINF();
    EXPECT_FALSE(units().is_open(5));
}

// ---------------------------------------------------------------------------
// GRNAME. Expected names from the code table, with output folder OUT, graph
// folder G, -OF name RUN1, the title "GDP ITALY ..." and the listing name
// "GDPITALY.ZVR" padded to 20.

TEST_F(FileUnitsTest, FileNamesOfEveryCode) {
    set_args({"-o", "OUT", "-g", "G"});
    zevro::GETCOMLI();
    const Text<80> ofname = "RUN1";
    const Text<72> title = "GDP ITALY 1970-1999";
    const Text<20> lstname = "GDPITALY.ZVR";
    struct Case { int code, ibase, index; const char* expected; };
    const Case cases[] = {
        {1, 0, 0, "OUT\\MATRIX.M"},
        {2, 0, 0, "OUT\\VARTABLE.ZVR"},
        {3, 0, 0, "OUT\\TABLE.ZVR"},
        {4, 0, 0, "OUT\\NUMRES1.ZVR"},
        {5, 0, 0, "OUT\\NUMRES2.ZVR"},
        {6, 0, 0, "G\\SERIES\\RESIDT.T"},
        {7, 0, 0, "G\\ACF\\AUTO.T2"},
        {8, 0, 0, "G\\ACF\\PAUTO.T2"},
        {9, 0, 0, "G\\SERIES\\GRAPH.LST"},
        {10, 0, 0, "OUT\\GDPITALY.ZVR"},
        {11, 0, 0, "OUT\\RUN1.ZVR"},
        {12, 0, 0, "OUT\\RUN1.CMP"},
        {13, 0, 4, "OUT\\GDPITALY"},      // first index + 4 = 8 characters
        {13, 0, 8, "OUT\\GDPITALY.ZVR"},
        {14, 0, 0, "OUTPUT\\LIST.ZVR"},   // whatever the output folder
        {15, 0, 0, "G\\FORECAST\\GDP ITAL.FTX"},
        {16, 0, 0, "G\\FORECAST\\PRED.T6"},
        {17, 0, 0, "G\\FORECAST\\PREDL.T6"},
        {18, 0, 0, "G\\SERIES\\FRESID.T"},
        {19, 0, 0, "G\\ACF\\AUTOS.T2"},
        {20, 0, 0, "G\\SERIES\\XLIN.T"},
        {21, 0, 2, "G\\REGOUTSE\\REG1.T"},     // i = 2 - 0 - 1 = 1
        {21, 5, 7, "G\\REGOUTSE\\REG1.T"},     // i = 7 - 5 - 1 = 1
        {21, 0, 19, "G\\REGOUTSE\\REG18.T"},   // i = 18
        {21, 0, 20, "G\\REGOUTSE\\TRAD1.T"},   // i = 19
        {21, 0, 26, "G\\REGOUTSE\\TRAD7.T"},   // i = 25
        {21, 0, 27, "G\\REGOUTSE\\EAST.T"},    // i = 26
        {22, 0, 1, "G\\REGOUTSE\\REG18.T"},    // i = 0, number 18
        {22, 0, 2, "G\\REGOUTSE\\TRAD1.T"},    // i = 1, number 19
        {22, 0, 9, "G\\REGOUTSE\\EAST.T"},     // i = 8, number 26
        {23, 0, 0, "G\\REGOUTSE\\EAST.T"},
        {24, 0, 0, "G\\REGOUTSE\\TRADSUM.T"},
        {25, 0, 0, "G\\REGOUTSE\\ETDSUM.T"},
        {26, 0, 0, "G\\REGOUTSE\\OUTSUM.T"},
        {27, 0, 0, "G\\REGOUTSE\\REGSUM.T"},
        {28, 0, 0, "G\\REGOUTSE\\TOTROSE.T"},
        {29, 0, 0, "G\\SERIES\\XINT.T"},
        {30, 0, 0, "G\\SERIES\\XCOUT.T"},
        {31, 0, 0, "G\\SERIES\\XCETD.T"},
        {32, 0, 0, "G\\SERIES\\XCREG.T"},
        {33, 0, 0, "G\\SERIES\\XORIGT.T"},
        {34, 0, 0, "G\\SERIES\\GDP ITAL.SER"},
        {35, 0, 0, "G\\SERIES\\GDP ITAL.LIN"},
        {36, 0, 0, "G\\ACF\\DAUTOT.T2"},
        {230, 0, 2, "G\\REGOUTSE\\OUTL1.T"},   // i = 1
        {230, 3, 36, "G\\REGOUTSE\\OUTL32.T"}, // i = 32
        // user variables beyond the 18th follow the trading-day and Easter
        // names: number 27 is REG19.T, 72 is REG64.T; outliers go on to 150
        {21, 0, 28, "G\\REGOUTSE\\REG19.T"},   // i = 27
        {22, 0, 10, "G\\REGOUTSE\\REG19.T"},   // i + 18 = 27
        {21, 0, 73, "G\\REGOUTSE\\REG64.T"},   // i = 72
        {230, 0, 34, "G\\REGOUTSE\\OUTL33.T"}, // i = 33
        {230, 0, 151, "G\\REGOUTSE\\OUTL150.T"}, // i = 150
        // not in the table, or no file of that number: the name stays
        {0, 0, 0, "KEEP.ME"},
        {37, 0, 0, "KEEP.ME"},
        {21, 0, 1, "KEEP.ME"},                 // i = 0
        {21, 0, 74, "KEEP.ME"},                // i = 73
        {230, 0, 152, "KEEP.ME"},              // i = 151
    };
    for (const Case& c : cases) {
        Text<80> fname = "KEEP.ME";
        zevro::GRNAME(fname, ofname, title, lstname, 4, c.ibase, c.index, c.code);
        EXPECT_EQ(fname, Text<80>(c.expected)) << "code " << c.code << " index " << c.index;
    }
}

TEST_F(FileUnitsTest, FileNamesWithBlankInFolderAndLongFolder) {
    const Text<80> ofname;
    const Text<72> title;
    const Text<20> lstname;
    Text<80> fname;

    // A blank in the output folder ends it, except for MATRIX.M.
    set_args({"-o", "OUT DIR"});
    zevro::GETCOMLI();
    zevro::GRNAME(fname, ofname, title, lstname, 0, 0, 0, 1);
    EXPECT_EQ(fname, Text<80>("OUT DIR\\MATRIX.M"));
    zevro::GRNAME(fname, ofname, title, lstname, 0, 0, 0, 3);
    EXPECT_EQ(fname, Text<80>("OUT\\TABLE.ZVR"));

    // 70 characters of folder + the 19 of "\REGOUTSE\TOTROSE.T" make 89; the
    // first 80 end with the backslash before TOTROSE.T (70 + 10, counted by hand).
    const std::string folder(70, 'F');
    set_args({"-g", folder});
    zevro::GETCOMLI();
    zevro::GRNAME(fname, ofname, title, lstname, 0, 0, 0, 28);
    EXPECT_EQ(fname.str(), folder + "\\REGOUTSE\\");
}

// ---------------------------------------------------------------------------
// ISTRLEN, clock, run stamp

TEST_F(FileUnitsTest, TrimmedLength) {
    struct Case { std::string text; int n; int expected; };
    const Case cases[] = {
        {std::string(80, ' '), 80, 0},
        {"AB" + std::string(78, ' '), 80, 2},
        {" A" + std::string(78, ' '), 80, 2},    // a leading blank counts
        {"A  B", 3, 1},                          // only the first n characters
        {std::string(80, 'X'), 80, 80},
        {"X", 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(zevro::ISTRLEN(c.text, c.n), c.expected) << "[" << c.text << "]";
}

TEST_F(FileUnitsTest, ClockAndRunStamp) {
    // 13:05:07.25 by hand: 13*3600 + 5*60 + 7 + 0.25 = 47107.25 (exact in binary).
    EXPECT_EQ(zevro::seconds_of_day(13, 5, 7, 25), 47107.25);
    EXPECT_EQ(zevro::seconds_of_day(0, 0, 0, 0), 0.0);
    const double t = zevro::SECNDS();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 86400.0);

    zevro::SETTIME();
    EXPECT_EQ(zevro::RUNSTAMP.str(), "1999-01-28 23:24:15" + std::string(61, ' '));
}

// ---------------------------------------------------------------------------
// OPENDEV and the unit routines

TEST_F(FileUnitsTest, OutputFileInMissingFolderIsReported) {
    int status = -1;
    testing::internal::CaptureStdout();
    zevro::OPENDEV("NOWHERE\\XLIN.T      ", 8, 0, status);
    units().write_line(8, "lost");
    zevro::CLOSEDEV(8);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console, " WARNING: CANNOT OPEN FILE NOWHERE\\XLIN.T\n");
    EXPECT_FALSE(fs::exists("NOWHERE"));
    EXPECT_TRUE(fs::is_empty("."));

    // The input file: no message, the caller reports.
    testing::internal::CaptureStdout();
    zevro::OPENDEV("NOWHERE\\SERIE", 5, 1, status);
    EXPECT_EQ(status, 2);
    zevro::OPENDEV("NOWHERE", 5, 1, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(FileUnitsTest, OutputFileFoundWithoutRegardToCaseAndAccumulating) {
    fs::create_directories("Output");
    int status = -1;
    // the hand-over file, opened again for every series, keeps accumulating
    zevro::OPENDEV("OUTPUT\\NERFA.ITR", 10, 0, status);
    EXPECT_EQ(status, 0);
    units().write_line(10, "series 1");
    zevro::OPENDEV("OUTPUT\\NERFA.ITR", 10, 0, status);
    EXPECT_EQ(status, 0);
    units().write_line(10, "series 2");
    zevro::CLOSEDEV(10);
    EXPECT_EQ(get("Output/NERFA.ITR"), "series 1\nseries 2\n");
    EXPECT_FALSE(fs::exists("OUTPUT"));

    // a plot-data file written again from the start replaces the old one
    zevro::OPENDEV("output\\nerfa.itr", 8, 0, status);
    EXPECT_EQ(status, 0);
    units().write_line(8, "new");
    zevro::CLOSEDEV(8);
    EXPECT_EQ(get("Output/NERFA.ITR"), "new\n");
}

TEST_F(FileUnitsTest, ListingClosedBetweenSeries) {
    auto open_both = [] {
        int status = -1;
        zevro::OPENDEV("S1.ZVR", 7, 0, status);
        ASSERT_EQ(status, 0);
        zevro::OPENDEV("S1.CMP", 44, 0, status);
        ASSERT_EQ(status, 0);
        units().write_line(7, "listing");
        units().write_line(44, "comparison");
    };
    using Kind = common::Unit::Kind;
    struct Case { int iof, ioutsave; Kind k7, k44; };
    const Case cases[] = {
        {0, 1, Kind::none, Kind::file},        // each series its own listing
        {0, 3, Kind::none, Kind::file},
        {1, 3, Kind::scratch, Kind::scratch},  // discarded output dropped
        {1, 1, Kind::file, Kind::file},        // the one listing stays open
    };
    for (const Case& c : cases) {
        open_both();
        zevro::OPCLO(c.iof, c.ioutsave);
        EXPECT_EQ(units().unit(7).kind(), c.k7) << c.iof << " " << c.ioutsave;
        EXPECT_EQ(units().unit(44).kind(), c.k44) << c.iof << " " << c.ioutsave;
        units().close_all();
        EXPECT_EQ(get("S1.ZVR"), "listing\n");
        EXPECT_EQ(get("S1.CMP"), "comparison\n");
        fs::remove("S1.ZVR");
        fs::remove("S1.CMP");
    }
}

TEST_F(FileUnitsTest, ScratchUnits) {
    zevro::OPENDSC(32);
    zevro::OPENDEVS(33);
    EXPECT_EQ(units().unit(32).kind(), common::Unit::Kind::scratch);
    EXPECT_EQ(units().unit(33).kind(), common::Unit::Kind::scratch);
    units().write_line(32, "&INPUT ITER=2 /");
    units().rewind(32);
    std::string line;
    ASSERT_TRUE(units().read_line(32, line));
    EXPECT_EQ(line, "&INPUT ITER=2 /");
    zevro::CLOSEDEV(32);
    EXPECT_FALSE(units().is_open(32));
    EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace

namespace {

// Names built from the first characters of a title can lead nowhere else: the
// characters a series name may not hold and ".." become underscores.
TEST(TitleFileNames, AreMadeHarmless) {
    set_args({"-g", "G"});
    zevro::GETCOMLI();
    struct Case { const char* title; const char* name; };
    const Case cases[] = {
        {"GDP ITALY", "G\\SERIES\\GDP ITAL.SER"},
        {"A ../../x", "G\\SERIES\\A ______.SER"},
        {"A:B*C?D", "G\\SERIES\\A_B_C_D .SER"},
        {"X.Y", "G\\SERIES\\X.Y     .SER"},
    };
    for (const Case& c : cases) {
        Text<80> name;
        zevro::GRNAME(name, Text<80>(), Text<72>(c.title), Text<20>(), 0, 0, 0, 34);
        EXPECT_EQ(name.trimmed(), c.name) << c.title;
    }
    set_args({});
}

// Records given back are read before the file's next record, in their order,
// and before those given back earlier.
TEST(InputRecords, RecordsGivenBackComeFirst) {
    zevro::reset_blocks();
    test_support::TempFolder dir;
    std::ofstream(dir.path() / "SERIE") << "F1\nF2\n";
    int status = -1;
    zevro::OPENINF(Text<80>((dir.path() / "SERIE").string()), status);
    ASSERT_EQ(status, 0);
    std::string line;
    ASSERT_TRUE(zevro::input_records().next_line(line));
    EXPECT_EQ(line, "F1");
    zevro::give_back_input({"B2", "B3"});
    zevro::give_back_input({"B1"});
    std::vector<std::string> rest;
    while (zevro::input_records().next_line(line)) rest.push_back(line);
    EXPECT_EQ(rest, (std::vector<std::string>{"B1", "B2", "B3", "F2"}));
    units().close_all();
}

}  // namespace
