// The run tables: the summary files to which every series (every model under
// ITER 1) adds its rows at the head of the series loop, from what its
// treatment left in the shared records.
//
//   MATRIX.M      unit 21  one numeric row per series (key SIMUL 1)
//   TABLE.ZVR     unit 3   three records and the outlier list of each model;
//                          closed by the count of series and the elapsed time
//   NUMRES1.ZVR   unit 13  the model in one numeric row
//   NUMRES2.ZVR   unit 14  the ARMA estimates in one numeric row
//   VARTABLE.ZVR  unit 23  the regression matrix of the series (-t switch)
//
// The files are opened by the presets of the first series (MATRIX.M by each
// block with SIMUL 1) and stay open for the whole run. Each writer below
// writes its rows unconditionally; write_run_table_rows applies the
// conditions of the loop head. Times are time-of-day readings in seconds
// (SECNDS); a run that passes midnight gets a day added, as elsewhere in the
// driver.
#pragma once

namespace zevro {

// The rows of the run tables for the series or model just treated, in their
// order: the MATRIX.M row when SIMUL is 1; the three TABLE.ZVR records and
// the NUMRES1.ZVR and NUMRES2.ZVR rows when the run tables are open
// (DRIVER.run_tables 1), then the outlier records of TABLE.ZVR when the model
// has outliers; the VARTABLE.ZVR rows when -t was given and NZ + NPRED is
// above 0. A series dropped for too many regression variables gets rows too:
// its own orders and keys, and the statistics of the last model estimated.
void write_run_table_rows();

// The MATRIX.M row: the seconds since DRIVER.start_time (restarted at `now`,
// so the next row and the end of the run count from here), NZ as read, LAM,
// IMEAN, the orders P D Q BP BD BQ, the AO, TC and LS counts, RSD, the
// Ljung-Box value and the normality statistic.
//   now  in  the time of day in seconds.
void write_matrix_row(double now);

// The three TABLE.ZVR records of the model: the series name with its orders,
// regression count, switches and number of outliers; the count of series
// read with the p-values of the Ljung-Box and normality tests, TVM, DW and
// RSD; NZ, MQ, VA and the counters of the model check.
void write_table_records();

// The NUMRES1.ZVR row: the count of series read, the seconds since
// DRIVER.table_start_time (restarted at `now`), NZ, LAM, IMEAN, ITRAD,
// IEAST, the orders, the AO, TC and LS counts, RSD and the two p-values.
//   now  in  the time of day in seconds.
void write_numres1_row(double now);

// The NUMRES2.ZVR row: the count of series read and eight slots of ARMA
// coefficients from XPAR: regular AR 1-3, seasonal AR 4, regular MA 5-7,
// seasonal MA 8. Larger orders overlap the next group's slots, and a later
// group overwrites an earlier one; a coefficient that would fall beyond slot
// 8 is not shown.
void write_numres2_row();

// The outlier records of TABLE.ZVR: the outliers of OUTLIERS in their order,
// ten to a record, each as its type code and observation number. Nothing
// when the model has no outlier.
void write_table_outliers();

// The VARTABLE.ZVR rows: for each row i = 1 ... NZ + NPRED of REGMAT, the
// working series and the NREGCOL regression columns, 32 values to a record.
// Rows beyond REGMAT's 689 and columns beyond its 64 are not shown.
void write_vartable_rows();

// The closing records of TABLE.ZVR at the end of the run: the count of series
// read, then the elapsed time, as hours, minutes and seconds when it is above
// 60 seconds, else on an ELAPSED TIME line after an empty record.
//   elapsed  in  seconds since DRIVER.start_time.
void write_table_closing_records(double elapsed);

}  // namespace zevro
