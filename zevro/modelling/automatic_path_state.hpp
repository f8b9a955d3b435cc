// The state of one call of the automatic modelling path (NOMISS) and its
// stages. Private to automatic_path*.cpp: the stages are functions that read
// and change one AutomaticPath and return the stage to run next, so that the
// resume codes of the model check and the re-entries of the estimation loop
// are plain transitions of the loop in NOMISS.
#pragma once

#include <string_view>

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/modelling/final_model.hpp"

namespace zevro::automatic_path {

using common::VecRef;

// The stages of the path in run order, with the entry points inside a stage
// that a transition may aim at.
enum class Stage {
    pretests,             // 1: log/level test, calendar pretests
    start_identification, // 2
    differencing,         // 3: identification of D and BD (resume code 487)
    outlier_feasibility,  // 4
    arma_orders,          // 5: identification of the ARMA orders (resume code 488)
    size_checks,          // 6
    outlier_search,       // 7 (resume code 885)
    autocorrelations,     // 8
    starting_values,      // 9
    given_start,          // 9, the given starting values
    estimation,           // 10 from its estimation-switch test
    new_start,            // 10 from its starting values
    search,               // 10, the search and its checks (re-runs enter here)
    model_check,          // 11
    final_model,          // 12
    results,              // 13 with concentrated regression parameters
    results_plain,        // 13 without them (interpolated values)
    forecasts,            // 14
    full_residuals,       // 15
    span_search,          // 16
    done,                 // return to the driver
};

// The span search: an outlier search over a part of the series that the main
// search left out.
enum class SpanSearch { none, planned, last_observations, held_back };

// The arguments of NOMISS as its stages use them.
struct PathArgs {
    VecRef<double> X;
    double& XMEAN;
    int& NYEAR;
    int& NPER;
    int& M;
    double& C0;
    VecRef<double> E;
    double& VA;
    int& IATIP;
    int& IMVX;
    int& IDIF;
    int& IGRBAR;
    int& INIC;
    int& NFE;
    double& SSQ;
    VecRef<double> PHI0, BPHI0, TH0, BTH0, RG;
    double& TOL;
    int& FULL;
    int& NERFA;
    int& RSA;
};

struct AutomaticPath {
    explicit AutomaticPath(const PathArgs& args) : a(args) {}
    PathArgs a;

    // The stage counter of the model check: 1 at the start, 0 while the first
    // outlier search runs on the given model, raised at each pass.
    int stage = 1;
    int prev_stage = 0;

    // Values at entry.
    int nout0 = 0, nio0 = 0;  // the user's outliers
    int inic0 = 0, imvx0 = 0;
    double va0 = 0;           // VA at entry, refreshed where VA is lowered
    int saved_iout = 0;       // output switch while the identification runs

    // The orders noted before the last estimation.
    int ndeg_noted = 0, inic_noted = 0, d_noted = 0, bd_noted = 0;

    // The model of the previous pass (PASS2 and the estimation loop note it).
    int DREF = 0, BDREF = 0, PREF = 0, BPREF = 0, QREF = 0, BQREF = 0, IMEANREF = 0;
    // Whether the reference coefficients (XREF, SEREF, COVREF) are the
    // estimates of the reference orders: PASS2 notes both together; the
    // re-identification after the first pass notes the orders of a model
    // that was never estimated.
    bool ref_estimated = true;

    int logtest = 0;      // 1 once the automatic identification began
    int isame = 0;        // the model check is due without a new estimation
    int resume = 0;       // resume code of the model check
    int meanflag = 0;     // PASS0's record of a removed mean
    bool mean_removed = false;
    bool mean_reinserted = false;
    bool estimated = false;  // the final results follow a search, not a fixed-parameter pass

    // Results of the last search or filter pass.
    int iterations = 0;
    double F = 0, SIGMA2 = 0, SE = 0, S = 1;
    double ssq_copy = 0;
    double variance = 0;  // residual variance handed to CHERES and the filter passes
    ArmaCovStore corr;    // covariance factors of the ARMA estimates (FILW)

    int ndiff = 0;                         // values of the differenced series
    int diff_year = 0, diff_period = 0;    // start of the differenced series

    // Stores that PASS2 owns between passes.
    int iskip = 0;
    common::Vec<double, 64> XREF;
    double SEREF = 99999.0, VARREF = 0, SSQREF = 0, LBREF = 99999.0, VAOLD = 0, SSD = 0;
    int NEVALREF = 0, NOUTREF = 0, NIOREF = 0;
    double FCTB = 1.0;
    ArmaCovStore covref;
    common::Vec<int, kMaxOutliers> IOBSREF, IPERREF, IYEARREF;
    common::Vec<common::Text<2>, kMaxOutliers> ITYPEREF;
    common::Vec<double, 64> XWORK;

    // The span search.
    SpanSearch span = SpanSearch::none;
    bool span_held_back = false;  // planned over the held-back observations
    int span_first = 0;           // first held-back observation
    int span_nout = 0, span_nio = 0, span_nregbefore = 0, span_noutuser = 0;
    common::Vec<int, kMaxOutliers> span_iobs, span_iper, span_iyear;
    common::Vec<common::Text<2>, kMaxOutliers> span_itype;
    common::Vec<double, 64> span_x;
};

// Stages 1 to 9 (automatic_path.cpp).
Stage pretests(AutomaticPath& p);
Stage start_identification(AutomaticPath& p);
Stage differencing(AutomaticPath& p);
Stage outlier_feasibility(AutomaticPath& p);
Stage arma_orders(AutomaticPath& p);
Stage size_checks(AutomaticPath& p);
Stage outlier_search(AutomaticPath& p);
Stage autocorrelations(AutomaticPath& p);
Stage starting_values(AutomaticPath& p);
Stage given_start(AutomaticPath& p);

// Stages 10 to 12 (automatic_path_estimation.cpp).
Stage estimation(AutomaticPath& p);
Stage new_start(AutomaticPath& p);
Stage search(AutomaticPath& p);
Stage model_check(AutomaticPath& p);
Stage final_model(AutomaticPath& p);

// Stages 13 to 16 (automatic_path_results.cpp).
Stage results(AutomaticPath& p);
Stage results_plain(AutomaticPath& p);
Stage forecasts(AutomaticPath& p);
Stage full_residuals(AutomaticPath& p);
Stage span_search(AutomaticPath& p);

// Shared steps.
void listing(std::string_view line);
// A record of the listing by a Fortran format.
void listing_format(std::string_view fmt, std::initializer_list<common::FmtArg> items);
// A free-layout record of the listing.
void listing_list(std::initializer_list<common::FmtArg> items);
bool full_output();
// r := max(differencing degree + AR degree, MA degree + 1), the state
// dimension r + extra states, then the differencing polynomial (FIUNI).
void set_state_dimension();
// Neff := NZ and DIFRES with the given mode; returns the mode as DIFRES
// leaves it (-1 for a design that is not of full column rank).
int difres(AutomaticPath& p, int mode);
// The outliers found by the path leave the model; the user's stay.
void drop_outliers_found(AutomaticPath& p);
// The start of the differenced series from the start of the series.
void set_differenced_start(AutomaticPath& p);
// WORKMAT's leading ICONCE x ICONCE block (the covariance of the concentrated
// estimates) copied beside itself, at columns a+1 .. a+ICONCE with
// a = max(r + 1, ICONCE + 1), where a later filter pass does not reach it.
void keep_regression_covariance();
void restore_regression_covariance();
// ICONCE lowered by n, 1 when that gives 0.
void lower_iconce(int n);

}  // namespace zevro::automatic_path
