// The model import from a NERFA listing (GETSTOUT: trend-cycle or transitory
// component) or a ZEVRO listing (GETTROUT: the aggregate series).
//
// Not built yet: both import nothing and leave the keys and the series as
// they are, with status 0.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "golva/control/input_keys.hpp"

namespace golva {

// GETSTOUT: the component model named by k.COMP from the NERFA listing
// k.PATH and the component series from the folder's SERIES sub-folder.
// status 2: the transitory component has a non-stationary autoregressive part.
void GETSTOUT(InputKeys& k, const common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ,
              int& status);

// GETTROUT: the model of the ZEVRO listing k.PATH and the linearised or
// observed series from the folder's SERIES sub-folder.
void GETTROUT(InputKeys& k, const common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ,
              int& status);

}  // namespace golva
