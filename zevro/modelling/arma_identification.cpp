/*
 * Searches for the ARMA orders with the lowest BIC and leaves the chosen orders in MODELDIMS and
 * the matching estimates in X. ESPAUT works in phases: seasonal orders beside a regular AR of
 * order 3, then regular orders, then seasonal orders again, each phase holding fixed what the one
 * before installed. Tries are estimated, filtered and scored, and enter_best keeps a list of five
 * across the phases. parsimonious_choice may replace the winner of the last seasonal phase by a
 * nearly equal model.
 */
#include "zevro/modelling/arma_identification.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/admissibility.hpp"
#include "zevro/engine/admissible_polynomials.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/differencing_identification.hpp"
#include "zevro/modelling/initial_estimates.hpp"
#include "zevro/modelling/model_orders.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {

constexpr double kNoScore = 9999999.0;

void write_list(std::initializer_list<common::FmtArg> items) {
    common::write_list(common::units().unit(unit::listing), items);
}

void model_lines(const ModelScore& e, int n) {
    write_list({" --- MODEL NUMBER ", n, " IS"});
    write_list({"(", e.P, ",", DIFFSPEC.D, ",", e.Q, ")"});
    write_list({"(", e.BP, ",", DIFFSPEC.BD, ",", e.BQ, ")"});
    common::units().write_line(unit::listing, " ");
}

// A model scored by the identification: its orders, whether it was
// admissible, its score, and the parameters and innovations it left.
struct ScoredModel {
    int P = 0, BP = 0, Q = 0, BQ = 0;
    bool admissible = false;
    int iadmis = 0;  // ARMAPOLY.IADMIS as the try left it
    double bic = 0.0;
    common::Vec<double, 64> x;
    common::Vec<double, kMaxObs> a;
};
// Phases 0, 1 and 2 try at most 4, 16 and 9 models, 29 together, so the table has room for every
// try of one call.
constexpr int kMaxScoredModels = 32;
// Series that leave fewer values than this after the largest AR filter of the
// search are scored afresh each time: their fits may write notes on too few
// degrees of freedom to the listing.
constexpr int kMinKeptSeries = 30;
// Entries outlive a call, but ESPAUT counts from zero, so only those stored by the current call
// are looked up.
ScoredModel scored_models[kMaxScoredModels];

void keep_score(bool keep, int& nscored, int P, int BP, int Q, int BQ, bool admissible, double bic,
                common::VecRef<const double> X, common::VecRef<const double> A, int N) {
    if (!keep || nscored == kMaxScoredModels || N > kMaxObs) return;
    ScoredModel& m = scored_models[nscored++];
    m.P = P, m.BP = BP, m.Q = Q, m.BQ = BQ;
    m.admissible = admissible;
    m.iadmis = ARMAPOLY.IADMIS;
    m.bic = bic;
    const int npar = P + BP + Q + BQ;
    for (int k = 1; k <= npar; ++k) m.x(k) = X(k);
    for (int t = 1; t <= N; ++t) m.a(t) = A(t);
}

}  // namespace

void enter_best(common::VecRef<ModelScore> best, const ModelScore& model) {
    // An equal score goes behind those already listed. A NaN score compares false everywhere, so k
    // runs past 5 and the model is not entered.
    int k = 1;
    while (k <= 5 && !(model.bic < best(k).bic)) ++k;
    if (k > 5) return;
    for (int i = 5; i > k; --i) best(i) = best(i - 1);
    best(k) = model;
    // Equal neighbouring scores count as one model found twice: a score of 2 put into 1, 2, 3, 4,
    // 5 gives 1, 2, 2, 3, 4 and then 1, 2, 3, 4, 4, the last entry being repeated.
    for (int i = 1; i <= 4; ++i)
        if (best(i).bic == best(i + 1).bic)
            for (int j = i; j <= 4; ++j) best(j) = best(j + 1);
}

int parsimonious_choice(common::VecRef<const ModelScore> best, int D, int BD, bool pair,
                        common::VecRef<int> changed, int& nchanged) {
    auto R = [&](int e) { return best(e).P + best(e).Q; };
    auto S = [&](int e) { return best(e).BP + best(e).BQ; };
    // U and V measure how far the AR order plus the differences is from the MA order: with D 1,
    // (0,1,1) has U 0 and (1,1,0) has U 2.
    auto U = [&](int e) { return std::abs(D + best(e).P - best(e).Q); };
    auto V = [&](int e) { return std::abs(BD + best(e).BP - best(e).BQ); };
    auto B = [&](int e) { return best(e).bic; };
    const double spread = std::abs(B(1) - B(5));
    // The tolerances shrink when the five scores lie close together: a spread of 0.02 without a
    // pair gives h 0.25, so T1 is 0.0025, T2 0.000625 and T3 0.001875.
    const double h = spread < 0.003 ? 1.0 / 16.0 : (spread < 0.03 ? 0.25 : 1.0);
    const double c = pair ? 0.018 : 0.01;
    double T1 = c * h, T2 = 0.0025 * h, T3 = 0.0075 * h;
    int sel = 1;
    nchanged = 0;
    for (int j = 2; j <= 5; ++j) {
        // The comparison is with the current selection, not with the first entry, so the choice
        // can move down the list more than once.
        const double d = std::abs(B(j) - B(sel));
        const bool same_regular = R(j) == R(sel), same_seasonal = S(j) == S(sel);
        // The tests accept a small loss in BIC, mainly for fewer terms or a better balance. With D
        // 1, (0,1,1) replaces (1,1,0) of the same seasonal orders when the scores differ by at
        // most T1, since its U is smaller.
        const bool take =
            (S(j) > 0 && S(j) < S(sel) && same_regular && d < T2) ||
            (S(j) > 0 && S(j) < S(sel) && same_regular && V(j) == 0 && d <= T2) ||
            (R(j) > 0 && best(j).P < best(sel).P && best(j).Q == best(sel).Q && same_seasonal && d < T3) ||
            (R(j) > 0 && R(j) < R(sel) && same_seasonal && d < T2) ||
            (S(j) > S(sel) && V(j) == 0 && same_regular && d < T2) ||
            (R(sel) == 0 && j == 2 && R(j) == 1 && same_seasonal && d < T2) ||
            (U(j) == 0 && ((R(j) > R(sel) && same_seasonal && d < T2) || (V(j) == 0 && d < T2))) ||
            (same_regular && same_seasonal && d <= T1 && (U(j) < U(sel) || V(j) < V(sel))) ||
            (best(j).P > 0 && best(j).Q > 0 && R(j) <= R(sel) && U(j) < U(sel) && same_seasonal && d <= T2);
        if (take) {
            sel = j;
            // Each change narrows the tolerance by the distance already given up.
            const double lower = std::abs(B(1) - B(j));
            T1 -= lower;
            // A tolerance pushed below zero makes its tests fail for the remaining entries, as d
            // is never negative.
            T2 -= lower;
            T3 -= lower;
            changed(++nchanged) = j;
        }
    }
    return sel;
}

// On entry X holds the ARMA parameters for the orders in MODELDIMS, followed by the NREGCOL
// regression coefficients. FLAG becomes 1 when CHEMEM rejects the dimensions of a try, and the
// search then ends with the orders of that try still in place. FLAG is not reset here, so the
// caller has to clear it.
void ESPAUT(common::VecRef<double> X, int /*NX*/, common::VecRef<double> A, int NA, int INIC, int& FLAG) {
    ModelDims& md = MODELDIMS;
    const int mq = DIFFSPEC.MQ, bd = DIFFSPEC.BD;
    const ModelScore entry{0.0, md.P, md.BP, md.Q, md.BQ};
    const int npar0 = md.P + md.BP + md.Q + md.BQ;
    const int nreg = md.NREGCOL;
    // The coefficients are saved because their place in X moves with the number of ARMA
    // parameters: after 2 of them they start at X(3), after 5 at X(6).
    common::Vec<double, 64> beta;
    for (int k = 1; k <= nreg; ++k) beta(k) = X(npar0 + k);
    common::Vec<ModelScore, 5> best;
    const int N = md.NZEFF;
    const double lnN = std::log(static_cast<double>(N));

    const int range = (INIC == 3 || INIC == 4) ? 3 : 2;
    const int bp0 = (INIC == 3 && bd == 1) ? 0 : 1;
    const int bp2 = INIC == 4 ? 2 : (bd != 1 ? 1 : 0);
    const int bq2 = INIC == 4 ? 2 : 1;
    // The caller's seasonal orders stay: when MQ is 1, phase 0 is skipped and phase 1 holds this
    // BP and BQ fixed.
    set_orders(3, md.BP, 0, md.BQ);

    // The series corrected for the regression, w(s) of the recursion.
    common::Vec<double, kMaxObs> w;
    for (int s = 1; s <= N; ++s) {
        double v = REGMAT(s, nreg + 2);
        RESREG(v, beta, 0, s, nreg + 2);
        w(s) = v;
    }

    // The phases try some orders twice (the choice of a phase is a candidate
    // of the next): a second try takes the score, the parameters and the
    // innovations of the first, which it would compute again from the same
    // series and orders. Only tries that wrote nothing to the listing and
    // whose fits went through are kept.
    const bool keep_scores = md.IOUT != 1 && N - md.NSKIP - (3 + 2 * mq) >= kMinKeptSeries;
    int nscored = 0;
    auto scored = [&](int P, int BP, int Q, int BQ) -> ScoredModel* {
        for (int k = 0; k < nscored; ++k) {
            ScoredModel& m = scored_models[k];
            if (m.P == P && m.BP == BP && m.Q == Q && m.BQ == BQ) return &m;
        }
        return nullptr;
    };

    // Scores the model of the orders given; false when the work dimensions
    // are exceeded.
    auto evaluate = [&](int P, int BP, int Q, int BQ) -> bool {
        set_orders(P, BP, Q, BQ);
        const int npar = P + BP + Q + BQ;
        for (int k = 1; k <= nreg; ++k) X(npar + k) = beta(k);
        if (const ScoredModel* m = keep_scores ? scored(P, BP, Q, BQ) : nullptr) {
            for (int k = 1; k <= npar; ++k) X(k) = m->x(k);
            for (int t = 1; t <= N; ++t) A(t) = m->a(t);
            FIUT(X);  // the expanded polynomials of the block, as the first try left them
            ARMAPOLY.IADMIS = m->iadmis;
            if (m->admissible) enter_best(best, ModelScore{m->bic, P, BP, Q, BQ});
            return true;
        }
        bool clean = true;  // nothing written to the listing, every fit went through
        int g = 0;
        if (npar >= 1) {
            double c0 = 0.0;
            int failed = 0;
            ESTIN(c0, X, A, NA, failed);
            clean = failed == 0;
            FIUT(X);
            // An inadmissible try stays out of the list but still returns true, since only
            // exceeded dimensions end the search.
            if (ARMAPOLY.IADMIS == 1) {
                keep_score(clean && keep_scores, nscored, P, BP, Q, BQ, false, 0.0, X, A, N);
                return true;
            }
            g = std::max(md.NARDEG, md.NMADEG);
            // The filter runs on the first g observations only, with NBACK, NPRED and ICONCE at 0,
            // to supply the innovations that precede the recursion below. The four saved counts
            // are put back before the function can return.
            const int neff = md.NZEFF, nback = SERIESBLK.NBACK, npred = SERIESBLK.NPRED, iconce = md.ICONCE;
            md.NZEFF = g;
            SERIESBLK.NBACK = 0;
            SERIESBLK.NPRED = 0;
            md.ICONCE = 0;
            int too_large = 0;
            CHEMEM(too_large);
            if (too_large == 0) {
                double F = 0, sqf = 0, ssq = 0, work = 0;
                // FRPRED stands to the left of && so that it runs even when clean is already
                // false.
                clean = FRPRED(F, A, sqf, ssq, X, work) && clean;
            }
            md.NZEFF = neff;
            SERIESBLK.NBACK = nback;
            SERIESBLK.NPRED = npred;
            md.ICONCE = iconce;
            if (too_large != 0) {
                FLAG = 1;
                return false;
            }
        }
        conditional_innovations(w, A, g + 1, N, X, P, BP, Q, BQ, mq);
        double ss = 0.0;
        for (int t = g + 1; t <= N; ++t) ss += A(t) * A(t);
        for (int t = 1; t <= g; ++t) ss += A(t) * A(t);
        // Each parameter costs lnN / N: with N 100 that is 4.605 / 100, about 0.046.
        const double bic = std::log(ss / N) + npar * lnN / N;
        enter_best(best, ModelScore{bic, P, BP, Q, BQ});
        keep_score(clean && keep_scores, nscored, P, BP, Q, BQ, true, bic, X, A, N);
        return true;
    };

    int phase = mq == 1 ? 1 : 0;
    int star = 1;      // the entry whose orders the listing shows as chosen
    bool ma1 = false;  // an MA(1) term was put in place of white noise
    while (true) {
        if (phase == 0) {
            for (int bp = 0; bp <= bp0; ++bp)
                for (int bq = 0; bq <= 1; ++bq)
                    if (!evaluate(3, bp, 0, bq)) return;
        } else if (phase == 1) {
            // The orders are copied because evaluate overwrites those in MODELDIMS with each try.
            const int BP = md.BP, BQ = md.BQ;
            for (int p = 0; p <= range; ++p)
                for (int q = 0; q <= range; ++q)
                    if (!evaluate(p, BP, q, BQ)) return;
        } else {
            const int P = md.P, Q = md.Q;
            for (int bp = 0; bp <= bp2; ++bp)
                for (int bq = 0; bq <= bq2; ++bq)
                    if (!evaluate(P, bp, Q, bq)) return;
        }

        int sel = 1;
        if (phase == 2) {
            common::Vec<int, 4> changed;
            int nchanged = 0;
            sel = parsimonious_choice(best, DIFFSPEC.D, bd, UNITROOT.IPAIR == 1, changed, nchanged);
            if (md.IOUT == 1)
                for (int k = 1; k <= nchanged; ++k) model_lines(best(changed(k)), changed(k));
        }
        // Only the score is spoilt: the orders of this entry are still installed below, while an
        // ordinary score from phase 1 goes in ahead of it.
        if (phase == 0 && INIC == 2) best(1).bic = kNoScore;

        // Install the selection; white noise is never the final model.
        star = sel;
        ma1 = false;
        ModelScore s = best(sel);
        auto all_zero = [](const ModelScore& m) { return m.P == 0 && m.BP == 0 && m.Q == 0 && m.BQ == 0; };
        if (all_zero(s)) {
            if (CHECKSET.IPASS >= 3) {
                s = entry;
            } else {
                // White noise gives way to the next entry of the list, or to an added MA(1) term
                // when the selection is already the fifth. The runner-up may have no terms either,
                // hence the second test below.
                if (phase == 2 && sel != 5) {
                    star = sel + 1;
                    s = best(star);
                } else if (phase == 1) {
                    star = 2;
                    s = best(2);
                } else {
                    s.Q = 1;
                    ma1 = true;
                }
                if (all_zero(s)) {
                    s.Q = 1;
                    ma1 = true;
                }
            }
        }
        set_orders(s.P, s.BP, s.Q, s.BQ);
        if (phase == 0) phase = 1;
        else if (phase == 1 && mq >= 2) phase = 2;
        else break;
    }

    // X still holds the parameters of the last try, not of the chosen model, so the regression
    // coefficients are placed again behind the new ARMA block and the estimation is repeated.
    const int npar = md.NPBP + md.NQBQ;
    for (int k = 1; k <= nreg; ++k) X(npar + k) = beta(k);
    {
        double c0 = 0.0;
        int failed = 0;
        ESTIN(c0, X, A, NA, failed);
    }
    CONPRE(X);

    if (md.IOUT == 1) {
        auto& units = common::units();
        for (int n = 1; n <= 5; ++n) {
            model_lines(best(n), n);
            write_list({" BIC IS ", best(n).bic});
            units.write_line(unit::listing, " ");
        }
        // An added MA(1) term exists only in the copy s, so the listing shows the entry as scored
        // and reports the term separately.
        const ModelScore& c = best(star);
        write_list({" MODEL IS"});
        write_list({"(", c.P + (UNITROOT.IPAIR == 1 ? 2 : 0), ",", DIFFSPEC.D, ",", c.Q, ")"});
        write_list({"(", c.BP, ",", bd, ",", c.BQ, ")"});
        units.write_line(unit::listing, " ");
        write_list({" BIC IS ", c.bic});
        units.write_line(unit::listing, " ");
        if (ma1) write_list({"MA(1) TERM ADDED "});
        if (UNITROOT.IPAIR == 1) {
            units.write_line(unit::listing, " ");
            write_list({" THERE IS A PAIR OF COMPLEX UNIT ROOTS "});
            units.write_line(unit::listing, " ");
        }
    }
}

}  // namespace zevro
