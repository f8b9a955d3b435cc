// The state of the run: the folders and switches of the command line, the
// run stamp, the INPUT keys that the driver keeps in variables of its own and
// the run state of the driver, besides the shared records of the series.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// Output and graph folders of the run (switches -o and -g) and the number of
// characters of each before its first blank.
struct Folders {
    common::Text<80> OUTDIR;
    common::Text<80> GRAPHDIR;
    int NOUTDIR = 0;
    int NGRAPHDIR = 0;
};
inline Folders FOLDERS;

// The run stamp that SETTIME fills.
inline common::Text<80> RUNSTAMP;

// The command-line values that GETCOMLI hands to the driver besides FOLDERS:
// silent flag (-s), table flag (-t), IOF (1 when -OF was given), the input
// file name (-i), the hand-over file name (-k) and the name of the one listing
// of the run (-OF), each with its length up to its first blank.
struct ComLine {
    int silent = 0;
    int table = 0;
    int IOF = 0;
    common::Text<80> input_name;
    int input_len = 0;
    common::Text<80> handover_name;
    int handover_len = 0;
    common::Text<80> of_name;
    int of_len = 0;
};
inline ComLine COMLINE;

// The INPUT keys that the driver keeps in variables of its own; the other
// keys live in the shared records under their own names.
struct InputKeys {
    int LAM = 0, D = 0, BD = 0, P = 0, BP = 0, Q = 0, BQ = 0, PG = 0, MQ = 0, INIT = 0;
    int IDUR = 0, M = 0;
    common::Vec<double, 64> TH, BTH, PHI, BPHI;
    double VA = 0;
    common::Vec<double, 64> RG;
    int IGRBAR = 0, INIC = 0;
    double TOL = 0;
    int IATIP = 0, IMVX = 0, IDIF = 0;
    common::Vec<std::int16_t, 64> JPR, JPS, JQR, JQS;
    int FULL = 0;
    double DVA = 0;
    int INTD1 = 0, INTD2 = 0, SIMUL = 0;
};

// The run state that the driver keeps for the whole run.
struct DriverState {
    double start_time = 0;        // SECNDS at program start; restarted by each MATRIX.M row
    double table_start_time = 0;  // clock of the per-series times of the run tables
    int series_read = 0;          // series read by the readers (not further models of one series)
    int first_preset_series = 0;  // series_read of the first series that reached the presets (0: none yet)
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
    // Kept for the block in force by the presets and key checks.
    int npred_raised_for_nerfa = 0; // NPRED raised for NERFA (NPRED0 holds the value before)
    int diff_flag = 0;              // 1 when D was given negative: calendar regressors in first differences
    int nmiss = 0;                  // missing observations still to be skipped by the filter
    int nerfa_inic_lowered = 0;     // INIC 4 lowered to 3 for NERFA; reported with the model parameters
    int nerfa_aio_raised = 0;       // AIO 0 raised to 2 for NERFA; reported with the model parameters
    int iconce_for_skipping = 0;    // ICONCE raised for outlier detection with skipped observations
    int iconce_for_regressors = 0;  // ICONCE raised for missing observations as regressors
    int npred_for_nback = 0;        // NPRED raised to |NBACK|; reported with the model parameters
    int itrad_checked = 0;          // ITRAD after its range checks, before it is made non-negative
    int ieast_checked = 0;          // IEAST after its range checks, before it is made non-negative
    // The REG part of the series (read_reg_blocks), valid for that series only.
    int reg_announced = 0;   // user variables that the block's REG blocks hold (IREG of the block when positive)
    int reg_blocks_read = 0; // 1 once the REG blocks of the series have been read from the input
    int reg_counter = 0;     // placed-column counter: next user position, counted from the missing-observation columns
    int regeff_count = 0;    // entries of SERIESID.REGEFF filled
    int holiday_nser = 0;    // size of the holiday-count group (kind -2 or -3), 0 when there is none
    int holiday_col = 0;     // its first REGMAT column
    // Why the series just read is refused before its INPUT block is read (its
    // length, its mostly zero values); empty for a series that is kept. Its
    // block and REG blocks are still read, so that the next series is found.
    std::string read_fault;
};
inline DriverState DRIVER;

// Records of the series input file that a search read past where it had to
// stop (the mark of the next INPUT block): the readers of the input take
// them again, in order, before the file's next record.
inline std::deque<std::string> INPUT_GIVEN_BACK;

}  // namespace zevro
