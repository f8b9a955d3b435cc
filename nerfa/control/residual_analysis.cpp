// The residual analysis: the mean, moments and Durbin-Watson value of the
// residuals of the fitted model, their table and the large standardised
// residuals, their autocorrelations, the check of a model taken from ZEVRO,
// the search of alternative models, the runs tests, the autocorrelations of
// the squared residuals and the short diagnosis of the compact listing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/record.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/model_services.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/year_table.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

struct Moments {
    double RMEAN = 0, RVAR = 0, SDMEAN = 0, TMEANR = 0;
    double SKEW = 0, SESKEW = 0, KURT = 0, SEKURT = 0, NORMT = 0;
    // False when the residuals have no variance (a model that fits the
    // series exactly): the t-value of the mean, skewness, kurtosis and the
    // normality test would divide by 0. They stay 0, no evidence, and the
    // listing says they are not computed.
    bool VARIES = true;
};

// Mean and variance of the residuals. With constrained least squares the
// first MADEG residuals are the zeros of the conditional start and are left
// out; after a mean correction the variance is taken about the new mean.
void mean_and_variance(Moments& mo, bool about_mean) {
    const common::VecRef<double> A = DRIVER.A;
    const int NRES = RUNKEYS.NRES, MADEG = SERIESINFO.MADEG;
    if (MODELSPEC.TYPE == 1) {
        const int n = NRES - MADEG;
        double s = 0.0, sq = 0.0;
        for (int i = MADEG + 1; i <= NRES; ++i) {
            s += A(i);
            sq += A(i) * A(i);
        }
        mo.RMEAN = s / n;
        mo.RVAR = about_mean ? sq / n - mo.RMEAN * mo.RMEAN : sq / n;
        mo.VARIES = !variance_vanishes(mo.RVAR, sq / n);
    } else {
        mo.RMEAN = DMEAN(NRES, A);
        mo.RVAR = DVAR(NRES, A);
        mo.VARIES = !variance_vanishes(mo.RVAR, mo.RVAR + mo.RMEAN * mo.RMEAN);
    }
    mo.SDMEAN = std::sqrt(std::max(mo.RVAR, 0.0) / NRES);
    mo.TMEANR = mo.VARIES ? mo.RMEAN / mo.SDMEAN : 0.0;
}

// The residual mean taken out of the residuals and put into the mean of the
// differenced series through the ratio of the MA and AR sums. An AR
// polynomial that vanishes at B = 1 (a given factor 1 - B) carries no mean
// of the differenced series: the ratio would divide by 0. The correction is
// then not made, the residuals keep their mean, and the listing says so.
void correct_mean(Moments& mo) {
    const ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    const int MQ = SERIESINFO.MQ;
    auto sum_of_product = [&](const Coef3& reg, int n, const Coef3& seas, int ns, double& size) {
        common::Vec<double, kMaxCoef + 1> r;
        common::Vec<double, kMaxFullPoly + 1> s;
        common::Vec<double, kMaxFullPoly + kMaxCoef + 1> prod;
        input_form_factor(reg, n, r);
        input_form_seasonal(seas, ns, MQ, s);
        int nc = 0;
        CONV(r, n + 1, s, ns * MQ + 1, prod, nc);
        double sum = 0.0;
        size = 0.0;
        for (int k = 1; k <= nc; ++k) {
            sum += prod(k);
            size += std::fabs(prod(k));
        }
        return sum;
    };
    double asize = 0.0, unused = 0.0;
    const double a = sum_of_product(m.PHI, m.P, m.BPHI, m.BP, asize);
    const double ma = sum_of_product(m.TH, m.Q, m.BTH, m.BQ, unused);
    if (!(std::fabs(a) > 1.0e-10 * asize) || !std::isfinite(d.DIFMEAN + (ma / a) * mo.RMEAN)) {
        if (RUNKEYS.OUT != 2)
            write_listing("(/,/,/,' CORRECTED MEAN OF DIFF. SERIES = NOT COMPUTABLE: THE AR POLYNOMIAL IS 0 AT B=1',"
                          "/,' THE MEAN OF THE RESIDUALS IS NOT CORRECTED')",
                          {});
        return;
    }
    for (int i = 1; i <= RUNKEYS.NRES; ++i) d.A(i) -= mo.RMEAN;
    d.DIFMEAN += (ma / a) * mo.RMEAN;
    if (RUNKEYS.OUT != 2) write_listing("(/,/,/,' CORRECTED MEAN OF DIFF. SERIES =',D12.4)", {d.DIFMEAN});
    mean_and_variance(mo, true);
}

void moments(Moments& mo) {
    const common::VecRef<double> A = DRIVER.A;
    const int NRES = RUNKEYS.NRES;
    mo.SESKEW = std::sqrt(6.0 / NRES);
    mo.SEKURT = std::sqrt(24.0 / NRES);
    if (!mo.VARIES) {
        mo.SKEW = mo.KURT = mo.NORMT = 0.0;
        return;
    }
    const double e = MODELSPEC.TYPE == 0 ? NRES : NRES - SERIESINFO.ARDEG;
    double s3 = 0.0, s4 = 0.0;
    for (int i = 1; i <= NRES; ++i) {
        const double x = A(i) - mo.RMEAN;
        s3 += x * x * x;
        s4 += x * x * x * x;
    }
    mo.SKEW = s3 / (e * std::pow(mo.RVAR, 1.5));
    mo.KURT = s4 / (e * mo.RVAR * mo.RVAR);
    mo.NORMT = mo.SKEW * mo.SKEW / (mo.SESKEW * mo.SESKEW) +
               (mo.KURT - 3.0) * (mo.KURT - 3.0) / (mo.SEKURT * mo.SEKURT);
}

// The table of the residuals, dated so that the last falls on the last observation.
void residual_table() {
    SeriesInfo& s = SERIESINFO;
    const int NRES = RUNKEYS.NRES;
    int p = s.PER0 + s.NZ - NRES, y = s.YEAR0;
    while (p > s.NPERROW) {
        p -= s.NPERROW;
        ++y;
    }
    while (p <= 0) {
        p += s.NPERROW;
        --y;
    }
    const int keptNZ = s.NZ, keptYEAR0 = s.YEAR0, keptPER0 = s.PER0;
    s.NZ = NRES;
    s.YEAR0 = y;
    s.PER0 = p;
    TABLE(DRIVER.A, DRIVER.NDEC1);
    s.NZ = keptNZ;
    s.YEAR0 = keptYEAR0;
    s.PER0 = keptPER0;
}

// A field of the statistics records: the descriptor and the value, or the
// text NOT COMPUTED when the residuals have no variance.
struct Field {
    std::string desc;
    common::FmtArg item;
};
Field field(const char* desc, double v, bool defined) {
    if (defined) return {desc, v};
    return {"A", " NOT COMPUTED"};
}

void statistics_records(const Moments& mo) {
    const RunKeys& r = RUNKEYS;
    const DriverState& d = DRIVER;
    const bool ok = mo.VARIES;
    if (r.OUT == 0) {
        const Field sk = field("D12.4", mo.SKEW, ok), ku = field("D12.4", mo.KURT, ok);
        // The standard error of the mean of residuals of 1e60 keeps its
        // digits in the places it needs.
        const std::string fmt =
            "(/,/,/,2X,'RESIDUALS STATISTICS',/,2X,'--------------------',/,/,/,2X,'               MEAN=',"
            "D12.4,10X,'( SE ='," + common::fitting_fixed(mo.SDMEAN, 8, 4) + ",' )',/,2X,'           SKEWNESS='," +
            sk.desc + ",10X,'( SE =',F8.4,' )',/,2X,"
            "'           KURTOSIS='," + ku.desc + ",10X,'( SE =',F8.4,' )',/,2X,' STANDARD DEVIATION=',D12.4)";
        write_listing(fmt, {mo.RMEAN, mo.SDMEAN, sk.item, mo.SESKEW, ku.item, mo.SEKURT, r.RSE});
    } else if (r.OUT == 1) {
        // The t-value of the mean of a model without mean correction can be
        // far beyond F8.4: it keeps its eight places with fewer decimals.
        const Field t = ok ? Field{common::fitting_fixed(mo.TMEANR, 8, 4), mo.TMEANR} : field("", 0.0, false);
        const Field nt = field("G14.4", mo.NORMT, ok);
        const Field sk = field(common::fitting_fixed(mo.SKEW, 8, 4).c_str(), mo.SKEW, ok);
        const Field ku = field(common::fitting_fixed(mo.KURT, 8, 4).c_str(), mo.KURT, ok);
        const Field dw = field("F8.4", d.DW, d.SSQ > 0.0);
        write_listing("(/,/,/,' ',' TEST-STATISTICS ON RESIDUALS',/,'  ----------------------------',/,/,/,"
                      "'           MEAN=',D12.4,/,'        ST.DEV.=',D12.4,/,'        OF MEAN',/,'        T-VALUE=',"
                      + t.desc + ",/,/,' NORMALITY TEST='," + nt.desc + ",4X,'( CHI-SQUARED(2) )',/,'       SKEWNESS='," +
                      sk.desc + ",10X,'( SE =',F8.4,' )',/,'       KURTOSIS='," + ku.desc +
                      ",10X,'( SE =',F8.4,' )',/,/,' SUM OF SQUARES=',"
                      "D12.4,/,/,'  DURBIN-WATSON='," + dw.desc + ",/,/,' STANDARD DEVI.=',D12.4,/,' OF RESID.',/,"
                      "'       VARIANCE=',D12.4,/,'       OF RESID.')",
                      {mo.RMEAN, mo.SDMEAN, t.item, nt.item, sk.item, mo.SESKEW, ku.item, mo.SEKURT, d.SSQ,
                       dw.item, r.RSE, d.VARA});
    }
    if (!ok && r.OUT != 2)
        write_listing("(/A)", {d.SSQ > 0.0 ? " THE T-VALUE OF THE MEAN, SKEWNESS, KURTOSIS AND THE NORMALITY TEST ARE "
                                             "NOT COMPUTED: THE RESIDUALS HAVE NO VARIANCE"
                                           : " THE T-VALUE OF THE MEAN, SKEWNESS, KURTOSIS, THE NORMALITY TEST AND THE "
                                             "DURBIN-WATSON VALUE ARE NOT COMPUTED: THE RESIDUALS HAVE NO VARIANCE"});
}

// A model taken from ZEVRO with its parameters stands when its residuals are
// white enough; otherwise it is tried once without its mean, and then
// estimated. Every outcome restarts from the transformation stage.
Stage check_zevro_model() {
    ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    const double QLB = SERIESINFO.QLB;
    if (d.QMAX >= QLB || 1.5 * d.BLQT >= QLB) {
        d.ZVCHECK = ZevroCheck::done;
        end_diversion(unit::trial_scratch, unit::listing);
        return Stage::transformation;
    }
    if (d.NOMEANTRY == 0 && m.IMEAN == 1 && std::fabs(d.TMU) < 1.9) {
        d.KEPTIMEAN = m.IMEAN;
        m.IMEAN = 0;
        d.NOMEANTRY = 1;
        return Stage::transformation;
    }
    m.INIT = 0;
    if (d.NOMEANTRY != 0) {
        d.NOMEANTRY = 0;
        m.IMEAN = d.KEPTIMEAN;
    }
    d.ZVCHECK = ZevroCheck::done;
    end_diversion(unit::trial_scratch, unit::listing);
    return Stage::transformation;
}

void correlation_diagnosis(double Q1, double d1, const Moments& mo) {
    const double s = std::sqrt(2.0 * d1);
    if (Q1 > d1 + 6.0 * s)
        write_listing("(6X,'EVIDENCE OF RESIDUAL CORRELATION :',2X,A)", {"LARGE"});
    else if (Q1 > d1 + 3.0 * s)
        write_listing("(6X,'EVIDENCE OF RESIDUAL CORRELATION :',2X,A)", {"MODERATE"});
    if (mo.NORMT > 9.0) write_listing("(6X,'EVIDENCE OF NON-NORMALITY')", {});
    if (mo.SKEW / mo.SESKEW > 3.0) write_listing("(6X,'EVIDENCE OF ASYMETRY POSITIVE')", {});
    else if (mo.SKEW / mo.SESKEW < -3.0) write_listing("(6X,'EVIDENCE OF ASYMETRY NEGATIVE')", {});
    if ((mo.KURT - 3.0) / mo.SEKURT > 3.0) write_listing("(6X,'EVIDENCE OF EXCESS KURTOSIS')", {});
}

void nonlinearity_diagnosis(double Q1, double d1, double S1) {
    const double Q2 = SERIESINFO.QLB, S2 = SERIESINFO.QS;
    const double s2 = std::sqrt(2.0 * SERIESINFO.QLBDF);
    const char* word = nullptr;
    if (Q2 > Q1 + 2.0) {
        if (Q2 > d1 + 6.0 * s2) word = "LARGE";
        else if (Q2 > d1 + 3.0 * s2) word = "MODERATE";
    } else if (Q2 > d1 + 6.0 * s2) {
        word = "YES";
    }
    if (word) write_listing("(6X,'EVIDENCE OF NON-LINEARITY :',2X,A)", {word});
    word = nullptr;
    if (S2 > S1) {
        if (S2 >= 9.5) word = "LARGE";
        else if (S2 >= 7.5) word = "MODERATE";
    } else if (S2 > 9.5) {
        word = "YES";
    }
    if (word) write_listing("(6X,'EVIDENCE OF SEASONAL NON-LINEARITY :',2X,A)", {word});
    write_listing("('(*) EVIDENCE IS INTERPRETED AS VERY CLEAR',' EVIDENCE')", {});
}

void runs_tests() {
    DriverState& d = DRIVER;
    const int M = SERIESINFO.M, NRES = RUNKEYS.NRES;
    double t = 0.0;
    write_listing("(/,' APPROXIMATE TEST OF RUNS ON AUTOCORRELATION FUNCTION',/,"
                  "' ----------------------------------------------------')",
                  {});
    RACES(d.RHO, M, DMED(d.RHO, M), 1, t);
    hand_over_value(M, 1009);
    hand_over_value(t, 1006);
    write_listing("(/,' APPROXIMATE TEST OF RUNS ON RESIDUALS',/,' -------------------------------------')", {});
    RACES(d.A, NRES, DMED(d.A, NRES), 1, t);
    hand_over_value(NRES, 1008);
    hand_over_value(t, 1007);
}

}  // namespace

void list_large_residuals() {
    const ModelSpec& m = MODELSPEC;
    const SeriesInfo& s = SERIESINFO;
    const RunKeys& r = RUNKEYS;
    bool first = true;
    for (int i = 1; i <= r.NRES; ++i) {
        const double t = DRIVER.A(i) / r.RSE;
        // The residual's observation o, which is 0 or negative for the
        // presample residuals of an MA model: those are dated by their own
        // period before the start of the series (floored division).
        const int o = i + s.ARDEG - s.MADEG + m.D + m.BD * s.MQ;
        const int np = std::max(s.NPERROW, 1);
        const int k = o + s.PER0 - 2;  // periods after the first of the start year
        const int q = k >= 0 ? k / np : -((-k + np - 1) / np);
        const int period = k - q * np + 1, year = s.YEAR0 + q;
        if (!(std::fabs(t) > r.SEK)) continue;
        if (r.OUT == 2) {
            if (first) {
                write_listing("(6X,'OUTLIERS IN RESIDUALS ( > '," + common::fitting_fixed(r.SEK, 5, 2) + ",') :')",
                              {r.SEK});
                write_listing("(42X,'MONTH',4X,'YEAR',4X,'T-VALUE')", {});
                first = false;
            }
            // A t-value too large for F5.2 keeps its five places with fewer
            // decimals, or gets the places it needs.
            write_listing("(44X,I2,5X,I4,5X," + common::fitting_fixed(t, 5, 2) + ")", {period, year, t});
        } else if (r.OUT == 1) {
            write_listing("(/,' ','STUDENTIZED RESIDUAL OF',F8.4,'  AT T=',I3,4X,'(',I2,1X,I4,')')",
                          {t, o, period, year});
        }
    }
}

Stage residual_analysis() {
    const ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    const int OUT = r.OUT;

    for (int i = 1; i <= r.NRES; ++i) d.A(i) /= MODELSPEC.FACT;
    Moments mo;
    mean_and_variance(mo, false);
    if (m.IMEAN == 1 && mo.TMEANR > d.TA) correct_mean(mo);
    moments(mo);
    if (OUT != 2) {
        write_listing("(/,' ',/,/,' RESIDUALS')", {});
        residual_table();
    }
    if (OUT == 2) {
        write_listing("(6X,'RESIDUAL STANDARD ERROR :',2X,D12.4)", {r.RSE});
        write_listing("(2X,'DIAGNOSIS (*)',/,2X,'-------------')", {});
    }
    if (d.SEASTRIAL != 0) return seasonal_trial_step();

    list_large_residuals();
    if (OUTCTL.LISTUNIT == unit::listing) {
        hand_over_value(mo.RMEAN, 1040);
        hand_over_value(mo.SDMEAN, 1041);
        hand_over_value(mo.SKEW, 1045);
        hand_over_value(mo.SESKEW, 1046);
        hand_over_value(mo.KURT, 1042);
        hand_over_value(mo.SEKURT, 1043);
        hand_over_value(mo.NORMT, 1044);
        hand_over_value(r.RSE, 1047);
        hand_over_value(d.DW, 1048);
    }
    statistics_records(mo);
    if (r.PG == 0 && OUT != 2) {
        PlotName name("RESID.T");
        PLOTSERIES(name, PlotTitle("RESIDUALS"), d.A, r.NRES, 0, 2.0 * r.RSE);
    }
    if (OUT != 2)
        write_listing("(/,/,/,' AUTOCORRELATIONS OF RESIDUAL',/,' ----------------------------')", {});
    // The Pierce statistic is taken at the periods of a table row, max(MQ, 4),
    // and twice that.
    const bool acf = AUTO(r.NRES, d.A, s.M, d.RHO, s.IQM, m.NW, m.NPAR, m.IMEAN, s.NPERROW, 1, OUT == 0 ? 1 : OUT);
    hand_over_value(s.IQM - m.NPAR - m.IMEAN, 1000);
    hand_over_value(s.QLB, 1002);
    hand_over_value(s.QS, 1003);

    if (d.ZVCHECK == ZevroCheck::pending && r.NOADMISS != 2) return check_zevro_model();
    if (d.AMISTATE > 0 && (r.RSA == 1 || r.RSA == 2)) {
        ModelSpec& mm = MODELSPEC;
        const int res = model_services().ami(s.QLB, d.VARA, d.QMAX, d.AMISTATE, mm.P, mm.D, mm.Q, mm.BP, mm.BD, mm.BQ,
                                             mm.IMEAN, s.MQ, mm.INIT, mm.TYPE, mm.TH, mm.BTH, mm.PHI, mm.BPHI, r.RMOD,
                                             r.EPSPHI, r.L, d.APPROXSTATE, r.NOADMISS, d.AMIWEIGHT);
        if (res == 1) return Stage::transformation;
        if (res == 2) return Stage::estimation;
    }
    const double Q1 = s.QLB, d1 = s.QLBDF, S1 = s.QS;
    if (OUT == 2) correlation_diagnosis(Q1, d1, mo);
    if (r.PG == 0 && OUT == 1 && acf) {
        PlotName name("AUTORES.T2");
        PLOTACF(name, PlotTitle("ACF OF RESIDUALS"), d.RHO, s.M, 1, r.NRES);
    }
    if (acf) PART(r.NRES, s.M, d.RHO, OUT == 0 ? 2 : OUT);
    else note_partials_not_computed(OUT == 0 ? 2 : OUT);
    if (OUT == 1) runs_tests();

    for (int i = 1; i <= r.NRES; ++i) d.ZREV(i) = d.A(i) * d.A(i);
    if (s.M > kMaxAcfLags) {
        if (OUT != 2) write_listing("(/,'  ONLY ALLOWS 48 AUTOCORRELATIONS-',I4,' IS TOO MANY')", {s.M});
        s.M = kMaxAcfLags;
    }
    if (OUT != 2)
        write_listing("(/,/,/,' AUTOCORRELATIONS OF SQUARED RESIDUAL',/,' ------------------------------------')", {});
    const bool sqacf =
        AUTO(r.NRES, d.ZREV, s.M, d.RHO, s.IQM, m.NW, m.NPAR, m.IMEAN, s.NPERROW, 1, OUT == 0 ? 3 : OUT);
    hand_over_value(s.IQM - m.NPAR - m.IMEAN, 1001);
    hand_over_value(s.QLB, 1004);
    hand_over_value(s.QS, 1005);
    if (OUT == 2) nonlinearity_diagnosis(Q1, d1, S1);
    if (r.PG == 0 && OUT == 1 && sqacf) {
        PlotName name("AUTOSRES.T2");
        PLOTACF(name, PlotTitle("ACF OF SQD RESIDUALS"), d.RHO, s.M, 0, 0);
    }
    return Stage::forecasts;
}

}  // namespace nerfa
