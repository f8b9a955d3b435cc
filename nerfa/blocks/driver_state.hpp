// The driver's own run state: the series arrays, the search vector, the keys
// it keeps outside the shared blocks and the words that steer the series loop.
// It belongs to the driver; it lives here so that reset_blocks() gives it its
// initial state with every other block.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"
#include "nerfa/blocks/capacities.hpp"

namespace nerfa {

// State of the check of a model taken from ZEVRO, for the current block.
enum class ZevroCheck { none, pending, done };

struct DriverState {
    // Series arrays.
    common::Vec<double, kMaxObs> Z;      // the series as read (kept for every block of an ITER 1 run)
    common::Vec<double, kMaxExtended> ZT;      // the transformed series (logs or a copy), forecasts after NZ
    common::Vec<double, kMaxResidualRows> A;   // residuals of the fitted model
    common::Vec<double, kMaxExtended> ZREV;    // work series: growth rates, pre-adjustment factors, squared
                                               // residuals, the reversed series with its backcasts

    // Search vector and its statistics.
    common::Vec<double, kMaxSearch> X, XLOW, XUPP;  // parameters and bounds (-XL, +XL)
    common::Vec<double, kMaxSearch> SE;             // standard errors of the parameters
    common::Mat<double, kMaxSearch, kMaxSearch> CORR;  // correlations, turned into covariances in place
    common::Vec<double, kMaxAcfLags + 1> RHO;       // autocorrelations of the last AUTO call

    // INPUT keys kept by the driver.
    int IQM = 0, MAXIT = 0;
    double EPSIV = 0;
    int FH = 0, NOSERIE = 0, NDEC1 = 0;
    double HS = 0, TA = 0, UR = 0;
    int SEAS = 0;
    double CRMEAN = 0;
    int QMAX = 0, MODEL = 0, INTERP = 0, SMTR = 0;
    double THTR = 0, BLQT = 0, TMU = 0;
    int CENTERIR = 0;

    // The series loop.
    int BLOCKNO = 0;          // number of the current series or block, 1 for the first
    bool SAVEDBLOCK = false;  // an INPUT block has been saved on scratch channel 32
    bool BANNERDONE = false;  // the listing banner has been written (one-listing runs)
    char APPROXSTATE = 'Z';   // state letter of APPROXIMATE: 'Z' idle; never reset by the driver
    int NLIM = 0;             // evaluation limit of the search: 10 x MAXIT
    int ZVFLAG = 0;           // 1 when the series comes from ZEVRO (key ZEVRO neither 0 nor 999)
    double DIFMEAN = 0;       // mean of the differenced series
    int AMISTATE = 0;         // 1 when alternative models are to be searched for this block, 0 settled
    double AMIWEIGHT = 0;     // weight of the innovation variance when AMI compares the stored models
    int NOMEANTRY = 0;        // the residual analysis has tried the model without mean
    ZevroCheck ZVCHECK = ZevroCheck::none;
    bool WEAKSEAS = false;    // the block set-up removed a weak seasonal MA; the transformation notes it

    // Seasonal trial: the orders saved before it and the residual variance of
    // its first model.
    struct TrialModel {
        int P = 0, Q = 0, D = 0, BD = 0, BP = 0, BQ = 0;
        double VAR = 0;
    } TRIAL;
    int SEASTRIAL = 0;  // 0 none, 1 first trial running, 2 second trial running

    // Words of the series stages (transformation, estimation, residual
    // analysis, forecasts and hand-over), set again on every pass.
    double TMEAN = 0;          // mean of the transformed series
    double VARW = 0;           // mean square of the working series w
    double SSQ = 0;            // residual sum of squares of the last evaluation or search
    double VARA = 0;           // innovation variance SSQ / RESDF
    double SEMEAN = 0;         // standard error of DIFMEAN
    double DW = 0;             // Durbin-Watson statistic of the residuals
    int NUNIT = 0;             // parameters the search fixed (on the unit-root bound, or held)
    common::Vec<int, kMaxSearch> IFIX;      // 1: the search parameter is held, 0 estimated
    common::Vec<double, kMaxSearch> XFIX;   // values of held parameters (all 0)
    common::Vec<double, kMaxSearch> XTOL;   // step tolerances returned by the search
    common::Vec<double, kMaxCoef + 1> ARR, MAR;          // (1, regular AR) and (1, regular MA), input form
    common::Vec<double, kMaxFullPoly + 1> SAR, SMA;      // seasonal AR and MA in powers of B, input form
    common::Vec<double, kMaxFullPoly + 40> PHID;         // phi(B) times the differences, from FCAST
    int NPHID = 0;                                       // its degree
    common::Vec<double, 60> FC;                          // forecasts handed to the signal extraction
    double FMEAN = 0, FMEANB = 0;                        // forecast constant, forward and backward
    int LKEEP = 0, LH = 0;     // the key L as the hand-over began; the horizon word of FCAST
    int KEPTIMEAN = 0;         // IMEAN kept while a model from ZEVRO is tried without mean
    int KEPTUNIT18 = 16;       // LISTUNIT kept while an approximated model's first part is discarded
    int KEPTUNIT44 = 16;       // LISTUNIT kept during the seasonal trial
    // Roots of the last RPQ call: real and imaginary parts, moduli, arguments, periods.
    common::Vec<double, 65> REROOT, IMROOT, MODROOT, ARGROOT, PERROOT;

    // CMDLINE's folders and flags as the run started, restored after an
    // abandoned series.
    common::Text<kNameLen> SAVEDOUTDIR, SAVEDGRAPHDIR;
    int SAVEDSILENT = 0, SAVEDONELIST = 0;
};
inline DriverState DRIVER;

}  // namespace nerfa
