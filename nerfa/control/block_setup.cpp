#include "nerfa/control/block_setup.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/record.hpp"
#include "common/value_limits.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/driver.hpp"
#include "nerfa/control/given_model.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/listing_head.hpp"
#include "nerfa/control/series_input.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/files/year_table.hpp"

namespace nerfa {

namespace {

// Centres one effect array over observations F .. F + Y MQ - 1 (Y complete
// years): in logs by its geometric mean, in levels by its mean, rows 1 .. N.
// Returns the mean taken out (in logs, the mean of the logarithms).
double centre(common::VecRef<double> e, int N, int F, int Y, int MQ, int LAM) {
    double m = 0.0;
    for (int i = F; i <= F + Y * MQ - 1; ++i) m += LAM == 0 ? std::log(e(i)) : e(i);
    m /= Y * MQ;
    for (int i = 1; i <= N; ++i) e(i) = LAM == 0 ? std::exp(std::log(e(i)) - m) : e(i) - m;
    return m;
}

// The per-series plot file of the series: the first 12 characters of the
// title and ".SER", cut at 12.
void write_series_file() {
    const std::string_view t = RUNKEYS.TITLE.trimmed();
    PlotName name(std::string(t.substr(0, std::min<std::size_t>(t.size(), 12))) + ".SER");
    if (SERIESINFO.ZEVRO <= 0)
        PLOTSERIES(name, PlotTitle("ORIGINAL SERIES"), DRIVER.Z, SERIESINFO.NZ, 1, 0.0);
    else
        PLOTSERIES(name, PlotTitle("ORIGINAL SERIES FROM ZEVRO"), ZEVROEFFECTS.UNCORR, SERIESINFO.NZ, 1, 0.0);
    common::units().write_line(unit::series_list, name.view());
}

// The three banner writes at the head of a listing.
void write_banner() {
    write_listing("(/,10X,A)", {"N E R F A"});
    write_listing("(10X,A)", {"COMPONENTS OF ECONOMIC TIME SERIES FROM THEIR ARIMA MODEL"});
    write_listing("(10X,A,/)", {"MODEL-BASED DECOMPOSITION: TREND-CYCLE, SEASONAL, TRANSITORY AND IRREGULAR"});
}

// A centring note of the listing head; true when it says HAVE BEEN.
bool centring_note(std::string_view component, bool centred) {
    write_listing("(/,4X,'DETERMINISTIC EFFECTS ASSIGNED ',A,/,4X,A,'CENTERED.')",
                  {component, centred ? "HAVE BEEN " : "HAVE NOT BEEN "});
    return centred;
}

void write_input_parameters() {
    const ModelSpec& m = MODELSPEC;
    const RunKeys& r = RUNKEYS;
    const DriverState& d = DRIVER;
    // A real key beyond its F8.3 field keeps eight places with fewer
    // decimals, or gets the places it needs; an integer beyond its field
    // shows asterisks.
    auto f = [](double v) { return common::fitting_fixed(v, 8, 3); };
    write_listing("(/,2X,'INPUT PARAMETERS',/,2X,'----------------')", {});
    write_listing(
        "(/,2X,'BD=',I2,2X,'BIAS=',I2,2X,'BP=',I2,2X,'BQ=',I2,2X,'CRMEAN='," + f(d.CRMEAN) + ",2X,'D=',I2,2X,'EPSIV='," +
            f(d.EPSIV) + ",/,2X,'EPSPHI='," + f(r.EPSPHI) + ",2X,'HS='," + f(d.HS) +
            ",2X,'IMEAN=',I2,2X,'INIT=',I2,2X,'IQM=',I3,2X,'LAM=',I2,2X,'M=',I2,/,2X,'MAXBIAS='," + f(r.MAXBIAS) +
            ",2X,'MAXIT=',I2,2X,'MQ=',I2,2X,'NOADMISS=',I2,2X,'P=',I2,2X,'Q=',I2,2X,'QMAX=',I2,/,2X,'RMOD='," +
            f(r.RMOD) + ",2X,'RSA=',I2,2X,'SEK='," + f(r.SEK) + ",2X,'SMTR=',I2,2X,'THTR='," + f(d.THTR) +
            ",2X,'TYPE=',I2,/,2X,'XL='," + f(DIFFSERIES.XL) + ")",
        {m.BD, r.BIAS, m.BP, m.BQ, d.CRMEAN, m.D, d.EPSIV, r.EPSPHI, d.HS, m.IMEAN, m.INIT, d.IQM, r.LAM,
         SERIESINFO.M, r.MAXBIAS, d.MAXIT, SERIESINFO.MQ, r.NOADMISS, m.P, m.Q, d.QMAX, r.RMOD, r.RSA, r.SEK,
         d.SMTR, d.THTR, m.TYPE, DIFFSERIES.XL});
}

// The head of the listing after PROUT1's records: method, observations,
// the series tables with the centring notes, the bias note and the keys.
void write_listing_head() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    const ZevroEffects& e = ZEVROEFFECTS;

    if (m.TYPE == 0) {
        if (r.OUT == 1) write_listing("(' METHOD: MAXIMUM LIKELIHOOD')", {});
    } else if (m.TYPE == 1) {
        if (r.OUT == 1) write_listing("(' METHOD: CONSTRAINED LEAST SQUARES')", {});
    } else {
        // Like every other key outside its values, TYPE gives up only its
        // series; the run goes on with the next one.
        write_listing("(2X,'TYPE SHOULD BE EITHER 0 OR 1 ')", {});
        give_up_series("TYPE SHOULD BE EITHER 0 OR 1");
    }
    if (r.OUT != 2 && d.NOSERIE != 1) write_listing("(/,' NO OF OBSERVATIONS =',I3,/,/)", {s.NZ});
    if (s.ZEVRO == 1 && d.INTERP == 1)
        write_listing("(2X,'MISSING OBSERVATIONS IN ORIGINAL SERIES',/,2X,'HAVE BEEN INTERPOLATED',/)", {});
    if (d.NOSERIE == 0 && s.ZEVRO == 1 && r.OUT != 2) {
        write_listing("(/,/,' ORIGINAL UNCORRECTED SERIES (from ZEVRO)')", {});
        TABLE(e.UNCORR, d.NDEC1);
        // A factor over a corrected value of 0 (or -0) does not exist; the
        // series is then taken in levels by the transformation, and the table
        // of factors gives way to a note.
        bool formed = true;
        for (int i = 1; i <= s.NZ; ++i) {
            d.ZREV(i) = r.LAM == 0 ? 100.0 * e.UNCORR(i) / d.Z(i) : e.UNCORR(i) - d.Z(i);
            formed = formed && std::isfinite(d.ZREV(i));
        }
        if (r.LAM == 0)
            write_listing("(/,' PREADJUSTMENT FACTORS',/,' Outliers and Other Deterministic Effects',/,/,"
                          "' (from ZEVRO)')", {});
        else
            write_listing("(/,' PREADJUSTMENT COMPONENT',/,' Outliers and Other Deterministic Effects',/,/,"
                          "' (from ZEVRO)')", {});
        if (formed)
            TABLE(d.ZREV, d.NDEC1);
        else
            write_listing("(/,A)", {" NOT FORMED: THE CORRECTED SERIES IS 0 IN A PERIOD"});
    }
    if (d.NOSERIE == 0 && r.OUT != 2) {
        if (s.ZEVRO == 0) write_listing("(/,/,' ORIGINAL SERIES')", {});
        if (s.ZEVRO == 1) write_listing("(/,/,' ORIGINAL SERIES (Corrected by ZEVRO)')", {});
        TABLE(d.Z, d.NDEC1);
        bool centred = false;
        if (e.REGFLAG[2] == 1) centred = centring_note("TO THE SEASONAL COMPONENT", true);
        if (e.REGFLAG[3] == 1 || s.NOUIR == 1)
            centred = centring_note("TO THE IRREGULAR COMPONENT", d.CENTERIR == 1) || centred;
        if (e.REGFLAG[5] == 1) centred = centring_note("TO THE TRANSITORY COMPONENT", d.CENTERIR == 1) || centred;
        if (centred)
            write_listing("(/,4X,'OVERALL MEAN OF CENTERED VARIABLES ','HAS BEEN ADDED TO THE',/,4X,'CORRECTED ',"
                          "'(LINEARIZED) SERIES.')", {});
    }
    if (r.BIAS == 0) {
        r.BIAS = 1;
        if (r.OUT != 2) write_listing("(/,/,2X,'BIAS SET EQUAL TO 1')", {});
    }
    if (r.OUT == 1) write_input_parameters();
}

// A model handed over by ZEVRO without seasonal differencing but with a
// seasonal MA: a seasonal MA coefficient (or, with a seasonal AR, the first
// seasonal AR coefficient) that points to a seasonal unit root gets the
// seasonal difference and is estimated; a weak seasonal MA is dropped.
void check_seasonal_ma() {
    ModelSpec& m = MODELSPEC;
    if (!(m.INIT == 2 && m.BQ == 1 && SERIESINFO.ZEVRO != 0 && m.BD == 0)) return;
    // The coefficients are in the internal form: the input form is their negative.
    if (m.BP == 0 && -m.BTH(1) > 0.0) {
        m.BD = 1;
        m.BQ = 1;
    } else if (m.BP == 0) {
        m.BQ = 0;
        DRIVER.WEAKSEAS = true;
    } else if (-m.BPHI(1) < 0.0) {
        m.BD = 1;
        m.BQ = 1;
    } else {
        return;
    }
    if (RUNKEYS.OUT != 2)
        write_listing("(2X,'MODEL CHANGED TO :',/,2X,'(',1X,I1,',',2X,I1,',',2X,I1,',',1X,')',4X,'(',1X,I1,',',"
                      "2X,I1,',',2X,I1,1X,')')",
                      {m.P, m.D, m.Q, m.BP, m.BD, m.BQ});
    m.INIT = 0;
    DRIVER.ZVCHECK = ZevroCheck::done;
}

// The run ends, as for an unreadable count, with the reason and the series:
// with MQ out of range the number of effect rows that follow the block is
// not known, and the next series cannot be found.
[[noreturn]] void refuse_series(const char* what) {
    write_console("(/,/,6X,A)", {what});
    write_console("(6X,'FOR THE SERIES : ',A,/,/)", {RUNKEYS.TITLE});
    stop_run("PROCESSING COMPLETED", 1);
}

// A key that no series can be treated with, in a file that can still be
// read: the effect rows of ZEVRO that follow the block are read past when
// they have not been read yet, the block is kept for the later series as the
// set-up keeps it with ITER 2, and the series is given up with its reason.
[[noreturn]] void give_up_at_setup(const char* what, bool effects_pending) {
    const SeriesInfo& s = SERIESINFO;
    if (effects_pending && s.ZEVRO > 0 && s.ZEVRO != 999) {
        int status = 0;
        skip_zevro_effects(s.NPAREG, s.NZ + std::max(2LL * s.MQ, 8LL), status);
        if (status != 0) block_read_error();
    }
    keep_block_for_later_series();
    give_up_series(what);
}

// The keys and the date that size the arrays of the series, before their
// first use: a period below 1, a start year outside 0 .. 9999, a negative
// order, a mean flag other than 0 and 1. Larger orders and periods are
// refused later with their own messages.
void check_sizing_keys() {
    const SeriesInfo& s = SERIESINFO;
    const ModelSpec& m = MODELSPEC;
    // The number of effect rows after the block depends on MQ; a series
    // without them is given up alone.
    if (s.MQ < 1 || s.MQ > kMaxObs) {
        if (s.ZEVRO > 0 && s.ZEVRO != 999) refuse_series("MQ OUT OF RANGE");
        give_up_at_setup("MQ OUT OF RANGE", false);
    }
    if (DRIVER.NOSERIE != 1 && (s.YEAR0 < 0 || s.YEAR0 > 9999))
        give_up_at_setup("THE STARTING YEAR IS NOT BETWEEN 0 AND 9999", true);
    if (m.P < 0 || m.D < 0 || m.Q < 0 || m.BP < 0 || m.BD < 0 || m.BQ < 0)
        give_up_at_setup("NEGATIVE ORDER IN THE MODEL", true);
    if (m.IMEAN != 0 && m.IMEAN != 1) give_up_at_setup("IMEAN SHOULD BE 0 OR 1", true);
}

// The fault that read_zevro_effects found in the values of the effect rows
// (empty when there is none); the series is given up for it once its listing
// is open.
std::string effect_fault;

// The fault of one value, named by what, or an empty text. The readers
// leave NaN where the list gave no value (a '/' that ends it early, an empty
// value between two commas); the magnitudes are ZEVRO's.
std::string value_fault(const std::string& what, double x) {
    if (std::isnan(x)) return what + " IS NOT GIVEN IN THE LIST OF VALUES";
    if (common::magnitude_allowed(x)) return {};
    return common::magnitude_refusal(what, x);
}

// The first faulty value of the effect rows 1 .. N (and of the regression
// columns when they were read), or an empty text.
std::string effect_rows_fault(int N) {
    const ZevroEffects& e = ZEVROEFFECTS;
    const common::VecRef<const double> cols[5] = {e.UNCORR.ref(), e.LSEFF.ref(), e.TOEFF.ref(), e.EASTEFF.ref(),
                                            e.TDEFF.ref()};
    // In logs the effects are factors, whose logarithms are taken, and the
    // uncorrected series (the first value of a row) is a series in logs: it
    // is positive or ZEVRO's missing-value code. Every regression column is
    // a factor of the product that rebuilds the series, whatever its flag
    // (ZEVRO writes 1 into a column without effects).
    const bool logs = RUNKEYS.LAM == 0;
    constexpr double kMissingCode = -99999.0;
    auto fault = [logs](const std::string& what, double x, bool factor) {
        std::string f = value_fault(what, x);
        if (!f.empty() || !logs || x > 0.0) return f;
        if (factor) return what + " = " + common::short_real(x) + " IS NOT A POSITIVE FACTOR OF A DECOMPOSITION IN LOGS";
        if (x != kMissingCode) return what + " = " + common::short_real(x) + " IS NOT A POSITIVE VALUE OF A SERIES IN LOGS";
        return f;
    };
    for (int i = 1; i <= N; ++i)
        for (int k = 0; k < 5; ++k) {
            std::string f = fault("EFFECT ROW " + std::to_string(i) + " VALUE " + std::to_string(k + 1), cols[k](i), k > 0);
            if (!f.empty()) return f;
        }
    if (SERIESINFO.NPAREG == 1)
        for (int i = 1; i <= N; ++i)
            for (int k = 1; k <= kNumRegCols; ++k) {
                std::string f = fault("REGRESSION EFFECT ROW " + std::to_string(i) + " VALUE " + std::to_string(k),
                                      e.REGEFF(i, k), true);
                if (!f.empty()) return f;
            }
    return {};
}

// Gives up the series with a listing record and the console line.
[[noreturn]] void give_up_with_record(const std::string& reason) {
    write_listing("(/,2X,A)", {reason});
    give_up_series(reason);
}

// Keys outside the values they can take: the series is given up before
// anything is computed from them. A key inside its values is taken whatever
// the width of its field in the INPUT PARAMETERS record (MQ, whose I2 sizes
// the tables, aside). Then the values of the series and of its effect rows.
void check_keys_and_values() {
    const ModelSpec& m = MODELSPEC;
    const RunKeys& r = RUNKEYS;
    const DriverState& d = DRIVER;
    auto range = [](const char* key, int value, int lo, int hi) {
        if (value < lo || value > hi)
            give_up_with_record(std::string(key) + " = " + std::to_string(value) + " OUTSIDE THE ALLOWED RANGE " +
                                std::to_string(lo) + " TO " + std::to_string(hi));
    };
    range("NOSERIE", d.NOSERIE, 0, 1);
    range("LAM", r.LAM, 0, 1);
    range("INIT", m.INIT, 0, 2);
    range("MQ", SERIESINFO.MQ, 1, 99);
    const struct {
        const char* key;
        double value;
    } reals[] = {{"CRMEAN", d.CRMEAN}, {"EPSIV", d.EPSIV}, {"EPSPHI", r.EPSPHI}, {"HS", d.HS},
                 {"MAXBIAS", r.MAXBIAS}, {"RMOD", r.RMOD}, {"SEK", r.SEK}, {"THTR", d.THTR},
                 {"XL", DIFFSERIES.XL}};
    // The search bounds of the parameters are -XL and XL: XL 0 leaves the
    // search no room (a negative XL is refused by the search's own check of
    // bounds in the wrong order).
    if (DIFFSERIES.XL == 0.0) give_up_with_record("XL = " + common::short_real(DIFFSERIES.XL) + " SHOULD BE ABOVE 0");
    // XL bounds the roots of the parameter transformation inside the unit
    // circle: beyond 1 the search reaches explosive and non-invertible
    // polynomials (XL 100: residuals, estimates and tables of NaN).
    if (DIFFSERIES.XL > 1.0) give_up_with_record("XL = " + common::short_real_beside(DIFFSERIES.XL, 1.0) + " SHOULD BE AT MOST 1");
    // The real keys enter sums and products of the series' magnitudes: they
    // keep to the magnitudes of the series values.
    for (const auto& k : reals)
        if (!common::magnitude_allowed(k.value)) give_up_with_record(common::magnitude_refusal(k.key, k.value));
    if (d.NOSERIE == 0 && !series_value_fault().empty()) give_up_with_record(series_value_fault());
    if (d.NOSERIE == 0)
        for (int i = 1; i <= SERIESINFO.NZ; ++i) {
            const std::string f = value_fault("OBSERVATION " + std::to_string(i), d.Z(i));
            if (!f.empty()) give_up_with_record(f);
        }
    if (!effect_fault.empty()) give_up_with_record(effect_fault);
}

}  // namespace

void read_zevro_effects() {
    SeriesInfo& s = SERIESINFO;
    ZevroEffects& e = ZEVROEFFECTS;
    DriverState& d = DRIVER;
    const int LAM = RUNKEYS.LAM;
    const int N = s.NZ + std::max(2 * s.MQ, 8);
    if (N > kMaxRows) block_read_error();
    int status = 0;
    TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, s.NPAREG, N, LAM, status);
    if (status != 0) block_read_error();
    // Nothing is centred from values that are not given or out of range.
    effect_fault = effect_row_fault().empty() ? effect_rows_fault(N) : effect_row_fault();
    if (!effect_fault.empty()) return;

    common::VecRef<double> centred[6];
    int n = 0;
    if (s.NEAST == 1) centred[n++] = e.EASTEFF.ref();
    if (s.NOUIR == 1 && d.CENTERIR == 1) centred[n++] = e.TOEFF.ref();
    if (s.NPATD == 1) centred[n++] = e.TDEFF.ref();
    if (e.REGFLAG[2] == 1) centred[n++] = e.REGEFF.col(3);
    if (d.CENTERIR == 1 && e.REGFLAG[3] == 1) centred[n++] = e.REGEFF.col(4);
    if (d.CENTERIR == 1 && e.REGFLAG[5] == 1) centred[n++] = e.REGEFF.col(6);
    if (n == 0) return;

    // The complete years of the rows, from the first observation that starts one.
    if (s.MQ < 1 || s.PER0 < 1 || s.PER0 > s.MQ) block_read_error();
    const int F = s.PER0 == 1 ? 1 : s.MQ - s.PER0 + 2;
    const int Y = (N - F + 1) / s.MQ;
    if (LAM == 0)
        for (int k = 0; k < n; ++k)
            for (int i = 1; i <= N; ++i)
                if (!(centred[k](i) > 0.0)) block_read_error();  // a factor has no logarithm
    double T = 0.0;
    for (int k = 0; k < n; ++k) T += centre(centred[k], N, F, Y, s.MQ, LAM);
    if (std::fabs(T) > 1e-8) {
        MODELSPEC.IMEAN = 1;
        for (int i = 1; i <= s.NZ; ++i) {
            double& z = d.Z(i);
            if (LAM != 0) z += T;
            else if (z > 0.0) z = std::exp(std::log(z) + T);
            else z *= std::exp(T);  // keeps the sign that the transformation stage tests
        }
    }
}

void block_setup(Name& ONEFILE) {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;

    check_sizing_keys();
    effect_fault.clear();
    d.ZVCHECK = ZevroCheck::none;
    s.NPERROW = std::max(s.MQ, 4);
    // OUT 2 switches the run to one listing for the rest of the run, as -OF
    // does: the flag is kept among the values that a series given up restores,
    // or the next series would close the one listing and open (and so replace)
    // a file of its own name, or write into a closed unit.
    if (r.ITER != 0 && r.OUT == 2) CMDLINE.ONELIST = d.SAVEDONELIST = 1;
    CMDLINE.MODELORIGIN = m.INIT == 2 ? 0 : -1;
    if (s.ZEVRO == 999 || s.ZEVRO == 0) {
        s.ZEVRO = 0;
        d.ZVFLAG = 0;
    } else {
        d.ZVFLAG = 1;
    }
    m.OUTKEY = r.OUT;
    if (s.MQ == 1) m.BD = m.BQ = 0;
    if (r.RSA > 0) r.NOADMISS = 1;
    if (s.ZEVRO > 0) read_zevro_effects();
    // After the effects, whose reader refuses a bad start period with a message of its own.
    if (d.NOSERIE != 1 && (s.PER0 < 1 || s.PER0 > s.MQ))
        give_up_at_setup("THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ", false);
    keep_block_for_later_series();
    if (r.OUT == 1) r.OUT = 0;
    else if (r.OUT == 0) r.OUT = 1;
    for (int i = 1; i <= std::min(m.P, kMaxCoef); ++i) m.PHI(i) = -m.PHI(i);
    for (int i = 1; i <= std::min(m.Q, kMaxCoef); ++i) m.TH(i) = -m.TH(i);
    for (int i = 1; i <= std::min(m.BP, kMaxCoef); ++i) m.BPHI(i) = -m.BPHI(i);
    for (int i = 1; i <= std::min(m.BQ, kMaxCoef); ++i) m.BTH(i) = -m.BTH(i);
    if (r.ITER != 0) r.PG = 1;

    const std::string_view graph = CMDLINE.GRAPHDIR.trimmed();
    if (r.ITER != 0 && CMDLINE.ONELIST == 0) {
        open_output_file(Name(std::string(graph) + "\\SERIES\\GRAPH.LST"), unit::series_list);
        open_output_file(Name(std::string(graph) + "\\FORECAST\\GRAPH.LST"), unit::forecast_list);
    }
    Title work;
    OPENFILE(r.ITER, r.TITLE, work, CMDLINE.ONELIST, r.OUT, d.BANNERDONE, CMDLINE.OUTDIR, ONEFILE, d.NOSERIE,
             CMDLINE.TABLEFLAG, d.BLOCKNO);

    if (r.NOADMISS != 0 && r.NOADMISS != 1) r.NOADMISS = 0;
    if (d.FH > 24) d.FH = 24;
    if (d.NOSERIE == 1) {
        m.INIT = 2;
        r.NOADMISS = 0;
        r.LAM = 1;
    }
    check_keys_and_values();
    // A model without series does not use the values of its count line and
    // does not check them; a value left out of the list ('/') is NaN, and the
    // series files (SERIE.T, <title>.SER) are then not written.
    bool values_sound = true;
    for (int i = 1; i <= s.NZ && d.NOSERIE == 1; ++i)
        values_sound = values_sound && common::magnitude_allowed(d.Z(i));  // false for NaN
    if (r.PG == 0 && values_sound) {
        PlotName name("SERIE.T");
        PLOTSERIES(name, PlotTitle("ORIGINAL SERIES"), d.Z, s.NZ, 1, 0.0);
    }
    if (r.ITER != 0 && CMDLINE.ONELIST == 0 && values_sound) write_series_file();
    // The evaluation budget, kept within an int for any MAXIT.
    d.NLIM = static_cast<int>(std::clamp(10LL * d.MAXIT, -2147483648LL, 2147483647LL));
    if (!d.BANNERDONE && r.OUT != 2) {
        write_banner();
        if (CMDLINE.ONELIST == 1) d.BANNERDONE = true;
    }
    if (r.ITER != 0 && CMDLINE.ONELIST == 1)
        open_output_file(Name(std::string(CMDLINE.OUTDIR.trimmed()) + "\\" + std::string(ONEFILE.trimmed()) + ".CMP"),
                         unit::cmpfile);

    if (r.OUT == 1) write_listing("(' FIRST PART:',/,' ARIMA ESTIMATION',/)", {});
    // The count of a run over more than 999 series widens its field.
    if (r.ITER != 0 && CMDLINE.SILENT == 0) {
        const std::size_t digits = std::max<std::size_t>(3, std::to_string(d.BLOCKNO).size());
        write_console("(4X,'ITERATION : ',I" + std::to_string(digits) + ")", {d.BLOCKNO});
    }
    if (r.OUT == 0) write_listing("(/,/,30X,'REDUCED OUTPUT',/,30X,'--------------')", {});
    PROUT1(s.MQ, r.LAM, m.TYPE, CMDLINE.ONELIST, s.NZ, r.TITLE, s.ZEVRO, d.INTERP, m.INIT, m.P, m.D, m.Q, m.BD, m.BP,
           m.BQ, r.OUT, s.PER0, s.YEAR0, d.ZVFLAG);
    write_listing_head();

    d.AMISTATE = 0;
    if (r.RSA == 1 || r.RSA == 2) {
        d.AMISTATE = 1;
        OPENDEVSCRATCH(unit::trial_scratch);
        OUTCTL.LISTUNIT = unit::trial_scratch;
    }
    check_seasonal_ma();
    check_given_model();
    if (r.RSA != 1 && r.RSA != 2 && s.ZEVRO != 0 && m.INIT == 2) {
        OPENDEVSCRATCH(unit::trial_scratch);
        OUTCTL.LISTUNIT = unit::trial_scratch;
        d.ZVCHECK = ZevroCheck::pending;
    }
}

}  // namespace nerfa
