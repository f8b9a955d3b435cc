// The checks and corrections of the INPUT keys: keys that contradict each
// other or the series are mended and each mend is reported in the listing
// (unit 7), so that one run can treat many series; three combinations end
// the run and a series too long for its forecasts stops the program.
//
// Each routine is one stage of the driver, called in the order declared here,
// interleaved with the presets of presets.hpp and the short-series and
// missing-observation rules. They work on the driver's keys (DRIVER.keys),
// its run state (DRIVER) and the shared records.
#pragma once

namespace zevro {

// The ranges that the stages can take, tested on the block as read, before
// any preset: a key whose value would index outside an array or overflow
// (an order, the frequency, the start period, an aggregation, a count of
// forecasts or held-back observations, an interval, a fixed-parameter flag)
// refuses the series with a reason that names the key, its value and the
// allowed range ("MQ = 0 OUTSIDE THE ALLOWED RANGE 1 TO 24"). Values
// without room for the computation are refused likewise: an observation of
// magnitude outside 1e-70 .. 1e70 (0 and missing values pass), a given ARMA
// coefficient beyond 1000 or a fixed regression coefficient (RG, IREG
// negative) beyond 1e70 in magnitude, and a trading-day interval INTD1 ..
// INTD2 that holds, within the observations, less than a year or fewer
// observations than regressors. The driver's series loop reports it and goes
// on with the next series.
void check_key_ranges();

// Silent corrections before the listing is opened (the reports follow later,
// from the flags they leave in DRIVER): ICONCE raised to 1 for outlier
// detection with skipped observations and for missing observations as
// regressors, NPRED raised to |NBACK| when NBACK is not 0, and M capped at
// min(NZ - 8, 12) when it is not below NZ - 8.
void corrections_before_listing();

// The checks reported after the series title: IATIP above 1; QMAX by
// frequency (preset_qmax); IEAST outside -1..1, IEAST and ITRAD with an
// annual series; then ITRAD and IEAST made non-negative, their negative
// values turned into the trading-day and Easter pretests (ITDTEST, IEATEST);
// and, with an Easter regressor, IDUR 0 and a start year that is two-digit
// (1900 added) or before 1900 (no Easter effect). DRIVER keeps ITRAD and
// IEAST as they stand after the range checks (itrad_checked, ieast_checked).
void checks_after_title();

// The copies of the keys into the shared records (DIFFSPEC, MODELDIMS,
// ESTSWITCH, AUTOSET, IGRAPH), IESTIM and the meaning of an unset INIC from
// INIT, the starting values PHI0, BPHI0, TH0, BTH0, the seasonal model
// dropped for an annual series, the fixed parameters of FIXEDPARS, and the
// starting values of an AR and an MA polynomial that are equal (the MA one is
// moved so that they do not cancel). A series that with its forecasts would
// exceed the 689 rows of REGMAT stops the program after a report in the
// listing and on the console.
void copy_keys_into_records();

// IMVX := 1 when every parameter of the model is fixed (the count of fixed
// parameters equals NPARM).
void check_all_parameters_fixed();

// The reports of the two ICONCE corrections, written after the table of the
// series.
void report_iconce_changes();

// The trading-day interval, after the short-series rules and while trading
// days are in the model: an interval INTD1 .. INTD2 (to the last observation
// when INTD2 is -1 or beyond it) with fewer observations present than
// trading-day regressors refuses the series; the reason gives the interval's
// effective first and last observations.
void check_trading_day_interval();

// The checks of the estimation keys INIT, INIC, IDIF and their companions
// ICONCE, IESTIM, IMEAN, UBP; also stores IREG of the block in DRIVER.
// Keys that cannot be mended refuse the series (refuse_series) after their
// report in the listing.
void checks_of_estimation_keys();

// The reports deferred to the printing of the model parameters, written only
// with the full listing: NPRED raised for NBACK, then the NERFA presets
// (report_nerfa_presets).
void report_deferred();

// NZ + NPRED, the rows of the series and its forecasts, kept within 0 .. 689
// (the rows of REGMAT). A series passed over by the key checks reaches the
// run tables and the reading of its REG blocks with NPRED as its block gave
// it, which may be anything: the sum is taken in 64 bits.
int series_and_forecast_rows();

}  // namespace zevro
