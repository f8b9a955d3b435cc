#include "nerfa/model/forecasts.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/f32.hpp"
#include "common/record.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

void RATF(common::VecRef<const double> TH, int NTH, common::VecRef<const double> PHI, int NPHI,
          common::VecRef<double> PSI, int NPSI, int /*flag*/) {
    PSI(1) = 1.0;
    for (int k = 1; k <= NTH && k + 1 <= NPSI; ++k) PSI(k + 1) = -TH(k);
    for (int k = NTH + 2; k <= NPSI; ++k) PSI(k) = 0.0;
    // psi(k) = -theta(k) + sum phi(j) psi(k - j)
    if (NPHI > 0)
        for (int k = 2; k <= NPSI; ++k) {
            const int top = std::min(k - 1, NPHI);
            for (int j = 1; j <= top; ++j) PSI(k) += PHI(j) * PSI(k - j);
        }
}

namespace {

void column_heading() { write_listing("(//1X,16X,A,19X,A,16X,A)", {"LOWER LIMIT", "FORECAST", "UPPER LIMIT"}); }

}  // namespace

void FCAST(common::VecRef<const double> ARF, common::VecRef<const double> MAF, common::VecRef<double> PHID, int& np,
           common::VecRef<double> Z, int NZ, double MU, common::VecRef<double> RES, int NRES, int& NF, int mode,
           double VA, int LAM, int D, int BD, int IMEAN, double& CONST, int& FH, int OUT, int EXT,
           common::VecRef<double> FW, int NOADMISS) {
    static common::Vec<double, kMaxHorizon + 1> psi;
    static common::Vec<double, 60> work, next;
    const int PF = SERIESINFO.ARDEG, QF = SERIESINFO.MADEG, MQ = SERIESINFO.MQ;
    // The key L = -2 (a decomposition without backcasts) reaches the first
    // call as its mode. That call extends the series by forecasts as L = -1
    // does: taken as the backcast call, it would form no forecast (a horizon
    // of -2) from the polynomial of an earlier call, and the component
    // estimates, which run their forward parts back from the end of the
    // extended series, grew like the inverse of the seasonal MA root (1e249).
    if (mode == -2 && EXT != -300) {
        mode = -1;
        NF = -1;
    }

    if (mode != -2) {
        // phi(B) (1-B)^D (1-B^MQ)^BD, coefficients of B^0 .. B^np in work(1..np+1).
        work.fill(0.0);
        work(1) = 1.0;
        for (int k = 1; k <= PF; ++k) work(k + 1) = -ARF(k);
        int deg = PF;
        auto times = [&](int lag) {  // work := work * (1 - B^lag)
            for (int k = deg + lag; k >= lag; --k) work(k + 1) -= work(k + 1 - lag);
            deg += lag;
        };
        for (int i = 0; i < D; ++i) times(1);
        for (int i = 0; i < BD; ++i) times(MQ);
        np = deg;
        for (int k = 1; k <= np; ++k) PHID(k) = -work(k + 1);
    }
    if (mode < 0 && mode != -2) {
        NF = std::max(std::max(QF, np) + QF, 2 * MQ);
        if (NF > FH) FH = 2 * MQ;
        if (NF < FH) NF = FH;
    }
    // A table holds at most 45 forecasts; the horizon is cut before the
    // recursion so that nothing is written beyond the table's rows.
    const bool cut = mode >= 0 && NF > 45;
    if (cut) NF = 45;
    if (mode != -2) {
        CONST = 0.0;
        if (IMEAN != 0) {
            double s = 1.0;
            for (int k = 1; k <= PF; ++k) s -= ARF(k);
            CONST = MU * s;
        }
    }

    // z(t) = C + sum PHID(j) z(t-j) - sum MAF(j) a(t-j), future innovations 0.
    for (int k = 1; k <= NF; ++k) {
        RES(NRES + k) = 0.0;
        double z = CONST;
        for (int j = 1; j <= QF; ++j) z -= MAF(j) * RES(NRES + k - j);
        for (int j = 1; j <= np; ++j) z += PHID(j) * Z(NZ + k - j);
        Z(NZ + k) = z;
    }
    // The extension is formed for a model in levels as well as in logs: the
    // component estimation reads it beyond the forecast horizon whatever LAM
    // is, and would otherwise read what an earlier series left there.
    if (EXT != -300) {
        for (int k = 1; k <= 59; ++k) {
            double z = CONST;
            for (int j = k; j <= QF; ++j) z -= MAF(j) * RES(NRES + k - j);
            for (int j = 1; j <= np; ++j) z += PHID(j) * (k - j >= 1 ? FW(k - j) : Z(NZ + k - j));
            FW(k) = z;
        }
    }
    if (NOADMISS == 1 && mode == -1) {
        const int n = std::max(2 * MQ, FH);
        RATF(MAF, QF, PHID, np, psi, n, 1);
        double s = 0.0;
        for (int k = 1; k <= n; ++k) {
            s += psi(k) * psi(k);
            FCSTSE(k) = std::sqrt(VA * s);
        }
    }
    if (mode == -2) return;
    RATF(MAF, QF, PHID, np, psi, std::max(QF + 1, NF), 1);
    if (mode < 0) return;

    // The table.
    const bool show = OUT != 2;
    if (show) {
        if (LAM == 0)
            write_listing("(//37X,A)", {" FORECAST OF TRANSFORMED SERIES"});
        else
            write_listing("('1',37X,A)", {"FORECAST OF ACTUAL SERIES"});
    }
    if (cut) {
        write_listing("(2X,A,I2)", {"MAXIMUM ALLOWED VALUE FOR L IS ", 45});
        write_listing("(2X,A,I2)", {"L CHANGED TO ", 45});
        write_listing("(A)", {""});
    }
    if (!show) return;
    const double z196 = common::f32(1.96);
    // A value beyond its F27.6 field (from 1e20 on, as a forecast in levels
    // of an explosive model reaches) or beyond the largest double (the
    // exponential of a forecast in logs above 709) is written TOO LARGE in
    // its 27 places, and a note under the table says what that means.
    auto rows = [&](bool levels) {
        column_heading();
        double s = 0.0;
        bool too_large = false;
        for (int k = 1; k <= NF; ++k) {
            s += psi(k) * psi(k);
            const double h = z196 * std::sqrt(VA * s);
            double lo = Z(NZ + k) - h, fc = Z(NZ + k), hi = Z(NZ + k) + h;
            if (levels) {
                lo = std::exp(lo);
                fc = std::exp(fc);
                hi = std::exp(hi);
            }
            std::string fmt = "(/1X";
            std::vector<common::FmtArg> items;
            for (const double v : {lo, fc, hi}) {
                if (std::isfinite(v) && common::fmt_F(27, 6, v).front() != '*') {
                    fmt += ",F27.6";
                    items.emplace_back(v);
                } else {
                    fmt += ",A27";
                    items.emplace_back("TOO LARGE");  // right-justified by A27
                    too_large = true;
                }
            }
            fmt += ")";
            write_listing(fmt, std::span<const common::FmtArg>(items));
        }
        if (too_large)
            write_listing("(/,2X,A)", {"TOO LARGE: THE FORECAST IN LEVELS IS BEYOND ITS FIELD OR THE LARGEST NUMBER"});
    };
    rows(false);
    if (LAM != 1) {
        write_listing("('1',37X,A)", {"FORECAST OF ACTUAL SERIES"});
        rows(true);
    }
}

}  // namespace nerfa
