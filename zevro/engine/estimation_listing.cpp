/*
 * Formats the estimation results as records on the listing unit: the table head, one row per
 * parameter, the correlations and the closing criteria. The row writers hold no state, so the
 * order of calls makes the table: head first, then rows, then the closing records. IMPRES runs
 * that whole sequence itself, storing standard errors and t-values in the shared blocks on the
 * way, while finish_search calls the same writers one by one from its own table class. Both take
 * the observation count of AIC and BIC from criteria_observations.
 */
#include "zevro/engine/estimation_listing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"

namespace zevro {

namespace {

constexpr double kLn2Pi = 1.8378770664093453;

void write(const std::string& record) { common::units().write_line(unit::listing, record); }

// A free-layout record of texts: one blank, then the texts as they stand.
void write_text(std::string_view text) { write(" " + std::string(text)); }

// The t-ratio in F9.2, with the digits it needs when it is wider. A standard
// error of 0 leaves no ratio (an infinite or undefined one): the field says
// so in a word.
void t_field(common::Record& r, double t) {
    if (std::isfinite(t))
        r.A(wide_F(9, 2, t));
    else
        r.A("    UNDEF");
}

// The correlation of estimates f and g from their covariance matrix. A
// parameter without variance (held at its value by the search, or one the
// data determine exactly) is uncorrelated with every other: its entries,
// which 0/0 would leave undefined, are 0.
double correlation(common::MatRef<const double> C, int f, int g) {
    const double vf = C(f, f), vg = C(g, g);
    // Written as a negated test so that a NaN variance also gives 0; vf <= 0.0 would let it
    // through.
    if (!(vf > 0.0 && vg > 0.0)) return 0.0;
    // Two separate roots keep the product of very small variances from underflowing: 1e-200 times
    // 1e-200 is 0 in double.
    const double r = C(f, g) / (std::sqrt(vf) * std::sqrt(vg));
    return std::isfinite(r) ? r : 0.0;
}

}  // namespace

// IFILT 4 is tested first, so it decides the text whatever INCON holds.
common::Text<35> estimation_method() {
    if (ESTSWITCH.IFILT == 4) return common::Text<35>("CONDITIONAL LEAST SQUARES");
    if (ESTSWITCH.INCON == 0) return common::Text<35>("EXACT MAXIMUM LIKELIHOOD");
    return common::Text<35>("UNCONDITIONAL LEAST SQUARES");
}

void write_table_head(const common::Text<35>& method) {
    write_text("");
    write_text("METHOD OF ESTIMATION: " + method.str());
    write_text("");
    write_text(std::string("PARAMETER ") + "     ESTIMATE " + "          STD ERROR " + "     T RATIO  " + " LAG  ");
    write_text("");
}

// The lag arrives already multiplied by the caller: the second AR2 coefficient with MQ 12 shows
// 24, and regression rows pass 0.
void write_estimated_row(std::string_view name, int index, double estimate, double se, double t, int lag) {
    common::Record r;
    r.X(1).A(name).I(2, index).X(9).G(11, 5, estimate).X(6).G(11, 5, se).X(3);
    t_field(r, t);
    r.X(5).I(2, lag);
    write(r.str());
}

// The row ends after the value, since a fixed parameter has no standard error, t-ratio or lag to
// show.
void write_fixed_row(std::string_view name, int index, double value) {
    common::Record r;
    r.X(1).A(name).I(2, index).X(9).G(11, 5, value);
    write(r.str());
}

void write_mean_row(std::string_view name, double estimate, double se, double t) {
    common::Record r;
    r.X(1).A(name).X(9).G(11, 5, estimate).X(6).G(11, 5, se).X(3);
    t_field(r, t);
    r.X(5).I(2, 0);
    write(r.str());
}

void write_closing_records(common::MatRef<const double> C, int n, int w, int d, double aic,
                           std::string_view aic_format, double bic, double objective, int iterations,
                           int evaluations) {
    auto& out = common::units().unit(unit::listing);
    write_text("");
    write_text("CORRELATIONS OF THE ESTIMATES ");
    write_text("");
    common::Record r;
    for (int f = 1; f <= n; ++f) {
        r.clear();
        for (int g = 1; g <= n; ++g) {
            // A row of more than 15 correlations continues on a new record: with n = 16 the break
            // comes before g = 16, leaving one value on the second. The test g > 1 prevents an
            // empty record at the start.
            if (g > 1 && (g - 1) % 15 == 0) {
                write(r.str());
                r.clear();
            }
            r.F(w, d, correlation(C, f, g)).X(2);
        }
        write(r.str());
    }
    write_text("");
    write_text("AIC ");
    common::write_format(out, aic_format, {aic});
    write_text("");
    write_text("BIC ");
    common::write_format(out, "(F12.4)", {bic});
    write_text("");
    write_text("FINAL VALUE OF OBJECTIVE FUNCTION: ");
    common::write_format(out, "(14X,G11.5)", {objective});
    write_text("");
    write(common::list_directed({"ITERATIONS: ", iterations}));
    write_text("");
    write(common::list_directed({" NUMBER OF FUNCTION EVALUATIONS: ", evaluations}));
    write_text("");
}

int criteria_observations() {
    const ModelDims& md = MODELDIMS;
    if (md.IMISSR != 1) return md.NZEFF - md.NSKIP;
    const int d = DIFFSPEC.NDEG;
    int inside = 0;
    // At most d distinct positions lie in 1 .. d, so the first min(d, NMISSR) entries are enough
    // when IMISSOBS is in ascending order.
    for (int j = 1; j <= std::min(d, md.NMISSR); ++j) {
        const int t = MISSREG.IMISSOBS(j);
        if (t >= 1 && t <= d) ++inside;
    }
    // Positions within the first NDEG observations have no differenced row of their own, so they
    // are added back after NMISSR is taken off. With NDEG 13, NZEFF 131 and positions 5, 40 and 90
    // the count is 131 - 3 + 1 = 129.
    return md.NZEFF - md.NMISSR + inside;
}

void IMPRES(common::VecRef<const double> A, int iterations, double objective, int evaluations, double ssr,
            double s2, double& sigma, double f, common::MatRef<const double> C) {
    const ModelDims& md = MODELDIMS;
    const int mq = DIFFSPEC.MQ;
    const int np = md.NPBP + md.NQBQ;
    const int nest = ESTSWITCH.NPARM;
    const int nfixed = FIXEDPARS.NFIXED;
    const int nf = nest - nfixed;

    // The covariance factors of every free parameter, so that the correlation
    // table covers the regression parameters of a joint search as well.
    auto& W = ARMAPOLY.COV;
    // nf exceeds np when free regression parameters outnumber the fixed positions, and falls below
    // it when ARMA coefficients are fixed without them; the larger covers both.
    const int ncopy = std::max(np, nf);
    for (int j = 1; j <= ncopy; ++j)
        for (int i = 1; i <= ncopy; ++i) W(i, j) = C(i, j);

    write_table_head(estimation_method());

    struct Group {
        const char* name;
        int first, last, lag_step;
    };
    const Group groups[4] = {
        {"AR1 ", 1, md.P, 1},
        {"AR2 ", md.P + 1, md.P + md.BP, mq},
        {"MA1 ", md.P + md.BP + 1, md.P + md.BP + md.Q, 1},
        {"MA2 ", md.P + md.BP + md.Q + 1, np, mq},
    };
    const double scale = f * f * s2;
    // C is indexed by free number, not by position, so k advances only at free positions: with
    // flags 0, 1, 0 the third coefficient reads W(2, 2).
    int k = 0;
    for (const Group& g : groups) {
        for (int i = g.first; i <= g.last; ++i) {
            const int j = i - g.first + 1;
            if (FIXEDPARS.IFIX(i) == 0) {
                ++k;
                const double se = std::sqrt(scale * W(k, k));
                const double t = A(i) / se;
                FIXEDPARS.TVAL(i) = t;
                STDERRS(i) = se;
                write_estimated_row(g.name, j, A(i), se, t, j * g.lag_step);
            } else {
                // A fixed coefficient gets a tiny non-zero standard error, as in finish_search,
                // and its TVAL entry keeps its earlier value.
                STDERRS(i) = 1e-6;
                write_fixed_row(g.name, j, A(i));
            }
        }
    }

    PROOT(A, 1);

    const int n = criteria_observations();
    const double N = n;
    // Concentrated regression coefficients are not in NPARM but still count as estimated: NPARM 4
    // with one fixed and ICONCE 3 gives p = 6.
    const int p = nest + md.ICONCE - nfixed;
    const double aic = N * kLn2Pi + N * std::log(ssr / N) + 2.0 * N * std::log(f) + N + 2.0 * p;
    const double bic = std::log(ssr / N) + p * std::log(N) / N;
    sigma = std::sqrt(s2);

    // W goes in without the factor scale, which cancels in a correlation.
    if (md.IOUT == 1) write_closing_records(W.ref(), nf, 8, 4, aic, "(F12.4)", bic, objective, iterations, evaluations);
}

}  // namespace zevro
