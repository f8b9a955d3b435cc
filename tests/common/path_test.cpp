// Resolution of the programs' file names against what exists on the host.
#include "common/path.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh folder under /tmp and removes it afterwards.
class PathTest : public ::testing::Test {
protected:
    static void touch(const std::string& p) { std::ofstream(p) << "x\n"; }

    test_support::TempFolder folder_;
    const std::string dir_ = folder_.path().string();
};

TEST_F(PathTest, ComponentsMatchWithoutRegardToCase) {
    fs::create_directories("Output");
    fs::create_directories("Graph/Series");
    touch("Output/List.zvr");
    touch("data.TXT");
    fs::create_directories("MIX");
    fs::create_directories("mix");
    touch("notes");                // a file whose name equals a folder's but for case
    fs::create_directories("NOTES");

    // Expected host paths follow from the entries created above: an exact
    // match where there is one, else the entry that differs only in case; a
    // component with no match and everything after it stay as written.
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"OUTPUT\\LIST.ZVR", "Output/List.zvr"},        // folder and file by case
        {"output/list.zvr", "Output/List.zvr"},         // '/' separates too
        {"OUTPUT\\\\LIST.ZVR", "Output/List.zvr"},      // doubled separator
        {"OUTPUT\\NEW.T", "Output/NEW.T"},              // new file in an existing folder
        {"GRAPH\\SERIES\\RESIDT.T", "Graph/Series/RESIDT.T"},
        {"NOWHERE\\SUB\\X.T", "NOWHERE/SUB/X.T"},       // missing folder: kept as written
        {"DATA.txt", "data.TXT"},
        {"MIX\\a", "MIX/a"},                            // exact match preferred
        {"mix\\a", "mix/a"},
        {"Mix\\a", "MIX/a"},                            // two candidates: first in byte order
        {"notes\\x", "NOTES/x"},                        // inside the name only a folder serves
        {".\\OUTPUT\\LIST.ZVR", "./Output/List.zvr"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(common::resolve_path(c.name), c.expected) << c.name;
}

TEST_F(PathTest, NameFromTheRootAndNoFolderCreated) {
    fs::create_directories("Output");
    touch("Output/List.zvr");
    std::string win = dir_;
    for (char& ch : win)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(common::resolve_path(win + "\\OUTPUT\\LIST.ZVR"), dir_ + "/Output/List.zvr");

    EXPECT_EQ(common::resolve_path("NEWDIR\\X.T"), "NEWDIR/X.T");
    EXPECT_FALSE(fs::exists("NEWDIR"));
    EXPECT_FALSE(fs::exists("NEWDIR/X.T"));
}

// Each folder's listing is read once and kept; changes made between two
// lookups, by the program or by anyone else, must still be seen.
TEST_F(PathTest, LookupsSeeChangesMadeBetweenThem) {
    fs::create_directories("Output");
    touch("Output/First.t");
    EXPECT_EQ(common::resolve_path("OUTPUT\\LATE.T"), "Output/LATE.T");  // the listing is read

    touch("Output/Late.t");  // created by other means after the reading
    EXPECT_EQ(common::resolve_path("OUTPUT\\LATE.T"), "Output/Late.t");
    EXPECT_EQ(common::resolve_path("output\\first.T"), "Output/First.t");

    fs::remove("Output/Late.t");
    EXPECT_EQ(common::resolve_path("OUTPUT\\LATE.T"), "Output/LATE.T");

    // A folder replaced by another of the same name: the new one's entries.
    fs::remove_all("Output");
    fs::create_directories("Output");
    touch("Output/Second.t");
    EXPECT_EQ(common::resolve_path("OUTPUT\\FIRST.T"), "Output/FIRST.T");
    EXPECT_EQ(common::resolve_path("OUTPUT\\SECOND.T"), "Output/Second.t");

    // A folder of the name that was found as written and then renamed to
    // another case: the name leads to it under its new name.
    fs::create_directories("Graph/Sub");
    EXPECT_EQ(common::resolve_path("Graph\\SUB\\A.T"), "Graph/Sub/A.T");
    fs::rename("Graph", "gRAPH");
    EXPECT_EQ(common::resolve_path("Graph\\SUB\\A.T"), "gRAPH/Sub/A.T");
    fs::create_directories("Graph/sub");  // now one of exactly that name again
    EXPECT_EQ(common::resolve_path("Graph\\SUB\\A.T"), "Graph/sub/A.T");

    // Another spelling of the same folder sees what was created under the first.
    EXPECT_EQ(common::resolve_path(".\\OUTPUT\\THIRD.T"), "./Output/THIRD.T");
    touch("Output/Third.t");
    EXPECT_EQ(common::resolve_path(".\\OUTPUT\\THIRD.T"), "./Output/Third.t");
}

// The working folder is looked up afresh when it changes: two folders with
// the same relative names are not confused.
TEST_F(PathTest, AnotherWorkingFolderIsNotConfusedWithTheFirst) {
    touch("Alpha.t");
    EXPECT_EQ(common::resolve_path("ALPHA.T"), "Alpha.t");
    {
        test_support::TempFolder other;  // becomes the working folder
        touch("alpha.T");
        EXPECT_EQ(common::resolve_path("ALPHA.T"), "alpha.T");
        EXPECT_EQ(common::resolve_path("BETA.T"), "BETA.T");
    }
    EXPECT_EQ(common::resolve_path("ALPHA.T"), "Alpha.t");
}

}  // namespace
