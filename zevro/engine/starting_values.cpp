#include "zevro/engine/starting_values.hpp"

#include <algorithm>

#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/likelihood_driver.hpp"

namespace zevro {

namespace {
constexpr double kMissing = kMissingValue;

// Entries of REGMAT column 1 in the initial span that VALIN changed in the
// current call, with their values on entry.
common::Vec<double, kMaxInitial> saved_value;
common::Vec<int, kMaxInitial> changed;
// The observations of the span less their regression effect (under
// aggregation: the underlying values of the span).
common::Vec<double, kMaxInitial> corrected;

// delta_i, the coefficient of B^i of the differencing polynomial.
inline double delta(int i) { return DIFFSPEC.COEF(i + 1); }

void overwrite_first_column(int t, double v) {
    if (!changed(t)) {
        saved_value(t) = REGMAT(t, 1);
        changed(t) = 1;
    }
    REGMAT(t, 1) = v;
}

// Identity in WORKMAT rows and columns 1 .. d: the basis e_j(t) over the span.
void basis_identity(int d) {
    for (int j = 1; j <= d; ++j)
        for (int i = 1; i <= d; ++i) WORKMAT(i, j) = (i == j) ? 1.0 : 0.0;
}

// Row t of the basis from the d rows before it: delta(B) e_j(t) = 0.
void advance_basis(int t, int d) {
    for (int j = 1; j <= d; ++j) {
        double v = 0.0;
        for (int i = 1; i <= d; ++i) v -= delta(i) * WORKMAT(t - i, j);
        WORKMAT(t, j) = v;
    }
}

// Indicator columns of the initial missing observations in the span.
void indicators_in_span(int d, int nreg, int nm) {
    for (int t = 1; t <= d; ++t)
        for (int k = 1; k <= nm; ++k) REGMAT(t, nreg + 1 + k) = (MISSREG.IMISSMAP(t) == k) ? 1.0 : 0.0;
}

// Row t of each indicator column carried forward through delta(B).
void advance_indicators(int t, int d, int nreg, int nm) {
    for (int k = 1; k <= nm; ++k) {
        double v = 0.0;
        for (int i = 1; i <= d; ++i) v -= delta(i) * REGMAT(t - i, nreg + 1 + k);
        REGMAT(t, nreg + 1 + k) = v;
    }
}
}  // namespace

void VALIN(common::VecRef<double> x, int count) {
    ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL;
    const int nm = md.NINIT;
    const int d = DIFFSPEC.NDEG;
    const int r = md.NRDIM;
    const int s = md.NXSTATE;
    auto& state = DIFFSPEC.WORK;

    if (ESTSWITCH.IFILT == 2 || ESTSWITCH.IFILT == 4) return;
    if (nreg == 0 && nm == 0 && count > 0) return;  // the state of the first evaluation stays valid

    if (s > 0) {
        // Temporal aggregation: observation t is the sum of the underlying
        // values z(t-s) .. z(t), those before z(1) left out, so the span
        // fixes z(t) = y(t) - z(t-1) - ... - z(t-min(s, t-1)), an initial
        // missing observation counting as 0 (its indicator column carries
        // it, with the loadings GENREG gives it). The filter's first state
        // entry is z(t0 - s), t0 = max(s, d) + 1, so entry k is the
        // continuation of z(1) .. z(d) at time max(d - s, 0) + k.
        md.NSTATE = r + s;
        for (int k = 1; k <= r + s; ++k) state(k) = 0.0;
        const int off = std::max(d - s, 0);
        basis_identity(d);
        for (int t = d + 1; t <= off + r + s; ++t) advance_basis(t, d);
        const auto& map = (nreg == 0) ? MISSREG.IMISSMAP : SERIESID.IMISSMAPCOPY;
        for (int t = 1; t <= d; ++t) {
            double z = 0.0;
            if (map(t) == 0) {
                z = REGMAT(t, 1);
                for (int j = 1; j <= std::min(s, t - 1); ++j) z -= corrected(t - j);
            }
            corrected(t) = z;
            for (int k = 1; k <= r + s; ++k) state(k) += WORKMAT(off + k, t) * z;
        }
        return;
    }

    for (int t = 1; t <= d; ++t) changed(t) = 0;
    const int nr = std::max(nreg, SERIESID.NREGSAVE);
    const int wcol = nr + nm + 1;  // weight(i, m) is REGMAT(i, wcol + m)
    const int npq = md.NPBP + md.NQBQ;

    if (d > 0) {
        if (count == 0) {
            // weight(i, m) = e_i(d + m) by the recursion of delta(B); within
            // the span e_i(t) is 1 at t = i and 0 elsewhere.
            for (int m = 1; m <= r; ++m) {
                for (int i = 1; i <= d; ++i) {
                    double v = 0.0;
                    for (int j = 1; j <= d; ++j) {
                        const int tau = d + m - j;
                        const double e = (tau <= d) ? (tau == i ? 1.0 : 0.0) : REGMAT(i, wcol + tau - d);
                        v -= delta(j) * e;
                    }
                    REGMAT(i, wcol + m) = v;
                }
            }
        }

        if (md.ICONCE == 0 && nm > 0) {
            // Initial missing observations as parameters of the search.
            double prev = REGMAT(1, 1);
            int c = 0;
            for (int t = 1; t <= d; ++t) {
                if (REGMAT(t, 1) != kMissing) {
                    prev = REGMAT(t, 1);
                    continue;
                }
                ++c;
                const int ip = ESTSWITCH.NPARM - nm + c;
                if (count > 0) {
                    overwrite_first_column(t, x(ip));
                    continue;
                }
                // First evaluation: the next present value, or the mean of
                // the previous and the next one.
                const int last = d + md.NZEFF;
                int u = t + 1;
                while (u <= last && REGMAT(u, 1) == kMissing) ++u;
                if (u > last) continue;
                const double w = REGMAT(u, 1);
                if (c == t) prev = w;
                const double v = (prev + w) * 0.5;
                x(ip) = v;
                overwrite_first_column(t, v);
            }
        }
    }

    // The concentrated initial missing observations enter through their own
    // columns, not through the starting state.
    if (md.ICONCE > 0)
        for (int t = 1; t <= d; ++t)
            if (MISSREG.IMISSMAP(t) != 0) overwrite_first_column(t, 0.0);

    // state(k) = sum_t (y(t) - regression effect at t) weight(t, k).
    for (int t = 1; t <= d; ++t) {
        corrected(t) = REGMAT(t, 1);
        RESREG(corrected(t), x, npq, t, 1);
    }
    for (int k = 1; k <= r; ++k) {
        double v = 0.0;
        for (int t = 1; t <= d; ++t) v += corrected(t) * REGMAT(t, wcol + k);
        state(k) = v;
    }

    for (int t = 1; t <= d; ++t)
        if (changed(t)) REGMAT(t, 1) = saved_value(t);
}

void GENREG() {
    const ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL;
    const int nm = md.NINIT;
    const int d = DIFFSPEC.NDEG;
    const int s = md.NXSTATE;

    indicators_in_span(d, nreg, nm);
    if (s > 0) {
        // Under aggregation a present observation of the span fixes z(t) =
        // y(t) - z(t-1) - ... - z(t-min(s, t-1)), so each initial missing
        // value enters z(t) with minus the sum of its loadings on those
        // z (in increasing t, each row from the rows already set).
        for (int t = 1; t <= d; ++t) {
            if (MISSREG.IMISSMAP(t) != 0) continue;
            for (int k = 1; k <= nm; ++k) {
                double v = 0.0;
                for (int j = 1; j <= std::min(s, t - 1); ++j) v -= REGMAT(t - j, nreg + 1 + k);
                REGMAT(t, nreg + 1 + k) = v;
            }
        }
    }
    basis_identity(d);
    for (int t = d + 1; t <= md.NZ + SERIESBLK.NPRED; ++t) {
        advance_indicators(t, d, nreg, nm);
        advance_basis(t, d);
        for (int m = 1; m <= nreg; ++m) {
            double v = REGMAT(t, m + 1);
            for (int i = 1; i <= d; ++i) v -= WORKMAT(t, i) * REGMAT(i, m + 1);
            REGMAT(t, nreg + nm + 1 + m) = v;
        }
    }
}

void FLAGMI() {
    const ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL;
    const int nm = md.NINIT;
    const int d = DIFFSPEC.NDEG;

    indicators_in_span(d, nreg, nm);
    basis_identity(d);
    for (int t = d + 1; t <= md.NZEFF + d + SERIESID.NPREDSAVE; ++t) {
        advance_indicators(t, d, nreg, nm);
        advance_basis(t, d);
    }
}

}  // namespace zevro
