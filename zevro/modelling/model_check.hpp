// The check of the automatically identified model between the passes of the
// automatic procedure: whether the model of this pass is kept or the model of
// the previous pass comes back, and whether the procedure runs once more.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

// Resume codes of the model check.
inline constexpr int kResumeNone = 0;          // go on to the final stages
inline constexpr int kResumeDifferencing = 487;  // identify the differencing orders again
inline constexpr int kResumeArma = 488;        // identify the ARMA orders again
inline constexpr int kResumeOutliers = 885;    // search the outliers again

// PASS2: compares the model just estimated (the current model: the orders of
// MODELDIMS and DIFFSPEC, OUTLIERS, the arguments without "REF") with the
// model of the previous pass (the reference model, kept by the caller in the
// REF arguments), switches back to the reference when the current model is
// not better, makes the surviving model the reference, and decides on a
// further pass by the Ljung-Box probability LB of ESTSTATS (the chi-square
// distribution function at the statistic; 2.0 fails every threshold) against
// PCR of CHECKSET, which rises by 0.025 at IPASS 1 and 0.015 from IPASS 2 on.
// LB equal to PCR is adequate.
//
// The switch back happens when ISAME is 1, or when IPASS > 0, the reference
// has no more outliers than the current model, the orders or the mean differ,
// and one of six rules holds (s, s_ref the standard errors, f = FCTB):
//   A s_ref < s, LB_ref < 0.75, LB < 0.95;   B LB >= 0.95 > LB_ref, f s > s_ref;
//   C IPASS 1, LB >= 0.95 > LB_ref;           D LB_ref < LB, LB_ref < 0.75,
//   LB < 0.95, FCT s > s_ref;  E (1,0,Q<=1)(0,1,1) with X(1) <= -0.82;
//   F (0,1,1)(1,0,BQ<=1) with X(1) <= -0.65.
// It restores the orders, the mean column (GENMED), the statistics, the
// parameters and the outlier regressors of the reference, re-estimates the
// regression (DIFRES) and runs one filter pass (FRPRED).
//
// A further pass (LB > PCR, or IPASS 0 without the skip flag; a cumulated
// series, AGGR 1, sets the skip flag at IPASS 0) lowers VA at IPASS 1 by
// PC x VA (not below 2.8, "VA CHANGED TO:" when it changed), raises IPASS and
// the re-run counter, and gives CODE 487 (IDIF >= 3), 488 (IDIF 2) or 885
// (ISAME 1), with the outliers found cut back to the NOUT0 of the start. The
// third failing check takes the fixed model (3,D,1)(BP,BD,1) (BP 0 when
// BD > 0, BQ 1 only for MQ > 1) and gives 885.
//
// Arguments, in the order of the call (in = read, out = written):
//   ISKIP      in/out  1: the first check orders no re-run of its own accord
//   XMEAN      out     the mean estimate of DIFRES
//   ISAME      in/out  1: the re-identification gave back the reference orders
//   X, XREF    in/out  current and reference parameter vectors (NX)
//   E          in/out  residual vector (NE), for AUTCOR and FRPRED
//   SE..SSQREF in/out  current and reference residual standard error,
//                      variance and sum of squares
//   DREF..IMEANREF in/out  the reference orders and mean switch
//   M          in/out  lags of AUTCOR; C0 out its variance
//   NROWS      in/out  AUTCOR's count limit; DIFRES's complete-row count
//   FCTB       in      factor f of rule B
//   NEVALREF   in/out  reference evaluation count
//   SSD        out     DIF's sum of squared deviations
//   COV, LDCOV, COVREF in/out  current and reference covariance of the ARMA
//                      estimates and their leading dimension; sized for every
//                      parameter of the model (an ArmaCovStore of
//                      final_model.hpp)
//   LBREF      in/out  reference Ljung-Box probability
//   NOUTREF, IOBSREF, IPERREF, IYEARREF, ITYPEREF, NIOREF in/out  the
//                      reference outlier list (NDIMOUT entries)
//   XWORK      work    parameter vector for the IO regressors
//   F, SQF     out     objective and determinant factor of FRPRED
//   VA         in/out  the critical value of the outlier search
//   NOUT0, NIO0 in     outlier and IO counts at the start of the modelling path
//   VAOLD      out     VA before this call
//   CODE       out     the resume code (the caller sets 0)
//   NRERUN     in/out  re-run counter; NRERUNCOPY out its copy (code 488)
//   INIC0      in      INIC at the start of the modelling path; INIC out
//   NERFA      in      not used
//   NEVAL      in/out  current evaluation count
//   IDIF       in      the differencing identification key
// Writes MODELDIMS, DIFFSPEC, ESTSWITCH.NPARM, OUTLIERS, REGMAT, CHECKSET
// (PCR, IPASS), ESTSTATS.PLBOX; ARMAPOLY's matrix area is overwritten when IO
// regressors are rebuilt. Each IO regressor takes NZ+NPRED weights, so that
// an IO at observation 1 fills every row.
void PASS2(int& ISKIP, double& XMEAN, int& ISAME, common::VecRef<double> X, common::VecRef<double> XREF, int NX,
           common::VecRef<double> E, int NE, double& SE, double& SEREF, double& VAR, double& VARREF, double& SSQ,
           double& SSQREF, int& DREF, int& BDREF, int& PREF, int& BPREF, int& QREF, int& BQREF, int& IMEANREF,
           int& M, double& C0, int& NROWS, double FCTB, int& NEVALREF, double& SSD, common::MatRef<double> COV,
           int LDCOV, common::MatRef<double> COVREF, double& LBREF, int& NOUTREF, common::VecRef<int> IOBSREF,
           common::VecRef<int> IPERREF, common::VecRef<int> IYEARREF, common::VecRef<double> XWORK, double& F,
           double& SQF, double& VA, int NOUT0, common::VecRef<common::Text<2>> ITYPEREF, int NDIMOUT,
           int& NIOREF, double& VAOLD, int& CODE, int& NRERUN, int INIC0, int NERFA, int& NRERUNCOPY, int& NEVAL,
           int IDIF, int& INIC, int NIO0);

}  // namespace zevro
