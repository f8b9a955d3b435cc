#include "zevro/control/handover_file.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/plot_files.hpp"
#include "zevro/control/series_results.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/forecasts.hpp"
#include "zevro/engine/handover_roots.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/plot_data_files.hpp"
#include "zevro/files/result_hook.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

constexpr int kEffectRows = 775;   // capacity of the effect columns
constexpr int kComponents = 6;     // component codes 0 ... 5
constexpr int kStoredForecasts = 64;
constexpr int kNerfaMaxBlock = 3;  // coefficients NERFA takes in one polynomial

// The columns of the effect rows and the hook arrays, set afresh for each
// series: series column, LS/IO and AO/TC outlier effects, Easter and trading-
// day effects, the total outlier effect, the user-variable effects by
// component (column k + 1 for code k) and the series with its forecasts.
struct EffectColumns {
    common::Vec<double, kEffectRows> series, lsio, aotc, easter, td, outliers, hook;
    common::Mat<double, kEffectRows, kComponents> reg;
    common::Vec<int, kComponents> flags;  // component flags, element k + 1 for code k
    common::Vec<double, kEffectRows> work;  // exponentials for the hook
};
EffectColumns W;

void listing(std::string_view line) { common::units().write_line(unit::listing, line); }
// The records of the series' hand-over, written to the file only once they
// are complete: a series refused part-way leaves no partial record that
// NERFA would misread as the start of the next one.
std::vector<std::string> pending_records;
void handover(std::string_view line) { pending_records.emplace_back(line); }
void write_pending_records() {
    for (const std::string& r : pending_records) common::units().write_line(unit::handover, r);
    pending_records.clear();
}

// The fields of the hand-over file. A number takes its field's width when it
// fits, and as many characters as it needs otherwise (an integer in full, a
// real in free layout, which reads back to the same double), so that NERFA
// reads back every value ZEVRO accepts and judges it with its own checks: a
// field of asterisks would make NERFA stop the whole run at that series.
std::string field_F(int w, int d, double v) {
    const std::string s = common::fmt_F(w, d, v);
    return s.front() == '*' ? common::list_directed({v}).substr(1) : s;
}

void hook_value(double v, int code) { USRENTRY(common::VecRef<const double>(&v, 1), 1, 1, code); }

// The forecast of horizon j in levels, or the missing-value code when the
// last forecasting pass did not reach it.
double forecast_in_levels(const common::Vec<double, kStoredForecasts>& f, int nstored, int j) {
    return j <= nstored ? in_levels(f(j)) : kNoForecast;
}

// The Ljung-Box lag count that NERFA uses for the usual seasonal periods.
void set_iqm_from_mq() {
    switch (DIFFSPEC.MQ) {
        case 12: AUTOSET.IQM = 24; break;
        case 2: case 3: case 4: case 6: AUTOSET.IQM = 4 * DIFFSPEC.MQ; break;
        case 1: AUTOSET.IQM = 8; break;
        default: break;
    }
}

// Records 4 to 8: the block opening, the model and, with NERFA 2, the given
// coefficients (each block first passed through its bounded parameters).
void write_model_records(common::VecRef<double> X, int NX, int nerfa) {
    const ModelDims& md = MODELDIMS;
    const SeriesId& id = SERIESID;
    common::Record r;
    r.A(" $INPUT D=").A(wide_I(1, DIFFSPEC.D)).A(",BD=").A(wide_I(1, DIFFSPEC.BD));
    r.A(",P=").A(wide_I(1, md.P)).A(",BP=").A(wide_I(1, md.BP));
    r.A(",Q=").A(wide_I(1, md.Q)).A(",BQ=").A(wide_I(1, md.BQ)).A(",");
    handover(r.str());

    r.clear();
    r.X(2).A("LAM=").A(wide_I(1, ESTSWITCH.LAM)).A(",IMEAN=").A(wide_I(1, md.IMEAN));
    r.A(",PG=").A(wide_I(1, std::abs(md.IGRAPH - 1)));
    if (md.IGRAPH != 1) r.A(",ITER=").A(wide_I(1, id.ITER == 2 ? 3 : id.ITER));
    r.A(",MQ=").A(wide_I(2, DIFFSPEC.MQ)).A(",");
    handover(r.str());
    handover("  MODEL=0,");

    if (nerfa != 2) return;
    handover(" INIT=2,");
    struct Block { const char* name; int before; int order; };
    const Block blocks[] = {{"PHI", 0, md.P},
                            {"BPHI", md.P, md.BP},
                            {"TH", md.P + md.BP, md.Q},
                            {"BTH", md.P + md.BP + md.Q, md.BQ}};
    for (const Block& b : blocks) {
        if (b.order < 1) continue;
        common::Vec<double, 64> w;
        w.fill(0.0);
        TRANS1(X, NX, w.ref(), b.before + 1, b.before + b.order);
        TRANSC(X, NX, w.ref(), b.before, b.before + b.order);
        for (int i = 1; i <= b.order; ++i) {
            r.clear();
            r.X(1).A(b.name).A("(").A(wide_I(1, i)).A(")=").A(field_F(12, 6, X(b.before + i))).A(",");
            handover(r.str());
        }
    }
}

// Records 10 to 13: BLQT and TMU when set (then cleared), NERFA's keys and
// the end of the block.
void write_key_records() {
    const PassOnKeys& pk = PASSONKEYS;
    common::Record r;
    if (ERRTEST.BLQT != 0.0) {
        handover("  BLQT=" + field_F(11, 6, ERRTEST.BLQT) + ",");
        ERRTEST.BLQT = 0.0;
    }
    if (ERRTEST.TMU != 0.0) {
        handover("  TMU=" + field_F(11, 6, ERRTEST.TMU) + ",");
        ERRTEST.TMU = 0.0;
    }
    r.X(2).A("HS=").A(field_F(11, 6, pk.HS)).A(",CRMEAN=").A(wide_I(2, pk.CRMEAN));
    r.A(",EPSPHI=").A(field_F(11, 6, pk.EPSPHI)).A(",");
    handover(r.str());

    // RSA as NERFA takes it: the automatic choices 3 and above are not
    // NERFA's; INIC given as -1 asks for NERFA's own choice.
    int rsa = pk.RSA > 2 ? 0 : pk.RSA;
    if (pk.INICNEG == 1) rsa = 1;
    r.clear();
    r.X(2).A("OUT=").A(wide_I(1, pk.IOUTSAVE)).A(",RSA=").A(wide_I(1, rsa));
    r.A(",QMAX=").A(wide_I(2, pk.QMAX)).A(",NOADMISS=").A(wide_I(2, pk.NOADMISS));
    r.A(",BIAS=").A(wide_I(2, pk.BIAS)).A(",");
    handover(r.str());

    r.clear();
    r.X(2).A("SMTR=").A(wide_I(1, pk.SMTR)).A(",THTR=").A(field_F(11, 6, pk.THTR));
    r.A(",RMOD=").A(field_F(11, 6, pk.RMOD)).A(",MAXBIAS=").A(field_F(11, 6, pk.MAXBIAS));
    r.A(",IQM=").A(wide_I(4, AUTOSET.IQM)).A(",$");
    handover(r.str());
}

// One row of F18.8 fields separated by two blanks; a value too wide for its
// field is written in free layout, right-aligned in 18 characters when it
// is shorter (it always begins with a blank).
void write_row(std::initializer_list<double> values) {
    std::string line;
    for (double v : values) {
        if (!line.empty()) line += "  ";
        line += wide_F(18, 8, v);
    }
    handover(line);
}

// Refuses the series when a value that its result files and tables would
// hold in levels is not finite: the linearised series, the series less its
// missing-observation effects, and the effect of each regression column over
// the observations and the forecast rows (an undetermined coefficient, such
// as 5E13 in logs, takes its effect beyond the largest double).
void refuse_nonfinite_results(common::VecRef<const double> X, int nz, int N) {
    const RegressionLayout L = regression_layout();
    const bool logs = ESTSWITCH.LAM == 0;
    auto refuse = [](const std::string& what, int t) {
        refuse_series(what + " AT OBSERVATION " + std::to_string(t) +
                      " IS NOT FINITE IN LEVELS: THE REGRESSION IS NOT DETERMINED BY THE DATA");
    };
    for (int t = 1; t <= nz; ++t) {
        if (!std::isfinite(in_levels(linearised(X, t)))) refuse("THE LINEARISED SERIES", t);
        if (L.nmiss > 0 &&
            !std::isfinite(in_levels(minus_effects(REGMAT(t, 1), X, L.first_miss(), L.first_user() - 1, t))))
            refuse("THE INTERPOLATED SERIES", t);
    }
    for (int c = L.first_miss(); c <= L.last_col(); ++c)
        for (int t = 1; t <= N; ++t) {
            const double e = column_effect(X, c, t);
            if (!std::isfinite(logs ? std::exp(e) : e))
                refuse("THE EFFECT OF REGRESSION COLUMN " + std::to_string(c - 1), t);
        }
}

}  // namespace

void USERENTRY(common::VecRef<const double> X, int /*NX*/) {
    const ModelDims& md = MODELDIMS;
    hook_value(md.ITRAD > 0 ? 1.0 : 0.0, 21);
    hook_value(md.IEAST > 0 ? 1.0 : 0.0, 22);
    hook_value(md.IMEAN, 23);
    hook_value(ESTSWITCH.LAM, 24);
    hook_value(OUTLIERS.NOUTL, 20);
    for (int k = 1; k <= OUTLIERS.NOUTL; ++k) {
        hook_value(OUTLIERS.IOBS(k), 30);
        const std::string_view t = OUTLIERS.ITYPE(k).view();
        double type = 4.0;
        if (t == "IO" || t == "io") type = 1.0;
        else if (t == "LS" || t == "ls") type = 2.0;
        else if (t == "TC" || t == "tc") type = 3.0;
        hook_value(type, 31);
    }
    hook_value(DIFFSPEC.D, 16);
    hook_value(DIFFSPEC.BD, 17);
    hook_value(DIFFSPEC.MQ, 18);
    const int p = md.P, bp = md.BP, q = md.Q, bq = md.BQ;
    USRENTRY(X, 1, p, 10);
    USRENTRY(X, p + 1, p + bp, 12);
    USRENTRY(X, p + bp + 1, p + bp + q, 11);
    USRENTRY(X, p + bp + q + 1, p + bp + q + bq, 13);
}

void OUTMATENTRY(common::VecRef<const double> series, common::VecRef<const double> lsio,
                 common::VecRef<const double> aotc, common::VecRef<const double> easter,
                 common::VecRef<const double> td, int lam, int n, int nf) {
    USRENTRY(series, 1, n, 200);
    const int m = std::min(n + nf, kEffectRows);
    const common::VecRef<const double> columns[] = {aotc, lsio, easter, td};
    int code = 201;
    for (const auto& col : columns) {
        if (lam == 1) {
            USRENTRY(col, 1, m, code);
        } else {
            for (int t = 1; t <= m; ++t) W.work(t) = std::exp(col(t));
            USRENTRY(W.work.ref(), 1, m, code);
        }
        ++code;
    }
}

void OUTREGARRAY(int lam, common::MatRef<const double> effects, int n) {
    const int m = std::min(n, kEffectRows);
    for (int j = 0; j < kComponents; ++j) {
        for (int t = 1; t <= m; ++t) W.work(t) = lam == 0 ? std::exp(effects(t, j + 1)) : effects(t, j + 1);
        USRENTRY(W.work.ref(), 1, m, 207 + j);
    }
}

void ESFICH3(common::VecRef<double> X, int NX, const common::Text<80>& handover_name, int handover_len) {
    ModelDims& md = MODELDIMS;
    SeriesId& id = SERIESID;
    PassOnKeys& pk = PASSONKEYS;
    const bool logs = ESTSWITCH.LAM == 0;

    if (pk.IOUTSAVE == 3) pk.IOUTSAVE = 2;
    pending_records.clear();

    const int nz = md.NZ;
    const int nf = std::max(2 * DIFFSPEC.MQ, 8);
    const int N = std::min(nz + nf, kEffectRows);  // NF above 150 (MQ above 75) is beyond the design
    refuse_nonfinite_results(X, nz, N);

    // Only the rows of this series are read: clear those.
    for (auto* v : {&W.series, &W.lsio, &W.aotc, &W.easter, &W.td, &W.outliers, &W.hook})
        std::fill_n(v->data(), N, 0.0);
    for (int k = 1; k <= kComponents; ++k) std::fill_n(W.reg.col(k).data(), N, 0.0);
    W.flags.fill(0);
    common::Vec<double, kStoredForecasts> fc, fse;
    fc.fill(0.0), fse.fill(0.0);
    const int nstored = std::min(stored_forecasts(fc.ref(), fse.ref()), kStoredForecasts);

    if (SERIESBLK.NPRED > 0) {
        for (int t = 1; t <= nz; ++t) W.hook(t) = id.XORIG(t);
        for (int t = nz + 1; t <= N; ++t) W.hook(t) = forecast_in_levels(fc, nstored, t - nz);
        USRENTRY(W.hook.ref(), 1, N, 213);
    }
    set_iqm_from_mq();
    USERENTRY(X, NX);

    // The hand-over: NERFA 2 needs every polynomial within the coefficients
    // that NERFA takes; otherwise the model goes over without them.
    int nerfa = id.NERFA;
    if (nerfa == 2 && std::max({md.P, md.BP, md.Q, md.BQ}) > kNerfaMaxBlock) {
        listing("");
        listing(" NERFA=2 HANDS OVER AT MOST 3 COEFFICIENTS IN EACH POLYNOMIAL");
        listing(" NERFA CHANGED TO: 1");
        nerfa = 1;
    }
    const bool own_unit = id.ITER <= 0;  // with ITER above 0 the unit stays open for the run
    if (nerfa > 0) {
        if (own_unit) {
            const int len = std::clamp(handover_len, 0, 80);
            int status = 0;
            OPENDEV(common::Text<80>(handover_name.view().substr(0, static_cast<std::size_t>(len))), unit::handover, 0,
                    status);
        }
    }

    // The linearised series (the mean stays in it), in levels; record 3.
    for (int t = 1; t <= nz; ++t) W.series(t) = in_levels(linearised(X, t));
    if (nerfa > 0 && !(id.ITER == 1 && id.ISERIE > 1)) {
        handover(id.SNAME.view());
        common::Record r;
        r.X(2).A(wide_I(3, nz)).X(2).A(wide_I(4, id.NYEAR)).X(2).A(wide_I(2, id.NPER));
        r.X(2).A(wide_I(2, DIFFSPEC.MQ));
        handover(r.str());
        for (int t = 1; t <= nz; ++t) handover(common::list_directed({W.series(t)}));
    }

    if (md.IGRAPH == 1) write_effect_plot_files(X);

    if (nerfa > 0) {
        const RegressionLayout L = regression_layout();
        for (int t = nz + 1; t <= N; ++t) W.series(t) = forecast_in_levels(fc, nstored, t - nz);
        if (md.NREGCOL <= md.IMEAN) USRENTRY(W.series.ref(), 1, N, 213);

        // The effects over the observations and the forecast horizon.
        int noutr = 0, nouir = 0;
        for (int t = 1; t <= N; ++t) {
            W.td(t) = effect_sum(X, L.first_trad(), L.first_east() - 1, t);
            W.easter(t) = effect_sum(X, L.first_east(), L.first_outl() - 1, t);
            for (int j = 1; j <= L.noutl; ++j) {
                const double e = column_effect(X, L.first_outl() + j - 1, t);
                const std::string_view type = OUTLIERS.ITYPE(j).view();
                if (type == "AO" || type == "TC") {
                    W.aotc(t) += e;
                    nouir = 1;
                } else {
                    W.lsio(t) += e;
                    noutr = 1;
                }
                W.outliers(t) += e;
            }
            for (int i = 1; i <= L.nuser; ++i) {
                const int code = std::clamp(id.REGEFF(i), 0, kComponents - 1);
                W.reg(t, code + 1) += column_effect(X, L.first_user() + i - 1, t);
            }
        }
        for (int i = 1; i <= L.nuser; ++i) W.flags(std::clamp(id.REGEFF(i), 0, kComponents - 1) + 1) = 1;
        const int npatd = L.ntrad >= 1 ? 1 : 0;
        const int neast = L.neast >= 1 ? 1 : 0;
        const int npareg = L.nuser >= 1 ? 1 : 0;
        const bool effects = md.NREGCOL - md.IMEAN > L.nmiss;

        write_model_records(X, NX, nerfa);
        if (effects) {
            handover("  ZEVRO=" + wide_I(1, 1) + ",");
            const int interp = (md.INTERP == 1 || (md.INTERP == 2 && L.nmiss > 0)) ? 1 : 0;
            handover("  INTERP=" + wide_I(1, interp) + ",");
            common::Record r;
            r.X(2).A("NOUTR=").A(wide_I(1, noutr)).A(",NOUIR=").A(wide_I(1, nouir));
            r.A(",NEAST=").A(wide_I(1, neast)).A(",NPATD=").A(wide_I(1, npatd));
            r.A(",NPAREG=").A(wide_I(1, npareg)).A(",");
            handover(r.str());
        } else {
            handover("  ZEVRO=" + wide_I(2, -1) + ",");
        }
        write_key_records();

        if (effects) {
            // The series column: the series as read in levels, or the
            // interpolated series when missing observations were estimated.
            for (int t = 1; t <= nz; ++t) {
                if (md.INTERP == 1) W.series(t) = in_levels(REGMAT(t, 1));
                else if (md.INTERP == 2)
                    W.series(t) = in_levels(minus_effects(REGMAT(t, 1), X, L.first_miss(), L.first_user() - 1, t));
                else W.series(t) = id.XORIG(t);
            }
            if (md.IGRAPH == 0) USRENTRY(W.outliers.ref(), 1, N, 205);
            OUTMATENTRY(W.series.ref(), W.lsio.ref(), W.aotc.ref(), W.easter.ref(), W.td.ref(), ESTSWITCH.LAM, nz,
                        N - nz);
            const auto factor = [&](double v) { return logs ? std::exp(v) : v; };
            for (int t = 1; t <= N; ++t)
                write_row({W.series(t), factor(W.lsio(t)), factor(W.aotc(t)), factor(W.easter(t)), factor(W.td(t))});
            USRENTRY(W.hook.ref(), 1, N, 213);
            if (npareg == 1) {
                common::Record r;
                for (int k = 1; k <= kComponents; ++k) {
                    if (k > 1) r.X(2);
                    r.I(2, W.flags(k));
                }
                handover(r.str());
                USRENTRY(W.flags.ref(), 0, kComponents - 1, 206);
                OUTREGARRAY(ESTSWITCH.LAM, W.reg.ref(), N);
                for (int t = 1; t <= N; ++t)
                    write_row({factor(W.reg(t, 1)), factor(W.reg(t, 2)), factor(W.reg(t, 3)), factor(W.reg(t, 4)),
                               factor(W.reg(t, 5)), factor(W.reg(t, 6))});
            }
        }
        write_pending_records();
        if (own_unit) CLOSEDEV(unit::handover);
    }

    ESFICH4(X, NX);
}

}  // namespace zevro
