#include "zevro/modelling/differencing_identification.hpp"

#include <algorithm>
#include <cmath>

#include "common/f32.hpp"
#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/character_plot.hpp"
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/mean_test.hpp"
#include "zevro/modelling/model_orders.hpp"

namespace zevro {

namespace {

constexpr double kNoRoot = -9999.0;

void write_list(std::initializer_list<common::FmtArg> items) {
    common::write_list(common::units().unit(unit::listing), items);
}

void set_differencing(int D, int BD) {
    DIFFSPEC.D = D;
    DIFFSPEC.BD = BD;
    DIFFSPEC.NDEG = D + BD * DIFFSPEC.MQ;
}

// Moves n columns of REGMAT from column `from` to column `to`, rows 1 .. NZ +
// NPRED, in the order that never overwrites a column not yet moved.
void move_columns(int from, int to, int n) {
    const int rows = MODELDIMS.NZ + SERIESBLK.NPRED;
    auto move = [&](int k) {
        for (int i = 1; i <= rows; ++i) REGMAT(i, to + k) = REGMAT(i, from + k);
    };
    if (to > from)
        for (int k = n - 1; k >= 0; --k) move(k);
    else
        for (int k = 0; k < n; ++k) move(k);
}

// The trial model (1,D,1)(1,BD,1) of the later passes; with MQ 1 (1,D,1).
void install_trial_model() {
    const int s = DIFFSPEC.MQ > 1 ? 1 : 0;
    set_orders(1, s, 1, s);
}

// What the caller had on entry and gets back on return.
struct Saved {
    int P, BP, Q, BQ, IROOT, IFILT, INCON, ICONCE, IREG, NREGCOL;
};

void restore_orders(const Saved& s) {
    set_orders(s.P, s.BP, s.Q, s.BQ);
    ESTSWITCH.IFILT = s.IFILT;
    ESTSWITCH.INCON = s.INCON;
}

// Complex unit-root scan: AR(2) fits of the series differenced by the trial
// orders; a fit with X(2) near 1 and complex roots marks the pair, whose
// coefficient is taken from the fit with X(2) closest to 1.
void scan_unit_root_pair(common::VecRef<double> X, common::VecRef<double> RES, int NR, int IGRBAR, int& IDIF,
                         int nlag) {
    ModelDims& md = MODELDIMS;
    int max_regular = 2;
    if (IDIF >= 4) {
        max_regular = 1;
        if (IDIF == 4) IDIF = 1;
        else if (IDIF == 5) IDIF = 3;
    }
    const bool print = IDIF == 1 && IGRBAR == 1;
    const int max_seasonal = DIFFSPEC.MQ == 1 ? 0 : 1;
    double best = 0.0;
    for (int d = 0; d <= max_regular; ++d) {
        for (int bd = 0; bd <= max_seasonal; ++bd) {
            md.NZEFF = md.NZ;
            set_differencing(d, bd);
            double mean = 0.0, sd = 0.0, ssd = 0.0;
            int mode = print ? 0 : -4;
            DIF(mean, sd, mode, ssd);
            set_orders(2, 0, 0, 0);
            const int spare = md.NREGCOL + 2;
            for (int i = 1; i <= md.NZEFF; ++i) REGMAT(i, spare) -= mean;
            // No regression correction of the demeaned series: the regression
            // entries both at the front and behind the two AR entries are cleared.
            for (int k = 1; k <= md.NREGCOL; ++k) X(k) = 0.0;
            for (int k = 1; k <= md.NREGCOL; ++k) X(2 + k) = 0.0;
            if (print) {
                int lags = nlag, iq = 0, ipr = 1;
                double c0 = 0.0;
                AUTCOR(lags, c0, iq, RES, X, md.NZEFF, ipr);
                AUTGR(lags, 1, 2, 3);
            }
            double c0 = 0.0;
            int flag = 0;
            ESTIN(c0, X, RES, NR, flag);
            if (flag == 0 && is_unit_root_pair(X(1), X(2))) {
                UNITROOT.IPAIR = 1;
                if (std::abs(1.0 - X(2)) < std::abs(1.0 - best)) {
                    UNITROOT.CPAIR = X(1);
                    best = X(2);
                }
            }
            set_differencing(0, 0);
        }
    }
}

}  // namespace

double innovation_mean_threshold(int nz) {
    if (nz <= 80) return 1.96;
    if (nz <= 155) return 1.98;
    if (nz <= 230) return 2.1;
    if (nz <= 350) return 2.3;
    return 2.5;
}

bool is_unit_root_pair(double x1, double x2) {
    return std::abs(1.0 - x2) <= 0.05 && x1 * x1 - 3.8 < 0.0;
}

void conditional_innovations(common::VecRef<const double> z, common::VecRef<double> A, int first, int n,
                             common::VecRef<const double> X, int P, int BP, int Q, int BQ, int MQ) {
    const int o_bp = P, o_q = P + BP, o_bq = P + BP + Q;
    for (int t = first; t <= n; ++t) {
        double a = z(t);
        for (int i = 1; i <= P; ++i) a += X(i) * z(t - i);
        for (int j = 1; j <= BP; ++j) {
            double s = z(t - j * MQ);
            for (int i = 1; i <= P; ++i) s += X(i) * z(t - j * MQ - i);
            a += X(o_bp + j) * s;
        }
        for (int k = 1; k <= Q; ++k) a -= X(o_q + k) * A(t - k);
        for (int l = 1; l <= BQ; ++l) {
            double s = A(t - l * MQ);
            for (int k = 1; k <= Q; ++k) s += X(o_q + k) * A(t - l * MQ - k);
            a -= X(o_bq + l) * s;
        }
        A(t) = a;
    }
}

void ESPDIF(common::VecRef<double> X, int /*NX*/, common::VecRef<double> RES, int NR, int IGRBAR, int& IDIF,
            int IMVX) {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    auto& units = common::units();
    const int mq = ds.MQ;

    md.NZEFF = md.NZ;
    UNITROOT.IPAIR = 0;
    UNITROOT.CPAIR = 0.0;
    Saved saved{md.P, md.BP, md.Q, md.BQ, md.IROOT, ESTSWITCH.IFILT, ESTSWITCH.INCON, md.ICONCE, md.IREG,
                md.NREGCOL};
    const int nlag = std::min(md.NZ - md.NZ / 4, mq == 1 ? 10 : 3 * mq);

    // Stage 1: the complex unit-root pair.
    if (!(IDIF == 3 || (IDIF == 1 && IGRBAR == 0))) scan_unit_root_pair(X, RES, NR, IGRBAR, IDIF, nlag);

    // Stage 2: the unit-root passes. The first trial model is a pure AR fitted
    // by least squares, unless the caller brought differencing orders, in which
    // case the passes start from the model with those orders.
    if (mq == 1) set_orders(2, 0, 0, 0);
    else if (mq == 2) set_orders(1, 1, 0, 0);
    else set_orders(2, 1, 0, 0);
    ESTSWITCH.IFILT = 2;
    ESTSWITCH.INCON = 1;
    double tol = 0.001;
    {
        double mean = 0.0, sd = 0.0, ssd = 0.0;
        int mode = -2;
        DIF(mean, sd, mode, ssd);
    }
    set_differencing(ds.D, ds.BD);
    if (ds.NDEG > 0) {
        install_trial_model();
        ESTSWITCH.INCON = 0;
    }
    const int nreg0 = saved.NREGCOL;

    double S = kNoRoot, R = kNoRoot;  // regular and seasonal root measures
    int explosive = 0;
    int pass = 1;
    int added = 0;
    while (true) {
        const int d_start = ds.D, bd_start = ds.BD;
        // The caller's regressors are kept out of the way in columns 5 ..; the
        // pass fits the trial model with the mean as its only regressor.
        move_columns(2, 5, nreg0);
        md.NZEFF = md.NZ;
        ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
        md.IMEAN = 1;
        md.IREG = 0;
        md.ICONCE = 1;
        md.NREGCOL = 1;
        {
            double xmean = 0.0;
            int rows = 0, mode = 0;
            DIFRES(X, xmean, rows, mode);
        }
        md.IROOT = -1;
        int status = 0;
        double c0 = 0.0;
        int flag = 0;
        ESTIN(c0, X, RES, NR, flag);
        if (pass == 1 && flag == 0) {
            FIUT(X);
            if (ARMAPOLY.IADMIS == 1) {
                if (md.P >= 2 || (md.P == 1 && std::abs(X(1)) > 1.02)) status = 1;
                if (md.BP == 1 && std::abs(X(md.P + 1)) > 1.02) status = 1;
            }
        }
        if (status == 1) {
            for (int k = 1; k <= md.NPBP; ++k) X(k) = -0.1;
            for (int k = md.NPBP + 1; k <= md.NPBP + md.NQBQ; ++k) X(k) = -0.2;
        }
        if (explosive == 1 || IMVX >= 2 || (pass >= 3 && ds.D == 0 && ds.BD == 0)) status = 1;

        if (status == 1) {
            md.NRDIM = std::max(md.NARDEG + ds.NDEG, md.NMADEG + 1);
            md.NSTATE = md.NRDIM + md.NXSTATE;
            FIUNI();
            int iterations = 0, code = kSearchQuiet, count = 0;
            double F = 0, SSQ = 0, var = 0, dev = 0, s = 0;
            MODEL_SEARCH(X, RES, iterations, F, tol, code, count, SSQ, var, dev, s);
            for (int retry = 1; retry <= 3 && code == kSearchTooManyIterations; ++retry) {
                tol *= 10.0;
                ESTSWITCH.INCON = 1;
                code = kSearchQuiet;
                MODEL_SEARCH(X, RES, iterations, F, tol, code, count, SSQ, var, dev, s);
            }
            if (code == kSearchSingular || code == kSearchTooManyIterations) {
                if (md.IOUT == 1) units.write_line(unit::listing, "FAILURE IN UNIT ROOT ESTIMATION");
                // The state of the last completed pass, restored as a normal
                // return restores it, so that the caller goes on from there.
                move_columns(5, 2, nreg0);
                md.IREG = saved.IREG;
                md.NREGCOL = saved.NREGCOL;
                md.ICONCE = saved.ICONCE;
                md.IROOT = saved.IROOT;
                md.IMEAN = 0;
                md.NZEFF = md.NZ;
                int d = d_start, bd = bd_start;
                if (mq == 1) d += bd, bd = 0;
                set_differencing(d, bd);
                restore_orders(saved);
                return;
            }
        }

        if (ds.NDEG > 0 && pass == 1) {
            S = -X(1);
            R = -X(2);
            pass = 2;
        }
        added = 0;
        explosive = 0;
        int D = ds.D, BD = ds.BD;
        if (pass == 1) {
            // Real inverse roots at or above UB1 are unit roots, one
            // difference each.
            int nreg_roots = 0, nseas_roots = 0;
            ROOTPR(X, 0, md.P, nreg_roots, 0, AUTOSET.UB1, S);
            if (md.BP > 0) ROOTPR(X, md.P, md.BP, nseas_roots, 0, AUTOSET.UB1, R);
            else R = kNoRoot;
            D += nreg_roots;
            BD += nseas_roots;
            added = nreg_roots + nseas_roots;
        } else {
            const double u = X(1), v = X(2);
            const int t = mq == 1 ? 2 : 3;
            const double L = (status == 0 && AUTOSET.UB2 >= 0.869) ? 1.005 - 0.869 : 1.005 - AUTOSET.UB2;
            const double C = AUTOSET.CANCEL - common::f32(0.002);
            const bool seasonal_ar = md.BP == 1;
            auto raise_explosive = [&] {
                explosive = 1;
                added = 1;
            };
            // R1: a regular AR root near 1 that the MA factor does not cancel.
            if (std::abs(u + 1.0) <= L) {
                if (-u > 1.02) raise_explosive();
                else if (std::abs(u - X(t)) > C) {
                    ++D;
                    added = 1;
                }
            } else if (std::abs(u) > 1.12) {
                raise_explosive();
            }
            // R2: the same for the seasonal AR root.
            if (mq > 1) {
                if (std::abs(v + 1.0) <= 0.19) {
                    if (-v > 1.02) raise_explosive();
                    else if (BD == 0 && std::abs(v - X(4)) > C) {
                        ++BD;
                        ++added;
                        if (explosive == 1) {
                            explosive = 0;
                            --added;
                        }
                    }
                } else if (std::abs(v) > 1.12) {
                    raise_explosive();
                }
            }
            auto add_one = [&] {
                if (explosive == 1 && added == 1) explosive = 0, added = 0;
                ++added;
                if (S > R) ++D;
                else ++BD;
            };
            if (pass == 2) {
                // R3: a cancelling AR and MA pair with a large root left from
                // the first pass.
                if (D == 0 && BD == 0 &&
                    (std::abs(u - X(t)) <= C || (seasonal_ar && std::abs(v - X(4)) <= C)) && (R >= 0.9 || S >= 0.9))
                    add_one();
                // R4: an AR root near 1 together with a large first-pass root.
                if (D == 0 && BD == 0) {
                    if ((std::abs(u + 1.0) <= 0.15 || (seasonal_ar && std::abs(v + 1.0) <= 0.16)) &&
                        (R >= 0.88 || S >= 0.9))
                        add_one();
                    else if ((std::abs(u + 1.0) <= 0.16 || (seasonal_ar && std::abs(v + 1.0) <= 0.17)) &&
                             (R >= 0.89 || S >= 0.91))
                        add_one();
                }
            }
            // R5: still undifferenced with an AR root close to 1.
            if (D == 0 && BD == 0 && (std::abs(u + 1.0) <= 0.15 || (seasonal_ar && std::abs(v + 1.0) <= 0.25))) {
                if (mq != 1) {
                    S = -u;
                    R = -v;
                    if (S > R) ++D;
                    else ++BD;
                } else {
                    ++D;
                }
            }
            // R6: a regular and a seasonal difference at once are one too many.
            if (added == 2) {
                --D;
                --BD;
                if (status == 1) {
                    if (std::abs(u) > std::abs(v)) ++D;
                    else ++BD;
                } else if (S > R && S > kNoRoot) {
                    ++D;
                } else if (S <= R && R > kNoRoot) {
                    ++BD;
                }
            }
        }

        // Pass end: the regressors and the switches of the caller back.
        move_columns(5, 2, nreg0);
        for (int i = 1; i <= md.NZ; ++i) REGMAT(i, nreg0 + 2) = REGMAT(i, 1);
        md.IREG = saved.IREG;
        ESTSWITCH.IFILT = saved.IFILT;
        ESTSWITCH.INCON = saved.INCON;
        md.IROOT = saved.IROOT;
        md.IMEAN = 0;
        if (D > 2) D = 2, added = 0;
        if (BD > 1) BD = 1, added = 0;
        set_differencing(D, BD);
        install_trial_model();
        ESTSWITCH.IFILT = 2;
        ESTSWITCH.INCON = 0;
        tol = 0.001;

        ++pass;
        if (!(pass == 2 || (pass <= 7 && added > 0))) break;
    }

    // Stage 3: the mean.
    bool significant = false;
    if (ds.NDEG == 0) {
        md.ICONCE = saved.ICONCE;
        md.NREGCOL = saved.NREGCOL;
        md.NZEFF = md.NZ;
        double mean = 0.0, sd = 0.0, ssd = 0.0;
        int mode = -4;
        DIF(mean, sd, mode, ssd);
        significant = mode == 0;
    } else {
        md.NREGCOL = saved.NREGCOL;
        const int narma = md.NPBP + md.NQBQ;
        for (int k = 1; k <= md.NREGCOL; ++k) X(narma + k) = 0.0;
        const int npred = SERIESBLK.NPRED, nback = SERIESBLK.NBACK;
        SERIESBLK.NPRED = 0;
        SERIESBLK.NBACK = 0;
        md.ICONCE = 0;
        ESTSWITCH.IFILT = 2;
        md.NZEFF = md.NZ;
        double mean = 0.0, sd = 0.0, ssd = 0.0;
        int mode = -3;
        DIF(mean, sd, mode, ssd);
        const int n = md.NZEFF;
        CONPRE(X);
        // The exact filter gives the first r innovations, the conditional
        // recursion the rest.
        const int r = std::max(md.NARDEG, md.NMADEG);
        md.NZEFF = r;
        double F = 0, sqf = 0, ssq = 0, w = 0;
        (void)FRPRED(F, RES, sqf, ssq, X, w);
        md.ICONCE = saved.ICONCE;
        SERIESBLK.NBACK = nback;
        SERIESBLK.NPRED = npred;
        md.NZEFF = n;
        conditional_innovations(REGMAT.col(md.NREGCOL + 2), RES, r + 1, n, X, md.P, md.BP, md.Q, md.BQ, mq);
        double m = 0.0, q = 0.0;
        for (int t = 1; t <= n; ++t) {
            m += RES(t);
            q += RES(t) * RES(t);
        }
        mean = m / n;
        const double tval = mean / std::sqrt((q / n - mean * mean) / n);
        significant = !(std::abs(tval) < innovation_mean_threshold(md.NZ));
    }

    if (md.IOUT == 1) {
        units.write_line(unit::listing, " ");
        write_list({" DIFFERENCE ORDERS ARE "});
        write_list({"(", ds.D, ",", ds.BD, ")"});
        if (UNITROOT.IPAIR == 1) {
            units.write_line(unit::listing, " ");
            write_list({"THERE IS A PAIR OF COMPLEX UNIT ROOTS "});
            units.write_line(unit::listing, " ");
        }
    }
    if (significant) {
        if (md.IOUT == 1) {
            write_list({"MEAN IS SIGNIFICANT "});
            units.write_line(unit::listing, " ");
        }
        if (md.NREGCOL < 31) {
            move_columns(2, 3, md.NREGCOL);
            if (md.NREGCOL == 0 && (md.ICONCE == 0 || md.ICONCE == 1)) md.ICONCE = 1;
            else ++md.ICONCE;
            ++md.NREGCOL;
            md.IMEAN = 1;
            GENMED();
            double mean = 0.0, sd = 0.0, ssd = 0.0;
            int mode = -2;
            DIF(mean, sd, mode, ssd);
        } else if (md.IOUT == 1) {
            write_list({"MEAN CANNOT BE ADDED BECAUSE"});
            write_list({"OF MEMORY CONSTRAINTS"});
        }
    } else if (md.IOUT == 1) {
        write_list({"MEAN IS NOT SIGNIFICANT "});
        units.write_line(unit::listing, " ");
    }

    int d = ds.D, bd = ds.BD;
    if (mq == 1) d += bd, bd = 0;
    set_differencing(d, bd);
    restore_orders(saved);
    md.IREG = saved.IREG;
    md.IROOT = saved.IROOT;
}

}  // namespace zevro
