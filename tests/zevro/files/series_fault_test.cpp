// Passing a series over: a failed index check of the fixed arrays becomes the
// fault that the series loop catches, and the previous behaviour (abort)
// comes back when the handler is removed.
#include "zevro/files/series_fault.hpp"

#include <gtest/gtest.h>

#include "common/fixed.hpp"

namespace {

#ifdef FIXED_CHECK
TEST(SeriesFault, FailedIndexCheckRefusesTheSeriesWithKindIndexAndBound) {
    common::Vec<double, 5> v;
    common::Mat<double, 3, 2> a;
    zevro::refuse_series_on_index_faults();
    struct Case {
        void (*access)(common::Vec<double, 5>&, common::Mat<double, 3, 2>&);
        const char* reason;
    };
    const Case cases[] = {
        {[](auto& v, auto&) { v(6) = 1.0; }, "INTERNAL ERROR: VECTOR INDEX 6 OUTSIDE 1..5"},
        {[](auto& v, auto&) { v(0) = 1.0; }, "INTERNAL ERROR: VECTOR INDEX 0 OUTSIDE 1..5"},
        {[](auto&, auto& a) { a(1, 3) = 1.0; }, "INTERNAL ERROR: MATRIX COLUMN INDEX 3 OUTSIDE 1..2"},
        {[](auto& v, auto&) { (void)v.ref().part(4, 3); }, "INTERNAL ERROR: VECTOR PART INDEX 6 OUTSIDE 1..5"},
    };
    for (const Case& c : cases) {
        try {
            c.access(v, a);
            ADD_FAILURE() << "no fault for " << c.reason;
        } catch (const zevro::SeriesFault& f) {
            EXPECT_EQ(f.reason, c.reason);
        }
    }
    // In range: no fault.
    EXPECT_NO_THROW(v(5) = 2.0);
    common::set_fixed_fault_handler(nullptr);
    EXPECT_DEATH(v(7) = 1.0, "fixed array: vector index 7 outside 1..5");
}
#endif

}  // namespace
