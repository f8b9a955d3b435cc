// Resolution of the programs' file names against what exists on the host.
#include "common/path.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"
#include <unistd.h>

#include <climits>
#include <cstdio>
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

// A folder that holds many entries before the run, and files the run
// creates in it one after the other (reported through note_created, as the
// unit table does): each lookup finds the existing entry or the created file
// in any case, keeps the rules of the small folders (exact name first, else
// the first in byte order) and reports a file created twice as one.
TEST_F(PathTest, AFolderOfManyEntriesAndFilesCreatedDuringTheRun) {
    fs::create_directories("Output");
    char name[32];
    for (int k = 0; k < 5000; ++k) {
        std::snprintf(name, sizeof name, "Output/u%05d.dat", k);
        touch(name);
    }
    touch("Output/Twin.t");
    touch("Output/twin.T");
    fs::create_directories("Output/Sub");
    touch("Output/sub");  // a file whose name equals the folder's but for case
    EXPECT_EQ(common::resolve_path("OUTPUT\\U01234.DAT"), "Output/u01234.dat");
    EXPECT_EQ(common::resolve_path("output\\u04999.Dat"), "Output/u04999.dat");
    EXPECT_EQ(common::resolve_path("OUTPUT\\U05000.DAT"), "Output/U05000.DAT");  // no such file
    EXPECT_EQ(common::resolve_path("OUTPUT\\twin.T"), "Output/twin.T");          // exact
    EXPECT_EQ(common::resolve_path("OUTPUT\\TWIN.T"), "Output/Twin.t");          // 'T' < 't'
    EXPECT_EQ(common::resolve_path("OUTPUT\\SUB"), "Output/Sub");                // 'S' < 's'
    EXPECT_EQ(common::resolve_path("OUTPUT\\sub"), "Output/sub");                // exact, a file
    EXPECT_EQ(common::resolve_path("OUTPUT\\sub\\A.T"), "Output/Sub/A.T");       // inside, the folder

    for (int k = 0; k < 1000; ++k) {
        std::snprintf(name, sizeof name, "OUTPUT\\B%07d.ZVR", k);
        const std::string path = common::resolve_path(name);
        std::snprintf(name, sizeof name, "Output/B%07d.ZVR", k);
        ASSERT_EQ(path, name);
        touch(path);
        common::note_created(path);
        if (k % 100 == 0) common::note_created(path);  // reported twice
        std::snprintf(name, sizeof name, "output\\b%07d.zvr", k);
        ASSERT_EQ(common::resolve_path(name), path);
    }
    std::snprintf(name, sizeof name, "Output\\b%07d.Zvr", 0);
    EXPECT_EQ(common::resolve_path(name), "Output/B0000000.ZVR");
    EXPECT_EQ(common::resolve_path("OUTPUT\\U00000.DAT"), "Output/u00000.dat");

    // A file created by the run beside one that differs from it only in case
    // (the program wrote the name exactly): both are entries, and a third
    // spelling still takes the first in byte order.
    touch("Output/b0000001.zvr");
    common::note_created("Output/b0000001.zvr");
    EXPECT_EQ(common::resolve_path("OUTPUT\\b0000001.zvr"), "Output/b0000001.zvr");
    EXPECT_EQ(common::resolve_path("OUTPUT\\B0000001.zvr"), "Output/B0000001.ZVR");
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
