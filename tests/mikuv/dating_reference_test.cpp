// The dating rules against an independent reference written from the
// description of the method (tests/data/mikuv/dating_reference.py, numpy in
// single precision), whose results stand in dating_reference.txt:
// constructed boundary cases of each rule (turns 14, 15 and 16 months apart,
// phases of 4, 5 and 6 observations, rival extremes 5, 6 and 7 observations
// from a turn, turns near either end, ties and flat stretches), the span
// ratios and the span of real series, and the final turns and final trends
// of real monthly and quarterly series, found by the program and given as
// input.
// Before the test framework, whose TEST macro would hide the routine TEST.
#include "mikuv/turn_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/units.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/final_stage.hpp"
#include "mikuv/final_trend.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/series_input.hpp"
#include "mikuv/smoothing.hpp"
#include "mikuv/smoothing_step.hpp"
#include "mikuv/tentative_turns.hpp"
#include "tests/mikuv/kuv_text.hpp"
#include "tests/mikuv/mikuv_test_support.hpp"

namespace {

using Words = std::vector<std::string>;

// One case of the reference file: its rule, its name and its items (key and
// words, in file order; a key may repeat).
struct RefCase {
    std::string rule, name;
    std::vector<std::pair<std::string, Words>> items;

    const Words& at(const std::string& key) const {
        for (const auto& it : items)
            if (it.first == key) return it.second;
        static const Words none;
        ADD_FAILURE() << name << ": no item " << key;
        return none;
    }
    bool has(const std::string& key) const {
        for (const auto& it : items)
            if (it.first == key) return true;
        return false;
    }
    int integer(const std::string& key) const { return std::stoi(at(key).at(0)); }
    std::vector<int> ints(const std::string& key) const {
        std::vector<int> v;
        for (const auto& w : at(key)) v.push_back(std::stoi(w));
        return v;
    }
    std::vector<double> doubles(const std::string& key) const {
        std::vector<double> v;
        for (const auto& w : at(key)) v.push_back(std::stod(w));
        return v;
    }
    std::vector<float> floats(const std::string& key) const {
        std::vector<float> v;
        for (const auto& w : at(key)) v.push_back(std::stof(w));
        return v;
    }
};

std::vector<RefCase> reference_cases(const std::string& rule) {
    std::ifstream in(std::string(MIKUV_DATA_DIR) + "/dating_reference.txt");
    std::vector<RefCase> out;
    std::string line;
    RefCase c;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        Words w;
        for (std::string x; words >> x;) w.push_back(x);
        if (key == "case") {
            c = RefCase{w.at(0), w.at(1), {}};
            open = true;
        } else if (key == "end") {
            if (open && c.rule == rule) out.push_back(c);
            open = false;
        } else {
            c.items.emplace_back(key, w);
        }
    }
    EXPECT_FALSE(out.empty()) << "no " << rule << " cases in dating_reference.txt";
    return out;
}

class ReferenceRules : public mikuv_test::MonthlyTest {
protected:
    mikuv::Series v;

    // A fresh state for the case: n observations, print level 1, the curve v.
    void start_case(const RefCase& c, const std::string& curve) {
        mikuv::reset_blocks();
        start_monthly(c.integer("n"));
        st.MINCYC = 15;
        const auto values = c.floats(curve);
        ASSERT_EQ(static_cast<int>(values.size()), st.NOBS) << c.name;
        v.fill(0.0f);
        mikuv_test::fill(v, values);
    }
    void set_list(int first, const std::vector<int>& turns) {
        st.NTURN = static_cast<int>(turns.size());
        for (int i = 0; i < st.NTURN; ++i) st.TT1(i + 1) = turns[static_cast<std::size_t>(i)];
        st.FIRSTTYPE = first;
        st.OTHERTYPE = 3 - first;
    }
};

TEST_F(ReferenceRules, MinimumCycle) {
    for (const RefCase& c : reference_cases("test")) {
        SCOPED_TRACE(c.name);
        start_case(c, "v");
        set_list(c.integer("first"), c.ints("turns"));
        int status = 0;
        (mikuv::TEST)(v, status);
        EXPECT_EQ(status, c.integer("status"));
        EXPECT_EQ(turns(), c.ints("expect"));
        EXPECT_EQ(st.FIRSTTYPE, c.integer("expect_first"));
        EXPECT_EQ(st.OTHERTYPE, 3 - c.integer("expect_first"));
    }
}

TEST_F(ReferenceRules, MinimumPhase) {
    for (const RefCase& c : reference_cases("phase")) {
        SCOPED_TRACE(c.name);
        mikuv::reset_blocks();
        start_monthly(120);
        set_list(c.integer("first"), c.ints("turns"));
        mikuv::minimum_phase();
        EXPECT_EQ(turns(), c.ints("expect"));
        for (int i = 1; i <= st.NTURN; ++i) EXPECT_EQ(st.TT2(i), st.TT1(i));
        EXPECT_EQ(st.FIRSTTYPE, c.integer("first"));
    }
}

TEST_F(ReferenceRules, TentativeTurns) {
    for (const RefCase& c : reference_cases("wtp")) {
        SCOPED_TRACE(c.name);
        start_case(c, "v");
        int status = -1;
        mikuv::WTP(v, status);
        EXPECT_EQ(status, c.integer("status"));
        EXPECT_EQ(turns(), c.ints("expect"));
        if (st.NTURN > 0) {
            EXPECT_EQ(st.FIRSTTYPE, c.integer("expect_first"));
        }
    }
}

TEST_F(ReferenceRules, MovesToNearbyExtremes) {
    for (const RefCase& c : reference_cases("mdp")) {
        SCOPED_TRACE(c.name);
        start_case(c, "v");
        st.SPAN = c.integer("span");
        set_list(c.integer("first"), c.ints("turns"));
        mikuv::MDP(v, c.integer("L"));
        EXPECT_EQ(turns(), c.ints("expect"));
    }
}

TEST_F(ReferenceRules, StageFourEndRules) {
    for (const RefCase& c : reference_cases("tp4")) {
        SCOPED_TRACE(c.name);
        start_case(c, "xdev");
        mikuv_test::fill(st.XDEV, c.floats("xdev"));
        mikuv_test::fill(st.XWORK, c.floats("xwork"));
        st.SPAN = c.integer("span");
        set_list(c.integer("first"), c.ints("turns"));
        int stage = 0;
        mikuv::TP4(stage);
        EXPECT_EQ(stage, c.integer("stage"));
        EXPECT_EQ(turns(), c.ints("expect"));
        if (st.NTURN > 0) {
            EXPECT_EQ(st.FIRSTTYPE, c.integer("expect_first"));
        }
        if (stage == 1) {
            EXPECT_EQ(st.FINALPASS, 0);
        }
    }
}

TEST_F(ReferenceRules, FinalTrendFromGivenTurns) {
    // The deviation (ratio times 100) of a curved growth path with a cycle
    // from the final trend of the given turns: the first turn 6 and 7 months
    // in (the start of the series added as a boundary or not), end segments
    // of 12 and 13 months (the last step slope kept, or the end slope fitted),
    // monthly and quarterly.
    for (const RefCase& c : reference_cases("triple")) {
        SCOPED_TRACE(c.name);
        mikuv::reset_blocks();
        start_monthly(c.integer("n"));
        st.PERIOD = c.integer("period");
        st.PERLETTER = st.PERIOD == 2 ? "Q" : "M";
        st.DEVIATION = 0;
        st.DESCALE = 1.0f;
        st.SERNAME = "FINAL";
        st.TITLE10 = "OF THE RATIO TO FIRST TREND";
        ASSERT_EQ(common::units().open_file(mikuv::kDatUnit, "F.DAT", false), 0);
        mikuv_test::fill(st.XDATA, c.floats("xdata"));
        const auto obs = c.ints("turns");
        common::Vec<int, mikuv::kTurnCap> yr, mo;
        for (std::size_t i = 0; i < obs.size(); ++i)
            mikuv::CONVR(obs[i], yr(static_cast<int>(i) + 1), mo(static_cast<int>(i) + 1));
        int nt = static_cast<int>(obs.size());
        ASSERT_TRUE(mikuv::TRIPLE(yr, mo, nt));
        const auto xdev = c.floats("xdev");
        for (int i = 1; i <= st.NOBS; ++i)
            EXPECT_NEAR(st.XDEV(i), xdev[static_cast<std::size_t>(i - 1)], 2e-3f) << "observation " << i;
        common::units().close(mikuv::kDatUnit);
    }
}

TEST(ReferenceSpanRule, SpanFromItsRatios) {
    for (const RefCase& c : reference_cases("span")) {
        SCOPED_TRACE(c.name);
        const auto r = c.floats("ratios");
        ASSERT_EQ(r.size(), 8u);
        EXPECT_EQ(mikuv::span_from_ratios(r.data()), c.integer("span"));
    }
}

std::string read_file(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string source_path(const std::string& file) {
    return std::string(MIKUV_DATA_DIR) + "/../../../" + file;
}

// The span ratios of the deviation from the first trend, read and computed
// by the program's own front (reading, scaling, first trend, smoothing), and
// the span chosen from them.
TEST_F(ReferenceRules, SpanRatiosOfRealSeries) {
    std::map<std::string, std::vector<const RefCase*>> by_file;
    const auto cases = reference_cases("series");
    for (const RefCase& c : cases) by_file[c.at("file").at(0)].push_back(&c);
    int checked = 0;
    for (const auto& [file, list] : by_file) {
        mikuv::reset_blocks();
        common::units().close_all();
        std::filesystem::create_directories("OUTKUV");
        std::filesystem::create_directories("FDESC");
        dir.write("SERIE.KUV", read_file(source_path(file)));
        int status = 0;
        mikuv::GETINPUT(status);
        ASSERT_EQ(status, 0) << file;
        for (const RefCase* c : list) {
            SCOPED_TRACE(c->name);
            st.FINALPASS = 0;
            int stage = 0;
            mikuv::TP1(stage);
            ASSERT_EQ(st.SERNAME.trimmed(), c->at("name").at(0));
            EXPECT_EQ(st.SPAN, c->integer("span"));
            if (!c->has("ratios")) continue;
            static mikuv::Series R;
            mikuv::SPECV(st.XDEV, st.XSMOOTH, R);
            float r[8];
            mikuv::span_ratios(R, r);
            const auto expected = c->floats("ratios");
            for (int k = 0; k < 8; ++k) {
                const float e = expected[static_cast<std::size_t>(k)];
                EXPECT_NEAR(r[k], e, 2e-5f * e) << "r(" << k + 1 << ")";
            }
            ++checked;
        }
        common::units().close_all();
    }
    EXPECT_GE(checked, 5);
}

// The final turns (kind, year, period, observation, value as read) and the
// final trend of the result file of each real series (and of the constructed
// cycles of cycles.kuv), in a run of the program over the file that holds it.
TEST(ReferenceSeries, FinalTurnsAndFinalTrendsOfRealSeries) {
    std::map<std::string, std::vector<RefCase>> by_file;
    for (const RefCase& c : reference_cases("series")) by_file[c.at("file").at(0)].push_back(c);
    int with_trend = 0, dated = 0;
    for (const auto& [file, list] : by_file) {
        test_support::TempFolder dir;
        const auto run = mikuv_test::run_mikuv(dir, read_file(source_path(file)));
        EXPECT_EQ(run.status, 0);
        for (const RefCase& c : list) {
            SCOPED_TRACE(c.name);
            const std::string name = c.at("name").at(0);
            const bool quarterly = dir.read("OUTKUV/" + name + ".TXT").find("FIRST QUARTER") != std::string::npos;
            std::vector<std::string> expected_turns;
            for (const auto& [key, w] : c.items) {
                if (key != "turn") continue;
                char line[64];
                std::snprintf(line, sizeof line, "  %s %4d%4d  %4d%12.2f", w.at(0).c_str(), std::stoi(w.at(1)),
                              std::stoi(w.at(2)), std::stoi(w.at(3)), std::stod(w.at(4)));
                expected_turns.push_back(line);
            }
            std::vector<std::string> turns, rows;
            for (const auto& l : mikuv_test::file_lines(dir, "OUTKUV/" + name + ".DAT"))
                (l.rfind("  P ", 0) == 0 || l.rfind("  T ", 0) == 0 ? turns : rows).push_back(l);
            EXPECT_EQ(turns, expected_turns);
            if (!expected_turns.empty()) ++dated;
            if (!c.has("trend")) {
                EXPECT_TRUE(rows.empty());
                continue;
            }
            // The trend rows: monthly every position, quarterly the first
            // month of each quarter; the same printed digits.
            const auto trend = c.doubles("trend");
            const int total = static_cast<int>(trend.size());
            ASSERT_EQ(static_cast<int>(rows.size()), (total + 11) / 12);
            int compared = 0;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const std::string& row = rows[static_cast<std::size_t>(r)];
                for (int j = 0; j < (quarterly ? 4 : 12); ++j) {
                    const int pos = 12 * r + (quarterly ? 3 * j : j);  // 0-based
                    if (pos >= total) break;
                    // Monthly: 9 columns a value after " yyyy   "; quarterly: 12
                    // columns and 9 blanks a value after " yyyy        ".
                    const std::size_t col = static_cast<std::size_t>(j);
                    const std::size_t at = quarterly ? 14 + 21 * col : 9 + 9 * col;
                    const std::size_t width = quarterly ? 12 : 9;
                    ASSERT_GE(row.size(), at + width) << row;
                    EXPECT_NEAR(std::stod(row.substr(at, width)), trend[static_cast<std::size_t>(pos)], 1e-6)
                        << "year row " << r + 1 << ", position " << pos + 1;
                    ++compared;
                }
            }
            EXPECT_GT(compared, 0);
            ++with_trend;
        }
    }
    EXPECT_GE(with_trend, 4);
    EXPECT_GE(dated, 12);
}

}  // namespace
