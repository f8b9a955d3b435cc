// The filter stage of a series or block: design mode, decoding of FILTER,
// the default airline model, the design and its description in the listing,
// the product of two filters, the gain files, the consistency checks, and
// the filtering of the series by METHOD.
#pragma once

#include <string>

#include "common/fixed.hpp"
#include "golva/control/input_keys.hpp"
#include "golva/design/designed_filter.hpp"

namespace golva {

// Designs the filter that the keys ask for and describes it in the listing.
// The keys change as the stage says (METHOD 2 with the default model, DI
// after an airline or comb filter, ...). False when the keys are refused:
// a design key lies outside what its design can use, or a consistency check
// of FILTER and METHOD failed (its two lines are in the listing). The reason
// is in series_refusal(); the series is passed over.
bool design_filter(InputKeys& k);

// Why the last design_filter or apply_filter refused the series (empty when
// it did not).
const std::string& series_refusal();

// The filter of the last design_filter (for a product applied by METHOD 2,
// the product).
const DesignedFilter& designed_filter();

// Filters x(1..NZ) in place by k.METHOD with the filter of the last
// design_filter, after the listing lines that name the method. False when
// the keys of the series model are out of range, the method's work area
// cannot hold the series or the method failed (the listing and
// series_refusal() say why); the series is then not handed on.
bool apply_filter(InputKeys& k, common::VecRef<double> x, int NZ);

}  // namespace golva
