/*
 * Writes the results in the units and numbering of the series as read, although the dating works
 * on scaled values and a monthly grid. A turn goes from its grid index to a calendar date and from
 * there to an observation number, which finds its value in XREAD and its place among the marks.
 * The units written to must already be open.
 */
#include "mikuv/result_files.hpp"

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

void FINALTREND(int period_kind, SeriesIn T) {
    const DatingState& st = DATINGSTATE;
    static Series units_as_read;
    // The shift comes off first because FETCH added it after scaling: with SHIFT 11000 and DESCALE
    // 0.001, a scaled 6000 gives -5.
    for (int i = 1; i <= st.NOBS; ++i) units_as_read(i) = (T(i) - st.SHIFT) * st.DESCALE;
    write_year_rows(common::units().unit(kDatUnit), units_as_read, st.NOBS, period_kind == 3, 2, 2);
}

void FINALTP(SeriesIn Y) {
    const DatingState& st = DATINGSTATE;
    const int p = st.PERIOD == 2 ? 4 : 12;
    const int nturn = st.NTURN;
    common::Vec<int, kTurnCap> year, period, k;
    common::Vec<int, kTurnCap> peak;  // 1 peak, 0 trough
    for (int i = 1; i <= nturn; ++i) {
        CONVR(st.TT2(i), year(i), period(i));
        // TT2 and Y count months, XREAD counts observations as read: in a quarterly series from
        // 1960, quarter 3 of 1962 is 2 * 4 + 3 = 11.
        k(i) = (year(i) - st.FYEAR) * p + period(i);
    }

    // Kind of each turn from the deviation at the turns; a single turn keeps
    // the kind the list starts with.
    int first = 1;
    if (st.FIRSTTYPE == 1 || nturn == 1) {
        peak(1) = st.FIRSTTYPE == 1 ? 1 : 0;
        first = 2;
    }
    // Each turn is compared with the next, the last one with its predecessor: deviations 97, 104,
    // 98 give trough, peak, trough.
    for (int j = first; j < nturn; ++j) peak(j) = Y(st.TT2(j + 1)) > Y(st.TT2(j)) ? 0 : 1;
    if (nturn >= 2 && first <= nturn) peak(nturn) = Y(st.TT2(nturn)) > Y(st.TT2(nturn - 1)) ? 1 : 0;

    const int nread = st.PERIOD == 2 ? st.NOBS / 3 : st.NOBS;
    static common::Vec<float, kSeriesCap> mark;
    // The table is static, so the marks of the series before must be cleared.
    mark.fill(0.0f);
    common::Unit& dat = common::units().unit(kDatUnit);
    common::Record r;
    for (int i = 1; i <= nturn; ++i) {
        const bool in_series = k(i) >= 1 && k(i) <= nread;
        r.clear();
        const float value = in_series ? st.XREAD(k(i)) : 0.0f;
        r.X(2).A(peak(i) ? "P" : "T").X(1).I(4, year(i)).I(4, period(i)).X(2).I(4, k(i))
            .A(fixed_field(12, 2, value));
        dat.write_line(r.str());
        if (in_series) mark(k(i)) = peak(i) ? 1.0f : -1.0f;
    }
    common::Unit& fek = common::units().unit(kFekUnit);
    common::Unit& cic = common::units().unit(kCicUnit);
    common::Unit& tas = common::units().unit(kTasUnit);
    for (int i = 1; i <= nread; ++i) {
        fek.write_line(common::fmt_F(4, 1, mark(i)));
        const std::string value = common::list_directed({st.XREAD(i)});
        cic.write_line(value);
        tas.write_line(value);
    }
}

// The reader calls this right after FETCH and before testing its status, so a series that FETCH
// refuses is listed too.
void write_run_list_lines() {
    const DatingState& st = DATINGSTATE;
    common::Unit& lista = common::units().unit(kListaUnit);
    const std::string n(st.SERNAME.trimmed());
    lista.write_line(n + ".CIC");
    lista.write_line(n);
    lista.write_line("+");
    lista.write_line(common::fmt_I(4, st.FYEAR));
}

}  // namespace mikuv
