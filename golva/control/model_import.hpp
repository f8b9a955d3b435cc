// The model import from a NERFA listing (GETSTOUT: trend-cycle or transitory
// component) or a ZEVRO listing (GETTROUT: the aggregate series), with the
// series that goes with it from the SERIES sub-folder of the folder line.
#pragma once

#include <string>

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "golva/control/input_keys.hpp"

namespace golva {

// GETSTOUT: the ARIMA model of the component that k.COMP names ("TREND     ",
// "trend     ", "TRANSITORY", "transitory") from the NERFA listing k.PATH,
// and the component series.
//   k        in/out  PATH, COMP in; LAM (0 when the listing took logarithms,
//                    else 1), MQ (1), D, P, Q, PHI, TH out; BD, BP and BQ
//                    become 0 (the component models have no seasonal part)
//   folder   in/out  folder of NERFA's plot-data files (trimmed length
//                    nfolder); on return it holds the name of the series file
//                    read: "\SERIES\TRFIN.T" or "\SERIES\TRENDO.T" (trend-cycle
//                    without or with ZEVRO's effects), "\SERIES\CYCLE.T"
//   nfolder  in      0 or less: the model only, no series is read
//   x        out     x(1..NZ), the component series; the transitory of a
//                    model in logarithms is turned back into levels
//   status   out     0; 1 the listing lacks a record sought (or ends, or holds
//                    a polynomial beyond 64 coefficients), or the series file
//                    cannot be read; 2 the transitory component has a
//                    non-stationary autoregressive part
// Any other COMP sets only LAM and MQ. A number line that holds a malformed
// number stops the run with a report on the console.
void GETSTOUT(InputKeys& k, common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ, int& status);

// GETTROUT: the ARIMA model of the series from the ZEVRO listing k.PATH, and
// the series.
//   k        in/out  PATH in; MQ, D, BD from the model parameters (D, BD
//                    again from the final model choice); LAM 0 when the
//                    listing took logarithms, else 1; P, BP, Q, BQ and PHI,
//                    BPHI, TH, BTH from the rows of the estimation table
//   folder   in/out  folder of ZEVRO's graph files; on return it holds the
//                    name of the series file read: "\SERIES\XLIN.T" (the
//                    linearised series) when the listing shows regression
//                    effects other than the mean, else "\SERIES\XORIGT.T"
//   nfolder  in      0 or less: the model only, no series is read
//   x        out     x(1..NZ), the series as the file holds it
//   status   out     0; 1 the listing lacks a record sought or a field, or
//                    the series file cannot be read
// When the listing reports a final model choice, the estimation table that
// follows it is the one read (a full listing with the run tables also holds
// tables of the models tried before). An estimate that is not a number
// stops the run with a report on the console.
void GETTROUT(InputKeys& k, common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ, int& status);

// Why the last GETSTOUT or GETTROUT returned status 1: the listing and what
// it lacks (or that it is missing or empty), or the series file and why its
// values cannot be read. Empty after an import that did not fail.
const std::string& import_fault();

}  // namespace golva
