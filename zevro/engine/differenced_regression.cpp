/*
 * Differences the series and its regression columns together, then regresses one on the other by
 * Householder least squares to get starting regression coefficients. The fit uses up the working
 * copies in XWORK and WORKMAT, while the differenced columns that each pass also stores in REGMAT
 * stay intact. Each pass shortens the shared NZEFF, which the next pass takes as its length.
 */
#include "zevro/engine/differenced_regression.hpp"

#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/householder.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

constexpr double kMissing = -99999.0;

// One differencing pass w(i) := w(i+lag) - w(i), i = 1 .. NZEFF - lag, over the
// series (missing where either value is missing) and the regressors; the
// update runs in increasing i, so each step reads values not yet overwritten.
void difference_pass(common::VecRef<double> w, int lag) {
    ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL;
    // Shortened before the loop, so that i + lag never runs past the old length.
    md.NZEFF -= lag;
    for (int i = 1; i <= md.NZEFF; ++i) {
        // One missing value spoils every difference that touches it: with lag 1, the values 3, 5,
        // missing, 9 give 2, missing, missing.
        w(i) = (w(i + lag) == kMissing || w(i) == kMissing) ? kMissing : w(i + lag) - w(i);
        REGMAT(i, nreg + 2) = w(i);
    }
    for (int k = 1; k <= md.IREG; ++k) {
        // With a mean, column 1 is reserved for the constant and the regressors start at column 2.
        const int c = md.IMEAN + k;
        for (int i = 1; i <= md.NZEFF; ++i) {
            WORKMAT(i, c) = WORKMAT(i + lag, c) - WORKMAT(i, c);
            REGMAT(i, md.IMEAN + nreg + 2 + k) = WORKMAT(i, c);
        }
    }
}

// The filter w(i) := c w(i+1) + w(i+2) + w(i) of a complex unit-root pair.
void pair_pass(common::VecRef<double> w, double c) {
    ModelDims& md = MODELDIMS;
    const int nreg = md.NREGCOL;
    md.NZEFF -= 2;
    for (int i = 1; i <= md.NZEFF; ++i) {
        const bool missing = w(i) == kMissing || w(i + 1) == kMissing || w(i + 2) == kMissing;
        // With c = 1 the values 1, 2, 4 give 2 + 4 + 1 = 7; the pass costs two rows.
        w(i) = missing ? kMissing : c * w(i + 1) + w(i + 2) + w(i);
        REGMAT(i, nreg + 2) = w(i);
    }
    for (int k = 1; k <= md.IREG; ++k) {
        const int col = md.IMEAN + k;
        for (int i = 1; i <= md.NZEFF; ++i) {
            WORKMAT(i, col) = c * WORKMAT(i + 1, col) + WORKMAT(i + 2, col) + WORKMAT(i, col);
            REGMAT(i, md.IMEAN + nreg + 2 + k) = WORKMAT(i, col);
        }
    }
}

}  // namespace

// On entry XWORK must hold the series and NZEFF its length, because the passes start from both and
// neither is set here. MODE 2 skips the fit, MODE 1 also lists the estimates at full listing, and
// MODE comes back as -1 when the design is rank deficient. With IROOT -1 only the differencing is
// done and NROWS is left alone.
void DIFRES(common::VecRef<double> X, double& XMEAN, int& NROWS, int& MODE) {
    ModelDims& md = MODELDIMS;
    auto& u = common::units();
    const int nreg = md.NREGCOL;
    const int narma = md.NPBP + md.NQBQ;
    common::VecRef<double> w = SERIESBLK.XWORK;

    // The series and the regressors, copied into the differenced block.
    for (int i = 1; i <= md.NZ; ++i) {
        // Filled before any pass, so the block is complete even when the model has no
        // differencing.
        REGMAT(i, nreg + 2) = REGMAT(i, 1);
        for (int k = 1; k <= md.IREG; ++k) {
            const double x = REGMAT(i, md.IMEAN + 1 + k);
            WORKMAT(i, md.IMEAN + k) = x;
            REGMAT(i, md.IMEAN + nreg + 2 + k) = x;
        }
    }
    // All seasonal differences, then the regular ones, then the pair.
    for (int j = 0; j < DIFFSPEC.BD; ++j) difference_pass(w, DIFFSPEC.MQ);
    for (int j = 0; j < DIFFSPEC.D; ++j) difference_pass(w, 1);
    if (UNITROOT.IPAIR != 0) pair_pass(w, UNITROOT.CPAIR);
    // The constant is set after the passes, since differencing would have turned it into zeros.
    if (md.IMEAN != 0)
        for (int i = 1; i <= md.NZEFF; ++i) {
            WORKMAT(i, 1) = 1.0;
            REGMAT(i, nreg + 3) = 1.0;
        }

    if (md.IROOT != -1) {
        // Only the rows with a present differenced value enter the least squares.
        int count = 0;
        for (int i = 1; i <= md.NZEFF; ++i) {
            if (w(i) == kMissing) continue;
            ++count;
            // Rows can be packed in place because count never exceeds i; REGMAT keeps its rows
            // unpacked, with the missing codes.
            w(count) = w(i);
            for (int k = 1; k <= nreg; ++k) WORKMAT(count, k) = WORKMAT(i, k);
        }
        NROWS = count;
        if (MODE != 2 && nreg > 0 && count >= nreg) {
            int band = count;
            HOUS(count, nreg, 1, band);
            if (band == 1) {
                if (md.IOUT == 1) {
                    u.write_line(unit::listing, "");
                    u.write_line(unit::listing, " DESIGN MATRIX NOT OF FULL COLUMN RANK:");
                    u.write_line(unit::listing, " INITIAL ESTIMATES OF REGRESSION PARAMETERS");
                    u.write_line(unit::listing, " CANNOT BE OBTAINED");
                    u.write_line(unit::listing, "");
                }
                // X and XMEAN keep the values they came with.
                MODE = -1;
            } else {
                SOLSAH(count, nreg, w);
                // The solution comes back in the first nreg elements of w and goes behind the ARMA
                // coefficients in X; the mean, when present, is the first of them.
                for (int k = 1; k <= nreg; ++k) X(narma + k) = w(k);
                if (md.IMEAN != 0) XMEAN = X(narma + 1);
                if (md.IOUT == 1 && MODE == 1) {
                    u.write_line(unit::listing, " ");
                    u.write_line(unit::listing, common::list_directed({"INITIAL ESTIMATES OF REGRESSION PARAMETERS: "}));
                    std::string rec = " ";
                    for (int k = 1; k <= nreg; ++k) {
                        const std::string item = common::list_directed({X(narma + k)});
                        if (rec.size() + item.size() > 80 && rec.size() > 1) {
                            u.write_line(unit::listing, rec);
                            rec = " ";
                        }
                        // The leading blank of the item is traded for a trailing one, so the
                        // length tested above is exactly what is added.
                        rec += item.substr(1) + " ";
                    }
                    rec.pop_back();
                    u.write_line(unit::listing, rec);
                    u.write_line(unit::listing, " ");
                }
            }
        }
    }
    // Puts the undifferenced series back over the packed rows and the solution; NZEFF stays at its
    // differenced length.
    for (int i = 1; i <= md.NZ; ++i) w(i) = REGMAT(i, 1);
}

}  // namespace zevro
