// The shared records of the series in treatment: its identity, data and keys,
// its missing observations and the regression matrix.
//
// Every routine of the program reads and writes these records directly; each
// is one plain struct with one instance for the process. Members that are
// INPUT keys carry the key's name and are stored into by the block reader.
// Arrays are 1-based (common::Vec / common::Mat). Nothing here allocates.
#pragma once

#include <cstdint>

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

using common::Mat;
using common::Text;
using common::Vec;

// Capacities of the series records.
inline constexpr int kMaxObs = 625;        // observations of a series
inline constexpr int kMaxRows = 689;       // observations plus forecasts
inline constexpr int kMaxCols = 64;        // columns of the regression matrix, parameters
inline constexpr int kMaxInitial = 150;    // differencing degree bound (initial-missing map)
inline constexpr int kMissingValue = -99999;

// Model orders, counts and switches of the series.
struct ModelDims {
    int NSKIP = 0;    // missing observations after the first D+BD*MQ, skipped by the filter
    int NINIT = 0;    // missing observations among the first D+BD*MQ, estimated as parameters
    int INTERP = 0;   // key: treatment of missing observations
    int IESTIM = 0;   // 1 estimate the ARMA parameters, 0 keep the given values
    int IMISSR = 0;   // 1 when missing observations became regression columns
    int NMISSR = 0;   // number of those columns
    int NXSTATE = 0;  // extra state components, AGGR - 1 for an extended series
    int NSTATE = 0;   // state dimension NRDIM + NXSTATE
    int IMEAN = 0;    // key: mean in the model
    int P = 0, BP = 0, Q = 0, BQ = 0;  // orders used by the model
    int NARDEG = 0;   // P + BP*MQ
    int NMADEG = 0;   // Q + BQ*MQ
    int IREG = 0;     // key: number of regression variables (negative: fixed coefficients)
    int NZEFF = 0;    // observations used by the model
    int NPBP = 0;     // P + BP
    int NQBQ = 0;     // Q + BQ
    int ICONCE = 0;   // key; later the count of concentrated parameters
    int NREGCOL = 0;  // IMEAN + IREG
    int IDENSC = 0;   // key
    int IROOT = 0;    // key
    int NUSERREG = 0; // regression variables of the series after the missing-observation columns
    int ITRAD = 0;    // key: trading-day regressors
    int IEAST = 0;    // key: Easter regressor
    int NZ = 0;       // number of observations
    int NRDIM = 0;    // r = max(NMADEG + 1, differencing degree + NARDEG)
    int IGRAPH = 0;   // 1 when plot-data files are written
    int IOUT = 0;     // key OUT in its internal form: 1 full listing, 0 reduced, 2 and 3 as given
    int ITDTEST = 0;  // trading-day pretest: |ITRAD| when ITRAD was given negative
    int IEATEST = 0;  // Easter pretest: 1 when IEAST was given as -1
};
inline ModelDims MODELDIMS;

// Identity and raw data of the series.
struct SeriesId {
    Text<72> STITLE;                 // title line (series name and blanks under ITER 1, 2, 3)
    Vec<double, kMaxObs> XORIG;      // the series as read, missing values as -99999.0
    Vec<int, kMaxCols> REGEFF;       // component code (0 to 5) of each regression variable
    Text<8> SNAME;                   // series name used for file names
    int NERFA = 0;                   // key: hand-over to NERFA
    int NYEAR = 0;                   // start year
    int NPER = 0;                    // start period
    int ITER = 0;                    // key: layout of series and blocks
    int ISERIE = 0;                  // series or model counter of the run
    int NPRED0 = 0;                  // NPRED before it was raised for NERFA, else 0
    int IOF = 0;                     // 1 when the run writes one listing
    int NREGSAVE = 0, NINITSAVE = 0, NPREDSAVE = 0;  // counts kept by the estimation search
    int MISSWORK = 0;                // work cell of the skipping modelling path
    Vec<int, kMaxInitial> IMISSMAPCOPY;  // copy of MISSREG.IMISSMAP (entries 1 .. d) kept by the skipping path
};
inline SeriesId SERIESID;

// The series in treatment.
struct SeriesBlk {
    int NBACK = 0;                   // key: observations held back
    int NPRED = 0;                   // key: number of forecasts
    Vec<double, kMaxObs> XLEV;       // the series in levels
    Vec<double, kMaxObs> XWORK;      // the working series (logarithms when LAM is 0)
};
inline SeriesBlk SERIESBLK;

inline constexpr int kMaxSkipList = 150;

// Entries 1 .. NINIT of MODELDIMS: the observation numbers of the initial
// missing observations, in increasing order; the modelling path for skipped
// observations writes them. The filters and the forecasts take the effect of
// these observations, REGMAT(SKIPLIST(m), 1) times their indicator column,
// off every innovation.
inline common::Vec<int, kMaxSkipList> SKIPLIST;

// Working regression matrix: column 1 the working series, then the regressors;
// rows NZ+1 .. NZ+NPRED of a regressor hold its values over the forecast horizon.
inline Mat<double, kMaxRows, kMaxCols> REGMAT;

// Estimation switches.
struct EstSwitch {
    int NROOTDEG = 0;  // degree of the polynomial handed to the root finder
    int NPARM = 0;     // number of parameters to estimate
    int INCON = 0;     // key: estimation criterion
    int IFILT = 0;     // key: likelihood filter
    int LAM = 0;       // key: transformation (-1 test, 0 logs, 1 levels)
};
inline EstSwitch ESTSWITCH;

// Missing observations.
struct MissReg {
    Vec<int, kMaxObs> IMISSOBS;      // running numbers during the scan; list of observation numbers as regressors
    Vec<int, kMaxInitial> IMISSMAP;  // parameter number of each initial missing observation
};
inline MissReg MISSREG;

// Keys carried to the automatic procedures.
struct AutoSet {
    int NOUTUSER = 0;                // outliers given by the user
    Vec<double, kMaxCols> RGFIX;     // fixed regression coefficients
    int NRGFIX = 0;                  // their number, -IREG or 0
    int M = 0;                       // key M after its cap
    int IQM = 0;                     // key
    double UB1 = 0, UB2 = 0, UBP = 0, PC = 0, FCT = 0, CANCEL = 0;  // keys
    int AIO = 0;                     // key: outlier types
    double XL = 0, UR = 0;           // keys
};
inline AutoSet AUTOSET;

// Outlier-search settings and table layout.
struct OutlOpts {
    int NBAL = 0;          // key, stored only
    double DELTATC = 0;    // key: decay rate of the transitory change
    int INT1 = 0, INT2 = 0;  // keys: outlier search interval
    int ISTDV = 0;         // key: residual scale of the search
    int NPERSTART = 0;     // copy of the start period
    int MQROW = 0;         // periods per row of printed tables
};
inline OutlOpts OUTLOPTS;

// Keys written into the hand-over file for NERFA.
struct PassOnKeys {
    double THTR = 0, RMOD = 0, HS = 0, EPSPHI = 0, MAXBIAS = 0;
    int CRMEAN = 0;
    int INICNEG = 0;     // 1 when INIC was given as -1, else 9999
    int IOUTSAVE = 0;    // OUT of the block, -1 and -2 replaced by 0; 3 for a discarded listing
    int RSA = 0;
    int QMAX = 0, NOADMISS = 0, BIAS = 0, SMTR = 0;  // SMTR read as a real, kept truncated
};
inline PassOnKeys PASSONKEYS;

// Model-check settings and counters.
struct CheckSet {
    double TSIG = 0, PCR = 0;  // keys
    int IPASS = 0;             // pass counter of the model check
    int IMARQ = 0;             // estimation runs of the automatic path
    int AGGR = 0;              // key: cumulation (1) or extension (above 1)
    int LOGN = 0;              // key
};
inline CheckSet CHECKSET;

// Forecast-error test and two values handed to NERFA.
inline constexpr int kMaxStoredErrors = 5000;
struct ErrTest {
    double K1 = 0;               // key: lower threshold
    double K2 = 0;               // key: upper threshold
    int SENS = 0;                // key: sensitivity
    Text<80> INFILE;             // input file name from the command line
    int IFIRST = 0;              // first-series flag
    double BLQT = 0;             // Ljung-Box value of the residuals
    double TMU = 0;              // t-value of the estimated mean
    Vec<double, kMaxStoredErrors> E;  // standardised out-of-sample forecast errors
    int NE = 0;                  // number of errors stored
    int KLUDAR = 0;              // key: forecast-error test mode
};
inline ErrTest ERRTEST;

}  // namespace zevro
