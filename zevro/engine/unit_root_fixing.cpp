#include "zevro/engine/unit_root_fixing.hpp"

#include <algorithm>
#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

// The positions removed from the parameter vector by the last RFIX call, in
// the order of removal; carry_over_fixed_model repeats them on another vector.
struct Removals {
    int count = 0;
    common::Vec<int, 64> position;
};
Removals removals;

bool full_listing() { return MODELDIMS.IOUT == 1; }

void write(const std::string& record) { common::units().write_line(unit::listing, record); }

// Entry p leaves v: v(k) := v(k + 1) for k = p .. size - 1, the last entry
// becomes 0.
template <class T>
void remove_entry(common::VecRef<T> v, int p) {
    const int n = v.size();
    for (int k = p; k < n; ++k) v(k) = v(k + 1);
    v(n) = T{};
}

// Position p leaves the parameter vector together with its fixed value and
// flag, and is noted for the carry-over.
void remove_parameter(common::VecRef<double> x, int p) {
    remove_entry(x, p);
    remove_entry(FIXEDPARS.XFIX.ref(), p);
    remove_entry(FIXEDPARS.IFIX.ref(), p);
    removals.position(++removals.count) = p;
}

void report_change(const char* part, const char* diff_key, int diff, const char* order_key, int order) {
    if (!full_listing()) return;
    write("");
    write(std::string(" UNIT ROOT IN ") + part + " AR PART: ");
    write(std::string(" ") + diff_key + " CHANGED TO " + common::fmt_I(5, diff));
    write(std::string(" ") + order_key + " CHANGED TO " + common::fmt_I(5, order));
}

// Innovational outliers at observations inside the initial span (1 .. the
// new degree) leave the list; the entries after a dropped one move up with
// their REGMAT columns. With ICONCE 0 the coefficients of the dropped
// outliers leave x. Returns the number dropped.
int drop_initial_innovational_outliers(common::VecRef<double> x) {
    Outliers& ol = OUTLIERS;
    const ModelDims& md = MODELDIMS;
    const int degree = DIFFSPEC.NDEG;
    if (OUTLOPTS.INT1 > degree || ol.NOUTL <= 0 || ol.NIO <= 0) return 0;

    // Outlier k stands in REGMAT column base + k and its coefficient at
    // position narma + base - 1 + k of x.
    const int base = ol.NREGBEFORE + ol.IMEANOUT + 1;
    const int narma = md.NPBP + md.NQBQ;
    const int last_row = md.NZ + ol.NPREDOUT;
    const int n = ol.NOUTL;
    int j = 0;
    int dropped = 0;
    for (int k = 1; k <= n; ++k) {
        if (ol.ITYPE(k).view() == "IO" && ol.IOBS(k) <= degree) {
            if (full_listing()) {
                write("");
                write("OUTLIER  " + common::fmt_I(3, ol.IOBS(k)) + " " + std::string(ol.ITYPE(k).view()) +
                      " OMITTED");
                write("");
            }
            --ol.NIO;
            if (md.ICONCE == 0) remove_parameter(x, narma + base - 1 + (k - dropped));
            ++dropped;
            continue;
        }
        ++j;
        if (dropped > 0) {
            // The whole entry moves, so that period and year stay with their
            // observation.
            ol.IPER(j) = ol.IPER(k);
            ol.IYEAR(j) = ol.IYEAR(k);
            ol.IOBS(j) = ol.IOBS(k);
            ol.ITYPE(j) = ol.ITYPE(k);
            for (int t = 1; t <= last_row; ++t) REGMAT(t, base + j) = REGMAT(t, base + k);
        }
    }
    return dropped;
}

}  // namespace

void RFIX(common::VecRef<double> x, int& changed) {
    ModelDims& md = MODELDIMS;
    DiffSpec& ds = DIFFSPEC;
    FixedPars& fx = FIXEDPARS;
    changed = 0;
    removals.count = 0;

    int count = 0;
    double largest = 0.0;
    ROOTPR(x, 0, md.P, count, 0, AUTOSET.UBP, largest);
    if (count > 0 && ds.D < 2) {
        const int old_p = md.P;
        ds.D += 1;
        ds.NDEG += 1;
        md.P -= 1;
        md.NPBP -= 1;
        md.NARDEG -= 1;
        ESTSWITCH.NPARM -= 1;
        changed = 1;
        for (int i = 1; i <= md.P; ++i) fx.IFIX(i) = 0;
        // phi(B) = (1 - B) phi*(B): the last regular coefficient goes.
        remove_parameter(x, old_p);
        fx.NFIXREG = 0;
        report_change("REGULAR", "D", ds.D, "P", md.P);
    }

    // The seasonal block, where it stands now.
    ROOTPR(x, md.P, md.BP, count, 0, AUTOSET.UBP, largest);
    if (count > 0 && ds.BD <= 0) {
        const int old_bp = md.BP;
        ds.BD += 1;
        ds.NDEG += ds.MQ;
        md.BP -= 1;
        md.NPBP -= 1;
        md.NARDEG -= ds.MQ;
        ESTSWITCH.NPARM -= 1;
        changed += 1;
        for (int i = md.P + 1; i <= md.P + md.BP; ++i) fx.IFIX(i) = 0;
        remove_parameter(x, md.P + old_bp);
        fx.NFIXSEAS = 0;
        report_change("SEASONAL", "BD", ds.BD, "BP", md.BP);
    }
    if (changed == 0) return;

    // The model with its new differencing, over the full set of regression
    // columns of REGMAT.
    md.NZEFF = md.NZ;
    const int saved_iroot = md.IROOT;
    const int saved_nregcol = md.NREGCOL;
    const int saved_imean = md.IMEAN;
    const int saved_ireg = md.IREG;
    md.IMEAN = OUTLIERS.IMEANOUT;
    md.IREG = OUTLIERS.NREGBEFORE + OUTLIERS.NOUTL;
    md.NREGCOL = md.IMEAN + md.IREG;
    if (md.IMEAN == 1) GENMED();

    const int dropped = drop_initial_innovational_outliers(x);
    if (dropped > 0) {
        OUTLIERS.NOUTL -= dropped;
        md.IREG -= dropped;
        md.NREGCOL -= dropped;
        if (md.ICONCE > 0) {
            // The search keeps the regression count in SERIESID while the
            // concentrated counts are 0 in MODELDIMS.
            md.ICONCE = std::max(0, md.ICONCE - dropped);
            SERIESID.NREGSAVE = std::max(0, SERIESID.NREGSAVE - dropped);
        } else {
            ESTSWITCH.NPARM -= dropped;
        }
    }

    if (md.NXSTATE == 0) {
        double mean = 0.0;
        int rows = 0;
        int mode = 1;
        DIFRES(x, mean, rows, mode);
    }

    md.IREG = std::max(0, saved_ireg - dropped);
    md.NREGCOL = std::max(0, saved_nregcol - dropped);
    md.IMEAN = saved_imean;
    md.IROOT = saved_iroot;

    md.NRDIM = std::max(ds.NDEG + md.NARDEG, md.NMADEG + 1);
    FIUNI();

    int nfixed = 0;
    for (int i = 1; i <= ESTSWITCH.NPARM; ++i)
        if (fx.IFIX(i) != 0) ++nfixed;
    fx.NFIXED = static_cast<std::int16_t>(nfixed);
}

void carry_over_fixed_model(common::VecRef<double> x, common::VecRef<const double> trial) {
    for (int k = 1; k <= removals.count; ++k) remove_entry(x, removals.position(k));
    const ModelDims& md = MODELDIMS;
    const int narma = md.NPBP + md.NQBQ;
    const int n = md.ICONCE > 0 ? md.ICONCE : md.NREGCOL;
    for (int i = narma + 1; i <= narma + n; ++i) x(i) = trial(i);
}

}  // namespace zevro
