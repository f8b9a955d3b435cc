// The decision rules of the trading-day and mean pretests.
#include "zevro/modelling/calendar_pretests.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zevro {
namespace {

bool decide(std::vector<double> t, double T, bool first, int rsa) {
    return trading_day_significant(common::VecRef<const double>(t.data(), static_cast<int>(t.size())), T, first, rsa);
}

TEST(TradingDayPretest, DecisionTable) {
    struct Case { std::vector<double> t; double T; bool first; int rsa; bool kept; };
    // Expected values worked out by hand from the rule: one |t| >= T keeps the
    // set; with RSA > 0 on the first call a set of six needs the significant
    // value before the last one at 2.0 or more (2.25 for seven).
    const Case cases[] = {
        {{2.5, 1.0, 2.1, 0.3, 0.2, 0.1}, 1.96, true, 1, true},     // 2.5 then 2.1: 2.5 >= 2.0
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, true, 1, false},    // one significant value only
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, true, 0, true},     // without RSA one is enough
        {{1.5, 1.0, 2.5, 0.3, 0.2, 0.1}, 1.96, false, 1, true},    // the second call has no extra rule
        {{1.99, 2.1, 0, 0, 0, 0}, 1.96, true, 1, false},           // 1.99 < 2.0
        {{2.0, 2.1, 0, 0, 0, 0}, 1.96, true, 1, true},             // 2.0 is enough
        {{2.2, 2.5, 0, 0, 0, 0, 0}, 1.96, true, 1, false},         // seven: 2.2 < 2.25
        {{2.25, 2.5, 0, 0, 0, 0, 0}, 1.96, true, 1, true},
        {{-1.96}, 1.96, true, 1, true},                            // equality is significant; sign ignored
        {{1.95}, 1.96, true, 1, false},
        {{1.7}, 1.6, false, 1, true},                              // second call: T 1.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.t));
        EXPECT_EQ(decide(c.t, c.T, c.first, c.rsa), c.kept);
    }
}

TEST(MeanPretest, DecisionTable) {
    struct Case { bool have_t, first; double t; int idif, iatip, im; bool remove, keep, removed, added; };
    // By hand from the rules of the first call (T 1.96) and the second (T 1.6).
    const Case cases[] = {
        {false, true, 0.0, 3, 1, 0, true, false, false, false},   // no t-values: the test column goes
        {false, true, 0.0, 3, 1, 1, false, true, false, false},   // ... and the model's mean stays
        {true, false, 0.49, 3, 0, 1, true, false, true, false},   // second call, |t| < 0.5: removed
        {true, false, 0.49, 3, 0, 0, true, false, false, false},  // ... without report when not in the model
        {true, false, 0.49, 2, 0, 1, false, true, false, false},  // IDIF 2 keeps the user's mean
        {true, true, 5.0, 3, 1, 0, true, false, false, false},    // first call never adds a mean
        {true, true, 1.95, 3, 1, 1, true, false, true, false},    // first call, |t| < T with IDIF 3 and IATIP 1
        {true, true, 1.96, 3, 1, 1, false, true, false, false},   // |t| at T stays
        {true, true, 1.0, 3, 0, 1, false, true, false, false},    // without outlier detection it stays
        {true, false, 1.96, 3, 0, 0, false, true, false, true},   // second call, |t| at 1.96: added
        {true, false, 1.95, 3, 0, 0, true, false, false, false},  // just below: the test column goes
        {true, false, 2.5, 3, 0, 1, false, true, false, false},   // already in the model: no report
    };
    for (const Case& c : cases) {
        const MeanDecision d = mean_decision(c.have_t, c.first, c.t, c.idif, c.iatip, c.im, c.first ? 1.96 : 1.6);
        SCOPED_TRACE(testing::Message() << "t " << c.t << " first " << c.first << " im " << c.im);
        EXPECT_EQ(d.remove, c.remove);
        EXPECT_EQ(d.keep, c.keep);
        EXPECT_EQ(d.report_removed, c.removed);
        EXPECT_EQ(d.report_added, c.added);
    }
}

}  // namespace
}  // namespace zevro
