/*
 * Drops calendar and mean regressors whose t-values are too small, and keeps the regression matrix
 * and its counts in step. PASS0 tests the effects in turn; one that fails goes to its remove
 * function, which lowers the shared counters in MODELDIMS and OUTLIERS and has close_gap shift the
 * later columns left. The t-values are not shifted with them, so the tests use entry positions
 * while the removals use current columns.
 */
#include "zevro/modelling/regressor_pruning.hpp"

#include <cmath>

#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {

// Columns first + by .. NREGCOL+1+by move to first .., rows 1 .. NZ + NPRED;
// NREGCOL is the new count.
void close_gap(int first, int by) {
    const int rows = MODELDIMS.NZ + SERIESBLK.NPRED;
    for (int j = first; j <= MODELDIMS.NREGCOL + 1; ++j)
        for (int i = 1; i <= rows; ++i) REGMAT(i, j) = REGMAT(i, j + by);
}

void report(const char* what, const char* change) {
    if (MODELDIMS.IOUT != 1) return;
    auto& u = common::units();
    u.write_line(unit::listing, "");
    u.write_line(unit::listing, what);
    u.write_line(unit::listing, change);
}

}  // namespace

void remove_trading_day_columns() {
    ModelDims& md = MODELDIMS;
    md.NREGCOL -= md.ITRAD;
    lower_concentrated(md.ITRAD);
    md.IREG -= md.ITRAD;
    OUTLIERS.NREGBEFORE -= md.ITRAD;
    // Regression position p sits in column p + 1 of REGMAT, hence the + 2. With IMEAN 1, NUSERREG
    // 2, ITRAD 6 and one Easter column behind them, NREGCOL has just gone from 10 to 4 and column
    // 11 moves to column 5. NREGCOL must be lowered before this call and ITRAD cleared after it.
    close_gap(md.IMEAN + md.NUSERREG + 2, md.ITRAD);
    md.ITRAD = 0;
    md.ITDTEST = 0;
}

void remove_easter_column() {
    ModelDims& md = MODELDIMS;
    md.IEAST = 0;
    md.IEATEST = 0;
    --md.NREGCOL;
    --md.ICONCE;
    --md.IREG;
    --OUTLIERS.NREGBEFORE;
    // ITRAD is 0 once the trading-day block has gone, so this finds the Easter column where that
    // removal left it.
    close_gap(md.IMEAN + md.NUSERREG + md.ITRAD + 2, 1);
}

void remove_mean_column() {
    ModelDims& md = MODELDIMS;
    --md.NREGCOL;
    --md.ICONCE;
    if (md.ICONCE == 0) md.ICONCE = 1;
    md.IMEAN = 0;
    OUTLIERS.IMEANOUT = 0;
    close_gap(2, 1);
}

void PASS0(int& NDROP, common::VecRef<double> /*X*/, int /*NX*/, double& /*SSQ*/, common::VecRef<double> /*E*/,
           int /*NE*/, int MODE, int& MEANDONE, int IDIF) {
    ModelDims& md = MODELDIMS;
    const int m = md.IMEAN + md.NUSERREG;
    const int itrad0 = md.ITRAD;

    if (md.ITDTEST > 0) {
        bool significant = false;
        for (int k = m + 1; k <= m + md.ITRAD; ++k)
            if (std::abs(TVALUES(k)) >= 1.96) significant = true;
        if (!significant) {
            ++NDROP;
            remove_trading_day_columns();
            report(" TRADING DAY EFFECT IS NOT SIGNIFICANT: ", " ITRAD CHANGED TO 0 ");
        }
    }

    // The offset is the ITRAD of entry even if the block was removed above: with m = 3 and six
    // trading-day columns, Easter is at position 10.
    if (md.IEATEST == 1 && std::abs(TVALUES(m + itrad0 + 1)) < 1.96) {
        ++NDROP;
        report(" EASTER EFFECT IS NOT SIGNIFICANT: ", " IEAST CHANGED TO 0 ");
        remove_easter_column();
    }

    const double threshold = MODE == 1 ? CHECKSET.TSIG : 1.96;
    if (MODE == 1 && MEANDONE != 0) return;
    if (IDIF != 2 && md.IMEAN == 1 && std::abs(TVALUES(1)) < threshold) {
        if (MODE == 1) MEANDONE = 1;
        ++NDROP;
        report(" MEAN IS NOT SIGNIFICANT: ", " IMEAN CHANGED TO 0 ");
        remove_mean_column();
    }
}

}  // namespace zevro
