// The run state that ZEVRO's driver keeps for the whole run, besides the
// shared records of the series.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "zevro/control/input_keys.hpp"

namespace zevro {

struct DriverState {
    double start_time = 0;        // SECNDS at program start; restarted by each MATRIX.M row
    double table_start_time = 0;  // clock of the per-series times of the run tables
    int series_read = 0;          // series read by the readers (not further models of one series)
    bool block_saved = false;     // the INPUT block is saved on scratch unit 32
    int run_tables = 0;           // 1 when the run tables are open
    bool banner_written = false;  // banner written into the one listing of the run
    int reader_status = 0;        // status word of the reader, unit and block routines
    int nz_read = 0;              // NZ of the count line
    int rsa_block = 0;            // RSA before the frequency rule
    int ireg_block = 0;           // IREG before the missing-observation columns
    int intd2_defaulted = 0;      // 1 when INTD2 was -1 and was set to NZ + NPRED
    int nmiss_regressors = 0;     // count of missing-observation regressors
    int path_cell = 0;            // cell handed to the modelling path, cleared for each series
    common::Text<20> LSTNAME;     // listing file name without folder
    int NNAME = 0;                // characters of the series name at the head of LSTNAME
    InputKeys keys;               // the INPUT keys kept by the driver
    common::Vec<double, 64> PHI0, BPHI0, TH0, BTH0;  // starting and fixed values
    common::Vec<double, 64> XPAR;                     // ARMA parameter vector of the series
    // The REG part of the series (read_reg_blocks), valid for that series only.
    int reg_counter = 0;     // placed-column counter: next user position, counted from the missing-observation columns
    int regeff_count = 0;    // entries of SERIESID.REGEFF filled
    int holiday_nser = 0;    // size of the holiday-count group (kind -2 or -3), 0 when there is none
    int holiday_col = 0;     // its first REGMAT column
};
inline DriverState DRIVER;

}  // namespace zevro
