/*
 * Recovers the innovations of each component model from the residuals of the series model and
 * lists them, with a plot file on request. The stage function picks the components that are
 * present, multiplies the AR polynomials of the others into one shared buffer and passes both to
 * the filter routine. That routine works in two passes over one array, a forward-looking weighted
 * sum of residuals and then a recursion from the last period back.
 */
#include "nerfa/extraction/pseudo_innovations.hpp"

#include <algorithm>
#include <string>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/year_table.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

PlotName& file_name() {
    // Kept between calls, so a name that matches no branch of set_file_name leaves the previous
    // file name in force.
    static PlotName name;
    return name;
}

void set_file_name(const ComponentName& n) {
    if (n == ComponentName("TREND-CYCLE")) file_name() = "PITREND.T";
    else if (n == ComponentName("SEASONAL")) file_name() = "PISEAS.T";
    else if (n == ComponentName("TRANSITORY")) file_name() = "PICYCLE.T";
    else if (n == ComponentName("SEASONALLY ADJUSTED SERIES")) file_name() = "PISA.T";
}

}  // namespace

void PINNOV(common::VecRef<const double> A, int LA, common::VecRef<const double> B, int LB,
            common::VecRef<const double> T, int LT, common::VecRef<const double> RES, int NRES, int NDEC, double VX,
            int PG, const ComponentName& NAME, const common::Text<80>& /*TITLE*/) {
    static common::Vec<double, kPseudoFilter> w;
    static common::Vec<double, kMaxObs> x;
    const int NZ = SERIESINFO.NZ;

    // 1. The filter VX A B.
    int m = 0;
    CONV(A, LA, B, LB, w, m);
    for (int j = 1; j <= m; ++j) w(j) *= VX;

    // 2. x(t) = sum_j w(j) r(t + j - 1): the filter in F on the residuals,
    // where period t holds residual t - k0 + e and periods up to k0 none.
    const int k0 = std::max(NZ - NRES, 0), e = std::max(NRES - NZ, 0);
    // With NZ 100 and NRES 87, k0 is 13 and e is 0: period 14 reads RES(1) and period 100 RES(87).
    // With NRES 103, e is 3 and period 1 reads RES(4).
    for (int t = 1; t <= NZ; ++t) {
        double v = 0.0;
        for (int j = 1; j <= m; ++j) {
            const int u = t + j - 1;
            if (u > NZ) break;
            if (u > k0) v += w(j) * RES(u - k0 + e);
        }
        // Step 3 overwrites x in place; because t descends there, x(t + j - 1) already holds the
        // solved y. T(1) is taken as 1 and not read.
        x(t) = v;
    }

    // 3. theta(F) y(t) = x(t), solved from the end with y = 0 after NZ.
    for (int t = NZ; t >= 1; --t)
        for (int j = 2; j <= LT && t + j - 1 <= NZ; ++j) x(t) -= T(j) * x(t + j - 1);

    // 4, 5. Table and file.
    TABLE(x, NDEC);
    if (PG == 0) {
        set_file_name(NAME);
        const std::string_view n = NAME.trimmed();
        const PlotTitle title(std::string("PSEUDO INNOVATIONS IN ") + std::string(n.substr(0, 28)));
        // PLOTSERIES gets a copy, so the remembered name stays as it was set.
        PlotName name = file_name();
        PLOTSERIES(name, title, x, NZ, 0, 999.0);
    }
}

void pseudo_innovation_stage(common::VecRef<const double> RES, int NOSERIE, int SMTR, ListingWord out) {
    if (!out.full() || SMTR == 1 || NOSERIE != 0) return;
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    const RunKeys& k = RUNKEYS;
    static common::Vec<double, 64> others;
    int n = 0;
    // Captures others and n by reference: each block below must fill them before the call.
    auto pinnov = [&](common::VecRef<const double> A, int LA, double VX, const char* name) {
        PINNOV(A, LA, others, n, c.THTOT, c.NTHTOT, RES, k.NRES, k.NDEC, VX, k.PG, ComponentName(name), k.TITLE);
    };

    write_listing("(/11X,A,A)", {"PSEUDO-INNOVATIONS IN THE", " COMPONENTS"});
    write_listing("(11X,A,A/)", {"-------------------------", "-----------"});
    if (c.NPHIT > 1) {
        CONV(c.PHIS, c.NPHIS, c.PHIC, c.NPHIC, others, n);
        write_listing("(/A)", {"  PSEUDO INNOVATIONS IN TREND-CYCLE"});
        pinnov(c.THT, c.NTHT, s.VART, "TREND-CYCLE");
    }
    if (c.NPHIS > 1) {
        CONV(c.PHIT, c.NPHIT, c.PHIC, c.NPHIC, others, n);
        write_listing("(/A)", {"  PSEUDO INNOVATIONS IN SEASONAL"});
        pinnov(c.THS, c.NTHS, s.VARS, "SEASONAL");
    }
    if (s.IQUOT == 1 || c.NPHIC > 1) {
        CONV(c.PHIT, c.NPHIT, c.PHIS, c.NPHIS, others, n);
        write_listing("(/A)", {"  PSEUDO INNOVATIONS IN TRANS. COMPONENT"});
        pinnov(c.THC, c.NTHC, s.VARC, "TRANSITORY");
    }
    if (c.NPHIS > 1) {
        // The SA series leaves out only the seasonal, so its filter takes PHIS alone; clearing
        // first drops coefficients of a longer earlier product.
        others = common::Vec<double, 64>{};
        for (int i = 1; i <= c.NPHIS; ++i) others(i) = c.PHIS(i);
        n = c.NPHIS;
        write_listing("(/A,A)", {"  PSEUDO INNOVATIONS IN SEASONALLY", " ADJUSTED SERIES"});
        pinnov(c.THSA, c.NTHSA, s.VARSA, "SEASONALLY ADJUSTED SERIES");
    }
}

}  // namespace nerfa
