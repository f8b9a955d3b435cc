/*
 * Computes and reports the checks on a fitted model's residuals. CHERES takes moments, normality
 * and Durbin-Watson statistics from E, then the autocorrelations and partial autocorrelations,
 * then two runs tests, and last the autocorrelations of the squared residuals; STURES lists large
 * residuals with their dates. The order matters because the steps share storage: E is overwritten
 * from the runs tests on, OUTLWORK.WORK carries the residuals across to the squares, and the
 * second AUTCOR call refills the correlation work area, so the results of the first are written
 * out before it.
 */
#include "zevro/modelling/residual_diagnostics.hpp"

#include <cmath>
#include <string_view>

#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/files/result_hook.hpp"
#include "zevro/modelling/autocorrelations.hpp"
#include "zevro/modelling/character_plot.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/partial_autocorrelations.hpp"

namespace zevro {

namespace {

constexpr int kPlotUnit = 8;
// The files of the autocorrelations and partial autocorrelations are open at the same time, so
// they need different units.
constexpr int kPacfUnit = 9;

// GRNAME codes of the plot-data files.
constexpr int kResidualFile = 6;
constexpr int kAcfFile = 7;
constexpr int kPacfFile = 8;

void format(std::string_view fmt, std::initializer_list<common::FmtArg> items) {
    common::write_format(common::units().unit(unit::listing), fmt, items);
}

// Hands one value to the result hook.
void hand_over(double value, int code) {
    common::Vec<double, 1> v;
    v(1) = value;
    USRENTRY(v.ref(), 1, 1, code);
}

// Seasonal statistic of the autocorrelations in the correlation work area:
// QS = N (N+2) (r(MQ)^2 / (N-MQ) + r(2MQ)^2 / (N-2MQ)). A count too small for
// the lag 2 MQ gives 0 rather than a division by zero or a negative value.
double seasonal_statistic(int ns, int mq) {
    if (ns - 2 * mq <= 0) return 0.0;
    const auto r = corr_column(kCorrAcf);
    const double n = ns;
    // With n = 100, MQ = 12, r(12) = 0.2 and r(24) = 0.1 this is 10200 * (0.04/88 + 0.01/76),
    // about 5.98.
    return n * (n + 2.0) * (r(mq) * r(mq) / (n - mq) + r(2 * mq) * r(2 * mq) / (n - 2.0 * mq));
}

}  // namespace

void CHERES(common::VecRef<double> E, int NYEAR, int CAPACITY, double& VA, double SIGMA, double XMSE,
            double SSR, int& M, int ND, int IGRBAR, int IATIP) {
    const ModelDims& md = MODELDIMS;
    const int k = md.ICONCE;
    const int n = md.NZEFF - md.NSKIP - k;
    const int mq = DIFFSPEC.MQ;
    const bool full = md.IOUT == 1;
    auto& units = common::units();

    if (n < 2 * mq) {
        if (full) {
            format("(/,2X,A)", {"TOO FEW RESIDUALS TO "});
            format("(2X,A)", {"COMPUTE STATISTICS ON THEM"});
        }
        return;
    }
    // A reference, so lowering it here or in AUTCOR changes AUTOSET.IQM itself. With n = 30, IQM =
    // 24 and M = 36 both limits become 15.
    int& iqm = AUTOSET.IQM;
    if (n < iqm || n < M) {
        iqm = n / 2;
        M = n / 2;
    }
    if (k == 0 && IATIP == 0) STURES(E, NYEAR, CAPACITY, VA, SIGMA);

    // Moments about zero, then the central moments about the mean.
    double s1 = 0, s2 = 0;
    for (int i = k + 1; i <= k + n; ++i) {
        s1 += E(i);
        s2 += E(i) * E(i);
    }
    const double dn = n;
    const double mean = s1 / dn;
    const double var = s2 / dn - mean * mean;
    double se_mean = 0, tmean = 0, skew = 0, kurt = 0;
    // Rounding can bring var to 0 or below for constant residuals; the guard keeps the divisions
    // and the power 1.5 from giving infinities or NaN.
    if (var > 0.0) {
        se_mean = std::sqrt(var / dn);
        tmean = mean / se_mean;
        double s3 = 0, s4 = 0;
        for (int i = k + 1; i <= k + n; ++i) {
            const double d = E(i) - mean;
            s3 += d * d * d;
            s4 += d * d * d * d;
        }
        skew = s3 / (dn * std::pow(var, 1.5));
        kurt = s4 / (dn * var * var);
    }
    const double se_skew = std::sqrt(6.0 / dn);
    const double se_kurt = std::sqrt(24.0 / dn);
    ESTSTATS.TVM = tmean;

    // Durbin-Watson over the caller's residual sum of squares.
    double dsum = 0;
    // The first residual has no predecessor, so the sum starts at the second.
    for (int i = k + 2; i <= k + n; ++i) dsum += (E(i) - E(i - 1)) * (E(i) - E(i - 1));
    const double dw = SSR > 0.0 ? dsum / SSR : 0.0;
    ESTSTATS.DW = dw;

    // Normality: the squared standardised skewness plus the squared
    // standardised excess kurtosis, chi-squared(2) under normal residuals.
    double snorm = 0;
    if (var > 0.0) {
        const double zs = skew / se_skew;
        // A normal distribution has kurtosis 3. With n = 96 the standard errors are 0.25 and 0.5,
        // so skewness 0.5 and kurtosis 4 give zs = 2, zk = 2 and a statistic of 8.
        const double zk = (kurt - 3.0) / se_kurt;
        snorm = zs * zs + zk * zk;
    }
    ESTSTATS.RSD = SIGMA;
    ESTSTATS.RSD2 = SIGMA;
    ESTSTATS.SNORM = snorm;
    // The arguments are half the degrees of freedom and half the statistic, the form in which an
    // incomplete gamma function gives a chi-squared(2) probability.
    ESTSTATS.PNT = GAMMP(1.0, snorm / 2.0);

    if (md.IOUT == 0) {
        format("(/,/,/,2X,'RESIDUALS STATISTICS',/,2X,'--------------------',/,/,/,"
               "2X,'               MEAN=',D12.4,10X,'( SE =',A,' )',/,"
               "2X,'           SKEWNESS=',D12.4,10X,'( SE =',F8.4,' )',/,"
               "2X,'           KURTOSIS=',D12.4,10X,'( SE =',F8.4,' )',/,"
               "2X,'     STANDARD ERROR=',D12.4)",
               {mean, wide_F(8, 4, se_mean), skew, se_skew, kurt, se_kurt, SIGMA});
    } else if (full) {
        format("(/,/,' TEST-STATISTICS ON RESIDUALS',/,' ----------------------------',/,/,/,"
               "'           MEAN=',A,/,'        ST.DEV.=',A,/,'        OF MEAN',/,"
               "'        T-VALUE=',A,/,/,' NORMALITY TEST=',G12.4,4X,'( CHI-SQUARED(2) )',/,/,"
               "'       SKEWNESS=',F8.4,10X,'( SE =',F8.4,' )',/,"
               "'       KURTOSIS=',F8.4,10X,'( SE =',F8.4,' )',/,/,"
               "' SUM OF SQUARES=',G16.7,/,/,'  DURBIN-WATSON=',A,/,/,"
               "' STANDARD ERROR=',G16.7,/,' OF RESID.',/,'  MSE OF RESID.=',G16.7)",
               {wide_F(12, 7, mean), wide_F(12, 7, se_mean), wide_F(8, 4, tmean), snorm, skew, se_skew, kurt,
                se_kurt, SSR, wide_F(8, 4, dw), SIGMA, XMSE});
        hand_over(mean, 40);
        hand_over(se_mean, 41);
        hand_over(tmean, 42);
        hand_over(snorm, 43);
        hand_over(dw, 44);
        hand_over(skew, 55);
        hand_over(kurt, 56);
        hand_over(se_skew, 57);
        hand_over(se_kurt, 58);
    }

    if (md.IGRAPH == 1) {
        open_plot_file(kResidualFile, kPlotUnit);
        units.write_line(kPlotUnit, common::fmt_I(4, n));
        units.write_line(kPlotUnit, common::fmt_I(4, 0));
        units.write_line(kPlotUnit, common::fmt_E(18, 9, SIGMA));
        units.write_line(kPlotUnit, SERIESID.STITLE.view());
        units.write_line(kPlotUnit, k == 0 && md.NREGCOL > 0 ? "FULL RESIDUALS" : "RESIDUALS");
        units.write_line(kPlotUnit, common::fmt_I(3, mq));
        for (int i = k + 1; i <= k + n; ++i) units.write_line(kPlotUnit, common::fmt_E(18, 9, E(i)));
        CLOSEDEV(kPlotUnit);
    }

    // The residuals are handed over before the runs test shifts and sorts E.
    USRENTRY(E, k + 1, k + n, 100);
    hand_over(SIGMA, 101);

    // Autocorrelations of the residuals with the Ljung-Box test.
    const int npar = md.NPBP + md.NQBQ;
    double c0 = 0;
    int ipr = 1;
    // AUTCOR fills the correlation work area, sets c0 for PARCOR and may lower M and IQM, so the
    // degrees of freedom iqm - npar are formed only after it.
    AUTCOR(M, c0, iqm, E, TVALUES, ND, ipr);
    // Residuals that are all zero have no autocorrelations: the plot-data
    // files then hold their header with no lag.
    const int file_lags = autocorrelations_undefined() ? 0 : M;
    hand_over(static_cast<double>(iqm - npar), 34);
    hand_over(ERRTEST.BLQT, 50);
    ESTSTATS.QLB = ERRTEST.BLQT;
    // Kept because the AUTCOR call on the squares overwrites ERRTEST.BLQT.
    const double q_residuals = ERRTEST.BLQT;

    // The statistic reads r(2 MQ), so that lag must have been computed: with MQ = 12, M has to be
    // at least 24.
    const bool seasonal = mq != 1 && 2 * mq <= M;
    const int ns = ND < ESTSWITCH.NPARM ? ND - k : md.NZEFF - md.NSKIP - k;
    if (seasonal) hand_over(seasonal_statistic(ns, mq), 52);

    // AUTCOR may have found too few degrees of freedom for any lag.
    const bool have_lags = M >= 1;
    if (IGRBAR == 1 && have_lags) AUTGR(M, 1, kCorrAcf, kCorrAcfSe);
    if (have_lags) {
        int mode = 1;
        // A positive mode selects the residual count, so the NOBS argument of 0 is not used.
        // PARCOR must run while the autocovariances of the residuals are still in the work area.
        PARCOR(M, c0, mode, 0);
        if (IGRBAR == 1) AUTGR(M, 1, kCorrPacf, kCorrPacfSe);
    }

    const auto acf = corr_column(kCorrAcf);
    const auto pacf = corr_column(kCorrPacf);
    if (md.IGRAPH == 1) {
        open_plot_file(kAcfFile, kPlotUnit);
        open_plot_file(kPacfFile, kPacfUnit);
        for (int unit : {kPlotUnit, kPacfUnit}) {
            units.write_line(unit, common::fmt_I(4, file_lags));
            units.write_line(unit, common::fmt_I(3, n));
            units.write_line(unit, common::fmt_I(3, 1));
            units.write_line(unit, SERIESID.STITLE.view());
            units.write_line(unit, unit == kPlotUnit ? "ACF OF RESIDUALS" : "PACF OF RESIDUALS ");
            units.write_line(unit, common::fmt_I(3, mq));
        }
        for (int j = 1; j <= file_lags; ++j) {
            units.write_line(kPlotUnit, common::fmt_F(18, 9, acf(j)));
            units.write_line(kPacfUnit, common::fmt_F(18, 9, pacf(j)));
        }
        CLOSEDEV(kPlotUnit);
        CLOSEDEV(kPacfUnit);
    }

    // Runs test on the residuals. MDIAN sorts its argument, so the residuals
    // are kept in the work vector and put back before the runs are counted.
    auto& work = OUTLWORK.WORK;
    double ssq = 0;
    for (int i = 1; i <= n; ++i) {
        // Moves the residuals down to E(1 .. n). The loop has to run upward: with k > 0, element k
        // + i is read here before a later step overwrites it.
        E(i) = E(k + i);
        work(i) = E(i);
        ssq += E(i) * E(i);
    }
    if (full)
        format("(/,' APPROXIMATE TEST OF RUNS ON RESIDUALS',/,' -------------------------------------')", {});
    double median = 0, truns = 0;
    MDIAN(E, n, median);
    for (int i = 1; i <= n; ++i) E(i) = work(i);
    RACES(E, n, median, 1, truns);
    hand_over(static_cast<double>(n), 32);
    hand_over(truns, 47);

    // Runs test on the autocorrelations, their copy after the residuals'.
    if (full)
        format("(/,' APPROXIMATE TEST OF RUNS ON AUTOCORRELATION FUNCTION',/,"
               "' ----------------------------------------------------')",
               {});
    for (int j = 1; j <= M; ++j) {
        E(j) = acf(j);
        // Stored behind the residuals because work(1 .. n) is still needed for the squares; the
        // work vector must therefore hold n + M values.
        work(n + j) = acf(j);
    }
    MDIAN(E, M, median);
    for (int j = 1; j <= M; ++j) E(j) = work(n + j);
    RACES(E, M, median, 1, truns);
    hand_over(static_cast<double>(M), 33);
    hand_over(truns, 48);

    // Squared residuals centred on their mean: a test for remaining
    // dependence in the variance.
    const double mean_square = ssq / dn;
    // Read from work, since E now starts with autocorrelations, and written to k + 1 .. k + n,
    // where the residuals stood for the first AUTCOR call. Residuals 1, -1, 2 have mean square 2
    // and become -1, -1, 2.
    for (int i = 1; i <= n; ++i) E(k + i) = work(i) * work(i) - mean_square;
    if (full) format("(/,/,/,' SQUARED RESIDUALS:',/,' ------------------')", {});
    ipr = -1;
    AUTCOR(M, c0, iqm, E, TVALUES, ND, ipr);
    hand_over(static_cast<double>(iqm - npar), 35);
    hand_over(ERRTEST.BLQT, 51);
    // Tested anew instead of reusing seasonal, because the second AUTCOR call may have lowered M.
    if (mq != 1 && 2 * mq <= M) hand_over(seasonal_statistic(ns, mq), 53);

    // What is handed on is the test of the residuals themselves.
    ERRTEST.BLQT = q_residuals;
    if (IGRBAR == 1 && M >= 1) AUTGR(M, 1, kCorrAcf, kCorrAcfSe);
}

void STURES(common::VecRef<const double> E, int NYEAR, int CAPACITY, double& THRESH, double SIGMA) {
    (void)CAPACITY;
    // Comes before the return below, so the caller's threshold is raised even when nothing is
    // listed.
    if (THRESH < 2.5) THRESH = 2.5;
    const ModelDims& md = MODELDIMS;
    // The negated comparison also ends the listing for a SIGMA that is NaN.
    if (md.IOUT != 1 || !(SIGMA > 0.0)) return;
    const int mq = DIFFSPEC.MQ;
    for (int i = md.ICONCE + 1; i <= md.NZEFF - md.NSKIP; ++i) {
        const double v = E(i) / SIGMA;
        if (!(v < -THRESH || v > THRESH)) continue;
        const int t = i + DIFFSPEC.NDEG;
        // u counts periods from the first one of year NYEAR, which is 1. NYEAR 1990, NPER 3, MQ 12
        // and t = 10 give u = 12: the division yields 1991 with period 0, which the correction
        // turns into period 12 of 1990. One observation later u = 13 gives period 1 of 1991
        // directly.
        const int u = SERIESID.NPER + t - 1;
        int year = NYEAR + u / mq;
        int period = u % mq;
        if (period == 0) {
            period = mq;
            --year;
        }
        format("(/,/,'STUDENTIZED RESIDUAL OF',A,'  AT T=',I3,4X,'(',I2,1X,I4,')')",
               {wide_F(8, 4, v), t, period, year});
    }
}

}  // namespace zevro
