// The index of a folder's entries by their names folded to lower case.
#include "common/path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using common::FolderIndex;
using Kind = FolderIndex::Kind;
using Matches = std::vector<std::pair<std::string, Kind>>;

// The entries that match `want`, sorted so that the order of the table does
// not matter.
Matches matches(const FolderIndex& index, const std::string& want) {
    Matches m;
    index.for_each_match(want, [&](std::string_view name, Kind kind) { m.emplace_back(std::string(name), kind); });
    std::sort(m.begin(), m.end());
    return m;
}

// Which entries are the same name but for case follows from the folding of
// ASCII letters alone, worked out by hand for each pair below.
TEST(FolderIndexTest, FindsEveryEntryOfTheNameInAnyCase) {
    FolderIndex index;
    EXPECT_TRUE(index.add("List.ZVR", Kind::file));
    EXPECT_TRUE(index.add("list.zvr", Kind::file));
    EXPECT_TRUE(index.add("LIST", Kind::folder));
    EXPECT_TRUE(index.add("a[1]", Kind::unknown));
    EXPECT_TRUE(index.add("\xc3\x89t\xc3\xa9", Kind::file));  // "Été" in UTF-8
    EXPECT_EQ(index.size(), 5u);

    EXPECT_EQ(matches(index, "LIST.ZVR"), (Matches{{"List.ZVR", Kind::file}, {"list.zvr", Kind::file}}));
    EXPECT_EQ(matches(index, "list"), (Matches{{"LIST", Kind::folder}}));
    EXPECT_EQ(matches(index, "A[1]"), (Matches{{"a[1]", Kind::unknown}}));
    // '[' and '{' differ by the case bit of letters but are not letters.
    EXPECT_EQ(matches(index, "a{1}"), Matches{});
    // Only ASCII letters fold: the two-byte letters must match as written.
    EXPECT_EQ(matches(index, "\xc3\x89T\xc3\xa9"), (Matches{{"\xc3\x89t\xc3\xa9", Kind::file}}));
    EXPECT_EQ(matches(index, "\xc3\xa9t\xc3\xa9"), Matches{});
    // A prefix, a longer name and the empty name are other names.
    EXPECT_EQ(matches(index, "LIST.ZV"), Matches{});
    EXPECT_EQ(matches(index, "LIST.ZVRX"), Matches{});
    EXPECT_EQ(matches(index, ""), Matches{});
}

// A name added twice is one entry (the kind first given stays); a name that
// differs only in case is another entry; a name with a '\0' is refused.
// clear() empties the index.
TEST(FolderIndexTest, ANameAddedTwiceIsOneEntry) {
    FolderIndex index;
    EXPECT_EQ(matches(index, "X.T"), Matches{});  // an empty index finds nothing
    EXPECT_TRUE(index.add("X.T", Kind::file));
    EXPECT_FALSE(index.add("X.T", Kind::folder));
    EXPECT_TRUE(index.add("x.t", Kind::file));
    EXPECT_FALSE(index.add("x.t", Kind::file));
    EXPECT_FALSE(index.add(std::string_view("x.t\0y", 5), Kind::file));  // no host name holds a '\0'
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(matches(index, "X.t"), (Matches{{"X.T", Kind::file}, {"x.t", Kind::file}}));

    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(matches(index, "X.T"), Matches{});
    EXPECT_TRUE(index.add("X.T", Kind::folder));
    EXPECT_EQ(matches(index, "x.t"), (Matches{{"X.T", Kind::folder}}));
}

// 50,000 entries: the table grows a dozen times over; every entry stays
// reachable under its own name and no other, and the names that differ only
// in case (every 1,000th name is also added in lower case) stay apart.
TEST(FolderIndexTest, AFolderOfManyEntries) {
    FolderIndex index;
    char name[32];
    for (int k = 0; k < 50000; ++k) {
        std::snprintf(name, sizeof name, "B%07d.ZVR", k);
        ASSERT_TRUE(index.add(name, k % 3 == 0 ? Kind::folder : Kind::file));
        if (k % 1000 == 0) {
            std::snprintf(name, sizeof name, "b%07d.zvr", k);
            ASSERT_TRUE(index.add(name, Kind::file));
        }
    }
    EXPECT_EQ(index.size(), 50050u);
    std::size_t found = 0;
    for (int k = 0; k < 50000; ++k) {
        std::snprintf(name, sizeof name, "b%07d.Zvr", k);
        const Matches m = matches(index, name);
        found += m.size();
        std::snprintf(name, sizeof name, "B%07d.ZVR", k);
        ASSERT_FALSE(m.empty()) << name;
        EXPECT_EQ(m.front().first, name);
        EXPECT_EQ(m.front().second, k % 3 == 0 ? Kind::folder : Kind::file) << name;
        if (k % 1000 == 0) {
            ASSERT_EQ(m.size(), 2u) << name;
            std::snprintf(name, sizeof name, "b%07d.zvr", k);
            EXPECT_EQ(m.back().first, name);
        } else {
            EXPECT_EQ(m.size(), 1u) << name;
        }
        EXPECT_FALSE(index.add(m.front().first, Kind::file));
    }
    EXPECT_EQ(found, 50050u);
    EXPECT_EQ(index.size(), 50050u);
    EXPECT_EQ(matches(index, "B0050000.ZVR"), Matches{});
}

}  // namespace
