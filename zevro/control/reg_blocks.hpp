// REG blocks: the user regression variables of a series (dummies from
// observation ranges, inline variables, data files, holiday counts for the
// trading-day regressors) and the outliers fixed by the user, with the
// readers of each kind of data that follows a block.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/fixed.hpp"
#include "common/paramblock.hpp"
#include "common/text.hpp"
#include "zevro/control/series_preparation.hpp"

namespace zevro {

inline constexpr int kNumRegKeys = 8;
inline constexpr int kMaxRegPairs = 150;      // (first observation, length) pairs of one kind-0 block
inline constexpr int kMaxRegVariables = 31;   // regression variables at the memory checks
inline constexpr int kRegDataUnit = 2;        // unit of the regression-data file

// The keys of one REG block, in the order of the block's key table.
struct RegKeys {
    double DELTA = 0.0;   // regular filter 1/(1 - DELTA B) when nonzero (kinds 0 and inline)
    double DELTAS = 0.0;  // seasonal filter 1/(1 - DELTAS B^MQ) when nonzero (kind 0)
    int ID1DS = 0;        // above 0: summed once regularly and once seasonally (kind 0)
    int IUSER = 0;        // kind of the data after the block: 0 ranges, 1 (and any other value) inline,
                          // -1 data file, -2 holiday counts from a file, -3 holiday lists, 2 user outliers
    int ISEQ = 0;         // kind 0: number of (first observation, length) pairs
    int ILONG = 0;        // rows given for the variables (inline, -1, -2, -3)
    int NSER = 0;         // variables of the group (-1: file columns; -2, -3: 1 or 6; 2: outliers)
    int REGEFF = 999;     // component code 0 .. 5 of the variables for NERFA; 999 none given
};

// The key table of a REG block, pointing at the members of k.
std::array<common::KeyEntry, kNumRegKeys> reg_key_table(RegKeys& k);

// INITVALR: the defaults of the eight keys.
void INITVALR(RegKeys& k);

// NMLSTR: mode 1 reads the next REG block from the input file (unit 5); the
// keys change only when the block was read completely, status 0; status 1 for
// the end of the file before a complete block or an unreadable block (keys
// untouched); status 2 when, except under ITER 2, the search meets the mark of
// an INPUT block before any REG mark: the block is missing, and the records
// the search read are given back to the input (give_back_input), so that the
// next read starts where this search started. Other modes do nothing, status 0.
void NMLSTR(RegKeys& k, int mode, int& status);

// GETPAIR: reads n pairs (first observation, number of observations) of
// integers by one free-layout read from the input file into first(1 .. n) and
// length(1 .. n). status 0, or 1 for the end of the file, a malformed value or
// n above capacity (nothing is read then).
void GETPAIR(common::VecRef<int> first, common::VecRef<int> length, int capacity, int n, int& status);

// GETMSER: reads n reals by one free-layout read from the input file into rows
// 1 .. n of REGMAT column `column` (n at most 689). status 0, or 1 for the end
// of the file or a malformed value (the values read before it are kept).
void GETMSER(int column, int n, int& status);

// GETMFILE: reads a line of the input file whose first 80 characters name a
// data file, opens it on unit 2 with the existence test, and reads n rows of m
// values (one free-layout read per row) into rows 1 .. n of REGMAT columns
// c .. c+m-1 (m at most 64, n at most 689); the file is closed afterwards.
// status 0; 1 when the input file ends before the name (or the data cannot fit
// the matrix, and nothing is read); 2 when the name was read but the data file
// does not exist or cannot be opened, or a row cannot be read (end of the file
// or a malformed value; the rows before it are kept), so that the input goes
// on after the name. why, when given, receives a description of the failure
// that names the file.
void GETMFILE(int c, int m, int n, int& status, std::string* why = nullptr);

// REAMFILE: reads one line of the input file (the data-file line of a refused
// holiday group) and writes a blank record and " THE NUMBER OF SERIES IN FILE "
// followed by its first 80 characters into the listing. status 1, with nothing
// written, when the file has ended.
void REAMFILE(int& status);

// GETMOUT: reads n pairs (observation number, outlier type) by one free-layout
// read from the input file into obs(1 .. n) and type(1 .. n); the type is a
// text item of typelen (2) characters, quoted or not (a longer text keeps its
// first characters). Types written exactly "ao", "tc", "ls" or "io" become
// upper case; other codes stay as read. status 0, or 1 for the end of the
// file, a malformed number or n above capacity.
void GETMOUT(common::VecRef<int> obs, common::VecRef<common::Text<2>> type, int typelen, int capacity, int n,
             int& status);

// The REG part of a series: the driver calls it after the missing-observation
// handling, FIUNI and the mean column, and before the calendar regressors.
//
// Reads: MODELDIMS (NZ, IMEAN, IREG with the missing-observation columns,
// IMISSR and NMISSR, IEAST, ITRAD, IOUT, NXSTATE), SERIESBLK.NPRED, SERIESID
// (NERFA, NYEAR, NPER, STITLE), DIFFSPEC (MQ, D, BD), DRIVER.keys (IDIF, MQ),
// CHECKSET.AGGR (1: the series was cumulated), PASSONKEYS.RSA; the input file
// on unit 5, positioned after the INPUT block.
// Leaves: the user variables in REGMAT from column IMEAN + K + 2 on (K the
// missing-observation columns, NMISSR when IMISSR is 1, else 0), every column
// of a group cleared over rows 1 .. NZ+NPRED before it is filled; IREG,
// NUSERREG, the regression count of OUTLIERS (NREGBEFORE), OUTLIERS.NOUTL,
// NIO (0) and the user-outlier list (IOBS, ITYPE), AUTOSET.NOUTUSER,
// SERIESID.REGEFF (NERFA above 0) and SERIESID.NYEAR (a year below 100 plus
// 1900, after holiday lists); in DRIVER the placed-column counter
// (reg_counter), the component-list position (regeff_count) and the holiday
// group for TRADE (holiday_nser, holiday_col; 0 when there is none).
// Result: ready; next_series after the memory check (more than 31 regression
// variables, message in the listing). A key combination that cannot be
// mended (ILONG or NSER not above 0, a holiday group that does not match
// ITRAD, a variable zero after differencing with RSA 0, an observation range
// or user outlier outside the series, an outlier type that is not AO, LS, TC
// or IO) refuses the series after its message in the listing, leaving in
// DRIVER.reg_announced the REG blocks still to be read past. A REG block or
// its data that cannot be read, or that holds a count beyond the arrays,
// stops the run with the REG block error ("PROGRAM ABORTED").
Preparation read_reg_blocks();

// The user outlier columns, after the trading-day and Easter columns: IREG
// grows by the outlier count and outlier i gets column IMEAN + IREG + 1 + i
// (IREG before the growth), cleared over rows 1 .. N = NZ+NPRED: AO 1 at its
// observation t0; LS 1 from t0 to N; TC 1 at t0, then 0.7, 0.49, ...; IO the
// psi-weights from t0 on (innovational_outlier_column), counted in
// OUTLIERS.NIO. Result: ready, or next_series (memory message) when the
// columns would pass the 64 of REGMAT. An IO outlier while the NERFA key is
// above 0 stops the program after its message (full listing).
Preparation place_user_outliers();

// Reads and forgets the REG blocks (and their data) of `announced` user
// variables that a series will not use, because the short-series rules
// removed its regressors or the series was dropped, so that the next read of
// the input file starts at the next series record. Nothing when the blocks
// of the series have been read already (DRIVER.reg_blocks_read). The records
// and counts of the series are left as they were; REGMAT columns from 2 on
// may be overwritten.
void discard_reg_blocks(int announced);

// The column of an innovational outlier at observation t0: rows t0 .. N of
// REGMAT column col receive psi(0) .. psi(N - t0), the response of the model
// to one innovation. XPAR of DRIVER is first filled with PHI0(1..P),
// BPHI0(1..BP), TH0(1..Q), BTH0(1..BQ) (orders of MODELDIMS). The weights are
// expanded here directly from XPAR and D, BD, MQ of DIFFSPEC: psi(B) =
// theta(B)Theta(B^MQ) / (phi(B)Phi(B^MQ)(1 - B)^D(1 - B^MQ)^BD), all
// polynomials with leading 1 and the coefficients entering with a plus sign.
// The engine's SETUP, CONV and DESRAC compute the same (AR polynomial of
// ARMAPOLY times the differencing polynomial into OUTLWORK, then the series of
// MA over that product); once they exist the body can call them instead and
// also leave the full AR polynomial and the weights in OUTLWORK.
void innovational_outlier_column(int col, int t0, int N);

// The REG block error: on the console two empty records, 6 blanks and
// ERROR IN THE NAMELIST "REG", 6 blanks, "FOR THE SERIES : " and the title,
// the reason (when not empty) after a blank, two empty records; then the run
// stops with "PROGRAM ABORTED".
[[noreturn]] void reg_block_error(std::string_view reason);

// The memory message of a series with more than 31 regression variables, in
// the listing: a blank record, "CHECK MEMORY CONSTRAINTS ",
// "THE NUMBER OF REGRESSION VARIABLES ", "CANNOT BE GREATER THAN " with 31
// (I3), a blank record.
void write_memory_constraint_message();

}  // namespace zevro
