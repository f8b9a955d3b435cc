/*
 * Minimises a sum of squared residuals inside bounds by repeated linearisation. An iteration takes
 * the accepted point as base, pins parameters close to a bound, differences the residuals into J,
 * and forms normal equations giving a Gauss-Newton step and a steepest-descent step. Trial points
 * along that step and on a spiral between the two are evaluated until one lowers F; when the step
 * shrinks below tolerance, the base point is the answer. The evaluations share A and F, so these
 * must belong to the base point whenever J is formed. Standard errors and correlations come from
 * the same matrices afterwards.
 */
#include "nerfa/model/search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/f32.hpp"
#include "common/record.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/objective.hpp"
#include "nerfa/model/symmetric_sweep.hpp"
#include "nerfa/numeric/error_exit.hpp"

namespace nerfa {

using common::MatRef;
using common::VecRef;

// Looks at the free parameters that left their interval and keeps the smallest fraction at which
// one of them meets its bound; with none outside, ALPHA stays 1. X0 must lie inside the bounds:
// the divisor X - X0 is then non-zero wherever it is used. With X0 = 0.5, X = 1.5 and BU = 1, the
// fraction is 0.5 / 1 = 0.5.
void FEASI(int NX, VecRef<const double> X, VecRef<const double> X0, VecRef<const int> IFIX, VecRef<const double> BL,
           VecRef<const double> BU, double& ALPHA) {
    ALPHA = 1.0;
    for (int i = 1; i <= NX; ++i) {
        if (IFIX(i) != 0) continue;
        double beta;
        if (X(i) > BU(i))
            beta = (BU(i) - X0(i)) / (X(i) - X0(i));
        else if (X(i) < BL(i))
            beta = (BL(i) - X0(i)) / (X(i) - X0(i));
        else
            continue;
        if (beta < ALPHA) ALPHA = beta;
    }
}

namespace {

// Capacity of the fixed work vectors and matrices. NX is not compared with it, so a caller must
// stay within it.
constexpr int kMaxPar = 20;
using ParVec = common::Vec<double, kMaxPar>;

// Writes the records of a format on the listing of a fatal condition (and on
// the console when the listing discards them).
void write_fatal(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    for (const std::string& rec : common::format_records(fmt, items)) write_fatal_line(rec);
}

// One call of the search: its arguments and working data.
class SpiralSearch {
public:
    enum class Step { accept, converged };

    // Keeps references to the caller's F and views of its arrays, so the trial points, residuals
    // and pinned flags are written straight into the caller's data.
    SpiralSearch(Objective fn, int nx, VecRef<double> x, VecRef<const double> bl, VecRef<const double> bu,
                 VecRef<int> ifix, VecRef<double> xtol, int na, VecRef<double> a, double& f)
        : fn_(fn), NX(nx), X(x), BL(bl), BU(bu), IFIX(ifix), XTOL(xtol), NA(na), A(a), F(f) {}

    int run(double EPSIV, int MAXIT, int MAXFN, VecRef<double> SE, MatRef<double> CORR, int& NFIX, int NAR,
            double UR, int OUT);

private:
    // The objective at the point p, residuals into res; counted in NFUNC.
    void eval(VecRef<const double> p, VecRef<double> res, double& f) {
        fn_(NX, p, f, NA, res);
        ++SERIESINFO.NFUNC;
    }
    void eval_at_x() { eval(X, A, F); }

    void jacobian_and_normal_equations();
    void scale_and_invert();
    Step spiral_iteration();
    Step single_parameter_iteration();
    void set_point(double lambda);
    void x_from(const ParVec& d, double t) {
        for (int i = 1; i <= NX; ++i) X(i) = x0_(i) + t * d(i);
    }
    // The exact form accepts a fraction within 1e-12 of 1. The fraction is kept in last_alpha_,
    // because the callers shorten a step that left the bounds by it.
    bool feasible(bool exact) {
        double alpha = 0.0;
        FEASI(NX, X, x0_.ref(), IFIX, BL, BU, alpha);
        last_alpha_ = alpha;
        return exact ? std::abs(alpha - 1.0) < 1e-12 : alpha >= 1.0;
    }
    // Interpolation along the line from the base point to the Taylor point:
    // the parabola through (0, FOLD), (1, FT), (2, FPREV).
    bool interpolate_along_ot(int k, double FT, ParVec& dt, ParVec* dg, int only);
    void report(int kind);

    Objective fn_;
    int NX;
    VecRef<double> X;
    VecRef<const double> BL, BU;
    VecRef<int> IFIX;
    VecRef<double> XTOL;
    int NA;
    VecRef<double> A;
    double& F;

    int NITER = 0, nfree_ = 0;
    // FOLD is the value a trial must beat. FPREV is the value at the longer step tried before, and
    // then at the current Taylor point, where it starts the spiral's list FS.
    double FOLD = 0, FPREV = 0, last_alpha_ = 1;
    double cosg_ = 1, gam_ = 0, sing_ = 0;
    bool stats_ready_ = false;  // C^-1 and s (or W for one parameter) belong to a point of this search
    std::array<double, 9> lam_{};
    // DEL, x0_, DT and DG are indexed by parameter; G, s_, g_ and H by position among the free
    // parameters; FS and SL by point on the spiral. col_ translates a free position into a
    // parameter.
    ParVec DEL, x0_, G, s_, g_, H, DT, DG, FS, SL;
    common::Vec<int, kMaxPar> col_;  // position of the u-th free parameter
    // W holds J'J. C first holds W scaled to a unit diagonal and is then overwritten by its
    // inverse.
    common::Mat<double, kMaxPar, kMaxPar> W, C;
};

// Working arrays too large for the stack, shared by the calls (one at a time).
common::Mat<double, kMaxResiduals, kMaxPar> J;
// Residuals at a shifted point, kept apart so that A still holds those of the base point while J
// is built.
common::Vec<double, kMaxResiduals> A1;

// Needs A to be the residuals at x0_. Forward differences cost one evaluation per free parameter
// and use x0_ itself as the shifted point, so the shift must be undone before the next column.
// Since J carries a minus sign, G = J'A is minus half the gradient of F and points downhill.
void SpiralSearch::jacobian_and_normal_equations() {
    int u = 0;
    for (int i = 1; i <= NX; ++i) {
        if (IFIX(i) != 0) continue;
        col_(++u) = i;
        double fj = 0.0;
        x0_(i) += DEL(i);
        eval(x0_.ref(), A1, fj);
        // J is minus the derivative of the residuals.
        for (int t = 1; t <= NA; ++t) J(t, u) = (A(t) - A1(t)) / DEL(i);
        x0_(i) -= DEL(i);
    }
    nfree_ = u;
    for (int p = 1; p <= nfree_; ++p) {
        for (int q = 1; q <= nfree_; ++q) {
            double w = 0.0;
            for (int t = 1; t <= NA; ++t) w += J(t, p) * J(t, q);
            W(p, q) = w;
        }
        double gsum = 0.0;
        for (int t = 1; t <= NA; ++t) gsum += A(t) * J(t, p);
        G(p) = gsum;
    }
}

// Dividing by the square roots of W's diagonal removes the parameters' units, so one set of pivot
// limits serves them all. The inverse is formed in place, one pivot after another. For two
// parameters with scaled element 0.6, the second pivot is 1 - 0.36 = 0.64 and both diagonal
// elements of the inverse become 1 / 0.64 = 1.5625.
void SpiralSearch::scale_and_invert() {
    const int n = nfree_;
    for (int u = 1; u <= n; ++u) {
        s_(u) = std::sqrt(W(u, u));
        g_(u) = G(u) / s_(u);
    }
    for (int u = 1; u <= n; ++u)
        for (int v = 1; v <= n; ++v) C(u, v) = u == v ? 1.0 : W(u, v) / (s_(u) * s_(v));
    double power = 1.0;
    for (int i = 0; i < n + 3; ++i) power *= 10.0;
    const double threshold = 1.0 / power;
    double det = 1.0;
    for (int k = 1; k <= n; ++k) {
        det *= C(k, k);
        // A small positive determinant is no error; zero, negative or
        // undefined is.
        if (!(det >= threshold) && !(det > 0.0)) {
            write_fatal("(/A)", {" MODEL DEGENERATE - DET < 0"});
            ERRSTOP("MODEL DEGENERATE - DET < 0");
        }
        // On the scaled matrix a pivot is the share of a column of J that the columns before it do
        // not explain, so a tiny one means nearly dependent parameters.
        if (C(k, k) <= 1e-10) {
            write_fatal("(/A,I4,A)", {" MODEL DEGENERATE - DIAGONAL ELEMENT", k, " SMALL"});
            for (int j = 1; j <= n; ++j)
                if (C(j, j) <= 1e-10) write_fatal("(/A,I4,5X,F10.6)", {" ELEMENT", j, C(j, j)});
            ERRSTOP("MODEL DEGENERATE - DIAGONAL ELEMENT" + common::fmt_I(4, k) + " SMALL");
        }
        sweep_pivot(C, n, k, 0.0);
    }
    // The sweeps treat both triangles separately; copying one over the other removes their
    // rounding differences.
    symmetrise_from_upper(C, n);
    stats_ready_ = true;
}

void SpiralSearch::set_point(double lambda) {
    if (sing_ < 1e-12) {
        // Gauss-Newton and steepest descent point the same way: the spiral is
        // the segment from the Taylor point back to the base point.
        x_from(DT, 1.0 - lambda);
        return;
    }
    // As lambda goes to 0, phi also does and R tends to 1, which gives the Taylor point. At lambda
    // = 1, phi equals gam_, the bracket in R cancels to 0, and the point is the base. Lambda must
    // be above 0 here because R divides by it.
    const double phi = std::atan(lambda * sing_ / (1.0 - lambda + lambda * cosg_));
    const double kappa = (1.0 - gam_ / sing_) * (phi / gam_) * (phi / gam_);
    const double R = std::sin(phi) * (1.0 - phi / sing_ - kappa) / (lambda * sing_);
    for (int i = 1; i <= NX; ++i) X(i) = x0_(i) + R * ((1.0 - lambda) * DT(i) + lambda * DG(i));
}

bool SpiralSearch::interpolate_along_ot(int k, double FT, ParVec& dt, ParVec* dg, int only) {
    if (k > 1) {
        // FCRIT - FT is positive exactly when the parabola's vertex lies before the Taylor point.
        // FPREV is at least FOLD, so the divisor of tau is then positive too and tau falls between
        // 0 and 1. With FOLD = 10, FT = 10.5 and FPREV = 14, FCRIT is 11 and tau = 0.5 / 1.5 =
        // 1/3.
        const double FCRIT = 0.75 * FOLD + 0.25 * FPREV;
        if (FT < FCRIT) {
            const double tau = (FCRIT - FT) / (0.5 * FPREV + 0.5 * FOLD - FT);
            if (only == 0)
                x_from(dt, tau);
            else
                X(only) = x0_(only) + tau * dt(only);
            eval_at_x();
            if (F < FOLD) return true;
            // The vertex is better than the Taylor point though not than the base, so it becomes
            // the new Taylor point. Both steps shrink by the same factor to keep their lengths
            // matched for the spiral.
            if (F < FT) {
                for (int i = 1; i <= NX; ++i) {
                    dt(i) *= tau;
                    if (dg) (*dg)(i) *= tau;
                }
                FPREV = F;
            } else {
                FPREV = FT;
            }
            return false;
        }
    }
    FPREV = FT;
    return false;
}

SpiralSearch::Step SpiralSearch::spiral_iteration() {
    const int n = nfree_;
    scale_and_invert();

    // Gauss-Newton and steepest-descent steps in the scaled metric.
    double hh = 0.0, gg = 0.0, gh = 0.0;
    for (int u = 1; u <= n; ++u) {
        double h = 0.0;
        for (int v = 1; v <= n; ++v) h += C(u, v) * g_(v);
        H(u) = h;
        hh += h * h;
        gg += g_(u) * g_(u);
        gh += g_(u) * h;
    }
    // Rounding can push the cosine slightly beyond 1, where acos is undefined.
    cosg_ = std::clamp(gh / std::sqrt(hh * gg), -1.0, 1.0);
    gam_ = std::acos(cosg_);
    sing_ = std::sin(gam_);
    // Gives the steepest-descent step the same scaled length as the Gauss-Newton step, as the
    // spiral formula requires. Dividing by s_ below returns both to the parameters' own units;
    // fixed parameters keep a zero step.
    const double rho = std::sqrt(hh / gg);
    for (int i = 1; i <= NX; ++i) DT(i) = DG(i) = 0.0;
    for (int u = 1; u <= n; ++u) {
        DT(col_(u)) = H(u) / s_(u);
        DG(col_(u)) = rho * g_(u) / s_(u);
    }

    auto scale_steps = [&](double t) {
        for (int i = 1; i <= NX; ++i) {
            DT(i) *= t;
            DG(i) *= t;
        }
    };
    auto within_tolerance = [&](const ParVec& d, double factor) {
        for (int i = 1; i <= NX; ++i)
            if (std::abs(d(i)) > factor * XTOL(i)) return false;
        return true;
    };

    // The Taylor point, kept inside the bounds.
    x_from(DT, 1.0);
    if (!feasible(true)) {
        // Stops short of the bound: if half the step fits, both steps are multiplied by 0.4.
        scale_steps(0.8 * last_alpha_);
        x_from(DT, 1.0);
    }
    bool completed = false;
    for (int k = 1;; ++k) {
        if (within_tolerance(DT, 1.0)) return Step::converged;
        eval_at_x();
        if (F < FOLD) return Step::accept;
        const double FT = F;
        if (interpolate_along_ot(k, FT, DT, &DG, 0)) return Step::accept;

        // Spiral k from the Taylor point to the base point.
        FS(1) = FPREV;
        bool abandoned = false;
        for (int I = 2; I <= 8 && !abandoned; ++I) {
            set_point(lam_[I]);
            // Once a whole spiral has fitted, the test is dropped. Later spirals are copies shrunk
            // towards the base point, and a shrunken copy stays inside the same box.
            if (!completed && !feasible(true)) {
                abandoned = true;
                break;
            }
            eval_at_x();
            if (F < FOLD) return Step::accept;
            FS(I) = F;
            SL(I) = (FS(I) - FS(I - 1)) / (lam_[I] - lam_[I - 1]);
            // A rising slope means the last three values curve upwards, so their parabola has a
            // minimum. With lam_ = 0, 0.1, 0.1818 and slopes -2 and 1, the slope crosses zero at
            // mu = 0.1106. Demanding mu strictly above lam_[I - 2] also keeps set_point away from
            // lambda = 0.
            if (I >= 3 && SL(I) > SL(I - 1)) {
                // Vertex of the parabola through the last three spiral values.
                const double mu = ((lam_[I - 1] + lam_[I - 2]) * SL(I) - (lam_[I] + lam_[I - 1]) * SL(I - 1)) /
                                  (2.0 * (SL(I) - SL(I - 1)));
                if (lam_[I - 2] < mu && mu < lam_[I]) {
                    set_point(mu);
                    if (!completed && !feasible(false)) {
                        abandoned = true;
                        break;
                    }
                    eval_at_x();
                    if (F < FOLD) return Step::accept;
                }
            }
        }
        if (!abandoned) completed = true;
        // After five spirals without a decrease the search falls back on the downhill direction
        // alone, where a short enough step should lower F.
        if (k >= 5) break;
        scale_steps(0.5);
        x_from(DT, 1.0);
    }

    // Halving steepest-descent steps.
    for (int i = 1; i <= NX; ++i) DG(i) *= 0.5;
    x_from(DG, 1.0);
    if (!feasible(false)) {
        for (int i = 1; i <= NX; ++i) DG(i) *= 0.9 * last_alpha_;
        x_from(DG, 1.0);
    }
    // Ends even without a decrease, because XTOL is positive and the step is halved on each pass.
    for (;;) {
        if (within_tolerance(DG, 0.5)) return Step::converged;
        eval_at_x();
        if (F < FOLD) return Step::accept;
        for (int i = 1; i <= NX; ++i) DG(i) *= 0.5;
        x_from(DG, 1.0);
    }
}

constexpr double kMinTol = std::numeric_limits<double>::epsilon();

// With one free parameter the Gauss-Newton and downhill directions coincide, so there is no
// spiral: the step G / W is interpolated and halved along the line. W needs no inversion, which is
// why the statistics count as ready at once.
SpiralSearch::Step SpiralSearch::single_parameter_iteration() {
    stats_ready_ = true;
    const int j = col_(1);
    for (int i = 1; i <= NX; ++i) DT(i) = 0.0;
    DT(j) = G(1) / W(1, 1);
    for (int i = 1; i <= NX; ++i) X(i) = x0_(i);
    X(j) = x0_(j) + DT(j);
    if (!feasible(true)) {
        DT(j) = common::f32(0.8) * last_alpha_ * DT(j);
        X(j) = x0_(j) + DT(j);
    }
    for (int k = 1;; ++k) {
        if (std::abs(DT(j)) < XTOL(j)) return Step::converged;
        eval_at_x();
        if (F < FOLD) return Step::accept;
        if (interpolate_along_ot(k, F, DT, nullptr, j)) return Step::accept;
        DT(j) *= 0.5;
        X(j) = x0_(j) + DT(j);
    }
}

// Report kinds.
enum { kConverged = 1, kLimit = 2, kAllFixed = 3 };

// The items must follow the order of the format: the two counters come first, except in the
// all-fixed format, which has no place for them.
void SpiralSearch::report(int kind) {
    std::vector<common::FmtArg> items;
    if (kind != kAllFixed) {
        items.emplace_back(NITER);
        items.emplace_back(SERIESINFO.NFUNC);
    }
    items.emplace_back(F);
    for (int i = 1; i <= NX; ++i) items.emplace_back(X(i));
    const std::span<const common::FmtArg> list(items.data(), items.size());
    const char* fmt = kind == kConverged
                          ? "(/1X,' CONVERGED AFTER ',I2,' ITERATIONS AND ',I3,' FUNCTION VALUES    F =',E17.8/(6E20.6))"
                      : kind == kLimit
                          ? "(/1X,I4,' ITERATIONS COMPLETED '/I6,' FUNCTION VALUES       F = ',E17.8/(6E20.6))"
                          : "(/1X,' ALL PARAMETERS AT LIMITS ',10X,'F = ',E17.8/(6E20.6))";
    common::write_format(listing(), fmt, list);
}

int SpiralSearch::run(double EPSIV, int MAXIT, int MAXFN, VecRef<double> SE, MatRef<double> CORR, int& NFIX,
                      int NAR, double UR, int OUT) {
    SERIESINFO.CFFLAG = 0;
    for (int i = 1; i <= NX; ++i)
        if (IFIX(i) == 0 && (X(i) < BL(i) || X(i) > BU(i))) {
            write_listing("(/1X,A,A)", {" STARTING VALUES OUT OF RANGE", " OR BOUNDS IN THE WRONG ORDER"});
            return 1;
        }

    SERIESINFO.NFUNC = 0;
    eval_at_x();
    NITER = 1;
    lam_[1] = 0.0;
    lam_[2] = 0.1;
    // The fractions crowd towards the base point without reaching it: 0, 0.1, 0.182, 0.308, 0.471,
    // 0.64, 0.780, 0.877.
    for (int k = 3; k <= 8; ++k) lam_[k] = 2.0 * lam_[k - 1] / (1.0 + lam_[k - 1]);
    nfree_ = 0;
    for (int i = 1; i <= NX; ++i)
        if (IFIX(i) == 0) {
            DEL(i) = 1e-4 * (BU(i) - BL(i));
            // A tolerance below the precision of a double (zero, negative or
            // not a number) is taken at that precision, so that the halving
            // of the steps ends.
            XTOL(i) = (EPSIV > kMinTol ? EPSIV : kMinTol) * (BU(i) - BL(i));
            ++nfree_;
        }

    int exit_kind;
    for (;;) {
        // NITER starts at 1, so MAXIT = 1 leaves without a step. On this exit X is the last
        // accepted point, while the matrices may still be those of the base point before it.
        if (NITER >= MAXIT || SERIESINFO.NFUNC >= MAXFN) {
            exit_kind = kLimit;
            break;
        }
        for (int i = 1; i <= NX; ++i) x0_(i) = X(i);
        if (F < 1e-9) {
            exit_kind = kConverged;
            break;
        }
        FOLD = F;
        // Pin the free parameters that have come within 1% of a bound.
        int nfree = NX;
        for (int i = 1; i <= NX; ++i) {
            if (IFIX(i) == 1) {
                --nfree;
                continue;
            }
            const double pos = (X(i) - BL(i)) / (BU(i) - BL(i));
            if (pos < 0.01 || pos > 0.99) {
                if (pos < 0.01)
                    x0_(i) = i <= NAR ? -UR : BL(i);
                else
                    x0_(i) = i <= NAR ? UR : BU(i);
                IFIX(i) = 1;
                --nfree;
                // Pinning moves the base point, so A must be refreshed before the differences are
                // taken against it.
                eval(x0_.ref(), A, F);
            }
        }
        if (nfree <= 0) {
            exit_kind = kAllFixed;
            break;
        }
        stats_ready_ = false;
        jacobian_and_normal_equations();
        bool flat = true;
        for (int u = 1; u <= nfree_; ++u)
            if (std::abs(G(u)) > 1e-12) flat = false;
        if (flat) {
            // One free parameter has its W complete by now. With more, C has not been inverted for
            // this point and must be formed after the loop.
            stats_ready_ = nfree_ == 1;
            exit_kind = kConverged;
            break;
        }
        const Step step = nfree_ == 1 ? single_parameter_iteration() : spiral_iteration();
        if (step == Step::converged) {
            exit_kind = kConverged;
            break;
        }
        ++NITER;
    }

    if (exit_kind == kAllFixed) {
        for (int i = 1; i <= NX; ++i) X(i) = x0_(i);
        report(kAllFixed);
        NFIX += 1;
        return 0;
    }
    if (exit_kind == kConverged) {
        // X may hold a rejected trial; going back to the base point and evaluating again makes X,
        // A and F agree.
        for (int i = 1; i <= NX; ++i) X(i) = x0_(i);
        eval_at_x();
        if (OUT == 1) report(kConverged);
    } else if (OUT == 1) {
        report(kLimit);
    }

    // Final statistics.
    if (NA <= NX) return 0;
    if (!stats_ready_) {
        // No matrix of this search belongs to the final point (an exit before
        // the first Jacobian, or at the gradient test): form it there, then
        // evaluate at X again so that the objective's state is that of X.
        for (int i = 1; i <= NX; ++i) x0_(i) = X(i);
        jacobian_and_normal_equations();
        if (nfree_ >= 2) scale_and_invert();
        eval_at_x();
    }
    const double sigma2 = F / (NA - nfree_);
    if (OUT != 2) {
        write_listing("(/1X,A)", {"PARAMETERS FIXED "});
        bool any = false;
        for (int i = 1; i <= NX; ++i)
            if (IFIX(i) == 1) {
                write_listing("(I6)", {i});
                any = true;
            }
        if (!any) write_listing("(I6)", {0});
    }
    for (int i = 1; i <= NX; ++i)
        if (IFIX(i) == 1) ++NFIX;

    for (int i = 1; i <= NX; ++i) {
        SE(i) = 100.0;
        for (int j = 1; j <= NX; ++j) CORR(i, j) = 100.0;
    }
    if (nfree_ == 1) {
        double m = W(1, 1);
        // Keeps the division finite when the residuals hardly react to the parameter; the standard
        // error then comes out large, for instance 100 for sigma2 = 0.01.
        if (std::abs(m) < 1e-13) m = 1e-6;
        SE(col_(1)) = std::sqrt(sigma2 / m);
        CORR(col_(1), col_(1)) = 1.0;
    } else {
        for (int u = 1; u <= nfree_; ++u) {
            const int i = col_(u);
            // C is the inverse of the scaled matrix, so s_ brings the error back to the
            // parameter's units: sigma2 = 4, C = 1.5625 and s_ = 10 give 2.5 / 10 = 0.25. In the
            // correlations the scales cancel.
            SE(i) = std::sqrt(sigma2 * C(u, u)) / s_(u);
            for (int v = 1; v <= u; ++v) {
                const int j = col_(v);
                CORR(i, j) = CORR(j, i) = C(u, v) / std::sqrt(C(u, u) * C(v, v));
            }
        }
    }
    return 0;
}

}  // namespace

int search_objective(Objective fn, int NX, VecRef<double> X, VecRef<const double> BL, VecRef<const double> BU,
                     double EPSIV, VecRef<int> IFIX, VecRef<double> XTOL, int NA, VecRef<double> A, double& F,
                     int MAXIT, int MAXFN, int /*IPRINT*/, VecRef<double> SE, MatRef<double> CORR, int& NFIX, int NAR,
                     double UR, int OUT) {
    SpiralSearch s(fn, NX, X, BL, BU, IFIX, XTOL, NA, A, F);
    return s.run(EPSIV, MAXIT, MAXFN, SE, CORR, NFIX, NAR, UR, OUT);
}

int SEARCH(int NX, VecRef<double> X, VecRef<const double> BL, VecRef<const double> BU, double EPSIV,
           VecRef<int> IFIX, VecRef<double> XTOL, int NA, VecRef<double> A, double& F, int MAXIT, int MAXFN,
           int IPRINT, VecRef<double> SE, MatRef<double> CORR, int& NFIX, int NAR, double UR, int OUT) {
    return search_objective(CALCFX, NX, X, BL, BU, EPSIV, IFIX, XTOL, NA, A, F, MAXIT, MAXFN, IPRINT, SE, CORR,
                            NFIX, NAR, UR, OUT);
}

}  // namespace nerfa
