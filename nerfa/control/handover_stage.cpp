// The last stage of a pass over a series: the smoother trend-cycle option,
// the forecasts and backcasts, the resets of a seasonal AR part whose sign
// leaves no seasonal component (with the trial between two seasonal parts),
// the polynomials of the model, and the call of the signal extraction.
#include <utility>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/model_services.hpp"
#include "nerfa/control/series_stages.hpp"
#include "nerfa/extraction/sigex.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/files/year_table.hpp"
#include "nerfa/model/forecasts.hpp"
#include "nerfa/model/objective.hpp"
#include "nerfa/model/smoothing.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

void seasonal_box() {
    write_listing("(/,2X,'***********************************************',/,2X,'WHEN BPHI > 0, THE SEASONAL "
                  "COMPONENT CANNOT BE',/,2X,'PROPERLY DEFINED.',/,2X,'MODEL IS MODIFIED ACCORDINGLY.',/,2X,"
                  "'***********************************************')",
                  {});
}

void reset_note(const char* what) {
    write_listing("(/,2X,'THE FOLLOWING PARAMETER IS RESET: ',/,2X,A)", {what});
}

// The model's full MA polynomial (internal sign, MAF of MODELSPEC) rebuilt as
// the product of the regular factor poly(1 .. Q + 1), in input form, and the
// seasonal MA factor.
void rebuild_full_ma(common::VecRef<const double> poly) {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    common::Vec<double, kMaxFullPoly + 1> seas;
    common::Vec<double, kMaxFullPoly + kMaxCoef + 1> prod;
    input_form_seasonal(m.BTH, m.BQ, s.MQ, seas);
    int nc = 0;
    CONV(poly, m.Q + 1, seas, m.BQ * s.MQ + 1, prod, nc);
    s.MADEG = nc - 1;
    for (int k = 1; k <= kMaxFullPoly; ++k) m.MAF(k) = k <= s.MADEG ? -prod(k + 1) : 0.0;
}

// The smoother trend-cycle option. The regular MA factor that SMOOTHING
// changes replaces the model's own, so the full MA polynomial is rebuilt from
// it (multiplying it in once more would apply the change twice, and the
// forecasts and the decomposition would use different models).
void smoother_option() {
    ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    if (RUNKEYS.NOADMISS == 2) {
        write_listing("(/,/,8X,'WHEN THE MODEL IS APPROXIMATED,',/,8X,'SMOOTHING OF THE TREND-CYCLE IS NOT',/,8X,"
                      "'ALLOWED. SMTR SET TO ZERO.')",
                      {});
        d.SMTR = 0;
    } else if (m.P == 0 && m.D == 1 && m.Q == 1 && m.BP == 0 && m.BD == 1 && m.BQ == 1) {
        input_form_factor(m.TH, m.Q, d.MAR);
        SMOOTHING(m.Q, m.D, d.SMTR, d.THTR, d.MAR, m.TH);
        rebuild_full_ma(d.MAR);
    } else if (SERIESINFO.MQ == 1) {
        m.P = 0;
        m.D = 1;
        m.Q = 1;
        m.BP = m.BD = m.BQ = 0;
        m.TH(1) = -d.THTR;
        d.MAR(1) = 1.0;
        d.MAR(2) = d.THTR;
        set_model_counts();
        for (int k = 1; k <= kMaxFullPoly; ++k) m.ARF(k) = 0.0;
        rebuild_full_ma(d.MAR);
        write_listing("(/,/,/,2X,'THE TREND-CYCLE HAS BEEN MODIFIED TO BECOME',' SMOOTHER;',/,2X,'THE IRREGULAR "
                      "COMPONENT',' IS LIKELY TO PRESENT (LOW ORDER)',/,2X,'AUTOCORRELATION, AND A LARGER VARIANCE',"
                      "/,/)",
                      {});
    } else {
        write_listing("(/,/,8X,'SMTR = 1 REQUIRES DEFAULT MODEL;',/,8X,'SMTR SET TO ZERO.')", {});
        d.SMTR = 0;
    }
}

void forecast(common::VecRef<double> series, double& constant, int mode_word) {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    FCAST(m.ARF, m.MAF, d.PHID, d.NPHID, series, SERIESINFO.NZ, d.DIFMEAN, d.A, r.NRES, r.L, d.LH, d.VARA, r.LAM,
          m.D, m.BD, m.IMEAN, constant, d.FH, r.OUT, mode_word, d.FC, r.NOADMISS);
}

// Every reset of the seasonal part ends here: the model is estimated again
// from the transformation stage.
Stage restart_reset() {
    RUNKEYS.L = -1;
    MODELSPEC.INIT = 0;
    return Stage::transformation;
}

// A seasonal AR coefficient of positive sign (input form) leaves no seasonal
// component: the seasonal part is specified again.
Stage seasonal_reset(double f) {
    ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    if (RUNKEYS.NOADMISS == 0) {
        refuse_positive_bphi_model();
        return Stage::done;
    }
    if (m.BD == 1 && m.BQ == 1) {
        m.BP = 0;
        m.IMEAN = 1;
        reset_note("BP=0");
        seasonal_box();
    } else if (m.BD == 1 && m.BQ == 0) {
        m.BP = 0;
        m.BQ = 1;
        m.IMEAN = 1;
        reset_note("BP=0, BQ=1");
        seasonal_box();
    } else if (m.BD == 0 && m.BQ == 1) {
        const double b = -m.BTH(1);
        if (f < b + 0.1) {
            m.BD = 1;
            m.BQ = 1;
            m.IMEAN = 0;
            reset_note("BD=1");
            seasonal_box();
        } else {
            // The trial: (P, D, Q)(0, 0, 0) first, then (P, D, Q)(0, 1, 1),
            // both fitted with the listing diverted to channel 44.
            d.TRIAL = {m.P, m.Q, m.D, m.BD, m.BP, m.BQ, 0.0};
            d.SEASTRIAL = 1;
            m.BP = 0;
            m.BQ = 0;
            OPENDEVSCRATCH(unit::seasonal_scratch);
            d.KEPTUNIT44 = OUTCTL.LISTUNIT;
            OUTCTL.LISTUNIT = unit::seasonal_scratch;
            reset_note("BP=0, BQ=0");
            seasonal_box();
        }
    } else if (m.BD == 0 && m.BQ == 0) {
        m.BP = 0;
        m.IMEAN = 1;
        reset_note("BP=0");
        seasonal_box();
    } else {
        seasonal_box();
        m.BP = 0;
        m.BD = 1;
        m.BQ = 1;
        write_listing("(/,2X,'THE FOLLOWING PARAMETERS ARE RESET: ',/,2X,'BP = 0,   BD = 1,   BQ = 1')", {});
    }
    return restart_reset();
}

// The series reversed in time for the backcasts: the backward residuals of
// the reversed working series, their table, and the backcasts. The working
// series is turned back afterwards, so that a restart from estimation fits
// the forward series.
void backcasts() {
    const ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    common::VecRef<double> w = DIFFSERIES.W;
    d.LH = -2;
    const double sign = (m.D + m.BD) % 2 == 0 ? 1.0 : -1.0;
    auto reverse_w = [&] {
        for (int i = 1, j = m.NW; i < j; ++i, --j) std::swap(w(i), w(j));
        for (int i = 1; i <= m.NW; ++i) w(i) *= sign;
    };
    reverse_w();
    d.FMEANB = sign * d.FMEAN;
    for (int i = 1; i <= s.NZ; ++i) d.ZREV(s.NZ + 1 - i) = d.ZT(i);
    s.EVALMODE = 1;
    CALCFX(m.NPAR, d.X, d.SSQ, r.NRES, d.A);
    reverse_w();
    for (int i = 1; i <= r.NRES; ++i) d.A(i) /= MODELSPEC.FACT;
    if (d.SMTR != 1 && r.OUT == 1) {
        static common::Vec<double, kMaxResidualRows> in_time;
        for (int i = 1; i <= r.NRES; ++i) in_time(i) = d.A(r.NRES + 1 - i);
        write_listing("(/,' BACKWARD RESIDUALS')", {});
        const int keptNZ = s.NZ;
        s.NZ = r.NRES;
        TABLE(in_time, d.NDEC1);
        s.NZ = keptNZ;
    }
    forecast(d.ZREV, d.FMEANB, -300);
}

}  // namespace

void refuse_positive_bphi_model() {
    write_listing("(2X,'**** BPHI IS POSITIVE, NO DECOMPOSITION',' IS PERFORMED ****')", {});
    report_series_given_up("BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED");
}

Stage seasonal_trial_step() {
    ModelSpec& m = MODELSPEC;
    DriverState& d = DRIVER;
    const DriverState::TrialModel& k = d.TRIAL;
    const double v = RUNKEYS.RSE * RUNKEYS.RSE;
    auto set_orders = [&](int BD, int BQ) {
        m.P = k.P;
        m.Q = k.Q;
        m.D = k.D;
        m.BP = 0;
        m.BD = BD;
        m.BQ = BQ;
    };
    if (d.SEASTRIAL == 1) {
        d.TRIAL.VAR = v;
        set_orders(1, 1);
        d.SEASTRIAL = 2;
        return Stage::transformation;
    }
    const bool without = v > k.VAR;
    if (without) set_orders(0, 0);
    else set_orders(1, 1);
    d.SEASTRIAL = 0;
    end_diversion(unit::seasonal_scratch, d.KEPTUNIT44);
    seasonal_box();
    reset_note(without ? "BP=0, BQ=0" : "BP=0, BD=1");
    return restart_reset();
}

Stage forecast_stage() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;

    if (m.P + m.D + m.BP + m.BD == 0) {
        // A decomposition asked for (L -1 or -2) is refused with the reason.
        if (r.L < 0) refuse_noise_model();
        return Stage::done;
    }
    d.LKEEP = r.L;
    d.LH = r.L;
    if (d.LH != 0) {
        if (d.SMTR == 1 && m.Q <= 1) smoother_option();
        forecast(d.ZT, d.FMEAN, r.BIAS);
    }
    if (d.LKEEP >= 0) return Stage::done;

    // A seasonal AR of order 2 is not decomposed, whichever negative L asked
    // for the decomposition: the series is given up with its reason (with
    // L = -2 it ended without a word before).
    if (m.BP == 2) {
        write_listing("(/,' BP=',I2,',TOO LARGE NO DECOMPOSITION IS PERFORMED')", {m.BP});
        report_series_given_up("BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED");
        return Stage::done;
    }
    // L = -2 keeps a seasonal AR of positive sign as estimated.
    if (m.BP == 1) {
        const double f = -m.BPHI(1);
        if (f >= 0.0 && d.LKEEP == -1) return seasonal_reset(f);
    }
    // The component estimation runs its backward filters over the reversed
    // series and its backcasts whatever L is: without them (as L = -2 once
    // left them) the backward half of every estimator read zeros, and the
    // trend-cycle came out about half the series.
    backcasts();
    return Stage::signal_extraction;
}

Stage signal_extraction_stage() {
    ModelSpec& m = MODELSPEC;
    SeriesInfo& s = SERIESINFO;
    RunKeys& r = RUNKEYS;
    DriverState& d = DRIVER;
    input_form_factor(m.PHI, m.P, d.ARR);
    input_form_factor(m.TH, m.Q, d.MAR);
    input_form_seasonal(m.BPHI, m.BP, s.MQ, d.SAR);
    input_form_seasonal(m.BTH, m.BQ, s.MQ, d.SMA);
    if (r.NOADMISS == 2) {
        CLOSEDEVICE(unit::approx_scratch);
        if (OUTCTL.LISTUNIT == unit::approx_scratch) OUTCTL.LISTUNIT = d.KEPTUNIT18;
    }
    const int res = model_services().sigex(d.ZT, d.ZREV, d.Z, d.A, d.FC, r.LAM, m.P, m.D, m.Q, m.BP, m.BD, m.BQ, s.MQ,
                                           d.ARR, d.SAR, d.MAR, d.SMA, d.FMEAN, d.FMEANB, d.HS, d.IMROOT, d.REROOT,
                                           d.MODROOT, d.ARGROOT, d.FH, d.NOSERIE, m.INIT, m.IMEAN, m.TH, m.BTH,
                                           d.SMTR, d.APPROXSTATE);
    if (res == 1) return Stage::transformation;
    if (res == 2) return Stage::estimation;
    return Stage::done;
}

}  // namespace nerfa
