// Run control: the title and keys of the run with the statistics of the fit,
// the listing channel, the command line and the stamp of the run.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// RUNKEYS.
struct RunKeys {
    common::Text<kTitleLen> TITLE;  // series title
    double RSE = 0;      // residual standard error sqrt(SSQ / RESDF) of the fitted model
    double RESDF = 0;    // residual degrees of freedom NW - ARDEG - NPAR - IMEAN
    double TSTART = 0;   // clock at the start of the run; at its end the elapsed seconds
    double VARZ = 0;     // variance of the transformed series about its mean (divisor NZ)
    double SEK = 0;      // bound of the residual outlier list
    double EPSPHI = 0, RMOD = 0;  // root-allocation keys of the decomposition
    int SQG = 0, HAR = 0, FORTR = 0;  // keys held for the signal extraction
    int LAM = 0;         // 0 logs, 1 levels
    int NRES = 0;        // number of residuals: NW - ARDEG + MADEG
    int PG = 0;          // 0 plot-data files written, otherwise not
    int NOADMISS = 0;    // 0 no approximation, 1 approximate when needed, 2 the model is an
                         // approximation, 3 approximation requested by the decomposition
    int OUT = 0;         // internal listing word: the key OUT with 0 and 1 swapped (1 full, 0 reduced,
                         // 2 without part banners and elapsed time, 3 listing to a scratch file)
    int ITER = 0;        // layout of series and blocks in the input file
    int L = 0;           // forecast and filter horizon: -1 decompose, 0 or more forecasts only
    int NDEC = 0;        // decimals of the decomposition and error-analysis tables
    int NANNUA = 0;      // key held for the error analysis
    int BIAS = 0;        // level-bias correction of the components
    int PARFIXED = 0;    // 1 when the driver fixed MA parameters of a model outside the admissible region
    int RSA = 0;         // 1 or 2: search of alternative models
    double MAXBIAS = 0;  // limit of the level bias
};
inline RunKeys RUNKEYS;

// OUTCTL: the channel that every printing routine writes to.
struct OutCtl {
    double VABEFORE = 0;  // residual standard error (sigma, not its square) of the model in force
                          // before the first approximation of the series: the error analysis
                          // scales by the ratio of the two models' standard errors
    int APPROXFLAG = 0;   // 1: the model being decomposed is an approximation
    int LISTUNIT = 16;    // 16 the listing, or a discarding scratch channel 12, 18 or 44
};
inline OutCtl OUTCTL;

// CMDLINE: what the command line gave (GETCOMMLINE) and the model-origin flag
// that the driver sets for each series.
struct CmdLine {
    common::Text<kNameLen> OUTDIR;    // -o, default "output"
    common::Text<kNameLen> GRAPHDIR;  // -g, default "graph"
    int SILENT = 0;       // 1 when -s was given
    int ONELIST = 0;      // 1 when -OF was given (one listing for the run); the driver also sets it
    int TABLEFLAG = 0;    // 1 when -t was given (the run table TABLE.NRF)
    int MODELORIGIN = 0;  // 0 coefficients given (INIT 2), -1 otherwise, 1 after re-estimating
                          // a model handed over by ZEVRO
};
inline CmdLine CMDLINE;

// RUNSTAMP: the stamp of the run that SETTIME fills.
inline common::Text<80> RUNSTAMP;

// APPROXSAVE: the abandon request of the signal extraction and the forecasts
// saved before the first approximation of a series.
struct ApproxSave {
    int REENTRY = 0;  // 1 between an abandon-series request and the next loop head
    common::Vec<double, kSavedForecasts> SAVEDFC;  // forecasts X(NZ + i), i = 1 .. max(2 MQ, FH)
    // The bound on the approximation steps of one series: the series they are
    // counted for (its BLOCKNO), their number, and what the last step left.
    int STEPSERIES = -1;
    int NSTEPS = 0;
    common::Vec<double, 12> LASTSTEP;
};
inline ApproxSave APPROXSAVE;

// FCSTCORR: the forecast correction factors after an approximation of the
// model: element i, for i periods after the last observation, is the forecast
// of the model before the approximation over that of the approximating model,
// smoothed over one year. Written by the error analysis whenever the model is
// an approximation; kept from one series to the next; read, with the
// approximation flag set, by every stage that forecasts the trend-cycle.
inline common::Vec<double, kSavedForecasts> FCSTCORR;

}  // namespace nerfa
