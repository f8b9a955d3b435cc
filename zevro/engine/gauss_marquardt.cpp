#include "zevro/engine/gauss_marquardt.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "common/value_limits.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/estimate_covariance.hpp"
#include "zevro/engine/estimation_listing.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/engine/objective_function.hpp"
#include "zevro/engine/starting_values.hpp"
#include "zevro/engine/unit_root_fixing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

constexpr int kMaxIterations = 51;
constexpr double kNegligible = 1e-30;

// Residuals of the search (after a solve, the step in the first entries) and
// the trial vector.
common::Vec<double, kMaxObs> R;
common::Vec<double, 64> XT;

// What the search sets aside while it runs.
struct SetAside {
    bool concentrated = false;  // ICONCE above 0 at entry: the six regression counts are 0
    int IEAST = 0, ITRAD = 0, IMEAN = 0, NUSERREG = 0;
    int NBACK = 0, INTERP = 0;
};
SetAside kept;

void set_aside() {
    ModelDims& md = MODELDIMS;
    kept.concentrated = md.ICONCE > 0;
    if (kept.concentrated) {
        SERIESID.NREGSAVE = md.NREGCOL;
        SERIESID.NINITSAVE = md.NINIT;
        kept.IEAST = md.IEAST;
        kept.ITRAD = md.ITRAD;
        kept.IMEAN = md.IMEAN;
        kept.NUSERREG = md.NUSERREG;
        md.NREGCOL = md.NINIT = md.IEAST = md.ITRAD = md.IMEAN = md.NUSERREG = 0;
    }
    SERIESID.NPREDSAVE = SERIESBLK.NPRED;
    kept.NBACK = SERIESBLK.NBACK;
    kept.INTERP = md.INTERP;
    SERIESBLK.NPRED = SERIESBLK.NBACK = md.INTERP = 0;
}

void give_back() {
    ModelDims& md = MODELDIMS;
    SERIESBLK.NPRED = SERIESID.NPREDSAVE;
    SERIESBLK.NBACK = kept.NBACK;
    md.INTERP = kept.INTERP;
    if (kept.concentrated) {
        md.NREGCOL = SERIESID.NREGSAVE;
        md.NINIT = SERIESID.NINITSAVE;
        md.IEAST = kept.IEAST;
        md.ITRAD = kept.ITRAD;
        md.IMEAN = kept.IMEAN;
        md.NUSERREG = kept.NUSERREG;
    }
}

void write_free(const std::string& text) { common::units().write_line(unit::listing, " " + text); }

// The first step found the least-squares system singular: the likelihood does
// not depend on some parameters. Names them, advises on the initial missing
// observations and refuses the series (the run goes on with the next one).
// A Jacobian with entries of 1e30 or more (a series in levels in units of
// 1e30: the derivatives grow with the data) is beyond what HOUS factorises,
// which is not a likelihood without a parameter: the reason says so.
[[noreturn]] void singular_first_step(double largest_derivative) {
    if (largest_derivative >= kHousScaleLimit)
        refuse_series("THE SERIES IS TOO LARGE FOR THE ESTIMATION: THE DERIVATIVES OF ITS RESIDUALS REACH " +
                      common::short_real(largest_derivative) + ", THE LEAST-SQUARES STEP TAKES LESS THAN " +
                      common::short_real(kHousScaleLimit) + " (LOGS OR A LARGER UNIT OF THE SERIES CAN BE USED)");
    const ModelDims& md = MODELDIMS;
    auto& u = common::units();
    FLAGMI();
    const int npar = ESTSWITCH.NPARM;
    const int ni = md.NINIT;
    // Diagonal element f of the factor belongs to the f-th free parameter.
    int f = 0;
    std::string numbers;
    for (int i = 1; i <= npar; ++i) {
        if (FIXEDPARS.IFIX(i) != 0) continue;
        ++f;
        if (std::fabs(OUTLWORK.WORK(f)) > kNegligible) continue;
        // The last NI positions are the initial missing observations.
        const bool initial = i >= npar - ni + 1;
        const int number = initial ? ni + i - npar : i;
        numbers += numbers.empty() ? " " : ", ";
        if (initial) numbers += "(MISSING INITIAL OBS.) ";
        numbers += std::to_string(number);
        if (md.IOUT != 1) continue;
        write_free("  THE LIKELIHOOD DOES NOT ");
        write_free("  DEPEND ON PARAMETER ");
        if (initial)
            u.write_line(unit::listing, common::list_directed({"  (MISSING INITIAL OBS.) NUMBER ", number}));
        else
            u.write_line(unit::listing, common::list_directed({"  NUMBER ", number}));
    }
    // The reason names every parameter the likelihood does not depend on.
    const std::string reason = "THE LIKELIHOOD DOES NOT DEPEND ON PARAMETER NUMBER" + numbers;
    // The advice concerns missing initial observations; without them it would mislead.
    if (ni == 0) refuse_series(reason);
    write_free("  THESE MISSING INITIAL OBS. ");
    write_free("  SHOULD BE ASSIGNED VALUES ACCORDING ");
    write_free("  TO ADDITIONAL INFORMATION. IN ORDER ");
    write_free("  TO SEE ITS EFFECT ON THE FILTER, THEY ");
    write_free("  SHOULD BE ASSIGNED VERY BIG OF VERY ");
    write_free("  SMALL VALUES. ");
    refuse_series(reason);
}

}  // namespace

void MARQMN(common::VecRef<double> x, common::VecRef<double> E, int& iterations, double& F, double TOL, int& code,
            int& count, double& SSQ, double& variance, double& deviation, double& s) {
    const ModelDims& md = MODELDIMS;
    auto& u = common::units();
    auto& W = WORKMAT;

    ESTFLAGS.IFAIL = 0;
    iterations = 0;
    const common::Text<35> method = estimation_method();
    set_aside();
    const bool quiet = code == kSearchQuiet;
    code = kSearchConverged;
    const bool trace = md.IOUT == 1 && !quiet;

    // Counts of the search, taken now.
    const int npar = ESTSWITCH.NPARM;
    const int narma = md.NPBP + md.NQBQ;
    int nres = md.NZEFF - md.NSKIP - md.ICONCE;
    if (ESTSWITCH.IFILT == 4) nres -= md.NARDEG;
    const int nx = std::min(x.size(), XT.size());

    auto model_changed = [&]() {
        code = kSearchModelChanged;
        count = 0;
        give_back();
    };

    CONPRE(x);
    if (FIXEDPARS.NFIXED > 0)
        for (int i = 1; i <= narma; ++i)
            if (FIXEDPARS.IFIX(i) == 1) x(i) = FIXEDPARS.XFIX(i);
    FUN(F, R, E, s, SSQ, x, count);
    DFUN(R, x, count);
    if (ESTFLAGS.IFAIL == 1) return model_changed();

    double lambda = 0.0;
    bool lambda_zero = true;
    auto raise_lambda = [&]() {
        if (lambda_zero) {
            lambda = 0.001;
            lambda_zero = false;
        } else {
            lambda *= 4.0;
        }
    };

    for (int k = 1; k <= kMaxIterations; ++k) {
        const double fold = F;
        iterations = k;
        if (trace) {
            u.write_line(unit::listing, "");
            common::Record r;
            r.X(2).A("ITERATION, LAMBDA ").I(3, k).X(2).G(11, 5, lambda);
            u.write_line(unit::listing, r.str());
        }

        const int npf = npar - FIXEDPARS.NFIXED;
        double relative_change = 0.0;
        double largest_step = 0.0;
        double spred = 0.0;
        bool trial_evaluated = true;
        if (npf <= 0) {
            if (md.IOUT == 1) {
                u.write_line(unit::listing, "");
                u.write_line(unit::listing, "");
                u.write_line(unit::listing, "ALL PARAMETERS FIXED ");
                u.write_line(unit::listing, "");
            }
            if (k == 1)
                for (int i = 1; i <= nx; ++i) XT(i) = x(i);
        } else {
            // The Jacobian, where DFUN left it, into the top-left corner.
            const int a = md.NSTATE + 1;
            const int b = std::max(npar, md.ICONCE + 1);
            double largest_derivative = 0.0;
            for (int j = 1; j <= npf; ++j)
                for (int i = 1; i <= nres; ++i) {
                    W(i, j) = W(a + i, b + j);
                    largest_derivative = std::max(largest_derivative, std::fabs(W(i, j)));
                }
            int rows = nres;
            if (!lambda_zero) {
                // Damping rows sqrt(lambda) I below the Jacobian, with zero
                // right-hand sides.
                const double root = std::sqrt(lambda);
                for (int j = 1; j <= npf; ++j) {
                    for (int c = 1; c <= npf; ++c) W(nres + j, c) = 0.0;
                    W(nres + j, j) = root;
                }
                rows = nres + npf;
            }
            // Fewer residuals than free parameters (a series that holding
            // back, missing values or the differencing left too short): the
            // search has no system to solve.
            if (rows < npf || nres < 1)
                refuse_series("TOO FEW OBSERVATIONS FOR ZEVRO: " + std::to_string(nres) + " RESIDUALS FOR " +
                              std::to_string(npf) + " FREE PARAMETERS");
            int band = rows;
            HOUS(rows, npf, 1, band);
            if (band == 1) {
                if (k == 1) singular_first_step(largest_derivative);
                raise_lambda();
                FUN(F, R, E, s, SSQ, x, count);
                DFUN(R, x, count);
                if (ESTFLAGS.IFAIL == 1) return model_changed();
                continue;
            }

            for (int i = 1; i <= nres; ++i) R(i) = -R(i);
            SOLSAH(nres, npf, R.ref());

            const int grad_col = b + npar + 1;
            for (int i = 1; i <= nx; ++i) XT(i) = x(i);
            int f = 0;
            for (int i = 1; i <= npar; ++i) {
                if (FIXEDPARS.IFIX(i) != 0) continue;
                ++f;
                const double d = R(f);
                const double g = W(a + f, grad_col);
                XT(i) = x(i) + d;
                spred += -g * d + lambda * d * d;
                largest_step = std::max(largest_step, std::fabs(d) / (std::fabs(x(i)) + 1.0));
            }

            FUN(F, R, E, s, SSQ, XT, count);
            if (ESTFLAGS.IFAIL == 1) {
                carry_over_fixed_model(x, XT);
                return model_changed();
            }
            relative_change = std::fabs(F - fold) / (std::fabs(fold) + 1.0);
            // A trial whose filter pass failed is never taken as converged.
            trial_evaluated = std::isfinite(F);
        }

        if (k == kMaxIterations) {
            code = kSearchTooManyIterations;
            if (md.IOUT == 1) {
                u.write_line(unit::listing, "");
                u.write_line(unit::listing, " TOO MANY ITERATIONS IN GAUSS-MARQUARDT");
                u.write_line(unit::listing, " THE PARAMETERS MAY NOT HAVE CONVERGED");
                u.write_line(unit::listing, "");
            }
            finish_search(x, XT, method, quiet, iterations, count, F, SSQ, s, variance, deviation,
                          kept.concentrated);
            give_back();
            return;
        }
        if (trial_evaluated && (relative_change <= TOL || largest_step <= std::sqrt(TOL))) {
            finish_search(x, XT, method, quiet, iterations, count, F, SSQ, s, variance, deviation,
                          kept.concentrated);
            give_back();
            return;
        }

        const double gain = (fold - F) / spred;
        if (trace) {
            // A trial whose objective cannot be formed (its filter pass
            // failed) is rejected: its fields say so instead of holding an
            // infinite value.
            common::Record r;
            auto value = [&r](double v) {
                if (std::isfinite(v)) r.G(11, 5, v);
                else r.A("  UNDEFINED");
            };
            r.X(2).A("F0 FP ").X(2);
            value(fold);
            r.X(2);
            value(F);
            u.write_line(unit::listing, r.str());
            r.clear();
            r.X(2).A("F0-FP SUM S").X(2);
            value(fold - F);
            r.X(2);
            value(spred);
            r.X(2);
            value(gain);
            u.write_line(unit::listing, r.str());
        }
        if (gain < 0.25)
            raise_lambda();
        else if (gain > 0.75)
            lambda *= 0.5;

        if (gain > 0.0) {
            for (int i = 1; i <= nx; ++i) x(i) = XT(i);
            DFUN(R, x, count);
        } else {
            FUN(F, R, E, s, SSQ, x, count);
            DFUN(R, x, count);
        }
        if (ESTFLAGS.IFAIL == 1) return model_changed();
    }

    // Iteration 51 found the system singular.
    code = kSearchSingular;
    count = 0;
    give_back();
}

}  // namespace zevro
