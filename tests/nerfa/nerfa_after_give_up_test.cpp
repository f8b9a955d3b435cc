// After every kind of give-up or refusal that ends only its series, the next
// good series is treated as if it stood alone: its listing and every file the
// run writes for it are byte for byte those of a run of that series alone
// (the run stamp is fixed in both runs and the title is the same, so nothing
// is masked). The lists of series files (GRAPH.LST) of the run name the
// damaged series as well: their records of the good series are compared.
//
// The good series: AirPassengers under the airline model, read directly, or
// handed over by ZEVRO with neutral effect rows, or (ITER=2) read under the
// block of the damaged series before it. Among the kinds is a fault of the
// past: a damaged effect row of a ZEVRO series whose fault was left behind
// gave up the next series, one read directly, with the previous reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"
#include "tests/nerfa/support/series_text.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using nerfa_test::SeriesText;
using test_support::lines_of;
namespace fs = std::filesystem;

// Every file a run wrote, by its path in the working folder, with its text.
std::map<std::string, std::string> run_files(const std::string& input, std::string& console) {
    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", input);
    const auto r = nerfa_test::run_nerfa({});
    console = r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), dir.path()).generic_string();
        if (rel != "serie") files[rel] = dir.read(rel);
    }
    return files;
}

// The records of a GRAPH.LST that name files of the series whose file
// names begin with stem.
std::vector<std::string> entries_of(const std::string& text, const std::string& stem) {
    std::vector<std::string> out;
    for (const std::string& l : lines_of(text))
        if (l.compare(0, stem.size(), stem) == 0) out.push_back(l);
    return out;
}

SeriesText airline(const std::string& title, const std::string& keys = "") {
    return {title, nerfa_test::airline_values(), "ITER=3" + (keys.empty() ? "" : ", " + keys)};
}

SeriesText short_series(const std::string& title, const std::string& keys = "") {
    return {title, nerfa_test::airline_24(), "ITER=3, MQ=12, D=1, BD=0, BQ=0" + (keys.empty() ? "" : ", " + keys)};
}

// A series handed over by ZEVRO (ZEVRO=1) with neutral effect rows, one of
// whose values may then be damaged.
SeriesText handed_over(SeriesText s) {
    s.keys += ", ZEVRO=1";
    s.rows = nerfa_test::neutral_effect_rows(s.values, 12);
    return s;
}

struct Kind {
    const char* what;
    std::string bad;  // the text of the damaged series
    std::string reason;  // its console line
    enum Next { direct, zevro, iter2 } next = direct;
};

TEST(NerfaAfterGiveUp, TheNextSeriesIsTreatedAsIfItStoodAlone) {
    const std::string mag = " OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)";
    auto text = [](const SeriesText& s) { return nerfa_test::series_text(s); };
    auto values = [](std::vector<double> x, int k, double v) {
        x[k - 1] = v;
        return x;
    };
    SeriesText bad_row = handed_over(short_series("BAD"));
    bad_row.rows[19] = "170 1.0 1e300 1.0 1.0";  // row 20, third value
    SeriesText year_z = handed_over(short_series("BAD"));
    year_z.start = "10000 1";
    SeriesText period_z = handed_over(short_series("BAD"));
    period_z.start = "1990 13";
    SeriesText long_z = handed_over(short_series("BAD"));
    for (int i = 24; i < 601; ++i) long_z.values.push_back(nerfa_test::airline_values()[i % 144]);
    long_z.rows = nerfa_test::neutral_effect_rows(long_z.values, 12);
    SeriesText short_count = short_series("BAD");
    short_count.count = "30";
    SeriesText too_long = short_series("BAD");
    for (int i = 24; i < 601; ++i) too_long.values.push_back(nerfa_test::airline_values()[i % 144]);
    SeriesText year = short_series("BAD");
    year.start = "10000 1";
    SeriesText period = short_series("BAD");
    period.start = "1990 13";
    SeriesText constant = short_series("BAD");
    constant.values.assign(24, 100.0);
    SeriesText twelve = short_series("BAD");
    twelve.values.resize(12);
    SeriesText huge = short_series("BAD");
    huge.values = values(huge.values, 6, 1e300);
    SeriesText huge_iter2 = huge;
    huge_iter2.keys = "ITER=2";
    // The 11th value (104) as a text that is not a number; the block in
    // either notation. Records counted by hand: the title is record 1, the
    // count line 2, the first twelve values 3; the effect rows start after
    // the second record of values and the block, at record 6.
    auto not_a_number = [](std::string t, const std::string& token) {
        const auto at = t.find(" 119 104 118");
        t.replace(at, 12, " 119 " + token + " 118");
        return t;
    };
    auto ampersand = [](std::string t) {
        t.replace(t.find(" $INPUT "), 8, " &INPUT ");
        t.replace(t.find(" $\n"), 3, " /\n");
        return t;
    };
    // NaN and Infinity are not echoed: no listing holds them.
    auto nan_reason = [](const std::string& token) {
        return "OBSERVATION 11 IS NOT A " + (token == "NaN" || token == "Infinity" ? "FINITE NUMBER" : "NUMBER: " + token) +
               " (RECORD 3 OF THE INPUT FILE)";
    };
    SeriesText bad_effect = handed_over(short_series("BAD"));
    bad_effect.rows[10] = "104 1.0 ABC 1.0 1.0";  // row 11, third value, record 16
    SeriesText slash_effect = handed_over(short_series("BAD"));
    slash_effect.rows[10] = "104 1.0 / 1.0 1.0";
    SeriesText year_bad_row = year_z;
    year_bad_row.rows[10] = "104 1.0 ABC 1.0 1.0";
    SeriesText iter2 = short_series("BAD");
    iter2.keys = "ITER=2";

    const std::vector<Kind> kinds = {
        {"key range", text(short_series("BAD", "LAM=2")), "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1"},
        {"magnitude of a real key", text(short_series("BAD", "SEK=1E71")), "SEK = 1E+71" + mag},
        {"magnitude of a value", text(huge), "OBSERVATION 6 = 1E+300" + mag},
        {"value not given",
         "BAD\n 24 1990 1\n112 118 132 129 121 135 148 148 136 119 104 118\n115 126 141 /\n $INPUT ITER=3 $\n",
         "OBSERVATION 16 IS NOT GIVEN IN THE LIST OF VALUES"},
        {"TYPE", text(short_series("BAD", "TYPE=2")), "TYPE SHOULD BE EITHER 0 OR 1"},
        {"MQ 0 read directly", text(short_series("BAD", "MQ=0")), "MQ OUT OF RANGE"},
        {"MQ 100", text(short_series("BAD", "MQ=100")), "MQ = 100 OUTSIDE THE ALLOWED RANGE 1 TO 99"},
        {"start year", text(year), "THE STARTING YEAR IS NOT BETWEEN 0 AND 9999"},
        {"start period", text(period), "THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ"},
        {"negative order", text(short_series("BAD", "Q=-1")), "NEGATIVE ORDER IN THE MODEL"},
        {"IMEAN", text(short_series("BAD", "IMEAN=2")), "IMEAN SHOULD BE 0 OR 1"},
        {"XL 0", text(short_series("BAD", "XL=0")), "XL = 0 SHOULD BE ABOVE 0"},
        {"XL above 1", text(short_series("BAD", "XL=1.001")), "XL = 1.001 SHOULD BE AT MOST 1"},
        {"XL negative", text(short_series("BAD", "XL=-0.5")), "STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER"},
        {"order", text(short_series("BAD", "P=4")), "P GREATER THAN  3"},
        {"model size", text(short_series("BAD", "MQ=23")), "MODEL TOO LARGE FOR MQ= 23"},
        {"length", text(twelve), "NOT ENOUGHT OBSERVATIONS"},
        {"M below MQ", text(short_series("BAD", "M=11")),
         "NOT ENOUGHT OBSERVATIONS: M=11 IS SMALLER THAN MQ=12: TOO FEW AUTOCORRELATIONS"},
        {"too many values", text(too_long), "THE VARIABLE HAS TOO MANY OBSERVATIONS"},
        {"count above the values", text(short_count),
         "UNCORRECT NUMBER OF OBSERVATIONS: THE VALUES END BEFORE THE COUNT"},
        {"zero variance", text(constant), "THE DIFFERENCED SERIES HAS ZERO VARIANCE"},
        {"given model explosive", text(short_series("BAD", "INIT=2, P=1, PHI=-1.5, TH=-0.4")),
         "THE GIVEN MODEL IS EXPLOSIVE: PHI"},
        // Given up while the listing goes to the scratch file of the trial
        // models (RSA=1): the next listing is written to its own file again.
        {"given model explosive in a trial", text(short_series("BAD", "RSA=1, INIT=2, P=1, PHI=-1.5, TH=-0.4")),
         "THE GIVEN MODEL IS EXPLOSIVE: PHI"},
        {"search bounds in a trial", text(short_series("BAD", "RSA=1, XL=-0.5")),
         "STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER"},
        {"noise model", text(short_series("BAD", "P=0, Q=0, D=0")),
         "NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL"},
        {"BP 2", text(airline("BAD", "BP=2")), "BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED"},
        {"positive BPHI", text(airline("BAD", "BP=1")), "BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED"},
        {"component estimation too large", text(short_series("BAD", "MQ=13, Q=1, BQ=2")),
         "THE MODEL IS TOO LARGE FOR THE COMPONENT ESTIMATION"},
        {"irregular spectrum negative", text(airline("BAD", "MQ=13, Q=1, BQ=2")),
         "DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"},
        // The fault of the past: the effect-row fault, then a series read directly.
        {"effect row, next read directly", text(bad_row),
         "EFFECT ROW 20 VALUE 3 = 1E+300" + mag},
        {"effect row, next handed over", text(bad_row), "EFFECT ROW 20 VALUE 3 = 1E+300" + mag, Kind::zevro},
        // Given up at the set-up before the effect rows are read: they are read past.
        {"start year with effect rows", text(year_z), "THE STARTING YEAR IS NOT BETWEEN 0 AND 9999"},
        {"negative order with effect rows", text(handed_over(short_series("BAD", "BQ=-1"))),
         "NEGATIVE ORDER IN THE MODEL", Kind::zevro},
        {"start period with effect rows", text(period_z), "THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ"},
        {"too many values with effect rows", text(long_z), "THE VARIABLE HAS TOO MANY OBSERVATIONS", Kind::zevro},
        {"key range with effect rows", text(handed_over(short_series("BAD", "LAM=2"))),
         "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1", Kind::zevro},
        // ITER=2: the next series is read under the block of the damaged one.
        {"value under ITER 2", text(huge_iter2), "OBSERVATION 6 = 1E+300" + mag, Kind::iter2},
        // Values that are not numbers before the block of the series.
        {"value not a number", not_a_number(text(short_series("BAD")), "ABC"), nan_reason("ABC")},
        {"value NaN", not_a_number(text(short_series("BAD")), "NaN"), nan_reason("NaN")},
        {"value Infinity", not_a_number(text(short_series("BAD")), "Infinity"), nan_reason("Infinity")},
        {"value 1.2.3, block with &", ampersand(not_a_number(text(short_series("BAD")), "1.2.3")),
         nan_reason("1.2.3")},
        {"count above the values, block with &", ampersand(text(short_count)),
         "UNCORRECT NUMBER OF OBSERVATIONS: THE VALUES END BEFORE THE COUNT"},
        {"value not a number with effect rows", not_a_number(text(handed_over(short_series("BAD"))), "ABC"),
         nan_reason("ABC"), Kind::zevro},
        {"value not a number under ITER 2", not_a_number(text(iter2), "ABC"), nan_reason("ABC"), Kind::iter2},
        // An effect row that is not a number: the rows are read past.
        {"effect row not a number, next handed over", text(bad_effect),
         "EFFECT ROW 11 VALUE 3 IS NOT A NUMBER: ABC (RECORD 16 OF THE INPUT FILE)", Kind::zevro},
        {"effect row not a number, next read directly", ampersand(text(bad_effect)),
         "EFFECT ROW 11 VALUE 3 IS NOT A NUMBER: ABC (RECORD 16 OF THE INPUT FILE)"},
        // Given up at the set-up before the rows are read: they are passed
        // over past the value as well.
        {"start year with an effect row not a number", text(year_bad_row),
         "THE STARTING YEAR IS NOT BETWEEN 0 AND 9999", Kind::zevro},
        // A slash among the rows stands for the value it replaces.
        {"effect row with a slash", text(slash_effect), "EFFECT ROW 11 VALUE 3 IS NOT GIVEN IN THE LIST OF VALUES",
         Kind::zevro},
    };

    SeriesText good = airline("GOOD");
    SeriesText good_z = handed_over(airline("GOOD"));
    SeriesText good_iter2 = airline("GOOD");
    good_iter2.keys = "ITER=2";
    SeriesText good_iter2_blockless = good_iter2;
    good_iter2_blockless.keys.clear();

    std::string alone_console[3];
    const std::map<std::string, std::string> alone[3] = {run_files(text(good), alone_console[0]),
                                                         run_files(text(good_z), alone_console[1]),
                                                         run_files(text(good_iter2), alone_console[2])};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(alone_console[k].find("GIVEN UP"), std::string::npos) << alone_console[k];
        ASSERT_TRUE(alone[k].count("OUTPUT/GOOD.NRF")) << k;
        const auto l = lines_of(alone[k].at("OUTPUT/GOOD.NRF"));
        ASSERT_NE(std::find(l.begin(), l.end(), " THIRD PART:"), l.end()) << k;
    }
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string next = kind.next == Kind::direct  ? text(good)
                                 : kind.next == Kind::zevro ? text(good_z)
                                                            : text(good_iter2_blockless);
        std::string console;
        const auto files = run_files(kind.bad + next, console);
        EXPECT_NE(console.find("      " + kind.reason + " - SERIES GIVEN UP : BAD\n"), std::string::npos) << console;
        EXPECT_EQ(console.find("SERIES GIVEN UP : GOOD"), std::string::npos) << console;
        EXPECT_EQ(lines_of(console).back(), "PROCESSING COMPLETED") << console;
        for (const auto& [name, content] : alone[kind.next]) {
            SCOPED_TRACE(name);
            const auto it = files.find(name);
            ASSERT_NE(it, files.end());
            if (name.size() >= 9 && name.compare(name.size() - 9, 9, "GRAPH.LST") == 0)
                EXPECT_EQ(entries_of(it->second, "good."), entries_of(content, "good."));
            else
                EXPECT_TRUE(it->second == content) << "differs from the run of the series alone";
        }
    }
}

// A model handed over by ZEVRO with its parameters (INIT=2) is tried with the
// listing diverted to a scratch file. A check of the model that gives the
// series up in that trial says why in the series' own listing, as it does on
// the console, and the next series is decomposed.
TEST(NerfaAfterGiveUp, AModelCheckInTheTrialOfAZevroModelSaysWhyInTheListing) {
    struct Case {
        const char* keys;
        const char* record;
    };
    const Case cases[] = {
        {"INIT=2, BP=1, BQ=1, BPHI=-0.5, BTH=-0.5",
         "  THE INITIAL VALUES OF BTHETA AND BPHI ARE EQUAL ; THE MODEL IS DEGENERATE"},
        {"INIT=2, P=1, Q=1, PHI=0.3, TH=0.3", "  THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ; THE MODEL IS DEGENERATE"},
        {"INIT=2, P=4", "   P GREATER THAN  3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        test_support::TempFolder dir;
        nerfa_test::create_nerfa_folders(dir);
        dir.write("serie", nerfa_test::series_text(handed_over(airline("BAD", c.keys))) +
                               nerfa_test::series_text(handed_over(airline("GOOD"))));
        const auto r = nerfa_test::run_nerfa({});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("SERIES GIVEN UP : BAD"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("SERIES GIVEN UP : GOOD"), std::string::npos) << r.output;
        const auto bad = lines_of(dir.read("OUTPUT/BAD.NRF"));
        EXPECT_NE(std::find(bad.begin(), bad.end(), c.record), bad.end()) << r.output;
        const auto good = lines_of(dir.read("OUTPUT/GOOD.NRF"));
        EXPECT_NE(std::find(good.begin(), good.end(), " THIRD PART:"), good.end());
    }
}

// The series file <name>.SER of a run over several series replaces one of
// that name (ZEVRO's, say) by a new file, not by cutting the old one: a
// second name of the old file keeps the old records.
TEST(NerfaAfterGiveUp, TheSeriesFileReplacesAnOldOneByANewFile) {
    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("GRAPH/SERIES/good.ser", "ZEVRO's records\n");
    fs::create_hard_link(dir.path() / "GRAPH/SERIES/good.ser", dir.path() / "GRAPH/SERIES/zevro.lnk");
    dir.write("serie", nerfa_test::series_text(airline("GOOD")));
    const auto r = nerfa_test::run_nerfa({});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(dir.read("GRAPH/SERIES/zevro.lnk"), "ZEVRO's records\n");
    const auto ser = lines_of(dir.read("GRAPH/SERIES/good.ser"));
    ASSERT_GT(ser.size(), 6u);
    EXPECT_EQ(ser[0], "144");  // the count of the series' values
}

}  // namespace

namespace {

// OUT=2 in a run over several series switches the run to one listing, named
// after the series that switched it, from that series on, as -OF does: later
// series have no listing of their own. A series given up after the switch
// leaves the run on that listing: without the given-up series, the listing
// and the comparison file are the same, record for record, except for the
// records that say why it was given up, which stand together where it stood.
TEST(NerfaAfterGiveUp, AfterOutTwoTheOneListingKeepsEverySeriesAfterAGiveUp) {
    struct Case {
        const char* what;
        std::string bad_keys;
        std::string reason;  // the console line's reason
        std::string listed;  // the text of a record among the listing's inserted ones
        bool handed_over;    // the later series are handed over by ZEVRO
        const char* next;    // title of the series after the given-up one
    };
    const Case cases[] = {
        {"key range", "LAM=2", "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1", "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1",
         false, "SECOND"},
        // The next series has the name of the one listing: it must not replace it.
        {"key range, next of the listing's name", "LAM=2", "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1",
         "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1", false, "FIRST"},
        {"given model explosive", "INIT=2, P=1, PHI=-1.5, TH=-0.4", "THE GIVEN MODEL IS EXPLOSIVE: PHI",
         "THE GIVEN MODEL IS EXPLOSIVE: THE AR POLYNOMIAL OF PHI", false, "SECOND"},
        {"key range, handed over", "LAM=2", "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1",
         "LAM = 2 OUTSIDE THE ALLOWED RANGE 0 TO 1", true, "SECOND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto series = [&](const std::string& title, const std::string& keys) {
            SeriesText s = airline(title, keys);
            return nerfa_test::series_text(c.handed_over ? handed_over(s) : s);
        };
        // The first switches to one listing, the series after the given-up
        // one asks for a full listing, the last for the compact one again.
        const std::string first = series("FIRST", "OUT=2");
        const std::string rest = series(c.next, "OUT=0") + series("THIRD", "OUT=2");
        std::string console_with, console_without;
        const auto with = run_files(first + series("BAD", c.bad_keys) + rest, console_with);
        const auto without = run_files(first + rest, console_without);
        EXPECT_NE(console_with.find("      " + c.reason + " - SERIES GIVEN UP : BAD\n"), std::string::npos)
            << console_with;
        EXPECT_EQ(console_with.find("GIVEN UP : " + std::string(c.next)), std::string::npos) << console_with;
        EXPECT_EQ(console_with.find("GIVEN UP : THIRD"), std::string::npos) << console_with;

        // One listing and one comparison file, named after the first series.
        for (const auto* files : {&with, &without}) {
            std::vector<std::string> outputs;
            for (const auto& [name, text] : *files)
                if (name.compare(0, 7, "OUTPUT/") == 0) outputs.push_back(name);
            EXPECT_EQ(outputs, (std::vector<std::string>{"OUTPUT/FIRST.CMP", "OUTPUT/FIRST.NRF"}));
        }
        ASSERT_TRUE(with.count("OUTPUT/FIRST.NRF") && without.count("OUTPUT/FIRST.NRF"));
        EXPECT_TRUE(with.at("OUTPUT/FIRST.CMP") == without.at("OUTPUT/FIRST.CMP"));

        // The listing without the given-up series holds all three series: the
        // compact head records of the first and third, the full third part
        // of the second.
        const auto a = lines_of(with.at("OUTPUT/FIRST.NRF"));
        const auto b = lines_of(without.at("OUTPUT/FIRST.NRF"));
        auto head_of = [&](const std::string& title) {
            return std::count_if(b.begin(), b.end(),
                                 [&](const std::string& l) { return l.compare(0, title.size() + 4, title + "    ") == 0; });
        };
        EXPECT_EQ(head_of("FIRST"), 1);
        EXPECT_EQ(head_of("THIRD"), 1);
        EXPECT_EQ(std::count(b.begin(), b.end(), " THIRD PART:"), 1);
        // The run with it: the same records, with one block inserted that
        // holds the reason.
        std::size_t pre = 0;
        while (pre < a.size() && pre < b.size() && a[pre] == b[pre]) ++pre;
        std::size_t post = 0;
        while (post < a.size() - pre && post < b.size() - pre && a[a.size() - 1 - post] == b[b.size() - 1 - post])
            ++post;
        EXPECT_EQ(pre + post, b.size()) << "records of the other series differ or are missing";
        ASSERT_GE(a.size(), b.size());
        bool reason_listed = false;
        for (std::size_t i = pre; i < a.size() - post; ++i)
            reason_listed = reason_listed || a[i].find(c.listed) != std::string::npos;
        EXPECT_TRUE(reason_listed) << "the inserted records do not say why the series was given up";
    }
}

}  // namespace
