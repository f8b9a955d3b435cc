// The presets of the automatic procedure: the keys that the mode keys KLUDAR,
// AGGR, OUT, RSA and NERFA rewrite before a series is treated, and the
// listing lines that report some of them.
//
// Each routine is one stage of the driver, called in the order declared here
// (the key corrections of key_checks.hpp are interleaved with them). They work
// on the driver's keys (DRIVER.keys), its run state (DRIVER) and the shared
// records; the reports go to the listing, unit 7.
#pragma once

namespace zevro {

// The forecast-error test mode, KLUDAR 1: a run over several series with
// one saved block (ITER 2), the listing discarded (OUT 3), no plot-data files,
// the log/level test, automatic identification of the differencing and the
// ARMA orders, outlier detection, and the last observation of every series
// held back (NBACK -1). Applied before the block is saved, so that the saved
// block carries these values.
void preset_kludar();

// The presets applied before the listing of a series exists, in this order:
// a negative D decoded (-D - 1), the cumulation (AGGR 1) or extension (AGGR
// above 1) of XLEV and XORIG, MQROW, a defaulted INTD2, INIC -1, OUT -1 and
// -2 (run tables), IOUTSAVE, VA + DVA, OUT in its internal form (1 full
// listing, 0 reduced), the frequency rule of RSA and its presets, the opening
// of the run tables and VARTABLE.ZVR, and OUT 2 and 3 (one listing, sent to a
// scratch file). A cumulated or extended series that would no longer fit the
// 625 observations stops the run with the console report of a series too long.
// The run tables (units 3, 13, 14) are opened whenever the run-tables flag is
// set and they are not yet open, so that a request after the first series is
// served too; VARTABLE.ZVR (unit 23, switch -t) is opened, likewise once, at
// the first series that reaches these presets (a series refused as it was
// read does not).
void presets_before_listing();

// The presets for the hand-over to NERFA: NPRED0 := 0 and, with NERFA above
// 0, LOGN := 0, INIC 4 lowered to 3 and AIO 0 raised to 2 (both flagged in
// DRIVER for report_nerfa_presets).
void presets_for_nerfa();

// Written into the listing after the series title: the forecast horizon that
// NERFA needs (NPRED raised to max(2 MQ, 8), INTD2 with it when it was
// defaulted), NBACK cleared for NERFA, the RSA lowered for a series neither
// monthly nor quarterly, and the airline model with mean forced by RSA 1 and
// 2, one report for each key changed.
void report_nerfa_and_rsa();

// QMAX by frequency: 36 for quarterly, 30 for MQ 3, 24 for MQ 2 series; other
// frequencies keep the key.
void preset_qmax();

// The reports of the INIC and AIO presets made for NERFA, written just before
// the model parameters are printed and only with the full listing; the AIO
// report only while IATIP is 1.
void report_nerfa_presets();

}  // namespace zevro
