/*
 * Runs one series as a state machine in which each stage names its successor, and holds the small
 * helpers that keep model counts, listing unit and input-form polynomials consistent between
 * stages.
 */
#include "nerfa/control/series_stages.hpp"

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/result_hook.hpp"

namespace nerfa {

void series_stages() {
    Stage stage = Stage::transformation;
    // No pass count limits the loop, so stages that send the series back must themselves ensure
    // that done is eventually returned.
    while (stage != Stage::done) {
        switch (stage) {
        case Stage::transformation: stage = transformation_stage(); break;
        case Stage::estimation: stage = estimation_stage(); break;
        case Stage::residuals: stage = residual_analysis(); break;
        case Stage::forecasts: stage = forecast_stage(); break;
        case Stage::signal_extraction: stage = signal_extraction_stage(); break;
        case Stage::done: break;
        }
    }
    // A series that ends during the seasonal trial or while the first part
    // of an approximated model is discarded leaves no diversion behind for
    // the next one.
    DriverState& d = DRIVER;
    if (d.SEASTRIAL != 0) {
        CLOSEDEVICE(unit::seasonal_scratch);
        d.SEASTRIAL = 0;
    }
    if (OUTCTL.LISTUNIT == unit::approx_scratch) CLOSEDEVICE(unit::approx_scratch);
}

void hand_over_value(double value, int code) {
    common::Vec<double, 1> v;
    v(1) = value;
    USRENTRY(v, 1, 1, code);
}

void set_model_counts() {
    ModelSpec& m = MODELSPEC;
    m.NARP = m.P + m.BP;
    m.NARMAP = m.NARP + m.Q;
    m.NPAR = m.P + m.Q + m.BP + m.BQ;
    // Degrees count lags, not parameters: P=1, BP=1, MQ=12 gives NARP 2 but ARDEG 13. Any later
    // change of the orders or MQ makes these values stale.
    SERIESINFO.ARDEG = m.P + m.BP * SERIESINFO.MQ;
    SERIESINFO.MADEG = m.Q + m.BQ * SERIESINFO.MQ;
}

void end_diversion(int channel, int back) {
    CLOSEDEVICE(channel);
    OUTCTL.LISTUNIT = back;
}

void input_form_factor(common::VecRef<const double> c, int n, common::VecRef<double> poly) {
    poly(1) = 1.0;
    // The sign flips: c = (0.4) gives (1, -0.4). poly needs n + 1 places.
    for (int i = 1; i <= n; ++i) poly(i + 1) = -c(i);
}

void input_form_seasonal(common::VecRef<const double> c, int n, int MQ, common::VecRef<double> poly) {
    // Cleared first because only multiples of MQ are set below: n=2, MQ=12 clears 25 places and
    // fills 1, 13 and 25.
    for (int k = 1; k <= n * MQ + 1; ++k) poly(k) = 0.0;
    poly(1) = 1.0;
    for (int j = 1; j <= n; ++j) poly(j * MQ + 1) = -c(j);
}

}  // namespace nerfa
