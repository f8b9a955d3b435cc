#include "mikuv/series_input.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/free_read.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/first_trend.hpp"
#include "mikuv/result_files.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/smoothing_step.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

constexpr int kMaxPairs = 34;

// Input turning points as read: period and two-digit year of each pair.
common::Vec<int, kMaxPairs> pair_period;
common::Vec<int, kMaxPairs> pair_year;

int records_read = 0;

// The next record of SERIE.KUV; false at its end.
bool next_record(std::string& line) {
    if (!common::units().read_line(kSerieUnit, line)) return false;
    ++records_read;
    return true;
}

// Columns col .. col+width-1 of a record; a short record reads as blanks.
std::string_view field(const std::string& line, int col, int width) {
    if (col > static_cast<int>(line.size())) return std::string_view("");  // never a null view
    return std::string_view(line).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
}

[[noreturn]] void read_error() {
    end_run_with_report(" READ ERROR IN SERIE.KUV, RECORD " + std::to_string(records_read));
}

int int_field(const std::string& line, int col, int width) {
    int v = 0;
    if (!read_int_field(field(line, col, width), v)) read_error();
    return v;
}

std::string without_blanks(std::string_view s) {
    std::string t;
    for (char c : s)
        if (c != ' ') t.push_back(c);
    return t;
}

// A file word made from the series name that stays inside its folder.
std::string file_word(std::string_view name) {
    std::string w(name);
    for (char& c : w)
        if (c == '\\' || c == '/') c = '_';
    for (auto k = w.find(".."); k != std::string::npos; k = w.find("..", k)) w.replace(k, 2, "__");
    return w;
}

void open_series_files() {
    const int n = ISTRLEN(DATINGSTATE.SERNAME.view(), DATINGSTATE.SERNAME.length());
    const std::string word = file_word(DATINGSTATE.SERNAME.view().substr(0, static_cast<std::size_t>(n)));
    open_output(kListingUnit, "OUTKUV\\" + word + ".TXT");
    open_output(kDatUnit, "OUTKUV\\" + word + ".DAT");
    open_output(kFekUnit, "FDESC\\" + word + ".FEK");
    open_output(kCicUnit, "FDESC\\" + word + ".CIC");
    open_output(kTasUnit, "FDESC\\" + word + ".TAS");
}

// The first failing option check of a code ends the run with its console
// text (the records that follow cannot be told apart then). Returns false
// for a series of fewer than two years, which is passed over instead.
bool check_options() {
    const DatingState& st = DATINGSTATE;
    auto refuse = [](const char* text, int value) {
        end_run_with_report(std::string(text) + common::fmt_I(1, value));
    };
    if (st.PERIOD != 1 && st.PERIOD != 2) refuse(" Invalid period value ", st.PERIOD);
    if (st.DEVIATION != 0 && st.DEVIATION != 1) refuse(" Invalid deviation from trend value ", st.DEVIATION);
    if (st.TPINPUT != 0 && st.TPINPUT != 1) refuse(" Invalid turning point input value ", st.TPINPUT);
    if (st.DETRENDING != 0 && st.DETRENDING != 1) refuse(" Invalid detrending value ", st.DETRENDING);
    if (st.TPINPUT == 0 && st.DETRENDING == 1)
        end_run_with_report(" If turning points input manually then detrending value must be 0 ");
    if (st.PRINTOPT < 0 || st.PRINTOPT > 3) refuse(" Invalid print option ", st.PRINTOPT);
    return st.NYEARS > 1;
}

// The input turning-point record and its continuation.
void read_input_turns() {
    DatingState& st = DATINGSTATE;
    std::string line;
    if (!next_record(line)) end_run();
    st.TPLABEL = field(line, 1, 4);
    for (int k = 1; k <= 17; ++k) {
        pair_period(k) = int_field(line, 5 + 4 * (k - 1), 2);
        pair_year(k) = int_field(line, 7 + 4 * (k - 1), 2);
    }
    const bool more = field(line, 74, 1) == "&";
    for (int k = 18; k <= kMaxPairs; ++k) pair_period(k) = pair_year(k) = 0;
    if (more) {
        if (!next_record(line)) read_error();
        for (int k = 18; k <= kMaxPairs; ++k) {
            pair_period(k) = int_field(line, 2 + 4 * (k - 18), 2);
            pair_year(k) = int_field(line, 4 + 4 * (k - 18), 2);
        }
    }
    st.NTPIN = 0;
    while (st.NTPIN < kMaxPairs && pair_period(st.NTPIN + 1) != 0) ++st.NTPIN;
}

void list_option_card() {
    const DatingState& st = DATINGSTATE;
    common::Record r;
    r.A(st.SERNAME.view()).X(1).I(1, st.PERIOD).X(1).I(1, st.DEVIATION).X(1).I(1, st.TPINPUT).X(1)
        .I(1, st.DETRENDING).X(1).I(1, st.PRINTOPT).X(1).I(2, st.NYEARS);
    put(r);
    put(st.TITLE.view());
    if (st.TPINPUT == 0 && st.DETRENDING == 0) {
        empty_lines(1);
        r.clear();
        r.X(1).A(st.TPLABEL.view());
        for (int k = 1; k <= st.NTPIN; ++k) {
            if (k == 18) {
                put(r);
                r.clear();
                r.X(2);
            }
            r.I(2, pair_period(k)).I(2, pair_year(k));
        }
        put(r);
    }
}

// A series of fewer than two years: its records (title, input turning
// points, year records) are read past and the run goes on with the next
// series; one series too short must not lose every series after it.
void pass_over_short_series() {
    const DatingState& st = DATINGSTATE;
    std::string line;
    if (!next_record(line)) end_run();
    if (st.TPINPUT == 0 && st.DETRENDING != 1) read_input_turns();
    for (int j = 1; j <= st.NYEARS; ++j)
        if (!next_record(line)) end_run();
    common::Record r;
    r.A(" Insufficient data : SERIES ").A(st.SERNAME.trimmed()).A(" SKIPPED");
    put(r.str());
    report_on_console(r.str());
}

// Observation indices (on the monthly grid) of the input turning points;
// false, after its listing line, when they are out of time order.
bool convert_input_turns() {
    DatingState& st = DATINGSTATE;
    const int p = st.PERIOD == 2 ? 4 : 12;
    const int s = st.PERIOD == 2 ? 3 : 1;
    for (int k = 1; k <= st.NTPIN; ++k)
        st.TPIDX(k) = ((pair_year(k) - st.FYEAR + 1900) * p + pair_period(k)) * s;
    for (int k = 2; k <= st.NTPIN; ++k) {
        if (st.TPIDX(k) <= st.TPIDX(k - 1)) {
            empty_lines(1);
            put("********* ERROR INPUT TURNING POINTS NOT IN             CHRONOLOGICAL ORDER ********");
            return false;
        }
    }
    return true;
}

// Input turning points must fall on observations of the series: the dating
// reads the series at them.
bool input_turns_inside() {
    const DatingState& st = DATINGSTATE;
    const int last = st.PERIOD == 2 ? 3 * st.NOBS : st.NOBS;
    for (int k = 1; k <= st.NTPIN; ++k) {
        if (st.TPIDX(k) < 1 || st.TPIDX(k) > last) {
            empty_lines(1);
            put("********* ERROR INPUT TURNING POINTS OUTSIDE THE SERIES. THE SERIES IS SKIPPED ********");
            return false;
        }
    }
    return true;
}

// The front of TP1 for one series: true when the series goes on to the
// smoothing step, false when it is skipped.
bool read_next_series() {
    DatingState& st = DATINGSTATE;
    // Every series chooses its own span of the short moving average.
    st.SPAN = 0;

    std::string line;
    if (!next_record(line)) end_run();
    st.SERNAME = field(line, 1, 13);
    st.PERIOD = int_field(line, 15, 1);
    st.DEVIATION = int_field(line, 17, 1);
    st.TPINPUT = int_field(line, 19, 1);
    st.DETRENDING = int_field(line, 21, 1);
    st.PRINTOPT = int_field(line, 23, 1);
    st.NYEARS = int_field(line, 25, 2);

    open_series_files();
    if (!check_options()) {
        pass_over_short_series();
        return false;
    }

    if (!next_record(line)) end_run();
    st.TITLE = field(line, 1, 78);
    st.NTPIN = 0;
    if (st.TPINPUT == 0 && st.DETRENDING != 1) read_input_turns();
    list_option_card();

    int status = 0;
    FETCH(st.XDATA, status, st.NYEARS);
    write_run_list_lines();
    if (status == 1) return false;

    if (st.TPINPUT == 0 && !convert_input_turns()) return false;
    if (st.NOBS == 0 || st.FYEAR == 0) {
        common::Record r;
        put(r.A("X ERROR(S) IN THE OPTION CARD. SERIES: ").A(st.SERNAME.view()).A(" EXIT."));
        end_run();
    }
    if (st.TPINPUT == 0 && !input_turns_inside()) return false;

    st.NSTART = 1;
    if (st.MALEN == 0) st.MALEN = 75;
    if (st.MINCYC == 0) st.MINCYC = 15;
    if (st.SIGBAND == 0.0f) st.SIGBAND = 3.5f;

    NEWSUB(status);
    return status != 2;
}

}  // namespace

bool read_int_field(std::string_view f, int& v) {
    const std::string t = without_blanks(f);
    if (t.empty()) {
        v = 0;
        return true;
    }
    long long x = 0;
    if (!common::parse_int(t, x) || x < -1000000000LL || x > 1000000000LL) return false;
    v = static_cast<int>(x);
    return true;
}

bool read_real_field(std::string_view f, float& v) {
    std::string t = without_blanks(f);
    if (t.empty()) {
        v = 0.0f;
        return true;
    }
    double check = 0.0;
    if (!common::parse_real(t, check)) return false;
    for (char& c : t)
        if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
    // Converted once from the decimal, so that the value is the float nearest
    // to what was written.
    const float x = std::strtof(t.c_str(), nullptr);
    if (!std::isfinite(x)) return false;
    v = x;
    return true;
}

void FETCH(SeriesOut XDATA, int& status, int NYEARS) {
    DatingState& st = DATINGSTATE;
    static common::Vec<int, 99> year_table;
    static common::Vec<char, kSeriesCap> code;
    static Series print_table;

    status = 0;
    const int p = st.PERIOD == 2 ? 4 : 12;
    // Slots that no year record fills hold no data.
    code.fill('Z');

    std::string line;
    if (p * NYEARS > kReadCap) {
        // More years than the series tables hold: the records are passed over.
        for (int j = 1; j <= NYEARS; ++j) {
            if (!next_record(line)) end_run();
            year_table(j) = int_field(line, 2, 4);
        }
        st.FYEAR = year_table(1);
        st.NOBS = 0;
        empty_lines(2);
        put("   THIS SERIES HAS MORE YEARS THAN THE SERIES TABLES HOLD (49 MONTHLY OR 147 QUARTERLY). IT IS SKIPPED");
        status = 1;
        return;
    }

    for (int j = 1; j <= NYEARS; ++j) {
        if (!next_record(line)) end_run();
        year_table(j) = int_field(line, 2, 4);
        for (int v = 1; v <= p; ++v) {
            float x = 0.0f;
            if (!read_real_field(field(line, 7 + 15 * (v - 1), 15), x)) read_error();
            XDATA(15 + p * (j - 1) + v) = x;
            code(12 + p * (j - 1) + v) = ' ';
        }
    }
    // Zeros of the last year have no data; nor has the slot after it.
    for (int v = 1; v <= p; ++v) {
        const int slot = 12 + p * (NYEARS - 1) + v;
        if (XDATA(slot + 3) == 0.0f) code(slot) = 'Z';
    }
    code(13 + p * NYEARS) = 'Z';

    for (int i = 1; i <= kReadCap; ++i) st.XREAD(i) = XDATA(i + 15);
    st.FYEAR = year_table(1);

    int first = 1;
    while (first < kSeriesCap && code(first) == 'Z') ++first;
    int last = st.PERIOD == 2 ? 184 : 552;
    while (last > 1 && code(last) != ' ') --last;
    st.NOBS = last - first + 1;

    for (int i = first; i <= last; ++i) {
        if (code(i) == 'Z') {
            empty_lines(2);
            put("   THIS SERIES HAS A CONTROL CODE Z");
            status = 1;
            break;
        }
    }

    float xmin = XDATA(16), xmax = XDATA(16);
    for (int i = 16; i <= st.NOBS + 15; ++i) {
        if (XDATA(i) < xmin) xmin = XDATA(i);
        if (XDATA(i) > xmax) xmax = XDATA(i);
    }
    const float maxp = xmin <= 0.0f ? xmax - 2.0f * xmin + 1.0f : xmax;

    // SCALE = maxp times the power of ten that brings it into [1e4, 1e5].
    float scale = maxp;
    for (int k = 1; k <= 16; ++k) {
        if (scale > 100000.0f) scale = scale / 10.0f;
        if (scale < 10000.0f) scale = scale * 10.0f;
    }
    for (int k = 1; k <= st.NOBS; ++k) XDATA(k) = scale * XDATA(k + 15) / maxp;
    st.DESCALE = maxp / scale;
    st.SHIFT = 0.0f;
    if (xmin > 0.0f) return;

    // Values of 0 or below: the scaled series is listed, then shifted.
    const int nobs = st.NOBS;
    if (st.PERIOD == 2) {
        for (int k = nobs; k >= 1; --k)
            for (int i = 3 * k - 2; i <= 3 * k; ++i) print_table(i) = XDATA(k);
        st.NOBS = 3 * nobs;
        TABWR(print_table, 1);
        st.NOBS = nobs;
    } else {
        TABWR(XDATA, 1);
    }
    const float c = (1.0f - 2.0f * xmin) * scale / maxp;
    put(" THIS SERIES HAS NEGATIVE NUMBERS ");
    common::Record r;
    put(r.A(" ALL OBSERVATIONS HAVE BEEN INCREASED BY 2 X LARGEST ").A(" NEGATIVE NUMBER +1 ").X(5).F(20, 2, c));
    for (int k = 1; k <= st.NOBS; ++k) XDATA(k) = XDATA(k) + c;
    st.SHIFT = c;
}

void TP1(int& STAGEWORD) {
    if (DATINGSTATE.FINALPASS != 1) {
        while (!read_next_series()) {
        }
    }
    smoothing_step(STAGEWORD);
}

}  // namespace mikuv
