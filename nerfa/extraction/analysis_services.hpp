// The routines of the error analysis, the final components and the
// diagnostics that the signal extraction calls once the component estimates
// stand. They live in the analysis layer above this one, so SIGEX reaches
// them through this table; until the analysis layer installs its routines,
// stand-ins that do nothing take their place. None returns a result code.
//
// Arrays are views whose element 1 is the array's first element (for the
// error models of the components: element 0, the error variance, in place 1).
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace nerfa {

using common::VecRef;
using Title80 = common::Text<80>;

// AUTOCOMP: for each component the one-sided filters and the autocorrelations
// and variances of component, estimator and estimate, from the polynomials of
// COMPMODELS; writes the autocorrelation arrays of COMPMODELS, its plot files
// when PLOTSW is 0, and TRENDST, SEASST, TRANSST: the estimates filtered by
// the non-stationary AR of their component (625 values each).
using AutocompRoutine = void (*)(VecRef<const double> XORIG, VecRef<const double> X, VecRef<const double> TREND,
                                 VecRef<double> TRENDST, VecRef<const double> SA, VecRef<const double> SEAS,
                                 VecRef<double> SEASST, VecRef<const double> TRANS, VecRef<double> TRANSST,
                                 VecRef<const double> IRREG, double UNIT, double VART, double VARS, double VARSA,
                                 double VARC, VecRef<const double> PHIP, int NPHIP, VecRef<const double> THETAP,
                                 int NTHETAP, VecRef<const double> PSIEPS, VecRef<const double> PSIESS,
                                 VecRef<const double> PSIECS, VecRef<const double> PSIUE, int NCAP, double VIRR,
                                 int PLOTSW, int LISTSW, int MQ, const Title80& TITLE, int NOSERIE, double VA,
                                 int IQUOT, int LAM);

// SECOND: the error analysis (third part of the listing); for a decomposition
// in logs it returns the estimates and forecasts to levels in place.
using SecondRoutine = void (*)(int MQ, VecRef<const double> PSIEP, VecRef<const double> PSIEA,
                               VecRef<const double> PSIEC, VecRef<const double> ERRT, VecRef<const double> ERRS,
                               VecRef<const double> ERRC, VecRef<const double> PSIES, VecRef<const double> PSISUM,
                               VecRef<double> X, VecRef<double> TREND, VecRef<double> SA, VecRef<double> TRANS,
                               VecRef<double> SEAS, int NLAG, double SIGMA, int NZ, int NFC, int LAM,
                               const Title80& TITLE, int NPHIC, int NPHIS, int FH, int NOSERIE, VecRef<double> IRREG,
                               VecRef<const double> XORIG, int NANNUA, int PG, int OUT, int ITER, int NOADMISS,
                               int BIAS, VecRef<double> FW, VecRef<double> SAFC, VecRef<double> TRENDFC,
                               int ZEVRO, VecRef<const double> UNCORR, int SILENT, double MAXBIAS, int SMTR,
                               int IQUOT, int YEAR0, int PER0, int ONELIST);

// SERRORL: forecasts of the components in levels with their standard errors
// (decomposition in logs).
using SerrorlRoutine = void (*)(VecRef<const double> X, VecRef<const double> TREND, VecRef<const double> SEAS,
                                VecRef<const double> TRANS, VecRef<const double> SA, int NPHIT, int NPHIS,
                                int NPHIC, int IQUOT, int NZ, int MQ, int ZEVRO, VecRef<const double> XORIG,
                                double SIGMA, int SMTR, int FH);

// DETCOMP: the final components with ZEVRO's deterministic effects, their
// tables, files, forecasts, growth rates and CMPFILE rows.
using DetcompRoutine = void (*)(VecRef<const double> XORIG, VecRef<double> XEXT, VecRef<const double> X,
                                VecRef<double> TREND, VecRef<double> SA, VecRef<double> SEAS, VecRef<double> IRREG,
                                VecRef<double> TRANS, VecRef<double> PREADJ, int NPHIC, int IQUOT, int OUT, int PG,
                                int NDEC, int NZ, int MQ, int LAM, const Title80& TITLE, int NPHIS, int NPHIT,
                                int ITER, int ONELIST, int FORTR, int FH, int MODELORIGIN, int TABLEFLAG);

// RATES: period-to-period growth of the series, the SA series and the
// trend-cycle; with EFFECTS 0 the series is exp(X) and A1 .. A3 are not read.
using RatesRoutine = void (*)(VecRef<const double> X, VecRef<const double> TREND, VecRef<const double> SA,
                              VecRef<const double> A1, VecRef<const double> A2, VecRef<const double> A3, int NPHIT,
                              int NPHIS, int FH, int EFFECTS, int NDEC);

struct AnalysisServices {
    AutocompRoutine autocomp;
    SecondRoutine second;
    SerrorlRoutine serrorl;
    DetcompRoutine detcomp;
    RatesRoutine rates;
};

// The routines SIGEX calls; a null entry puts the stand-in back.
const AnalysisServices& analysis_services();
void set_analysis_services(const AnalysisServices& services);

// The stand-ins: they do nothing.
void autocomp_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<double>,
                       VecRef<const double>, VecRef<const double>, VecRef<double>, VecRef<const double>,
                       VecRef<double>, VecRef<const double>, double, double, double, double, double,
                       VecRef<const double>, int, VecRef<const double>, int, VecRef<const double>,
                       VecRef<const double>, VecRef<const double>, VecRef<const double>, int, double, int, int, int,
                       const Title80&, int, double, int, int);
void second_stand_in(int, VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                     VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                     VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, double, int,
                     int, int, const Title80&, int, int, int, int, VecRef<double>, VecRef<const double>, int, int, int,
                     int, int, int, VecRef<double>, VecRef<double>, VecRef<double>, int, VecRef<const double>,
                     int, double, int, int, int, int, int);
void serrorl_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                      VecRef<const double>, int, int, int, int, int, int, int, VecRef<const double>, double, int, int);
void detcomp_stand_in(VecRef<const double>, VecRef<double>, VecRef<const double>, VecRef<double>, VecRef<double>,
                      VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, int, int, int, int, int,
                      int, int, const Title80&, int, int, int, int, int, int, int, int);
void rates_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                    VecRef<const double>, VecRef<const double>, int, int, int, int, int);

}  // namespace nerfa
