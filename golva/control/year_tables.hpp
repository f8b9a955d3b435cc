// Year-by-period tables of a series: the listing table (TABLA) and the year
// records of SERIE.KUV (TABLAN), with the OPTIONCARD and title record that
// hand a filtered series to MIKUV.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace golva {

// TABLA: the year table of x(1..NZ) on the listing.
//   x        in  the series
//   NZ       in  its length
//   ndec     in  decimals (the driver gives 3; the values are written F10.3)
//   year, period  in  start of the series (period within 1..nper)
//   nper     in  periods per row (MFREC when above 0, else 4)
// A series of small values (all below 1 in magnitude by at least a factor 10)
// is shown multiplied by 10^s1, one of large values divided by 10^s2, under
// the line "    X  10.0D" with -s1 or s2.
void TABLA(common::VecRef<const double> x, int NZ, int ndec, long long year, int period, int nper);

// TABLAN: the year records of x(1..NZ) on SERIE.KUV (unit 9): one blank, the
// year (I4), one blank, then the values of the year in fields G15.6, the
// first record from `period` to MFREC, each later one MFREC values. With
// year <= 0 the year is left out (three blanks) and every record holds MFREC
// values. Small or large values are scaled as in TABLA (by other bounds);
// no record of the scale is written.
void TABLAN(common::VecRef<const double> x, int NZ, int ndig, long long year, int period, int MFREC);

// The OPTIONCARD of a series for MIKUV: the first 8 title characters, the
// period code (1 monthly, 2 quarterly), the fixed codes 1 1 1 1 and the
// number of years in two columns ("**" above 99).
std::string option_card(const common::Text<72>& title, int MFREC, long long nyears);

// The SERIE.YOX record: "GNUPLOT\", the first 8 title characters up to the
// last non-blank among them, ".DAT".
std::string yox_record(const common::Text<72>& title);

// The SERIE.KUV block of a filtered series: OPTIONCARD, title record and the
// year records of x. The block starts with the first period 1 of the series,
// so that the years of the card and the records agree (MIKUV takes the first
// value of each record as period 1); the leading partial year is left out
// with a note in the listing. No block is written, with a message in the
// listing and on the console, for an MFREC other than 12 and 4 (MIKUV reads
// no other), for a series that holds no whole year from period 1 on, or for
// more years than MIKUV reads (99, and 49 for a monthly series). The
// SERIE.YOX record is written between the title record and the year records
// (or alone when no block is written).
void write_kuv_block(common::VecRef<const double> x, int NZ, int year, int period, int MFREC,
                     const common::Text<72>& title);

}  // namespace golva
