#include "nerfa/extraction/finite_sample.hpp"

#include <algorithm>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/numeric/linear_system.hpp"

namespace nerfa {

namespace {

using Work = common::Vec<double, kMaxWorkSeries>;
using Coefs = common::Vec<double, kMaxFilterTerms>;

// The three filters and the two series they run over.
enum { kTrend = 0, kSeas = 1, kTrans = 2 };

struct Filter {
    Coefs g;        // G(B) = g(1) + g(2) B + ...: g(k + 1) = g_k
    Work rx, ry;    // G(F) applied to x and to y
    Work px, py;    // forward parts G(F)/theta(F) on x and on y
};

}  // namespace

int ESTZOK(common::VecRef<const double> X, common::VecRef<const double> Y, common::VecRef<const double> PHI,
           int NPHI, common::VecRef<const double> TH, int NTH, common::VecRef<const double> HT,
           common::VecRef<const double> HS, common::VecRef<const double> HC, double& C1, double& C2,
           common::VecRef<double> TREND, common::VecRef<double> SEAS, common::VecRef<double> TRANS, int NPHIS, int D,
           int BD, int FH, common::VecRef<const double> O, common::VecRef<double> TFC, common::VecRef<double> SFC,
           int IQUOT) {
    static Work x, y, q;
    static common::Vec<double, kComponentForecasts> o;
    static Coefs th;
    static Filter f[3];
    static SystemMatrix sys;
    const int NZ = SERIESINFO.NZ;
    const int NMAX = std::max(NPHI, NTH);
    const int top = NZ + 2 * NTH - 2;          // last value of a forward part
    const int nread = std::max(NZ + NTH + NMAX - 2, NZ + FH);  // values of x and y read
    const int K = NTH + NPHI - 2;              // end values fixed by the system

    for (int t = 1; t <= NZ + FH; ++t) TREND(t) = SEAS(t) = TRANS(t) = 0.0;
    for (int k = 1; k <= 59; ++k) TFC(k) = SFC(k) = 0.0;
    if (NZ < NMAX || NMAX > kMaxFilterTerms || K > kSysRows || K + 6 > kSysCols || NZ + 59 > kMaxWorkSeries ||
        top > kMaxWorkSeries || nread > kMaxWorkSeries) {
        write_listing("(/A)", {" THE MODEL IS TOO LARGE FOR THE COMPONENT ESTIMATION: CHECK MEMORY CONSTRAINTS"});
        return 1;
    }

    // 1. The mean of a stationary model is taken out of every value that the
    // filters read (the series, its forecasts and backcasts), not only out of
    // the first NZ + FH, and goes to the trend-cycle at the end.
    double mean = 0.0;
    if (D + BD == 0) {
        mean = DMEAN(NZ, X);
        C1 = C2 = 0.0;
    }
    for (int t = 1; t <= nread; ++t) {
        x(t) = X(t) - mean;
        y(t) = Y(t) - mean;
    }
    for (int k = 1; k <= 59; ++k) o(k) = O(k) - mean;
    // v(tau): x up to NZ + FH, the forecasts o beyond.
    auto v = [&](int tau) { return tau <= NZ + FH ? x(tau) : o(tau - NZ); };

    // 3. Split of the filters: G(B) theta(F) + G(F) theta(B) = N(B,F), the
    // coefficient of B^j for j = 0 .. NMAX - 1, theta padded with zeros.
    th.fill(0.0);
    for (int k = 1; k <= NTH; ++k) th(k) = TH(k);
    sys.fill(0.0);
    for (int j = 0; j < NMAX; ++j) {
        for (int k = j; k < NMAX; ++k) sys(j + 1, k + 1) += th(k - j + 1);
        for (int k = 0; k < NMAX - j; ++k) sys(j + 1, k + 1) += th(k + j + 1);
        sys(j + 1, NMAX + 1) = HT(j + 1);
        sys(j + 1, NMAX + 2) = HS(j + 1);
        sys(j + 1, NMAX + 3) = HC(j + 1);
    }
    MLTSOL(sys, NMAX, 3);
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k <= NMAX; ++k) f[c].g(k) = sys(k, NMAX + 1 + c);

    // 4. G(F) applied to x and to y.
    for (Filter& fl : f)
        for (int i = 1; i <= NZ + NTH - 1; ++i) {
            double sx = 0.0, sy = 0.0;
            for (int k = 0; k < NMAX; ++k) {
                sx += fl.g(k + 1) * x(i + k);
                sy += fl.g(k + 1) * y(i + k);
            }
            fl.rx(i) = sx;
            fl.ry(i) = sy;
        }

    // 5. Forward parts p = r / theta(F), run backwards from the end.
    if (NTH == 1) {
        for (Filter& fl : f)
            for (int i = 1; i <= NZ; ++i) {
                fl.px(i) = fl.rx(i);
                fl.py(i) = fl.ry(i);
            }
    } else {
        // Unknowns p(s+1 .. top). Rows 1 .. NTH-1: the tail follows the AR
        // recursion, phi(B) p(T) = c; rows NTH .. K: theta(F) p(T) = r(T).
        const int s = NZ + NTH - NPHI;
        sys.fill(0.0);
        int row = 0;
        for (int T = top - NTH + 2; T <= top; ++T) {
            ++row;
            for (int k = 0; k < NPHI; ++k) sys(row, T - k - s) = PHI(k + 1);
            sys(row, K + 1) = C1 / 2.0;  // trend-cycle on x
            sys(row, K + 2) = C2 / 2.0;  // trend-cycle on y
        }
        for (int T = s + 1; T <= top - NTH + 1; ++T) {
            ++row;
            for (int k = 0; k < NTH; ++k) sys(row, T + k - s) = TH(k + 1);
            for (int c = 0; c < 3; ++c) {
                sys(row, K + 1 + 2 * c) = f[c].rx(T);
                sys(row, K + 2 + 2 * c) = f[c].ry(T);
            }
        }
        MLTSOL(sys, K, 6);
        for (int c = 0; c < 3; ++c) {
            Filter& fl = f[c];
            for (int i = 1; i <= K; ++i) {
                fl.px(s + i) = sys(i, K + 1 + 2 * c);
                fl.py(s + i) = sys(i, K + 2 + 2 * c);
            }
            for (int T = s; T >= 1; --T) {
                double px = fl.rx(T), py = fl.ry(T);
                for (int k = 1; k < NTH; ++k) {
                    px -= TH(k + 1) * fl.px(T + k);
                    py -= TH(k + 1) * fl.py(T + k);
                }
                fl.px(T) = px;
                fl.py(T) = py;
            }
        }
    }

    // 6. Estimates: the forward part on x plus the backward part, the forward
    // part on the reversed series read in reverse.
    common::VecRef<double> est[3] = {TREND, SEAS, TRANS};
    for (int c = 0; c < 3; ++c)
        for (int t = 1; t <= NZ; ++t) est[c](t) = f[c].px(t) + f[c].py(NZ + 1 - t);

    // 7. Beyond the series: the forward part continued by the AR recursion,
    // the backward part theta(B) q = G(B) v run forward from the last values.
    auto extend = [&](int c, int horizons, double cont, common::VecRef<double> fc) {
        Filter& fl = f[c];
        const int end = NZ + horizons;
        for (int T = top + 1; T <= end; ++T) {
            double p = cont;
            for (int k = 1; k < NPHI; ++k) p -= PHI(k + 1) * fl.px(T - k);
            fl.px(T) = p;
        }
        for (int i = 1; i <= NTH; ++i) q(NZ + 1 - i) = fl.py(i);
        for (int k = 1; k <= horizons; ++k) {
            const int T = NZ + k;
            double qt = 0.0;
            for (int j = 0; j < NMAX; ++j) qt += fl.g(j + 1) * v(T - j);
            for (int i = 1; i < NTH; ++i) qt -= TH(i + 1) * q(T - i);
            q(T) = qt;
            const double value = fl.px(T) + qt;
            if (fc.size() > 0) fc(k) = value;
            if (k <= FH) est[c](T) = value;
        }
    };
    if (NPHIS != 1) extend(kSeas, 59, 0.0, SFC);
    if (COMPMODELS.NPHIT != 1) extend(kTrend, 59, C1 / 2.0, TFC);
    if (COMPMODELS.NPHIC != 1 || IQUOT == 1) extend(kTrans, FH, 0.0, common::VecRef<double>());

    // 8. The mean belongs to the trend-cycle.
    if (D + BD == 0) {
        for (int t = 1; t <= NZ + FH; ++t) TREND(t) += mean;
        for (int k = 1; k <= 59; ++k) TFC(k) += mean;
    }
    return 0;
}

}  // namespace nerfa
