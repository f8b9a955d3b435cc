// One SERIE.KUV in which a bad block of every kind stands between two good
// series: every good series is dated as it is alone, every refused block is
// named on the console, and no file of the run holds a NaN or an infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/kuv_turn_record.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using mikuv_test::KuvSeries;
using mikuv_test::turn_record;

const double kPi = 3.141592653589793;

KuvSeries good_series(const std::string& name) {
    KuvSeries s;
    s.name = name;
    s.values = mikuv_test::values_of(240, [](int t) { return 100.0 + 10.0 * std::sin(2 * kPi * t / 48.0); });
    return s;
}

// The bad blocks, each with the console line it must give (empty: a block
// that is read and treated but gets no dating).
struct BadBlock {
    std::string text;
    std::string console;
};

std::vector<BadBlock> bad_blocks() {
    std::vector<BadBlock> out;
    auto refused = [&](const char* name, int period, int deviation, int tpinput, int detrending, int printopt,
                       const std::string& why) {
        KuvSeries s = good_series(name);
        s.period = period;
        s.deviation = deviation;
        s.tpinput = tpinput;
        s.detrending = detrending;
        s.printopt = printopt;
        out.push_back({s.text(), why + " : SERIES " + name + " SKIPPED"});
    };
    refused("TPIN", 1, 1, 0, 1, 1, " If turning points input manually then detrending value must be 0");
    refused("PRINT7", 1, 1, 1, 1, 7, " Invalid print option 7");
    refused("PERIOD3", 3, 1, 1, 1, 1, " Invalid period value 3");
    refused("DEVIAT2", 1, 2, 1, 1, 1, " Invalid deviation from trend value 2");
    KuvSeries one_year = good_series("ONEYEAR");
    one_year.values.resize(12);
    out.push_back({one_year.text(), " Insufficient data : SERIES ONEYEAR SKIPPED"});

    // Broken blocks: an option code that is not a digit, fewer year records
    // than the option card counts, and year records of six periods without
    // option card and title (as GOLVA wrote them for such a series).
    std::string card = good_series("NOCARD").text();
    card[16] = '?';
    out.push_back({card, "NOT AN OPTION CARD"});
    KuvSeries fewer = good_series("FEWER");
    fewer.nyears = 24;
    out.push_back({fewer.text(), " ONLY 20 OF ITS 24 YEAR RECORDS : SERIES FEWER SKIPPED"});
    std::string six;
    for (int y = 0; y < 8; ++y) six += " " + std::to_string(1980 + y) + std::string(6, ' ') + "100.000" + "\n";
    out.push_back({six, "NOT AN OPTION CARD"});
    std::string unreadable = good_series("UNREAD").text();
    unreadable.replace(unreadable.find("101.305262"), 4, "1#1.");
    out.push_back({unreadable, "READ ERROR IN SERIE.KUV, RECORD"});

    // Values of about 1e29 (quarterly), as a series given in units of 1e-30:
    // single precision carries them through the scaling (treated, too short
    // to be dated); at 1e35 SCALE times the values would overflow.
    KuvSeries huge;
    huge.name = "HUGE";
    huge.period = 2;
    huge.printopt = 3;
    huge.values = mikuv_test::values_of(36, [](int t) { return 1e29 * (7.0 + std::sin(t) + 0.3 * t); });
    huge.value_format = "%15.6e";
    out.push_back({huge.text(), ""});
    huge.name = "HUGER";
    for (double& v : huge.values) v *= 1e6;
    out.push_back({huge.text(), " OUTSIDE THE ALLOWED MAGNITUDES 1.00001E-33 TO 5.83337E+33 : SERIES HUGER SKIPPED"});

    // Input turning points at dates that do not exist, or outside the
    // series (240 months from 1970), and a list that ends too soon.
    auto turns = [&](const char* name, int period, const std::string& record, const std::string& why) {
        KuvSeries s = good_series(name);
        s.period = period;
        if (period == 2) s.values.resize(80);
        s.tpinput = 0;
        s.detrending = 0;
        s.turn_records = record;
        out.push_back({s.text(), why + " : SERIES " + name + " SKIPPED"});
    };
    turns("MONTH13", 1, turn_record({{12, 71}, {13, 73}, {12, 75}, {12, 77}}),
          " INPUT TURNING POINT 2 (13 73): MONTH 13 OUTSIDE 1 TO 12");
    turns("QUARTER5", 2, turn_record({{4, 71}, {4, 73}, {5, 75}, {4, 77}}),
          " INPUT TURNING POINT 3 (5 75): QUARTER 5 OUTSIDE 1 TO 4");
    turns("MONTH0", 1, turn_record({{12, 71}, {0, 73}, {12, 75}, {12, 77}}),
          " INPUT TURNING POINT 2 (0 73): MONTH 0 OUTSIDE 1 TO 12");
    turns("MONTH99", 1, turn_record({{12, 71}, {99, 73}, {12, 75}, {12, 77}}),
          " INPUT TURNING POINT 2 (99 73): MONTH 99 OUTSIDE 1 TO 12");
    turns("YEAR92", 1, turn_record({{12, 71}, {12, 73}, {12, 75}, {12, 92}}),
          " INPUT TURNING POINT 4 (12 92) OUTSIDE THE SERIES");
    turns("THREE", 1, turn_record({{12, 71}, {12, 73}, {12, 75}}),
          " ONLY 3 INPUT TURNING POINTS (THE LIST ENDS WITH A PERIOD OF 0). NO FINAL TREND");

    // A flat quarterly series with its turning points given: dated against
    // its first trend, its deviation is 0 throughout.
    KuvSeries flat;
    flat.name = "FLAT";
    flat.period = 2;
    flat.tpinput = 0;
    flat.detrending = 0;
    flat.printopt = 3;
    flat.first_year = 1960;
    flat.values.assign(27 * 4, 1.0);
    flat.value_format = "%15.5f";
    flat.turn_records = "TPIN 163 366 268 370 471 173 275 279 381 482 186" + std::string(26, ' ') + "\n";
    out.push_back({flat.text(), ""});

    // One value far from the others in series that are dated: a value of
    // 1e-6, 1e-13 or 1e-40 in the 13th month makes percent changes of 1e10
    // and more (beyond single precision at 1e-40), a value of 1e21 or 1e30
    // a spike far above the rest (1e21 also far above the first trend).
    // Their listings write every number in full.
    auto lone = [&](const char* name, double value, int detrending, int deviation) {
        KuvSeries s = good_series(name);
        s.values[12] = value;
        s.detrending = detrending;
        s.deviation = deviation;
        s.printopt = 3;
        s.value_format = "%15.7e";
        out.push_back({s.text(), ""});
    };
    lone("TINY6", 1e-6, 1, 1);
    lone("TINY13", 1e-13, 0, 0);
    lone("TINY40", 1e-40, 1, 0);
    lone("SPIKE21", 1e21, 0, 1);
    lone("SPIKE30", 1e30, 1, 0);
    return out;
}

TEST(MikuvBadBlocks, EveryGoodSeriesIsDatedAroundABlockOfEveryKind) {
    const auto bad = bad_blocks();
    std::string text = good_series("GOOD0").text();
    for (std::size_t i = 0; i < bad.size(); ++i)
        text += bad[i].text + good_series("GOOD" + std::to_string(i + 1)).text();
    test_support::TempFolder dir;
    const auto r = mikuv_test::run_mikuv(dir, text);
    EXPECT_EQ(r.status, 0);

    // The console: " KUV ", then one line for each refused block, in order.
    auto lines = test_support::lines_of(r.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " KUV ");
    std::vector<std::string> expected;
    for (const BadBlock& b : bad)
        if (!b.console.empty()) expected.push_back(b.console);
    ASSERT_EQ(lines.size(), expected.size() + 1) << r.output;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(lines[i + 1].find(expected[i]), std::string::npos) << lines[i + 1] << " | " << expected[i];

    for (std::size_t i = 0; i <= bad.size(); ++i) {
        const std::string name = "GOOD" + std::to_string(i);
        EXPECT_FALSE(dir.read("FDESC/" + name + ".FEK").empty()) << name;
        EXPECT_EQ(dir.read("FDESC/" + name + ".FEK"), dir.read("FDESC/GOOD0.FEK")) << name;
        EXPECT_EQ(dir.read("OUTKUV/" + name + ".DAT"), dir.read("OUTKUV/GOOD0.DAT")) << name;
    }
    EXPECT_NE(dir.read("OUTKUV/FLAT.TXT").find("MEAN OF RATIOS TO SPENCER CURVE= NOT DEFINED"), std::string::npos);

    // No number field of asterisks in the files of the series with one value
    // far from the others (their listings hold no other asterisks than the
    // marks " ___ *", " __ *", " _ *" and "* C IS TREND-ADJUSTED.").
    for (const char* name : {"TINY6", "TINY13", "TINY40", "SPIKE21", "SPIKE30"}) {
        SCOPED_TRACE(name);
        // The spike of 1e21 pulls the first trend so far that the deviation
        // from it has no final turns; the others are dated.
        if (std::string(name) != "SPIKE21")
            EXPECT_FALSE(dir.read("FDESC/" + std::string(name) + ".FEK").empty()) << "final turns";
        EXPECT_FALSE(dir.read("OUTKUV/" + std::string(name) + ".TXT").empty());
        EXPECT_EQ(dir.read("OUTKUV/" + std::string(name) + ".DAT").find('*'), std::string::npos);
        for (const std::string& line : mikuv_test::file_lines(dir, "OUTKUV/" + std::string(name) + ".TXT"))
            EXPECT_EQ(line.find("**"), std::string::npos) << line;
    }

    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file() || entry.path().filename() == "SERIE.KUV") continue;
        const std::string content = dir.read(fs::relative(entry.path(), dir.path()).string());
        for (const char* word : {"NaN", "nan", "Inf", "inf"})
            EXPECT_EQ(content.find(word), std::string::npos) << entry.path() << ": " << word;
    }
}

}  // namespace
