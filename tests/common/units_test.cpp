// The unit table: named files with sequential-file semantics, scratch files,
// console, sinks and unconnected units.
#include "common/units.hpp"

#include <dirent.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using common::units;

// Each test runs in a fresh folder under /tmp; every unit is closed after it.
class UnitsTest : public ::testing::Test {
protected:
    void TearDown() override {
        units().close_all();
    }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> read_all(int n) {
        std::vector<std::string> r;
        std::string line;
        while (units().read_line(n, line)) r.push_back(line);
        return r;
    }
    static int open_descriptors() {
        int count = 0;
        for (auto& e : fs::directory_iterator("/proc/self/fd")) { (void)e; ++count; }
        return count;
    }

    test_support::TempFolder folder_;
    const std::string dir_ = folder_.path().string();
};

using Records = std::vector<std::string>;

// What a write does to an existing file depends on where the unit stands:
// a sequential write makes its record the last of the file (expected contents
// worked out by hand from that rule).
TEST_F(UnitsTest, WritesReplaceWhatFollowsThePosition) {
    struct Case { const char* what; int reads; bool rewind_first; const char* expected; };
    const Case cases[] = {
        {"written at once", 0, false, "X\n"},
        {"after one record read", 1, false, "1\nX\n"},
        {"after the end of file was read", 4, false, "1\n2\n3\nX\n"},
        {"after reading and rewinding", 2, true, "X\n"},
    };
    for (const Case& c : cases) {
        put("F.T", "1\n2\n3\n");
        ASSERT_EQ(units().open_file(10, "F.T", false), 0) << c.what;
        std::string line;
        for (int k = 0; k < c.reads; ++k) units().read_line(10, line);
        if (c.rewind_first) units().rewind(10);
        units().write_line(10, "X");
        units().close(10);
        EXPECT_EQ(get("F.T"), c.expected) << c.what;
    }
}

// A file that starts empty (new, or a scratch file) has nothing to cut at
// its first write, but what the unit wrote itself is cut by a write after a
// rewind (expected contents by hand from the rule above).
TEST_F(UnitsTest, FilesThatStartEmptyAreCutAfterTheirOwnRecords) {
    ASSERT_EQ(units().open_file(10, "NEW.T", false), 0);
    units().write_line(10, "a");
    units().write_line(10, "b");
    units().rewind(10);
    units().write_line(10, "c");
    units().close(10);
    EXPECT_EQ(get("NEW.T"), "c\n");

    put("EMPTY.T", "");
    ASSERT_EQ(units().open_file(10, "EMPTY.T", false), 0);
    units().write_line(10, "x");
    std::string line;
    EXPECT_FALSE(units().read_line(10, line));
    units().rewind(10);
    EXPECT_EQ(read_all(10), (Records{"x"}));
    units().write_line(10, "y");  // after reading to the end: appended
    units().rewind(10);
    units().write_line(10, "z");
    units().close(10);
    EXPECT_EQ(get("EMPTY.T"), "z\n");

    units().open_scratch(11);
    units().write_line(11, "1");
    units().write_line(11, "2");
    units().rewind(11);
    units().write_line(11, "3");
    units().rewind(11);
    EXPECT_EQ(read_all(11), (Records{"3"}));
}

// An output file opened to replace an existing one is a new file (another
// inode) rather than the old one cut at its first write; a file that a unit
// is connected to, the unit's own one included, and a symbolic link are left
// in place, and written as without replace.
TEST_F(UnitsTest, ReplacingAFileCreatesItAnew) {
    auto inode = [](const char* path) -> long long {
        struct stat st {};
        return ::stat(path, &st) == 0 ? static_cast<long long>(st.st_ino) : -1;
    };
    // A second name of the old file keeps it (and its number) alive: the
    // old file is left whole, the name OLD.T is a new file.
    put("OLD.T", "1\n2\n3\n");
    fs::create_hard_link("OLD.T", "OLD.LNK");
    ASSERT_EQ(units().open_file(10, "OLD.T", false, true), 0);
    EXPECT_NE(inode("OLD.T"), inode("OLD.LNK"));
    units().write_line(10, "X");
    // The same unit on the same file: it stays where it is.
    ASSERT_EQ(units().open_file(10, "OLD.T", false, true), 0);
    units().write_line(10, "Y");
    // Another unit on a file that unit 10 holds: not removed, so that unit
    // 10 keeps writing to the file that has the name.
    const long long held = inode("OLD.T");
    ASSERT_EQ(units().open_file(11, "OLD.T", false, true), 0);
    EXPECT_EQ(inode("OLD.T"), held);
    units().close(11);
    units().close(10);
    EXPECT_EQ(get("OLD.T"), "X\nY\n");
    EXPECT_EQ(get("OLD.LNK"), "1\n2\n3\n");

    // A symbolic link stays a link; its target takes the records.
    put("TARGET.T", "a\nb\n");
    fs::create_symlink("TARGET.T", "LINK.T");
    ASSERT_EQ(units().open_file(10, "LINK.T", false, true), 0);
    units().write_line(10, "Z");
    units().close(10);
    EXPECT_TRUE(fs::is_symlink("LINK.T"));
    EXPECT_EQ(get("TARGET.T"), "Z\n");

    // Without replace the file is the old one, cut at its first write
    // (ZEVRO and GOLVA open so): its second name sees the new records.
    put("KEEP.T", "spare\n");
    fs::create_hard_link("KEEP.T", "KEEP.LNK");
    ASSERT_EQ(units().open_file(10, "KEEP.T", false), 0);
    units().write_line(10, "k");
    units().close(10);
    EXPECT_EQ(inode("KEEP.T"), inode("KEEP.LNK"));
    EXPECT_EQ(get("KEEP.LNK"), "k\n");
}

TEST_F(UnitsTest, ExistingFileIsReadFromItsBeginningWithoutChange) {
    put("IN.T", "first\r\nsecond\n\nlast");  // CR-LF, an empty record, no final line end
    ASSERT_EQ(units().open_file(5, "IN.T", true), 0);
    EXPECT_EQ(read_all(5), (Records{"first", "second", "", "last"}));
    std::string line;
    EXPECT_FALSE(units().read_line(5, line));
    units().rewind(5);
    EXPECT_EQ(read_all(5), (Records{"first", "second", "", "last"}));
    units().close(5);
    EXPECT_EQ(get("IN.T"), "first\r\nsecond\n\nlast");
}

TEST_F(UnitsTest, ReadingAfterWritingGivesEndOfFileUntilRewound) {
    ASSERT_EQ(units().open_file(8, "P.T", false), 0);
    units().write_line(8, "a");
    units().write_line(8, "b");
    std::string line;
    EXPECT_FALSE(units().read_line(8, line));
    units().write_line(8, "c");
    units().rewind(8);
    EXPECT_EQ(read_all(8), (Records{"a", "b", "c"}));
}

TEST_F(UnitsTest, OpeningAgainOnTheSameFileKeepsItsPosition) {
    // Writing: the records of both openings accumulate, also when the second
    // opening spells the name in another case.
    ASSERT_EQ(units().open_file(10, "NERFA.ITR", false), 0);
    units().write_line(10, "series 1");
    ASSERT_EQ(units().open_file(10, "nerfa.itr", false), 0);
    units().write_line(10, "series 2");
    units().close(10);
    EXPECT_EQ(get("NERFA.ITR"), "series 1\nseries 2\n");

    // Reading: the second opening does not rewind.
    put("IN.T", "1\n2\n");
    ASSERT_EQ(units().open_file(5, "IN.T", true), 0);
    std::string line;
    ASSERT_TRUE(units().read_line(5, line));
    ASSERT_EQ(units().open_file(5, "IN.T", true), 0);
    ASSERT_TRUE(units().read_line(5, line));
    EXPECT_EQ(line, "2");
}

TEST_F(UnitsTest, OpeningOnAnotherFileClosesTheFirst) {
    ASSERT_EQ(units().open_file(8, "A.T", false), 0);
    units().write_line(8, "a");
    ASSERT_EQ(units().open_file(8, "B.T", false), 0);
    EXPECT_EQ(get("A.T"), "a\n");  // closed, hence complete, before B.T is written
    units().write_line(8, "b");
    units().close(8);
    EXPECT_EQ(get("A.T"), "a\n");
    EXPECT_EQ(get("B.T"), "b\n");
}

TEST_F(UnitsTest, ExistenceTestAndFailedOpens) {
    put("IN.T", "1\n2\n");
    ASSERT_EQ(units().open_file(5, "IN.T", true), 0);
    std::string line;
    ASSERT_TRUE(units().read_line(5, line));

    // No such file: 2, nothing created, and the unit keeps its file.
    EXPECT_EQ(units().open_file(5, "MISSING.T", true), 2);
    EXPECT_FALSE(fs::exists("MISSING.T"));
    EXPECT_EQ(units().open_file(5, "IN.T\\X.T", true), 2);  // a file where a folder should be
    ASSERT_TRUE(units().read_line(5, line));
    EXPECT_EQ(line, "2");
    EXPECT_EQ(units().open_file(5, "", true), 2);

    // A file in a folder that does not exist cannot be created: 1, no folder
    // is made, the unit is no longer connected and swallows what is written.
    EXPECT_EQ(units().open_file(5, "NOWHERE\\X.T", false), 1);
    EXPECT_FALSE(units().is_open(5));
    EXPECT_FALSE(fs::exists("NOWHERE"));
    units().write_line(5, "lost");
    EXPECT_FALSE(units().read_line(5, line));

    fs::create_directories("SUB");
    EXPECT_EQ(units().open_file(5, "SUB", false), 1);  // a folder is not a file
    EXPECT_EQ(units().open_file(5, "", false), 1);
}

TEST_F(UnitsTest, NamesAreResolvedWithoutRegardToCase) {
    fs::create_directories("Output");
    ASSERT_EQ(units().open_file(8, "OUTPUT\\X.T", false), 0);
    units().write_line(8, "x");
    units().close(8);
    EXPECT_EQ(get("Output/X.T"), "x\n");
    EXPECT_FALSE(fs::exists("OUTPUT"));

    // An existing file of another case is the one written and read.
    ASSERT_EQ(units().open_file(8, "output\\x.t", false), 0);
    units().write_line(8, "y");
    units().close(8);
    EXPECT_EQ(get("Output/X.T"), "y\n");
    EXPECT_FALSE(fs::exists("Output/x.t"));
    ASSERT_EQ(units().open_file(5, "OUTPUT/x.T", true), 0);
    EXPECT_EQ(read_all(5), (Records{"y"}));
}

// Files created one after the other in folders whose listings the lookups
// keep: each is found at once in any case, also under another spelling of
// its folder, and a new file of another case is never made beside it.
TEST_F(UnitsTest, CreatedFilesAreFoundByTheirNextLookup) {
    fs::create_directories("Graph/Spectra");
    for (int k = 0; k < 12; ++k) {
        const std::string name = "spec" + std::to_string(k) + ".t3";
        ASSERT_EQ(units().open_file(9, "graph\\spectra\\" + name, false), 0);
        units().write_line(9, "first " + std::to_string(k));
        units().close(9);
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string spelling = (k % 2 == 0 ? "GRAPH\\SPECTRA\\" : ".\\Graph\\SPECTRA\\") + upper;
        ASSERT_EQ(units().open_file(9, spelling, true), 0) << spelling;
        EXPECT_EQ(read_all(9), (Records{"first " + std::to_string(k)})) << spelling;
        units().close(9);
    }
    int count = 0;
    for (auto& e : fs::directory_iterator("Graph/Spectra")) { (void)e; ++count; }
    EXPECT_EQ(count, 12);
}

TEST_F(UnitsTest, ScratchFileIsReadableAfterRewindAndVanishesOnClose) {
    const int before = open_descriptors();
    units().open_scratch(32);
    EXPECT_EQ(units().unit(32).kind(), common::Unit::Kind::scratch);
    EXPECT_EQ(open_descriptors(), before + 1);
    units().write_line(32, "&INPUT");
    units().write_line(32, "/");
    units().rewind(32);
    EXPECT_EQ(read_all(32), (Records{"&INPUT", "/"}));
    units().close(32);
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_TRUE(fs::is_empty("."));  // it never had a name in the working folder

    units().open_scratch(32);  // a new scratch file starts empty
    std::string line;
    EXPECT_FALSE(units().read_line(32, line));
}

TEST_F(UnitsTest, ConsoleSinkAndUnconnectedUnits) {
    units().open_console(6);
    testing::internal::CaptureStdout();
    units().write_line(6, " PROCESSING");
    units().unit(6).write_line("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " PROCESSING\n\n");

    std::string line;
    units().open_sink(12);
    EXPECT_TRUE(units().is_open(12));
    units().write_line(12, "dropped");
    EXPECT_FALSE(units().read_line(12, line));

    EXPECT_FALSE(units().is_open(40));
    common::LineWriter& w = units().unit(40);
    w.write_line("dropped");
    EXPECT_FALSE(units().unit(40).next_line(line));
    units().close(40);  // closing an unconnected unit does nothing
    EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(UnitsTest, CloseAllKeepsFilesAndDisconnectsEveryUnit) {
    ASSERT_EQ(units().open_file(3, "TABLE.ZVR", false), 0);
    ASSERT_EQ(units().open_file(7, "LIST.ZVR", false), 0);
    units().open_scratch(44);
    units().write_line(3, "row");
    units().write_line(7, "listing");
    units().close_all();
    for (int n : {3, 7, 44}) EXPECT_FALSE(units().is_open(n)) << n;
    EXPECT_EQ(get("TABLE.ZVR"), "row\n");
    EXPECT_EQ(get("LIST.ZVR"), "listing\n");
}

}  // namespace
