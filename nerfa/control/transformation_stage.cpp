// The transformation stage: model checks, the transformation of the series,
// its differencing and centring into the working series w, the
// autocorrelations of w, the model record and the starting values.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/record.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/files/year_table.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/model/starting_values.hpp"
#include "nerfa/numeric/error_exit.hpp"

namespace nerfa {

namespace {

constexpr double kEqualTol = 1e-13;

// True when the first n coefficients of two blocks agree to within 1e-13.
bool same_values(const Coef3& a, const Coef3& b, int n) {
    for (int i = 1; i <= n; ++i)
        if (std::fabs(a(i) - b(i)) > kEqualTol) return false;
    return true;
}

void plot_series(const char* file, std::string_view title, common::VecRef<const double> x, int n) {
    PlotName name(file);
    PLOTSERIES(name, PlotTitle(title), x, n, 1, 0.0);
}

// The end of a series by a check of the model or of its length: the console
// names the series and the check, as for every series that is given up.
bool refuse(std::string_view reason) {
    report_series_given_up(reason);
    return false;
}

// The same with the record of the listing that says why. A model taken from
// ZEVRO with its parameters is tried with the listing diverted to a scratch
// unit that vanishes; the trial ends with the series, so the diversion ends
// first and the record reaches the listing.
bool refuse_listed(std::string_view fmt, std::initializer_list<common::FmtArg> items, std::string_view reason,
                   bool listed = true) {
    if (OUTCTL.LISTUNIT == unit::trial_scratch) end_diversion(unit::trial_scratch, unit::listing);
    if (listed) write_listing(fmt, items);
    return refuse(reason);
}

// The orders and the sizes that the arrays of the model hold. Returns false
// when the series ends.
bool orders_within_limits() {
    const ModelSpec& m = MODELSPEC;
    const int OUT = RUNKEYS.OUT;
    if (m.P > 3) return refuse_listed("(/,2X,' P GREATER THAN ',I2)", {3}, "P GREATER THAN  3");
    if (m.Q > 3) return refuse_listed("(/,2X,' Q GREATER THAN ',I2)", {3}, "Q GREATER THAN  3");
    if (m.INIT != 0 && m.Q != 0 && m.P == m.Q && same_values(m.TH, m.PHI, m.Q))
        return refuse_listed("(/,'  THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ;',' THE MODEL IS DEGENERATE')", {},
                             "THE INITIAL VALUES OF THETA AND PHI ARE EQUAL ; THE MODEL IS DEGENERATE", OUT != 2);
    if (m.BP > 2) return refuse_listed("(/,2X,' BP GREATER THAN ',I1)", {2}, "BP GREATER THAN 2");
    if (m.BQ > 2) return refuse_listed("(/,2X,' BQ GREATER THAN ',I1)", {2}, "BQ GREATER THAN 2");
    if (m.INIT != 0 && m.BQ != 0 && m.BP == m.BQ && same_values(m.BTH, m.BPHI, m.BQ))
        return refuse_listed("(/,'  THE INITIAL VALUES OF BTHETA AND BPHI ARE EQUAL ;',' THE MODEL IS DEGENERATE')",
                             {}, "THE INITIAL VALUES OF BTHETA AND BPHI ARE EQUAL ; THE MODEL IS DEGENERATE");
    // A period above 12 is let through with a warning, but the full
    // polynomials hold 27 lags, the forecast recursion an AR side with its
    // differences of 53, and the autocorrelations that the starting values
    // read reach lag Q + 2 MQ + 2 of at most 49.
    // The sums are taken in 64 bits, so that no order read as a large
    // integer overflows before it is refused.
    const int MQ = SERIESINFO.MQ;
    const long long ardeg = m.P + static_cast<long long>(m.BP) * MQ;
    if (ardeg > kMaxFullPoly || m.Q + static_cast<long long>(m.BQ) * MQ > kMaxFullPoly ||
        ardeg + m.D + static_cast<long long>(m.BD) * MQ > 53 || MQ > 22) {
        return refuse_listed("(/,2X,' MODEL TOO LARGE FOR MQ=',I3,/,2X,' AR AND MA DEGREES UP TO ',I2,"
                             "', AR WITH DIFFERENCES UP TO ',I2,', MQ UP TO ',I2)",
                             {MQ, kMaxFullPoly, 53, 22},
                             common::format_records("(A,I3)", {"MODEL TOO LARGE FOR MQ=", MQ})[0]);
    }
    return true;
}

// The Ljung-Box lags, the number of autocorrelations and the length tests.
// Returns false when the series is too short.
bool lags_and_lengths() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    DriverState& d = DRIVER;
    const int MQ = s.MQ;
    if (d.IQM == 999) {
        if (MQ > 12) {
            write_listing("(/,/,8X,A,/,/)", {"FREQUENCY OF OBSERVATIONS NOT APPROPIATE FOR NERFA"});
            d.IQM = 24;
        } else if (MQ == 12 || MQ == 6) {
            d.IQM = 24;
        } else if (MQ == 4) {
            d.IQM = 16;
        } else if (MQ == 3) {
            d.IQM = 12;
        } else if (MQ == 1 || MQ == 2) {
            d.IQM = 8;
        }
    }
    const int n = s.NZ - m.D - m.BD * MQ;
    const int Mkey = s.M;
    if (s.M >= n) {
        s.M = n;
        if (d.IQM >= s.M) d.IQM = s.M - 2;
        if (d.IQM < m.P + m.BP + m.Q + m.BQ + m.IMEAN) d.IQM = s.M;
    }
    // Besides the tests of the statistics, the fit needs residual degrees of
    // freedom: NW - ARDEG - NPAR - IMEAN must be positive.
    const int resdf = n - (m.P + m.BP * MQ) - (m.P + m.Q + m.BP + m.BQ) - m.IMEAN;
    if (d.IQM <= 0 || s.M < MQ || s.NZ - (m.P + m.D + (m.BP + m.BD) * MQ) <= 0 || resdf <= 0) {
        write_listing("(4X,'NOT ENOUGHT OBSERVATIONS')", {});
        write_console("(4X,A)", {"WARNING : POSSIBLE ERROR IN SERIES LENGTH"});
        write_console("(14X,A,/,14X,A)", {"PLEASE CHECK SERIES LENGTH", "FOR THE SERIES :"});
        write_console("(14X,A)", {RUNKEYS.TITLE});
        // A key M below the period, not the length, leaves fewer
        // autocorrelations than a year of lags: the console line of the series
        // names both keys.
        if (Mkey < MQ && Mkey < n) {
            const std::string why = "M=" + std::to_string(Mkey) + " IS SMALLER THAN MQ=" + std::to_string(MQ) +
                                    ": TOO FEW AUTOCORRELATIONS";
            write_listing("(4X,A)", {why});
            return refuse("NOT ENOUGHT OBSERVATIONS: " + why);
        }
        return refuse("NOT ENOUGHT OBSERVATIONS");
    }
    d.IQM = std::min(d.IQM, s.M);
    s.IQM = d.IQM;
    return true;
}

// Logarithms or levels of Z into ZT, with the record that says which.
void transform() {
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    const int NZ = SERIESINFO.NZ;
    if (r.LAM == 0)
        for (int i = 1; i <= NZ; ++i)
            if (d.Z(i) <= 0.0) {
                r.LAM = 1;
                write_listing("(/,4X,'LAM CHANGED TO 1 SERIES HAS NEGATIVE VALUES',/)", {});
                break;
            }
    if (r.LAM == 0) {
        for (int i = 1; i <= NZ; ++i) d.ZT(i) = std::log(d.Z(i));
        if (r.OUT != 2) write_listing("(/,' TRANSFORMATION: Z -> LOG Z')", {});
    } else {
        for (int i = 1; i <= NZ; ++i) d.ZT(i) = d.Z(i);
        if (r.OUT != 2) write_listing("(/,' TRANSFORMATION: Z -> Z')", {});
    }
}

// The period-to-period growth of the transformed series in a plot file.
void growth_file() {
    DriverState& d = DRIVER;
    const common::VecRef<double> w = DIFFSERIES.W;
    const int NZ = SERIESINFO.NZ;
    if (RUNKEYS.LAM == 0) {
        for (int i = 2; i <= NZ; ++i) d.ZREV(i - 1) = 100.0 * (w(i) - w(i - 1));
        const int MQ = SERIESINFO.MQ;
        const char* title = MQ == 12  ? "SERIES MONTHLY RATE of GROWTH ( % )"
                            : MQ == 4 ? "SERIES QUARTERLY RATE of GROWTH ( % )"
                                      : "SERIES RATE of GROWTH in PERIOD ( % )";
        plot_series("RSERIE.T", title, d.ZREV, NZ - 1);
    } else if (RUNKEYS.LAM == 1) {
        for (int i = 2; i <= NZ; ++i) d.ZREV(i - 1) = d.ZT(i) - d.ZT(i - 1);
        plot_series("GSERIE.T", "PERIOD-TO-PERIOD SERIES GROWTH", d.ZREV, NZ - 1);
    }
}

// w: the transformed series differenced BD times by 1 - B^MQ and D times by
// 1 - B, then centred (IMEAN 1); DIFMEAN, VARZ and VARW, with their records.
void difference_and_centre() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    common::VecRef<double> w = DIFFSERIES.W;
    const int MQ = s.MQ, OUT = r.OUT;

    int NW = s.NZ;
    if (OUT != 2)
        write_listing("(/,' NONSEASONAL DIFFERENCING     D=',I2,/,'    SEASONAL DIFFERENCING    BD=',I2)",
                      {m.D, m.BD});
    double sum = 0.0;
    for (int i = 1; i <= s.NZ; ++i) sum += d.ZT(i);
    d.TMEAN = sum / s.NZ;
    double varz = 0.0;
    for (int i = 1; i <= s.NZ; ++i) {
        w(i) = d.ZT(i);
        varz += (d.ZT(i) - d.TMEAN) * (d.ZT(i) - d.TMEAN);
    }
    r.VARZ = varz / s.NZ;
    if (d.NOSERIE == 0 && r.PG == 0 && OUT != 2) growth_file();

    for (int k = 0; k < m.BD; ++k) {
        NW -= MQ;
        for (int j = 1; j <= NW; ++j) w(j) = w(j + MQ) - w(j);
    }
    for (int k = 0; k < m.D; ++k) {
        NW -= 1;
        for (int j = 1; j <= NW; ++j) w(j) = w(j + 1) - w(j);
    }
    m.NW = NW;

    // The tables of w are dated from its first value.
    const int keptNZ = s.NZ, keptYEAR0 = s.YEAR0, keptPER0 = s.PER0;
    if ((m.D != 0 || m.IMEAN != 0) && m.D + m.BD != 0) {
        s.NZ = NW;
        s.PER0 += m.BD * MQ + m.D;
        while (s.NPERROW != 0 && s.PER0 > s.NPERROW) {
            s.PER0 -= s.NPERROW;
            ++s.YEAR0;
        }
        if (OUT == 1) {
            write_listing("(/,/,' DIFFERENCED SERIES')", {});
            TABLE(w, d.NDEC1);
        }
    }
    const int n = d.CRMEAN != 0 && NW % MQ != 0 ? NW - NW % MQ : NW;
    sum = 0.0;
    for (int j = 1; j <= n; ++j) sum += w(j);
    d.DIFMEAN = sum / n;

    bool restore = false;
    if (m.IMEAN != 0) {
        for (int j = 1; j <= NW; ++j) w(j) -= d.DIFMEAN;
        if (OUT == 1) write_listing("(/,' SERIES HAS BEEN MEAN CORRECTED')", {});
        if (m.D + m.BD != 0) {
            if (OUT == 1) {
                write_listing("(/,' DIFFERENCED AND CENTERED SERIES')", {});
                TABLE(w, d.NDEC1);
            }
            restore = true;
        }
    } else if (m.D != 0) {
        restore = true;
    }
    if (restore) {
        s.NZ = keptNZ;
        s.YEAR0 = keptYEAR0;
        s.PER0 = keptPER0;
        if (r.PG == 0 && OUT == 1) plot_series("DIFFER.T", "DIFFERENCED SERIES", w, NW);
    }

    double sq = 0.0;
    for (int j = 1; j <= NW; ++j) sq += w(j) * w(j);
    d.VARW = sq / NW;
    if (OUT == 1) write_listing("(/,1X,'MEAN OF DIFFERENCED SERIES ',D12.4)", {d.DIFMEAN});
    if (OUTCTL.LISTUNIT == unit::listing) hand_over_value(d.DIFMEAN, 1060);
    if (m.IMEAN == 0) {
        d.DIFMEAN = 0.0;
        if (OUT == 1) write_listing("(/,' MEAN SET EQUAL TO ZERO')", {});
    }
    if (OUT == 1) write_listing("(/,/,'  VARIANCE OF Z SERIES = ',D14.4)", {r.VARZ});
    if (m.D + m.BD != 0 && OUT == 1) write_listing("(/,1X,'VARIANCE OF DIFFERENCED SERIES = ',D14.4)", {d.VARW});
    // A constant differenced series (a constant series, or one that its
    // differences make constant) has no autocorrelations and no model to
    // estimate: every statistic after this point would divide by 0.
    if (d.VARW == 0.0) {
        write_fatal_line("");
        write_fatal_line(" THE DIFFERENCED SERIES HAS ZERO VARIANCE: NO MODEL CAN BE ESTIMATED");
        ERRSTOP("THE DIFFERENCED SERIES HAS ZERO VARIANCE");
    }
}

// Autocorrelations and partial autocorrelations of w.
void autocorrelations_of_w() {
    SeriesInfo& s = SERIESINFO;
    const int OUT = RUNKEYS.OUT;
    DriverState& d = DRIVER;
    if (s.M > kMaxAcfLags) {
        if (OUT != 2) write_listing("(/,'  ONLY ALLOWS 48 AUTOCORRELATIONS-',I4,' IS TOO MANY')", {s.M});
        s.M = kMaxAcfLags;
    }
    if (OUT != 0 && OUT != 2)
        write_listing("(/,/,/,' AUTOCORRELATIONS OF STATIONARY SERIES',/,' -------------------------------------')",
                      {});
    const ModelSpec& m = MODELSPEC;
    const bool acf = AUTO(m.NW, DIFFSERIES.W, s.M, d.RHO, 0, m.NW, m.NPAR, m.IMEAN, s.NPERROW, 0, OUT);
    if (RUNKEYS.PG == 0 && OUT == 1 && acf) {
        PlotName name("DAUTO.T2");
        PLOTACF(name, PlotTitle("ACF OF DIFFERENCED SERIES"), d.RHO, s.M, 0, 0);
    }
    if (acf) PART(m.NW, s.M, d.RHO, OUT == 0 ? 2 : OUT);
    else note_partials_not_computed(OUT == 0 ? 2 : OUT);
}

const char* estimation_text() {
    const ModelSpec& m = MODELSPEC;
    if (m.INIT == 2) {
        if (SERIESINFO.ZEVRO == 1) return "MAX. LIKE. FROM ZEVRO";
        if (SERIESINFO.ZEVRO == -1) return "FROM ZEVRO";
        if (SERIESINFO.ZEVRO == 0) return "PARAMETERS FIXED";
    }
    return m.TYPE == 0 ? "MAXIMUM LIKELIHOOD" : "CONSTRAINED LEAST SQUARES";
}

void model_record() {
    const ModelSpec& m = MODELSPEC;
    const int OUT = RUNKEYS.OUT;
    if (OUT != 2) {
        if (DRIVER.NOSERIE == 0)
            write_listing("(/,/,/,/,/,' MODEL FITTED',/,/,'      NONSEASONAL     P=',I2,'     D=',I2,'     Q=',I2)",
                          {m.P, m.D, m.Q});
        else
            write_listing("(/,/,/,/,/,' MODEL',/,/,'      NONSEASONAL     P=',I2,'     D=',I2,'     Q=',I2)",
                          {m.P, m.D, m.Q});
        if (m.BP + m.BD + m.BQ != 0)
            write_listing("('         SEASONAL    BP=',I2,'    BD=',I2,'    BQ=',I2)", {m.BP, m.BD, m.BQ});
        write_listing("('      PERIODICITY    MQ=',I3)", {SERIESINFO.MQ});
    }
    if (DRIVER.MODEL == 1)
        write_listing("(/,/,8X,'ARIMA MODEL FROM ZEVRO HAS BEEN',/,5X,'MODIFIED TO SATISFY NERFA CONSTRAINTS',/)", {});
}

}  // namespace

Stage transformation_stage() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;

    if (OUTCTL.LISTUNIT == unit::trial_scratch && r.NOADMISS == 2) end_diversion(unit::trial_scratch, unit::listing);
    if (d.WEAKSEAS) {
        write_listing("(/,/,2X,'SEASONALITY, IF PRESENT, IS TOO WEAK',/,2X,'TO BE RELIABLY CAPTURED.',/,2X,"
                      "'SEASONAL COMPONENT MADE ZERO')",
                      {});
        d.WEAKSEAS = false;
    }
    // An annual series has no seasonal difference and no seasonal MA, as the
    // block set-up made it; the model choice and the approximation may bring
    // them back, and the starting values would then read lag MQ - 1 = 0.
    if (s.MQ == 1) m.BD = m.BQ = 0;
    if (!orders_within_limits()) return Stage::done;
    for (int i = 1; i <= kMaxSearch; ++i) {
        d.XLOW(i) = -DIFFSERIES.XL;
        d.XUPP(i) = DIFFSERIES.XL;
    }
    // The estimation stage reads the counts also for a model without series.
    set_model_counts();

    if (d.NOSERIE != 1) {
        if (s.MQ > 12) write_console("(/,/,8X,A,/,/)", {"FREQUENCY OF OBSERVATIONS NOT APPROPIATE FOR NERFA"});
        if (!lags_and_lengths()) return Stage::done;
        transform();
        set_model_counts();
        if (r.LAM != 1 && r.OUT != 2 && d.NOSERIE == 0) {
            if (r.OUT == 1) write_listing("(/,' TRANSFORMED SERIES')", {});
            if (r.PG == 0 && r.OUT == 1) plot_series("TSERIE.T", "TRANSFORMED SERIES (LOGS)", d.ZT, s.NZ);
            if (r.OUT == 1) TABLE(d.ZT, d.NDEC1);
        }
        difference_and_centre();
        autocorrelations_of_w();
        if (r.OUT == 0) write_listing("(/,2X,A,2X,A)", {"TYPE OF ESTIMATION :", Name(estimation_text())});
    }
    model_record();
    m.FACT = 1.0;
    r.PARFIXED = 0;
    if (m.INIT <= 0) STAVAL(m.P, m.Q, m.BP, m.BQ, m.PHI, m.TH, m.BPHI, m.BTH, d.RHO, s.MQ, 2 * s.MQ);
    return Stage::estimation;
}

}  // namespace nerfa
