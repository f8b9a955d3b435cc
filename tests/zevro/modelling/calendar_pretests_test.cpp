// The decision rule of the trading-day pretest.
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

}  // namespace
}  // namespace zevro
