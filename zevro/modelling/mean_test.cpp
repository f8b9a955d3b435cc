/*
 * Copies, differences and tests the series in one spare REGMAT column, so column 1 stays intact
 * for later calls. The value of MODE on entry decides after which stage DIF returns. NZEFF is
 * shared state: each difference shortens it, and what remains is the sample size of the test.
 */
#include "zevro/modelling/mean_test.hpp"

#include <cmath>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"

namespace zevro {

namespace {

// Critical value of the t-value of the mean; it grows with the length of the
// series so that long series need a stronger sign of drift.
double mean_threshold(int nz) {
    if (nz <= 80) return 1.96;
    if (nz <= 200) return 2.0;
    return 2.55;
}

}  // namespace

void DIF(double& XMEAN, double& XSTD, int& MODE, double& SSD) {
    ModelDims& md = MODELDIMS;
    auto c = REGMAT.col(md.NREGCOL + 2);
    for (int i = 1; i <= md.NZ; ++i) c(i) = REGMAT(i, 1);
    if (MODE == -2) return;

    auto& out = common::units().unit(7);
    const bool full = md.IOUT == 1;
    if (MODE != -3 && MODE != -4) {
        if (full) {
            out.write_line(" ");
            common::write_list(out, {"D BD ", DIFFSPEC.D, DIFFSPEC.BD});
        }
        MODE = 0;
    }

    const int mq = DIFFSPEC.MQ;
    for (int k = 1; k <= DIFFSPEC.BD; ++k) {
        md.NZEFF -= mq;
        // Ascending order makes the in-place update work: c(i + mq) is still undifferenced when
        // row i reads it.
        for (int i = 1; i <= md.NZEFF; ++i) c(i) = c(i + mq) - c(i);
    }
    for (int k = 1; k <= DIFFSPEC.D; ++k) {
        md.NZEFF -= 1;
        for (int i = 1; i <= md.NZEFF; ++i) c(i) = c(i + 1) - c(i);
    }
    if (MODE == -3) return;

    const int n = md.NZEFF;
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += c(i);
    const double mean = sum / n;
    double ssd = 0;
    for (int i = 1; i <= n; ++i) ssd += (c(i) - mean) * (c(i) - mean);
    const double s = std::sqrt(ssd / n);
    const double t = std::sqrt(static_cast<double>(n)) * mean / s;
    XMEAN = mean;
    XSTD = s;
    SSD = ssd;

    // This mode skipped the reset above, so it is cleared here to leave only 0 or 1.
    if (MODE == -4) {
        MODE = 0;
    } else if (full) {
        common::write_list(out, {"         MEAN     -    STD. DEV.     -     TVAL "});
        common::write_format(out, "(F16.6,1X,F16.6,1X,F16.6)", {mean, s, t});
    }
    // With s = 0, t is infinite or NaN; both fail this comparison, so MODE stays 0.
    if (std::fabs(t) < mean_threshold(md.NZ)) MODE = 1;
}

}  // namespace zevro
