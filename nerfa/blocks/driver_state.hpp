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
    common::Vec<double, kMaxRows> ZT;    // the transformed series (logs or a copy), forecasts after NZ
    common::Vec<double, kMaxRows> A;     // residuals of the fitted model
    common::Vec<double, kMaxRows> ZREV;  // work series: growth rates, pre-adjustment factors, reversed series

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

    // CMDLINE's folders and flags as the run started, restored after an
    // abandoned series.
    common::Text<kNameLen> SAVEDOUTDIR, SAVEDGRAPHDIR;
    int SAVEDSILENT = 0, SAVEDONELIST = 0;
};
inline DriverState DRIVER;

}  // namespace nerfa
