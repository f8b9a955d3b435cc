// The decisions of the identification of the ARMA orders: the criterion of
// every candidate and the choice it makes, and each parsimony rule of the
// five-best list at its bound.
//
// Expected values:
//   - tests/data/arma_identification_reference.py (numpy; the initial
//     estimates, the exact start, the conditional residuals and both criteria
//     written from the rules), output in arma_identification_reference.txt.
//   - The parsimony cases by hand: D = BD = 1, so U = |1 + P - Q| and
//     V = |1 + BP - BQ|; entries 3 to 5 are (3,1,3,1) far behind (criterion
//     0.5 and more above entry 1) unless a case says otherwise, so that the
//     spread is large (h = 1: T1 = 0.01, T2 = 0.0025, T3 = 0.0075) and they
//     meet no rule. Criteria are chosen so that the differences are exact in
//     double precision where a case sits on a bound (0 and 0.0025).
#include "zevro/modelling/arma_identification.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zevro/engine/estimation_test_support.hpp"

namespace {

using namespace zevro;
using estimation_test::find_record;

// ARMA(2,1) y_t = 0.6 y_(t-1) - 0.25 y_(t-2) + e_t + 0.3 e_(t-1) (numpy
// default_rng(21), 2 decimals; see the reference script).
const std::vector<double> kArma21 = {
    -0.25, 1.11,  2.55,  0.47,  0.45,  -1.22, -2.09, -1.35, -0.23, -0.81, -1.47, -0.82, -0.79, -1.12,
    -0.00, 1.41,  1.07,  0.29,  -0.11, -0.60, -0.98, -1.63, -0.40, 0.28,  0.10,  0.15,  0.66,  1.94,
    1.15,  -0.28, -0.37, -0.94, 0.55,  1.87,  1.96,  0.80,  0.69,  1.49,  1.53,  0.42,  -1.90, -0.80,
    -0.08, -0.79, 0.18,  0.91,  -0.82, -1.24, -0.84, 0.72,  -0.96, -1.71, -1.04, 1.18,  0.31,  -3.37,
    -4.37, -1.93, 0.82,  2.95,  2.49,  0.07,  0.07,  0.28,  -0.06, -0.14, 1.21,  0.24,  -1.45, -1.30,
    -0.51, -0.81, -1.48, -0.57, 1.48,  2.14,  1.82,  2.00,  -0.87, -3.13};

struct Listed {
    int P, Q;
    double bic;
};

// The five-best list and the chosen model as the full listing shows them
// (MQ 1: the regular line "( P , D , Q )" and the criterion record).
struct Shown {
    std::vector<Listed> best;
    Listed chosen{};
};

std::vector<int> numbers(const std::string& line) {
    std::vector<int> v;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        if (w != "(" && w != "," && w != ")") v.push_back(std::stoi(w));
    return v;
}

Listed entry_at(const std::vector<std::string>& lines, int at) {
    const auto orders = numbers(lines[at + 1]);
    const int b = find_record(lines, "  BIC IS", at);
    return {orders.at(0), orders.at(2), std::stod(lines.at(b).substr(9))};
}

Shown shown(const std::vector<std::string>& lines) {
    Shown s;
    for (int i = find_record(lines, "  --- MODEL NUMBER "); i >= 0; i = find_record(lines, "  --- MODEL NUMBER ", i + 1))
        s.best.push_back(entry_at(lines, i));
    const int c = find_record(lines, "  MODEL IS");
    EXPECT_GE(c, 0);
    if (c >= 0) s.chosen = entry_at(lines, c);
    return s;
}

class ArmaDecisionsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_blocks(); }
    // MQ 1, no differencing, no regression, full listing, INIC 2.
    Shown identify(const std::vector<double>& y) {
        estimation_test::prepare({1, 1, 0, 0, 0, 0, 0}, y, 2, 0);
        MODELDIMS.IOUT = 1;
        int flag = 0;
        ESPAUT(x_, 64, a_, 625, 2, flag);
        EXPECT_EQ(flag, 0);
        return shown(cap_.lines());
    }
    test_support::ListingCapture cap_;
    common::Vec<double, 64> x_;
    common::Vec<double, 625> a_;
};

void expect_list(const Shown& s, const std::vector<Listed>& want) {
    ASSERT_EQ(s.best.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "entry " << k + 1);
        EXPECT_EQ(s.best[k].P, want[k].P);
        EXPECT_EQ(s.best[k].Q, want[k].Q);
        EXPECT_NEAR(s.best[k].bic, want[k].bic, 1e-12);
    }
}

// BIC = ln(SS/N) + NPAR ln(N)/N chooses (2,0); the AIC of the same sums of
// squares, ln(SS/N) + 2 NPAR/N, would choose (2,1) (-0.08360 against -0.07681
// for (2,0)), so a criterion with the wrong penalty changes the model.
TEST_F(ArmaDecisionsTest, TheBayesianCriterionAndNotTheAkaikeOneChooses) {
    const Shown s = identify(kArma21);
    expect_list(s, {{2, 0, -0.01725721443485781},
                    {2, 1, 0.005724830304873446},
                    {1, 1, 0.03086835129374843},
                    {2, 2, 0.06302915161535338},
                    {1, 0, 0.27523812234348677}});
    EXPECT_EQ(s.chosen.P, 2);
    EXPECT_EQ(s.chosen.Q, 0);
    EXPECT_NEAR(s.chosen.bic, -0.01725721443485781, 1e-12);
    EXPECT_EQ(MODELDIMS.P, 2);
    EXPECT_EQ(MODELDIMS.Q, 0);
    EXPECT_EQ(ESTSWITCH.NPARM, 2);
}

// Uniform noise: white noise heads the list with ln(SS/N) and gives way to
// entry 2; (1,2) and (2,1) have non-admissible initial estimates and are left
// out (numpy).
TEST_F(ArmaDecisionsTest, WhiteNoiseHeadsTheListAndGivesWayToTheSecond) {
    std::vector<double> y;
    unsigned long s = 12345;
    for (int t = 0; t < 100; ++t) {
        s = (1103515245UL * s + 12345UL) % 2147483648UL;
        y.push_back(static_cast<double>(s) / 2147483648.0 - 0.5);
    }
    const Shown shown_list = identify(y);
    expect_list(shown_list, {{0, 0, -2.5118996857629017},
                             {0, 1, -2.4886407490279683},
                             {1, 0, -2.4886034998113233},
                             {1, 1, -2.4426345187999},
                             {0, 2, -2.4426250749864717}});
    EXPECT_EQ(shown_list.chosen.P, 0);
    EXPECT_EQ(shown_list.chosen.Q, 1);
    EXPECT_EQ(MODELDIMS.P, 0);
    EXPECT_EQ(MODELDIMS.Q, 1);
    EXPECT_EQ(find_record(cap_.lines(), " MA(1) TERM ADDED"), -1);
}

struct Entry {
    double bic;
    int P, BP, Q, BQ;
};

struct RuleCase {
    const char* name;
    std::vector<Entry> entries;  // entry 1, entry 2, ...; the rest are the far (3,1,3,1)
    int chosen;
    bool pair = false;
};

int choose(const RuleCase& c, int& nchanged) {
    common::Vec<ModelScore, 5> best;
    const double far[3] = {0.5, 0.6, 0.7};
    for (int e = 1; e <= 5; ++e) {
        if (e <= static_cast<int>(c.entries.size())) {
            const Entry& x = c.entries[e - 1];
            best(e) = ModelScore{x.bic, x.P, x.BP, x.Q, x.BQ};
        } else {
            best(e) = ModelScore{c.entries[0].bic + far[e - 3], 3, 1, 3, 1};
        }
    }
    common::Vec<int, 4> changed;
    return parsimonious_choice(best, 1, 1, c.pair, changed, nchanged);
}

TEST(ParsimonyRuleBounds, EachRuleDecidesOneCaseEachWay) {
    const RuleCase cases[] = {
        // 1: smaller non-zero seasonal part, same regular part, within T2.
        // (0,1,1,0) has V = 2, so rules 2 and 7 do not apply.
        {"1: S 1 < 2 within T2", {{0.0, 0, 1, 1, 1}, {0.0024, 0, 1, 1, 0}}, 2},
        {"1: S 1 < 2 beyond T2", {{0.0, 0, 1, 1, 1}, {0.0026, 0, 1, 1, 0}}, 1},
        {"1: strictly within T2", {{0.0, 0, 1, 1, 1}, {0.0025, 0, 1, 1, 0}}, 1},
        // 2: the same with V = 0 reaches T2 itself (U 1, so not rule 7).
        {"2: V 0 at T2", {{0.0, 1, 1, 1, 1}, {0.0025, 1, 0, 1, 1}}, 2},
        {"2: V 0 beyond T2", {{0.0, 1, 1, 1, 1}, {0.0026, 1, 0, 1, 1}}, 1},
        // 3: smaller P, same Q and S, within T3 (0.005 is beyond T2, so not
        // rule 4).
        {"3: P 1 < 2 within T3", {{0.0, 2, 0, 1, 1}, {0.005, 1, 0, 1, 1}}, 2},
        {"3: P 1 < 2 beyond T3", {{0.0, 2, 0, 1, 1}, {0.008, 1, 0, 1, 1}}, 1},
        // 4: smaller regular part, same S, within T2 (P not smaller: not 3).
        {"4: R 2 < 3 within T2", {{0.0, 1, 0, 2, 1}, {0.0024, 1, 0, 1, 1}}, 2},
        {"4: R 2 < 3 beyond T2", {{0.0, 1, 0, 2, 1}, {0.0026, 1, 0, 1, 1}}, 1},
        // 5: larger seasonal part with V = 0, same R, within T2.
        {"5: S 1 > 0, V 0 within T2", {{0.0, 1, 0, 1, 0}, {0.0024, 1, 0, 1, 1}}, 2},
        {"5: S 1 > 0, V 0 beyond T2", {{0.0, 1, 0, 1, 0}, {0.0026, 1, 0, 1, 1}}, 1},
        // 6: R(sel) 0 and entry 2 with R 1 and the same S, within T2; the same
        // model as entry 3 is not taken.
        {"6: entry 2 within T2", {{0.0, 0, 0, 0, 1}, {0.0024, 1, 0, 0, 1}}, 2},
        {"6: entry 2 beyond T2", {{0.0, 0, 0, 0, 1}, {0.0026, 1, 0, 0, 1}}, 1},
        {"6: entry 3 is not entry 2", {{0.0, 0, 0, 0, 1}, {0.3, 3, 1, 3, 1}, {0.0024 + 0.0, 1, 0, 0, 1}}, 1},
        // 7, first part: U 0 with a larger R and the same S (V 2), within T2.
        {"7: U 0, R 3 > 0 within T2", {{0.0, 0, 0, 0, 1}, {0.0024, 1, 1, 2, 0}}, 2},
        {"7: U 0, R 3 > 0 beyond T2", {{0.0, 0, 0, 0, 1}, {0.0026, 1, 1, 2, 0}}, 1},
        // 7, second part: U 0 and V 0, any R and S, within T2.
        {"7: U 0, V 0 within T2", {{0.0, 2, 1, 0, 0}, {0.0024, 0, 1, 1, 2}}, 2},
        {"7: U 0, V 0 beyond T2", {{0.0, 2, 1, 0, 0}, {0.0026, 0, 1, 1, 2}}, 1},
        // 8: same R and S, better balanced, within T1 (beyond T2: not 9).
        {"8: U 1 < 3 within T1", {{0.0, 2, 0, 0, 1}, {0.009, 1, 0, 1, 1}}, 2},
        {"8: U 1 < 3 beyond T1", {{0.0, 2, 0, 0, 1}, {0.011, 1, 0, 1, 1}}, 1},
        {"8: V 0 < 2 within T1", {{0.0, 1, 1, 1, 0}, {0.009, 1, 0, 1, 1}}, 2},
        {"8: the unit-root pair widens T1 to 0.018", {{0.0, 2, 0, 0, 1}, {0.011, 1, 0, 1, 1}}, 2, true},
        // 9: P, Q > 0, smaller R, better balanced, same S, up to T2 itself
        // (rule 4 needs less than T2).
        {"9: at T2", {{0.0, 3, 0, 0, 1}, {0.0025, 1, 0, 1, 1}}, 2},
        {"9: beyond T2", {{0.0, 3, 0, 0, 1}, {0.0026, 1, 0, 1, 1}}, 1},
        // The spread |B(1) - B(5)| scales the thresholds (rule 4's T2 here):
        // below 0.003 by 1/16 (T2 1.5625e-4), from 0.003 by 1/4 (6.25e-4),
        // from 0.03 by 1 (0.0025).
        {"spread 0.0029: T2 1.5625e-4",
         {{0.0, 1, 0, 2, 1}, {1.5e-4, 1, 0, 1, 1}, {0.002, 3, 1, 3, 1}, {0.0025, 3, 1, 3, 1}, {0.0029, 3, 1, 3, 1}},
         2},
        {"spread 0.0029: beyond T2",
         {{0.0, 1, 0, 2, 1}, {1.6e-4, 1, 0, 1, 1}, {0.002, 3, 1, 3, 1}, {0.0025, 3, 1, 3, 1}, {0.0029, 3, 1, 3, 1}},
         1},
        {"spread 0.003: T2 6.25e-4",
         {{0.0, 1, 0, 2, 1}, {6e-4, 1, 0, 1, 1}, {0.002, 3, 1, 3, 1}, {0.0025, 3, 1, 3, 1}, {0.003, 3, 1, 3, 1}},
         2},
        {"spread 0.003: beyond T2",
         {{0.0, 1, 0, 2, 1}, {6.3e-4, 1, 0, 1, 1}, {0.002, 3, 1, 3, 1}, {0.0025, 3, 1, 3, 1}, {0.003, 3, 1, 3, 1}},
         1},
        {"spread 0.0299: T2 6.25e-4",
         {{0.0, 1, 0, 2, 1}, {0.002, 1, 0, 1, 1}, {0.02, 3, 1, 3, 1}, {0.025, 3, 1, 3, 1}, {0.0299, 3, 1, 3, 1}},
         1},
        {"spread 0.03: T2 0.0025",
         {{0.0, 1, 0, 2, 1}, {0.002, 1, 0, 1, 1}, {0.02, 3, 1, 3, 1}, {0.025, 3, 1, 3, 1}, {0.03, 3, 1, 3, 1}},
         2},
        // After a change the thresholds are lowered by |B(1) - B(j)|: entry 2
        // is taken by rule 4 at 0.002 (T2 now 0.0005), and entry 3, (1,0,0,1),
        // smaller again by 0.001, is then beyond T2 (it would be within 0.0025).
        {"thresholds lowered after a change", {{0.0, 1, 0, 2, 1}, {0.002, 1, 0, 1, 1}, {0.003, 1, 0, 0, 1}}, 2},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        int nchanged = 0;
        EXPECT_EQ(choose(c, nchanged), c.chosen);
        EXPECT_EQ(nchanged, c.chosen == 1 ? 0 : 1);
    }
}

}  // namespace
